#pragma once
#include <QDate>

// When a card comes back. A card climbs one box with each right first answer of a
// round and falls to the first box with a wrong one; the box says how many days it
// rests. Days are counted in the pupil's own calendar, so a card due "tomorrow" is
// due after midnight where he lives, whatever the time zone does.
namespace drill {

// The days a card rests in its box (1 → 1, 2 → 2, 3 → 4 … 6 → 32).
int restDays(int box);

struct Placement {
    int box;
    QDate due;
};

// The new place of a card in `box` (0 for a card never asked) after an answer on `today`.
Placement place(int box, bool right, const QDate &today);

} // namespace drill
