#pragma once
#include "drill/memoryplan.h"
#include "store/database.h"
#include "store/kinds.h"
#include "store/lernkarteistore.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

// The learning state of a file as the command line prints it, with what the memory
// model expects the pupil to recall today.
namespace drill {

// What the model knows of a card as stored: its own memory once the model planned
// it; for a card only the fixed boxes ever planned, the memory it is carried over
// with. Nothing for a card never asked.
std::optional<CardMemory> estimatedMemory(const lernkartei::Card &card, const MemoryModel &model);

// The learning state of a file: for words a block per direction, headed by it, for
// verbs one block; each with the lines "Neu", "Fach 1" … "Fach 6" and "Heute fällig",
// name and number separated by a tab, and, once a card was asked, "Behalten heute
// (geschätzt): 91 %": the mean recall the model expects today of the cards asked
// before. Nothing for a name that no registry lists.
std::optional<QString> learningState(const QString &file, const QDate &today, const QString &path = databasePath());

// The same file one card a line, in file order, given to `line` one at a time (a list
// of a million words is never held): the card's fields separated by " – ", its Fach
// (0: new), due day, stability in days, difficulty, expected recall today in percent,
// right and wrong answers, separated by tabs; the model's values are empty for a new
// card. Words come in two blocks headed by their direction and parted by an empty
// line. False for a name that no registry lists.
bool learningStateCards(const QString &file, const QDate &today, const std::function<void(const QString &)> &line,
                        const QString &path = databasePath());

} // namespace drill
