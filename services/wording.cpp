/*
 * Turns counts and states from the store and the drill into German sentences for the pupil.
 * Singular or plural is chosen by comparing the number with 1, and names are quoted through
 * shownName. counted is the building block used by rowsText, restoredCounts, importedNote and
 * problemRowsNote.
 */
#include "services/wording.h"
#include "drill/lernkartei.h"
#include "store/statements.h"

QString kindNoun(FileType type)
{
    return type == FileType::Vocabulary ? QStringLiteral("Vokabeldatei") : QStringLiteral("Konjugationsdatei");
}

// Takes the first `shown` problems, and adds a closing line with the rest when problemRows is
// larger than what was listed. Example: with 12 problem rows and shown at 5, this gives five lines
// and then "… und 7 weitere.".
QStringList problemLines(const ImportCheck &check, int shown)
{
    QStringList lines;
    for (int i = 0; i < check.problems.size() && i < shown; ++i)
        lines.append(check.problems[i].text);
    if (check.problemRows > lines.size())
        lines.append(QStringLiteral("… und %1 weitere.").arg(check.problemRows - lines.size()));
    return lines;
}

QString trimmedNote(qint64 trimmed)
{
    return trimmed == 1 ? QStringLiteral("Bei 1 Wert wurden Leerzeichen am Anfang oder Ende entfernt.")
                        : QStringLiteral("Bei %1 Werten wurden Leerzeichen am Anfang oder Ende entfernt.").arg(trimmed);
}

// Only exactly 1 takes the singular; 0 and negative values take the plural, e.g. counted(0,
// "Karte", "Karten") gives "0 Karten".
QString counted(qint64 n, const QString &one, const QString &many)
{
    return QStringLiteral("%1 %2").arg(n).arg(n == 1 ? one : many);
}

QString importedNote(qint64 imported, FileType type, const QString &name)
{
    // The verb agrees with the same count: 1 gives "wurde", and any other number gives "wurden".
    return QStringLiteral("%1 %2 in die %3 „%4“ übernommen.")
        .arg(counted(imported, QStringLiteral("Eintrag"), QStringLiteral("Einträge")),
             imported == 1 ? QStringLiteral("wurde") : QStringLiteral("wurden"), kindNoun(type), shownName(name));
}

QString problemRowsNote(qint64 rows)
{
    return QStringLiteral("%1 %2 nicht übernommen werden:")
        .arg(counted(rows, QStringLiteral("Zeile"), QStringLiteral("Zeilen")),
             rows == 1 ? QStringLiteral("kann") : QStringLiteral("können"));
}

QString reasonText(const BackupCopy &copy)
{
    // Every listed value returns inside the switch; the empty string after it is reached only for
    // a value outside them.
    switch (copy.reason) {
    case BackupReason::Daily: return QStringLiteral("täglich");
    case BackupReason::BeforeDeletion: return QStringLiteral("vor dem Löschen von „%1“").arg(shownName(copy.subject));
    case BackupReason::BeforeImport: return QStringLiteral("vor dem Import in „%1“").arg(shownName(copy.subject));
    }
    return {};
}

QString copyStateText(CopyState state)
{
    switch (state) {
    case CopyState::Whole: return QStringLiteral("in Ordnung");
    case CopyState::Damaged: return QStringLiteral("beschädigt");
    case CopyState::Empty: return QStringLiteral("leer");
    case CopyState::Foreign: return QStringLiteral("keine Sprachwabe-Datenbank");
    case CopyState::Unreadable: return QStringLiteral("nicht lesbar");
    }
    return {};
}

QString rowsText(FileType type, qint64 rows)
{
    // Conjugation files count groups; every other kind counts words.
    return type == FileType::Conjugation ? counted(rows, QStringLiteral("Gruppe"), QStringLiteral("Gruppen"))
                                         : counted(rows, QStringLiteral("Wort"), QStringLiteral("Wörter"));
}

QString restoredCounts(const RestoredFile &restored)
{
    return QStringLiteral("%1, %2 und %3")
        .arg(rowsText(restored.type, restored.rows),
             counted(restored.cards, QStringLiteral("Karte"), QStringLiteral("Karten")),
             counted(restored.answers, QStringLiteral("Antwort"), QStringLiteral("Antworten")));
}

QString roundLine(const drill::RoundCount &count)
{
    // A finished round leaves out number and planned and shows only how many answers were wrong.
    if (count.finished)
        return QStringLiteral("Geschafft: alle Karten der Runde einmal richtig · %1 falsch").arg(count.wrong);
    return QStringLiteral("Frage %1 von %2 · %3 falsch").arg(count.number).arg(count.planned).arg(count.wrong);
}
