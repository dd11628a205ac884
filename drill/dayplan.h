#pragma once
#include "store/database.h"
#include "store/kinds.h"

#include <QDate>
#include <QString>

// What a file holds for the pupil today, before he starts: the choosers show it.
namespace drill {

struct DayPlan {
    int due = 0;   // cards due by today
    int fresh = 0; // cards never asked that today's round takes in
    int neverAsked = 0; // all cards never asked, beyond today's limit too
    int cards() const { return due + fresh; }
};

// Today's round of a file in a direction, counted as the round would compose it.
DayPlan dayPlanOf(Direction direction, const QString &file, const QDate &today, int newPerDay,
                  const QString &path = databasePath());

// The pupil's own median time per answer in the answer log, in milliseconds; 30 s
// while the log holds no timed answer.
int typicalAnswerMilliseconds(const QString &path = databasePath());

// "etwa 6 Minuten" for a number of cards at a time per answer (at least one minute
// for any card at all).
int estimatedMinutes(int cards, int millisecondsPerAnswer);

} // namespace drill
