/*
 * Keeps a pupil's Lernkarteien cards when a row edit only fixes letter case, blanks, accents or
 * the kind of apostrophe. loose() folds each field, sameWordsLoosely() compares the rows field by
 * field, and carryOverCorrection() then gives the cards the row's new key inside one immediate
 * transaction, rolled back on any failure.
 */
#include "store/cardkeys.h"
#include "store/database.h"
#include "store/lernkarteistore.h"

#include <QSqlQuery>

namespace lernkartei {
namespace {
// Without letter case, blanks, accents; every apostrophe the typewriter one.
QString loose(const QString &text)
{
    QString out;
    // Form D splits an accented letter into its base letter and a combining mark, and the mark is
    // dropped below: "Café" and "cafe" both give "cafe".
    for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
        if (c.isMark() || c.isSpace())
            continue;
        if (c == u'\u2019' || c == u'\u2018' || c == u'\u02BC')
            out += QLatin1Char('\'');
        else
            out += c.toLower();
    }
    return out;
}
} // namespace

bool sameWordsLoosely(const QStringList &before, const QStringList &after)
{
    // Rows with different numbers of fields never match, so no cards move.
    if (before.size() != after.size())
        return false;
    for (qsizetype i = 0; i < before.size(); ++i)
        if (loose(before[i]) != loose(after[i]))
            return false;
    return true;
}

void carryOverCorrection(const QSqlDatabase &db, const QString &file, const QStringList &columns,
                         const QStringList &before, const QStringList &after)
{
    const QString oldKey = keyOf(before), newKey = keyOf(after);
    // Equal keys need no move, a real change of the words starts afresh, and with no cards table
    // there is nothing to move.
    if (oldKey == newKey || !sameWordsLoosely(before, after) || !exists(db))
        return;
    const QString cards = quotedName(QString::fromLatin1(Table));
    // The row's key as keyOf() forms it, for every row of the file.
    QStringList fields;
    for (const QString &c : columns)
        fields.append(QStringLiteral("coalesce(%1, '')").arg(quotedName(c)));
    const QString rowKey = fields.join(QStringLiteral(" || char(31) || "));

    // IMMEDIATE takes the write lock at once, so the check for other rows and the rekeying see the
    // same state.
    runStatement(db, QStringLiteral("BEGIN IMMEDIATE"));
    try {
        QSqlQuery others = runStatement(
            db, QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1").arg(quotedName(file), rowKey), {oldKey});
        const bool stillUsed = others.next();
        others.finish();
        // The day rows (Richtung + DayLogOffset) are no cards.
        const QString which = QStringLiteral("Datei = ? AND Schluessel = ? AND Richtung < %1").arg(DayLogOffset);
        if (stillUsed) {
            // Whatever columns the cards have: copy the rows and give the copies the new key.
            runStatement(db, QStringLiteral("CREATE TEMP TABLE Umschluesseln AS SELECT * FROM %1 WHERE %2").arg(cards, which),
                         {file, oldKey});
            runStatement(db, QStringLiteral("UPDATE temp.Umschluesseln SET Schluessel = ?"), {newKey});
            // OR IGNORE keeps a card that the new key already has.
            runStatement(db, QStringLiteral("INSERT OR IGNORE INTO %1 SELECT * FROM temp.Umschluesseln").arg(cards));
            runStatement(db, QStringLiteral("DROP TABLE temp.Umschluesseln"));
        } else {
            runStatement(db,
                         QStringLiteral("UPDATE OR IGNORE %1 SET Schluessel = ? WHERE %2").arg(cards, which),
                         {newKey, file, oldKey});
        }
        runStatement(db, QStringLiteral("COMMIT"));
    } catch (...) {
        try {
            // Ends the transaction so that the connection can be used again; the original error is
            // then rethrown.
            runStatement(db, QStringLiteral("ROLLBACK"));
        } catch (const AppError &) {
            // The failure already ended the transaction.
        }
        throw;
    }
}

} // namespace lernkartei
