#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// A card is known by the text of its row. A pupil who corrects a word's letter case,
// its blanks or an accent has not made another word: its cards keep their boxes and
// counters under the row's new text. A real change of the words starts afresh.
namespace lernkartei {

// Whether two versions of a row hold the same words apart from letter case, blanks,
// accents and the kind of apostrophe.
bool sameWordsLoosely(const QStringList &before, const QStringList &after);

// After the row of `file` whose fields were `before` was written as `after`: moves
// the file's cards of the old text to the new one in every direction, when the
// change is only a correction (sameWordsLoosely). Another row that still holds the
// old text keeps its card too (the card is copied); a card the new text already has
// stays as it is. `columns` are the file's columns in table order. Runs in a
// transaction of its own on the caller's connection.
void carryOverCorrection(const QSqlDatabase &db, const QString &file, const QStringList &columns,
                         const QStringList &before, const QStringList &after);

} // namespace lernkartei
