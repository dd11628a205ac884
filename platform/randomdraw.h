#pragma once
#include <functional>
#include <random>

// The drills' random generator. It is seeded anew from the time of day before every
// draw, so two draws in the same instant give the same row. The clock it reads is
// given when the draw is made: a test gives its own to make the draw repeatable.
class RandomDraw {
public:
    // Seconds since midnight, with fraction.
    using Clock = std::function<double()>;
    // The program's clock: the time of day (or the clock a window test put in).
    static double timeOfDay();

    explicit RandomDraw(Clock clock = timeOfDay);

    // Seeds the generator from the clock.
    void seedFromTimeOfDay();
    // The next fraction r of the generator, 0 <= r < 1, uniform.
    double nextFraction();
    // Seeds from the time of day and draws a row of `count` rows: 0 … count − 1, each
    // equally likely. count must be at least 1.
    int drawRow(int count);

private:
    Clock m_clock;
    std::mt19937_64 m_generator;
};

namespace RandomDrawTesting {
// The clock timeOfDay() reads, for tests that drive whole windows; empty: the real clock.
void setClock(RandomDraw::Clock secondsSinceMidnight);
} // namespace RandomDrawTesting
