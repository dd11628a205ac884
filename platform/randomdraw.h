#pragma once
#include <functional>

// The drills' random generator. It is seeded anew from the time of day before every
// draw, so two draws in the same instant give the same row; a test can put its own
// clock in to make the draw repeatable.
namespace RandomDraw {

// Seeds the generator from the clock: seconds since midnight, with fraction.
void seedFromTimeOfDay();
// The next fraction r of the generator, 0 <= r < 1, uniform.
double nextFraction();
// Seeds from the time of day and draws a row of `count` rows: 0 … count − 1, each
// equally likely. count must be at least 1.
int drawRow(int count);

// The clock the seeding reads: seconds since midnight. Empty: the real clock.
void setClock(std::function<double()> secondsSinceMidnight);

} // namespace RandomDraw
