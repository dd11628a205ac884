#pragma once
#include "store/backups.h"
#include "store/exchange.h"
#include "store/kinds.h"

#include <QString>
#include <QStringList>

namespace drill {
struct RoundCount;
}

// What the windows and the command line say in words about what the store and the
// drill hand them as values: nouns, counts, notes after an import, a copy's reason,
// the round's line. One place, so that both say it alike.

// The noun of a kind of file, as the pupil reads it ("Vokabeldatei").
QString kindNoun(FileType type);

// The problems as lines for the pupil, at most `shown` of them, then how many more.
QStringList problemLines(const ImportCheck &check, int shown);

// What the pupil is told about trimmed values ("Bei 3 Werten wurden …").
QString trimmedNote(qint64 trimmed);

// A number with its noun in the right form: "1 Eintrag", "2 Einträge", "0 Einträge".
QString counted(qint64 n, const QString &one, const QString &many);

// What the pupil is told after an import ("1 Eintrag wurde in die Vokabeldatei „x“
// übernommen.").
QString importedNote(qint64 imported, FileType type, const QString &name);

// The head of the list of rows that cannot be taken over ("1 Zeile kann nicht …").
QString problemRowsNote(qint64 rows);

// What the pupil reads as the reason: "täglich", "vor dem Löschen von „Lektion_3“", …
QString reasonText(const BackupCopy &copy);

// "in Ordnung", "beschädigt", "leer", "keine Sprachwabe-Datenbank", "nicht lesbar".
QString copyStateText(CopyState state);

// The rows of a file in the words of its kind: "22 Wörter", "1 Gruppe".
QString rowsText(FileType type, qint64 rows);

// What it brought back, for the line that tells it: "22 Wörter, 40 Karten und 1 Antwort".
QString restoredCounts(const RestoredFile &restored);

// "Frage 3 von 12 · 2 falsch": the question being asked, or after an answer the one
// just answered; a round done says so.
QString roundLine(const drill::RoundCount &count);
