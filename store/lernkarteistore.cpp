/*
 * Keeps the learning record of each file in SQLite: one card row per file, direction and key (the
 * row's words joined), holding its box, due day, counts, times and the plan's memory columns, next
 * to a day count table, a test day table and an answer log. The free functions work on a
 * DirectConnection whose transaction the caller holds: they create and update tables, move old day
 * counts out of the card table, and forget or restore one file's records. Store owns its own
 * connection. Its constructor brings an older database up to date once, and it reads cards,
 * standings, day counts and mistakes. answer(), overrule() and writeAll() call create() before
 * they write; answer() writes the card and its log row in one transaction and keeps the day's
 * first answers cached in m_firsts.
 */
#include "store/lernkarteistore.h"
#include "store/answerlog.h"
#include "store/directconnection.h"
#include "store/fileoperations.h"
#include "store/names.h"

#include <QMap>
#include <QScopeGuard>

#include <algorithm>
#include <cstring>

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QSqlError>

namespace lernkartei {
namespace {
// Table names cannot be bound as values, so each one is quoted before it goes into a statement.
QString table() { return quotedName(QString::fromLatin1(Table)); }
QString dayTable() { return quotedName(QString::fromLatin1(DayCountTable)); }
QString testDayTable() { return quotedName(QString::fromLatin1(TestDayTable)); }

// Matches the name exactly as written; there is no case-blind collation here.
bool tableThere(const QSqlDatabase &db, const char *name)
{
    return runStatement(db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"),
                        {QString::fromLatin1(name)})
        .next();
}

// Dates are written as ISO text so that a look into the file reads them, and so
// that they sort as they compare.
QString isoDate(const QDate &d) { return d.isValid() ? d.toString(Qt::ISODate) : QString(); }
// An empty text is stored as NULL, so the empty string isoDate() gives for an invalid date leaves
// the column NULL instead of ''.
QVariant orNull(const QString &s) { return s.isEmpty() ? QVariant() : QVariant(s); }
} // namespace

// Holds counts within 0..MaxCount before they are narrowed to int: a stored -3 reads as 0, and a
// value past the range reads as MaxCount instead of wrapping.
int clampedCount(qint64 count) { return int(std::clamp<qint64>(count, 0, MaxCount)); }

// For example, {"le chien", "der Hund"} gives "le chien", char 31, "der Hund". askableKeys()
// builds the same text in SQL with char(31), so the keys computed in the database match the keys
// made here.
QString keyOf(const QStringList &fields)
{
    // The unit separator cannot be typed into a word, so two rows share a key only
    // when they hold the same words.
    return fields.join(QChar(0x1F));
}

// Looks only for the card table, by its exact name; other tables of this store are checked
// separately.
bool exists(const QSqlDatabase &db)
{
    QSqlQuery q = runStatement(db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"),
                               {QString::fromLatin1(Table)});
    return q.next();
}

namespace {
QStringList cardColumns(const QSqlDatabase &db)
{
    QStringList columns;
    QSqlQuery info = runStatement(db, QStringLiteral("PRAGMA table_info(%1)").arg(table()));
    while (info.next())
        columns.append(info.value(1).toString());
    return columns;
}

const QStringList &memoryColumns()
{
    static const QStringList c = {QStringLiteral("Stabilitaet"), QStringLiteral("Schwierigkeit"), QStringLiteral("Geplant")};
    return c;
}

// Compares case-blind, as SQLite does with column names, so a column written in other letters
// still counts.
bool hasMemoryColumns(const QSqlDatabase &db)
{
    const QStringList columns = cardColumns(db);
    for (const QString &c : memoryColumns())
        if (!columns.contains(c, Qt::CaseInsensitive))
            return false;
    return true;
}

// A card table of an older version gets the plan's memory, empty: its cards are
// taken over by the plan at their next answer, from their box and due day.
void addMemoryColumnsIn(DirectConnection &c)
{
    // Without a card table there is nothing to alter, and ALTER TABLE would fail.
    const QStringList columns = cardColumns(c.database());
    if (columns.isEmpty())
        return;
    for (const QString &column : memoryColumns())
        if (!columns.contains(column, Qt::CaseInsensitive))
            c.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                          .arg(table(), column, column == QLatin1String("Geplant") ? QStringLiteral("TEXT") : QStringLiteral("REAL")));
}

// `table`: the alias the columns are read through, if any ("c.").
QString memorySelect(bool memory, const QString &table = QString())
{
    // Without the memory columns, three NULLs stand in their place, so the columns after the key
    // keep their positions and cardAt()/readMemory() read the same indexes either way.
    return memory ? QStringLiteral("%1Stabilitaet, %1Schwierigkeit, %1Geplant").arg(table)
                  : QStringLiteral("NULL, NULL, NULL");
}

void readMemory(Card &c, const QSqlQuery &q, int at)
{
    // NULL reads as 0.0 and a negative value is raised to 0; upsert() writes a value that is not
    // positive back as NULL, so an unknown memory stays unknown.
    c.stability = qMax(0.0, q.value(at).toDouble());
    c.difficulty = qMax(0.0, q.value(at + 1).toDouble());
    c.planned = QDate::fromString(q.value(at + 2).toString(), Qt::ISODate);
}
} // namespace

void createTableIn(DirectConnection &c)
{
    // The primary key allows one row per file, direction and key, and upsert()'s ON CONFLICT
    // depends on it. IF NOT EXISTS makes repeated calls harmless, but an older table keeps its
    // shape, which is why addMemoryColumnsIn() follows.
    c.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 ("
                             "Datei TEXT NOT NULL, Richtung INTEGER NOT NULL, Schluessel TEXT NOT NULL, "
                             "Fach INTEGER NOT NULL DEFAULT 0, Faellig TEXT, Richtig INTEGER NOT NULL DEFAULT 0, "
                             "Falsch INTEGER NOT NULL DEFAULT 0, Zuletzt TEXT, Erstmals TEXT, "
                             "Stabilitaet REAL, Schwierigkeit REAL, Geplant TEXT, "
                             "PRIMARY KEY (Datei, Richtung, Schluessel))")
                  .arg(table()));
    addMemoryColumnsIn(c);
    answerlog::createTableIn(c);
    // Makes the day count table too.
    carryOverDayRowsIn(c);
}

// Older versions kept day counts in the card table: Richtung was the direction plus DayLogOffset,
// and Schluessel held the ISO day. A row with Richtung = DayLogOffset + 1 becomes a day row with
// Richtung 1 and Tag taken from its Schluessel.
void carryOverDayRowsIn(DirectConnection &c)
{
    // Without a card table, nothing is carried over and no day table is made.
    if (!exists(c.database()))
        return;
    c.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (Datei TEXT NOT NULL, Richtung INTEGER NOT NULL, "
                             "Tag TEXT NOT NULL, Richtig INTEGER NOT NULL DEFAULT 0, Falsch INTEGER NOT NULL DEFAULT 0, "
                             "PRIMARY KEY (Datei, Richtung, Tag))")
                  .arg(dayTable()));
    // Only a card table of the program's own has day counts to carry over.
    QStringList columns;
    {
        QSqlQuery info = c.query(QStringLiteral("PRAGMA table_info(%1)").arg(table()));
        while (info.next())
            columns.append(info.value(1).toString());
    }
    // If any needed column is missing, the table is not the program's: the day table is still
    // made, but nothing is moved.
    for (const char *needed : {"Datei", "Richtung", "Schluessel", "Richtig", "Falsch"})
        if (!columns.contains(QString::fromLatin1(needed), Qt::CaseInsensitive))
            return;
    // Added to what a day holds already (a file restored into a database that was
    // carried over before), so that no count is lost.
    c.query(QStringLiteral("INSERT INTO %1 (Datei, Richtung, Tag, Richtig, Falsch) "
                           "SELECT Datei, Richtung - ?, Schluessel, Richtig, Falsch FROM %2 WHERE Richtung >= ? "
                           "ON CONFLICT (Datei, Richtung, Tag) DO UPDATE SET "
                           "Richtig = Richtig + excluded.Richtig, Falsch = Falsch + excluded.Falsch")
                .arg(dayTable(), table()),
            {DayLogOffset, DayLogOffset});
    // The rows are deleted only after they are added to the day table, in the caller's
    // transaction. A second run finds no rows at or above the offset, so no count is doubled.
    c.query(QStringLiteral("DELETE FROM %1 WHERE Richtung >= ?").arg(table()), {DayLogOffset});
}

// Each table is checked first because any of them may be absent in an older or fresh database; the
// card rows go last.
void forgetFileIn(DirectConnection &c, const QString &file)
{
    // The answers given to a file's cards go with the cards.
    answerlog::forgetFileIn(c, file);
    if (tableThere(c.database(), DayCountTable))
        c.query(QStringLiteral("DELETE FROM %1 WHERE Datei = ?").arg(dayTable()), {file});
    if (tableThere(c.database(), TestDayTable))
        c.query(QStringLiteral("DELETE FROM %1 WHERE Datei = ?").arg(testDayTable()), {file});
    if (!exists(c.database()))
        return;
    c.query(QStringLiteral("DELETE FROM %1 WHERE Datei = ?").arg(table()), {file});
}

// Copies one file's rows from the attached schema copySchema into main, renamed from file to
// target. It reports the rows copied and sets whole to false when a table's inserted rows differ
// from what the copy held.
RestoredRecord restoreRecordIn(DirectConnection &c, const QString &copySchema, const QString &file, const QString &target)
{
    RestoredRecord restored;
    const QString copy = quotedName(copySchema);
    for (const QString &record : {QString::fromLatin1(Table), QString::fromLatin1(answerlog::Table),
                                  QString::fromLatin1(DayCountTable), QString::fromLatin1(TestDayTable)}) {
        // Tables missing from the copy, or lacking a Datei column in any case of its letters, are
        // skipped.
        if (!c.hasTable(copySchema, record))
            continue;
        const QStringList copyColumns = c.columnsOf(copySchema, record);
        const auto fileColumn = std::find_if(copyColumns.cbegin(), copyColumns.cend(), [](const QString &column) {
            return column.compare(QLatin1String("Datei"), Qt::CaseInsensitive) == 0;
        });
        if (fileColumn == copyColumns.cend())
            continue;
        const qint64 held = c.count(
            QStringLiteral("SELECT count(*) FROM %1.%2 WHERE %3 = ?").arg(copy, quotedName(record), quotedName(*fileColumn)),
            {file});
        // A table that holds nothing of the file is not even created in main.
        if (held == 0)
            continue;
        // The table is made with the copy's own CREATE statement, so its columns in main match the
        // copy's.
        if (!c.hasTable(QStringLiteral("main"), record)) {
            // Made as the copy has it, so that each of its columns comes back.
            QSqlQuery create = c.query(
                QStringLiteral("SELECT sql FROM %1.sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE").arg(copy),
                {record});
            const QString statement = create.next() ? create.value(0).toString() : QString();
            // Ends the read on the copy's schema before that statement runs.
            create.finish();
            if (!statement.isEmpty())
                c.execute(statement);
        }
        QStringList into, from;
        // Only columns present on both sides are copied. Datei is replaced by a bound value, so
        // the records come back under target, for example a file restored under a new name.
        for (const QString &column : c.columnsOf(QStringLiteral("main"), record)) {
            if (!copyColumns.contains(column, Qt::CaseInsensitive))
                continue;
            into.append(quotedName(column));
            from.append(column.compare(QLatin1String("Datei"), Qt::CaseInsensitive) == 0 ? QStringLiteral("?")
                                                                                         : quotedName(column));
        }
        // The bound values go in the order of the question marks: target in the select list, file
        // in WHERE. ORDER BY rowid keeps the copy's order of rows, such as the order of its
        // answers.
        c.query(QStringLiteral("INSERT INTO main.%1 (%2) SELECT %3 FROM %4.%1 WHERE %5 = ? ORDER BY rowid")
                    .arg(quotedName(record), into.join(QLatin1String(", ")), from.join(QLatin1String(", ")), copy,
                         quotedName(*fileColumn)),
                {target, file});
        if (c.changes() != held)
            restored.whole = false;
        // For the answer log, the count held in the copy is what is reported.
        if (record == QLatin1String(answerlog::Table)) {
            // In a copy with a Richtung column, old day rows may still sit among the cards at this
            // point. Counting in main only the rows below DayLogOffset leaves them out before
            // carryOverDayRowsIn() moves them.
            restored.answers = held;
        } else if (record == QLatin1String(Table)) {
            // A copy of an older version keeps its day counts among the cards.
            restored.cards = copyColumns.contains(QStringLiteral("Richtung"), Qt::CaseInsensitive)
                                 ? c.count(QStringLiteral("SELECT count(*) FROM main.%1 WHERE Datei = ? AND Richtung < ?")
                                               .arg(quotedName(record)),
                                           {target, DayLogOffset})
                                 : held;
        }
    }
    // Those older day counts move out now, as on opening such a database.
    carryOverDayRowsIn(c);
    return restored;
}

// The early return happens when day counts are already moved (or there are no cards), the memory
// columns exist (or there are no cards), and the log is indexed as now. On an AppError, m_memory
// keeps its first value, so reads select NULLs for the missing columns, and m_oldDays lets days()
// read counts that stay in the card table.
Store::Store(const QString &path) : m_connection(new DirectConnection(path))
{
    // A database of an older version keeps its day counts in the card table and its
    // answer log under other indexes; they are carried over once, all in one
    // transaction. A database that cannot be written (or is busy now) keeps them as
    // they are, and they are read from there.
    const QSqlDatabase &db = m_connection->database();
    const bool cards = exists(db);
    m_memory = cards && hasMemoryColumns(db);
    const bool daysMoved = !cards || tableThere(db, DayCountTable);
    const bool logIndexed = answerlog::indexedAsNow(db);
    if (daysMoved && (m_memory || !cards) && logIndexed)
        return;
    try {
        DirectConnection::Transaction t(*m_connection);
        if (cards) {
            carryOverDayRowsIn(*m_connection);
            addMemoryColumnsIn(*m_connection);
        }
        answerlog::indexIn(*m_connection);
        t.commit();
        // After the update the memory columns exist, but only when there was a card table to
        // alter.
        m_memory = cards;
    } catch (const AppError &) {
        m_oldDays = !daysMoved;
    }
}

// The Store owns the connection it made in its constructor.
Store::~Store() { delete m_connection; }

qint64 Store::dataVersion()
{
    QSqlQuery &q = m_connection->prepared(QStringLiteral("PRAGMA data_version"));
    const qint64 version = q.next() ? q.value(0).toLongLong() : -1;
    q.finish();
    return version;
}

// Runs once per Store. Afterwards, reads skip the exists() check, and m_memory is true because
// createTableIn() adds the memory columns.
void Store::create()
{
    if (m_created)
        return;
    DirectConnection::Transaction t(*m_connection);
    createTableIn(*m_connection);
    t.commit();
    m_created = true;
    m_memory = true;
}

namespace {
// Reads columns in the order cardColumnsSelect() and eachCard() select them: key, box, due, right,
// wrong, last answer, first asked, then the memory columns from index 7. NULLs read as 0 or as
// invalid dates, and the box is held within NewBox..LastBox.
Card cardAt(const QSqlQuery &q)
{
    Card c;
    c.key = q.value(0).toString();
    c.box = qBound(NewBox, q.value(1).toInt(), LastBox);
    c.due = QDate::fromString(q.value(2).toString(), Qt::ISODate);
    c.right = clampedCount(q.value(3).toLongLong());
    c.wrong = clampedCount(q.value(4).toLongLong());
    c.last = QDateTime::fromString(q.value(5).toString(), Qt::ISODate);
    c.firstAsked = QDate::fromString(q.value(6).toString(), Qt::ISODate);
    readMemory(c, q, 7);
    return c;
}

QString cardColumnsSelect(bool memory)
{
    return QStringLiteral("Schluessel, Fach, Faellig, Richtig, Falsch, Zuletzt, Erstmals, ") + memorySelect(memory);
}
} // namespace

// Without a card table the result is empty. Otherwise it holds each stored card of the file and
// direction, keyed by its key.
QHash<QString, Card> Store::cards(const QString &file, Direction direction)
{
    QHash<QString, Card> out;
    if (!m_created && !exists(m_connection->database()))
        return out;
    QSqlQuery q = m_connection->query(
        QStringLiteral("SELECT %1 FROM %2 WHERE Datei = ? AND Richtung = ?").arg(cardColumnsSelect(m_memory), table()),
        {file, int(direction)});
    while (q.next()) {
        const Card c = cardAt(q);
        out.insert(c.key, c);
    }
    return out;
}

// Keys with no stored card are missing from the result. An empty list binds "[]", which matches no
// row.
QHash<QString, Card> Store::cards(const QString &file, Direction direction, const QStringList &keys)
{
    QHash<QString, Card> out;
    if (!m_created && !exists(m_connection->database()))
        return out;
    // The keys go in as one JSON array: one bound value whatever their number.
    QJsonArray array;
    for (const QString &k : keys)
        array.append(k);
    QSqlQuery q = m_connection->query(QStringLiteral("SELECT %1 FROM %2 WHERE Datei = ? AND Richtung = ? AND "
                                                     "Schluessel IN (SELECT value FROM json_each(?))")
                                          .arg(cardColumnsSelect(m_memory), table()),
                                      {file, int(direction), QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact))});
    while (q.next()) {
        const Card c = cardAt(q);
        out.insert(c.key, c);
    }
    return out;
}

namespace {
// The askable rows of a file as keys (`k`), each once, with the rowid of its first
// row (`o`), computed as keyOf() makes them: the fields joined by the unit separator.
// With `distinct` false, every askable row's key alone, as often as it is there.
QString askableKeys(const QString &file, const QStringList &columns, const QVector<int> &questionColumns,
                    const QVector<int> &answerColumns, bool distinct = true)
{
    // Rows are selected in SQL, where NULL cells count as empty text. A row is askable when at
    // least one question column and one answer column are not empty. For example, question columns
    // {0} and answer columns {1, 2} give one test for column 0 and an OR of the tests for columns
    // 1 and 2.
    auto text = [&](int c) { return QStringLiteral("coalesce(%1, '')").arg(quotedName(columns.at(c))); };
    QStringList key;
    for (int c = 0; c < columns.size(); ++c)
        key.append(text(c));
    auto anyOf = [&](const QVector<int> &cs) {
        QStringList parts;
        for (int c : cs)
            parts.append(text(c) + QStringLiteral(" <> ''"));
        return QLatin1Char('(') + parts.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    };
    if (!distinct)
        return QStringLiteral("SELECT %1 AS k FROM %2 WHERE %3 AND %4")
            .arg(key.join(QStringLiteral(" || char(31) || ")), quotedName(file), anyOf(questionColumns),
                 anyOf(answerColumns));
    // GROUP BY merges rows with the same words into one key. min(rowid) keeps the position of the
    // first such row, so callers can follow the file's order.
    return QStringLiteral("SELECT %1 AS k, min(rowid) AS o FROM %2 WHERE %3 AND %4 GROUP BY k")
        .arg(key.join(QStringLiteral(" || char(31) || ")), quotedName(file), anyOf(questionColumns),
             anyOf(answerColumns));
}
} // namespace

// Visits each askable key once, in file order. Without a card table, each key comes with an empty
// Card. Otherwise a LEFT JOIN adds the stored card, and a key without one gets NULL columns, which
// cardAt() reads as zero, empty or invalid values.
void Store::eachCard(const QString &file, Direction direction, const QStringList &columns,
                     const QVector<int> &questionColumns, const QVector<int> &answerColumns,
                     const std::function<void(const Card &)> &visit)
{
    const QString keys = askableKeys(file, columns, questionColumns, answerColumns);
    if (!m_created && !exists(m_connection->database())) {
        QSqlQuery q = m_connection->query(QStringLiteral("SELECT k FROM (%1) ORDER BY o").arg(keys));
        while (q.next()) {
            Card c;
            c.key = q.value(0).toString();
            visit(c);
        }
        return;
    }
    // Rows come one at a time, so that a list of a million words is never held.
    QSqlQuery q = m_connection->query(QStringLiteral("SELECT r.k, c.Fach, c.Faellig, c.Richtig, c.Falsch, c.Zuletzt, "
                                                     "c.Erstmals, %1 FROM (%2) AS r LEFT JOIN %3 AS c "
                                                     "ON c.Datei = ? AND c.Richtung = ? AND c.Schluessel = r.k "
                                                     "ORDER BY r.o")
                                          .arg(memorySelect(m_memory, QStringLiteral("c.")), keys, table()),
                                      {file, int(direction)});
    while (q.next())
        visit(cardAt(q));
}

namespace {
// The engine's order of texts (bytes, then the shorter first), so that keys sorted
// by the database can be walked side by side.
int compareBytes(QByteArrayView a, QByteArrayView b)
{
    // memcmp compares the shared prefix, and if that is equal the shorter text comes first: "ab" <
    // "abc" gives -1. This is the order of the engine's byte-wise text sort.
    const int c = std::memcmp(a.data(), b.data(), size_t(std::min(a.size(), b.size())));
    return c != 0 ? c : a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}
} // namespace

QVector<BoxCount> Store::standing(const QString &file, Direction direction, const QStringList &columns,
                                  const QVector<int> &questionColumns, const QVector<int> &answerColumns)
{
    // The file's askable keys and its cards come out of the database in the same
    // order and are walked side by side: one sort of the keys instead of a search for
    // each, and never more than one key of either held, however long the list.
    const QSqlDatabase &db = m_connection->database();
    // Duplicate keys are kept in this query and skipped in the loop, where they come next to each
    // other after sorting.
    EngineRows keys(db, QStringLiteral("SELECT k FROM (%1) ORDER BY k")
                            .arg(askableKeys(file, columns, questionColumns, answerColumns, false)));
    std::optional<EngineRows> cards;
    if (m_created || exists(db))
        cards.emplace(db, QStringLiteral("SELECT Schluessel, Fach, Faellig FROM %1 WHERE Datei = ? AND Richtung = ? "
                                         "ORDER BY Schluessel")
                              .arg(table()),
                      QVariantList{file, int(direction)});
    // Counts cards by box and due day text; keys with no card are counted separately in fresh.
    QHash<std::pair<int, QByteArray>, int> counted;
    int fresh = 0;
    bool cardThere = cards && cards->next();
    QByteArray last;
    bool any = false;
    while (keys.next()) {
        const QByteArrayView key = keys.text(0);
        // A key that several rows share is one card.
        if (any && compareBytes(key, last) == 0)
            continue;
        any = true;
        last = key.toByteArray();
        // Moves the card cursor past keys smaller than the current one. These are cards whose rows
        // are no longer askable or are gone, and they are not counted.
        while (cardThere && compareBytes(cards->text(0), key) < 0)
            cardThere = cards->next();
        // A matching card counts under its box and due day. A key with no card counts as fresh.
        if (cardThere && compareBytes(cards->text(0), key) == 0)
            ++counted[std::pair(int(cards->integer(1)), cards->text(2).toByteArray())];
        else
            ++fresh;
    }
    QVector<BoxCount> out;
    // Fresh keys are added to the NewBox entry with an empty due day, together with any stored
    // cards that share that key.
    if (fresh > 0)
        counted[std::pair(int(NewBox), QByteArray())] += fresh;
    // The entries come out in hash order; the box is held within NewBox..LastBox on the way out.
    for (auto it = counted.cbegin(); it != counted.cend(); ++it)
        out.append({qBound(NewBox, it.key().first, LastBox),
                    QDate::fromString(QString::fromLatin1(it.key().second), Qt::ISODate), it.value()});
    return out;
}

// Sums up to three sources per day in a QMap, so the result is sorted by day. For example, a day
// with 4 right and 1 wrong in the log plus 2 right in the day table gives 6 right and 1 wrong. An
// invalid from binds '', and every day text is >= ''.
QVector<DayCount> Store::days(const QString &file, Direction direction, const QDate &from)
{
    QMap<QDate, DayCount> byDay;
    auto add = [&](QSqlQuery q) {
        while (q.next()) {
            const QDate day = QDate::fromString(q.value(0).toString(), Qt::ISODate);
            DayCount &d = byDay[day];
            d.day = day;
            d.right += clampedCount(q.value(1).toLongLong());
            d.wrong += clampedCount(q.value(2).toLongLong());
        }
    };
    const QSqlDatabase &db = m_connection->database();
    const QVariantList which{file, int(direction), isoDate(from)};
    // A result above 0 counts as right and a result of 0 as wrong.
    if (answerlog::exists(db))
        add(m_connection->query(QStringLiteral("SELECT Tag, sum(Ergebnis > 0), sum(Ergebnis = 0) FROM %1 "
                                               "WHERE Datei = ? AND Richtung = ? AND Tag >= ? GROUP BY Tag")
                                    .arg(quotedName(QString::fromLatin1(answerlog::Table))),
                                which));
    if (tableThere(db, DayCountTable))
        add(m_connection->query(
            QStringLiteral("SELECT Tag, Richtig, Falsch FROM %1 WHERE Datei = ? AND Richtung = ? AND Tag >= ?").arg(dayTable()),
            which));
    // Used only when the constructor could not move the old day rows: their day is in Schluessel
    // and their direction is offset by DayLogOffset.
    if (m_oldDays)
        add(m_connection->query(QStringLiteral("SELECT Schluessel, Richtig, Falsch FROM %1 WHERE Datei = ? AND "
                                               "Richtung = ? AND Schluessel >= ?")
                                    .arg(table()),
                                {file, int(direction) + DayLogOffset, isoDate(from)}));
    return byDay.values();
}

// Counts only errors that have a type and were not corrected, one entry per error type, from the
// given day on.
QVector<MistakeCount> Store::mistakes(const QString &file, Direction direction, const QDate &from)
{
    QVector<MistakeCount> out;
    if (!answerlog::exists(m_connection->database()))
        return out;
    QSqlQuery q = m_connection->query(QStringLiteral("SELECT Fehlerart, count(*) FROM %1 WHERE Datei = ? AND Richtung = ? "
                                                     "AND Tag >= ? AND Fehlerart <> '' AND Korrigiert = 0 GROUP BY Fehlerart")
                                          .arg(quotedName(QString::fromLatin1(answerlog::Table))),
                                      {file, int(direction), isoDate(from)});
    while (q.next())
        out.append({q.value(0).toString(), clampedCount(q.value(1).toLongLong())});
    return out;
}

// Keys whose first answer of a day was wrong at least `least` times, most first, with ties in key
// order.
QVector<ProblemCard> Store::problemCards(const QString &file, Direction direction, int least)
{
    QVector<ProblemCard> out;
    if (!answerlog::exists(m_connection->database()))
        return out;
    // A year's log can hold tens of thousands of them: read without a value object each.
    EngineRows q(m_connection->database(),
                 QStringLiteral("SELECT Schluessel, count(*) AS n FROM %1 WHERE Datei = ? AND Richtung = ? AND Erste = 1 "
                                "AND Ergebnis = 0 GROUP BY Schluessel HAVING n >= ? ORDER BY n DESC, Schluessel")
                     .arg(quotedName(QString::fromLatin1(answerlog::Table))),
                 {file, int(direction), least});
    while (q.next())
        out.append({QString::fromUtf8(q.text(0)), clampedCount(q.integer(1))});
    return out;
}

namespace {
// Writes all memory columns, so the card table must already have them; callers run create() or
// createTableIn() first. Counts are clamped, the box is held in range, and values that are empty
// or not positive are stored as NULL.
void upsert(DirectConnection &c, const QString &file, Direction direction, const Card &card)
{
    auto positive = [](double v) { return v > 0 ? QVariant(v) : QVariant(); };
    c.prepared(QStringLiteral("INSERT INTO %1 (Datei, Richtung, Schluessel, Fach, Faellig, Richtig, Falsch, Zuletzt, Erstmals, "
                           "Stabilitaet, Schwierigkeit, Geplant) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                           "ON CONFLICT (Datei, Richtung, Schluessel) DO UPDATE SET "
                           "Fach = excluded.Fach, Faellig = excluded.Faellig, Richtig = excluded.Richtig, "
                           "Falsch = excluded.Falsch, Zuletzt = excluded.Zuletzt, Erstmals = excluded.Erstmals, "
                           "Stabilitaet = excluded.Stabilitaet, Schwierigkeit = excluded.Schwierigkeit, "
                           "Geplant = excluded.Geplant")
                .arg(table()),
            {file, int(direction), card.key, qBound(NewBox, card.box, LastBox), orNull(isoDate(card.due)),
             clampedCount(card.right), clampedCount(card.wrong),
             orNull(card.last.isValid() ? card.last.toString(Qt::ISODate) : QString()), orNull(isoDate(card.firstAsked)),
             positive(card.stability), positive(card.difficulty), orNull(isoDate(card.planned))});
}
} // namespace

// An empty list writes nothing and creates no table. Otherwise the tables are created as needed
// and each card is upserted in the caller's transaction.
void writeCardsIn(DirectConnection &c, const QString &file, Direction direction, const QVector<Card> &cards)
{
    if (cards.isEmpty())
        return;
    createTableIn(c);
    for (const Card &card : cards)
        upsert(c, file, direction, card);
}

// True only when the registry of the direction's kind lists the name and a table with that exact
// name exists. Both are checked in one statement.
bool Store::fileThere(const QString &file, Direction direction)
{
    const QString registry = registryOf(fileTypeOf(direction));
    QSqlQuery &q = m_connection->prepared(
        QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE %2 = ?) AND EXISTS (SELECT 1 FROM sqlite_master "
                       "WHERE type = 'table' AND name = ?)")
            .arg(quotedName(registry), quotedName(names::RegistryColumn)),
        {file, file});
    const bool there = q.next() && q.value(0).toInt() != 0;
    q.finish();
    return there;
}

// A key with no stored row gives a Card holding only the key. The scope guard releases the reused
// query on each path.
Card Store::stored(const QString &file, Direction direction, const QString &key)
{
    Card c;
    c.key = key;
    QSqlQuery &q = m_connection->prepared(
        QStringLiteral("SELECT Fach, Faellig, Richtig, Falsch, Zuletzt, Erstmals, %2 FROM %1 "
                       "WHERE Datei = ? AND Richtung = ? AND Schluessel = ?")
            .arg(table(), memorySelect(m_memory)),
        {file, int(direction), key});
    const auto done = qScopeGuard([&q] { q.finish(); });
    if (q.next()) {
        c.box = qBound(NewBox, q.value(0).toInt(), LastBox);
        c.due = QDate::fromString(q.value(1).toString(), Qt::ISODate);
        c.right = clampedCount(q.value(2).toLongLong());
        c.wrong = clampedCount(q.value(3).toLongLong());
        c.last = QDateTime::fromString(q.value(4).toString(), Qt::ISODate);
        c.firstAsked = QDate::fromString(q.value(5).toString(), Qt::ISODate);
        readMemory(c, q, 6);
    }
    return c;
}

// Returns nullopt, writing nothing, when the file is no longer there, for example deleted in
// another window. change() gets the stored card and whether this is the day's first answer, and
// fills in the log row.
std::optional<Answered> Store::answer(const QString &file, Direction direction, const QString &key, const QDate &day,
                                      const AnswerChange &change)
{
    create();
    DirectConnection::Transaction t(*m_connection);
    if (!fileThere(file, direction))
        return std::nullopt;
    Answered a;
    a.before = stored(file, direction, key);
    // Taken out while the answer is written: a write that fails leaves none behind
    // that could miss this answer.
    std::optional<FirstAnswers> firsts = std::move(m_firsts);
    m_firsts.reset();
    const qint64 version = dataVersion();
    // The cache is reused only for the same file, direction and day with an unchanged
    // data_version. Since this connection's own commits leave data_version unchanged, only another
    // connection's writes force a reload.
    if (!firsts || firsts->file != file || firsts->direction != direction || firsts->day != day
        || firsts->version != version)
        firsts = FirstAnswers{file, direction, day, version,
                              answerlog::firstAnswersOn(*m_connection, file, int(direction), day)};
    // An answer is the day's first for a key when the key has no first answer logged that day.
    a.first = !firsts->keys.contains(key);
    answerlog::Row row;
    row.first = a.first;
    a.after = change(a.before, a.first, row);
    // change() may turn the first flag on or off, and what it leaves in the row is what is
    // reported and logged.
    a.first = row.first;
    a.after.key = key;
    a.after.right = clampedCount(a.after.right);
    a.after.wrong = clampedCount(a.after.wrong);
    row.file = file;
    row.direction = int(direction);
    row.key = key;
    row.day = day;
    row.due = a.after.due;
    // The card and its log row go into the same transaction, so a failure leaves neither.
    upsert(*m_connection, file, direction, a.after);
    a.logId = answerlog::appendIn(*m_connection, row);
    t.commit();
    // The cache is updated only after the commit, so a second answer to the same key on that day
    // is not counted as first.
    if (row.first)
        firsts->keys.insert(key);
    m_firsts = std::move(firsts);
    return a;
}

// Returns false when the file is gone. Otherwise it rewrites the card with change() and updates
// the log entry logId with the new outcome and due day. Stability and difficulty are passed only
// when they are positive.
bool Store::overrule(const QString &file, Direction direction, const QString &key, qint64 logId,
                     answerlog::Outcome outcome, const std::function<Card(const Card &stored)> &change)
{
    create();
    DirectConnection::Transaction t(*m_connection);
    if (!fileThere(file, direction))
        return false;
    Card card = change(stored(file, direction, key));
    card.key = key;
    upsert(*m_connection, file, direction, card);
    auto known = [](double v) { return v > 0 ? std::optional<double>(v) : std::nullopt; };
    answerlog::overrideIn(*m_connection, logId, file, key, outcome, card.due, known(card.stability), known(card.difficulty));
    t.commit();
    return true;
}

// Returns an invalid date when there is no test day table or no row for the file and direction.
QDate Store::testDay(const QString &file, Direction direction)
{
    if (!tableThere(m_connection->database(), TestDayTable))
        return {};
    QSqlQuery q = m_connection->query(QStringLiteral("SELECT Tag FROM %1 WHERE Datei = ? AND Richtung = ?").arg(testDayTable()),
                                      {file, int(direction)});
    return q.next() ? QDate::fromString(q.value(0).toString(), Qt::ISODate) : QDate();
}

// An invalid day removes the file's entry. The table is created on first use.
void Store::setTestDay(const QString &file, Direction direction, const QDate &day)
{
    DirectConnection::Transaction t(*m_connection);
    m_connection->execute(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (Datei TEXT NOT NULL, Richtung INTEGER NOT NULL, "
                                         "Tag TEXT NOT NULL, PRIMARY KEY (Datei, Richtung))")
                              .arg(testDayTable()));
    if (day.isValid())
        m_connection->query(QStringLiteral("INSERT INTO %1 (Datei, Richtung, Tag) VALUES (?, ?, ?) "
                                           "ON CONFLICT (Datei, Richtung) DO UPDATE SET Tag = excluded.Tag")
                                .arg(testDayTable()),
                            {file, int(direction), isoDate(day)});
    else
        m_connection->query(QStringLiteral("DELETE FROM %1 WHERE Datei = ? AND Richtung = ?").arg(testDayTable()),
                            {file, int(direction)});
    t.commit();
}

// All cards go in one transaction, so either all of them are written or none; create() runs even
// for an empty list.
void Store::writeAll(const QString &file, Direction direction, const QVector<Card> &cards)
{
    create();
    DirectConnection::Transaction t(*m_connection);
    for (const Card &card : cards)
        upsert(*m_connection, file, direction, card);
    t.commit();
}

} // namespace lernkartei
