/*
 * Reads and writes the answer log through SQL, mostly on the caller's DirectConnection. columns()
 * fixes the order shared by the insert, the select and storedOf's reads by position. Adding or
 * reordering a column therefore means changing columns(), the CREATE statement and storedOf
 * together. The reads and the delete first check that the table exists, and return nothing or do
 * nothing without it. appendIn and overrideIn do not check. indexedAsNow only inspects the
 * indexes, while indexIn drops the former ones and creates the current ones.
 */
#include "store/answerlog.h"
#include "store/directconnection.h"

namespace answerlog {
namespace {
// The name is quoted because it is pasted into statement text rather than bound.
QString table() { return quotedName(QString::fromLatin1(Table)); }

// An empty optional is bound as a null QVariant, which leaves Stabilitaet or Schwierigkeit NULL
// rather than 0.
QVariant orNull(const std::optional<double> &v) { return v ? QVariant(*v) : QVariant(); }
// An invalid date also becomes NULL; a valid one is stored as yyyy-MM-dd text.
QVariant orNull(const QDate &d) { return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant(); }

// UTC with milliseconds and the zone written out, so that rows from machines in
// other zones sort and compare as they happened.
QString isoUtc(const QDateTime &t) { return t.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ")); }

const QString &selectColumns()
{
    // Built on the first call only. rowid comes first so that position 0 is the id storedOf reads.
    static const QString s = QStringLiteral("rowid, ") + columns().join(QStringLiteral(", "));
    return s;
}

// Positions follow selectColumns: 0 is rowid, and 1 to 14 follow columns() in order.
Stored storedOf(const QSqlQuery &q)
{
    Stored s;
    s.id = q.value(0).toLongLong();
    Row &r = s.row;
    r.file = q.value(1).toString();
    r.direction = q.value(2).toInt();
    r.key = q.value(3).toString();
    // isoUtc wrote this with milliseconds and a trailing Z, so ISODateWithMs reads it back as UTC.
    r.at = QDateTime::fromString(q.value(4).toString(), Qt::ISODateWithMs);
    r.day = QDate::fromString(q.value(5).toString(), Qt::ISODate);
    // A stored value outside 0 to 2 is clamped: 5 reads as Right, and -1 as Wrong.
    r.outcome = Outcome(qBound(0, q.value(6).toInt(), 2));
    r.mistake = q.value(7).toString();
    r.milliseconds = q.value(8).toInt();
    r.first = q.value(9).toInt() != 0;
    // A NULL is left as an empty optional instead of reading as 0.0.
    if (!q.value(10).isNull())
        r.stability = q.value(10).toDouble();
    if (!q.value(11).isNull())
        r.difficulty = q.value(11).toDouble();
    // A NULL Faellig gives an invalid QDate.
    r.due = QDate::fromString(q.value(12).toString(), Qt::ISODate);
    r.mode = q.value(13).toString();
    r.overridden = q.value(14).toInt() != 0;
    return s;
}

QVector<Stored> read(QSqlQuery q)
{
    QVector<Stored> out;
    while (q.next())
        out.append(storedOf(q));
    return out;
}
} // namespace

const QStringList &columns()
{
    // The order is that of the table, of the insert's placeholders and of storedOf's positions.
    static const QStringList c = {
        QStringLiteral("Datei"),         QStringLiteral("Richtung"),      QStringLiteral("Schluessel"),
        QStringLiteral("Zeitpunkt"),     QStringLiteral("Tag"),           QStringLiteral("Ergebnis"),
        QStringLiteral("Fehlerart"),     QStringLiteral("Millisekunden"), QStringLiteral("Erste"),
        QStringLiteral("Stabilitaet"),   QStringLiteral("Schwierigkeit"), QStringLiteral("Faellig"),
        QStringLiteral("Uebungsart"),    QStringLiteral("Korrigiert")};
    return c;
}

bool exists(const QSqlDatabase &db)
{
    QSqlQuery q = runStatement(db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"),
                               {QString::fromLatin1(Table)});
    return q.next();
}

void createTableIn(DirectConnection &c)
{
    // IF NOT EXISTS lets this run on a database that already has the log. Only the card state
    // columns may be NULL. indexIn then adds the current indexes.
    c.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 ("
                             "Datei TEXT NOT NULL, Richtung INTEGER NOT NULL, Schluessel TEXT NOT NULL, "
                             "Zeitpunkt TEXT NOT NULL, Tag TEXT NOT NULL, Ergebnis INTEGER NOT NULL, "
                             "Fehlerart TEXT NOT NULL DEFAULT '', Millisekunden INTEGER NOT NULL DEFAULT 0, "
                             "Erste INTEGER NOT NULL DEFAULT 0, Stabilitaet REAL, Schwierigkeit REAL, Faellig TEXT, "
                             "Uebungsart TEXT NOT NULL DEFAULT 'schreiben', Korrigiert INTEGER NOT NULL DEFAULT 0)")
                  .arg(table()));
    indexIn(c);
}

namespace {
// The log's indexes. One index serves every read by day: the class folder's day by
// day, a day's first answers to a file, and, with what they count in it, the
// progress window's last 30 days without a look into the rows themselves. The cards'
// keys are left out of it, which would make it half as big again; the Lernkartei
// reads a day's keys once and keeps them. The Problemwörter count each card's wrong first answers over the whole log: only
// those rows are indexed, with all the count needs, so that a year of answers is not
// read for them.
const char *const Indexes[][2] = {
    {"AntwortenTagDatei", "(Tag, Datei, Richtung, Erste, Ergebnis, Fehlerart, Korrigiert)"},
    {"AntwortenFalschZuerst", "(Datei, Richtung, Schluessel, Erste, Ergebnis) WHERE Erste = 1 AND Ergebnis = 0"},
};
// Indexes of earlier versions, which the one by day replaces.
const char *const FormerIndexes[] = {"AntwortenDatei", "AntwortenTag"};

// This collects every index on the log, including any that SQLite made itself.
QSet<QString> indexNames(const QSqlDatabase &db)
{
    QSet<QString> names;
    QSqlQuery q = runStatement(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ?"),
                               {QString::fromLatin1(Table)});
    while (q.next())
        names.insert(q.value(0).toString());
    return names;
}
} // namespace

bool indexedAsNow(const QSqlDatabase &db)
{
    // A database without the log counts as up to date, since indexIn would do nothing there.
    if (!exists(db))
        return true;
    const QSet<QString> names = indexNames(db);
    for (const auto &index : Indexes)
        if (!names.contains(QString::fromLatin1(index[0])))
            return false;
    for (const char *former : FormerIndexes)
        if (names.contains(QString::fromLatin1(former)))
            return false;
    return true;
}

// Former indexes are dropped before the current ones are created. IF EXISTS and IF NOT EXISTS make
// a second call change nothing.
void indexIn(DirectConnection &c)
{
    if (!exists(c.database()))
        return;
    for (const char *former : FormerIndexes)
        c.execute(QStringLiteral("DROP INDEX IF EXISTS %1").arg(QString::fromLatin1(former)));
    for (const auto &index : Indexes)
        c.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 %3")
                      .arg(QString::fromLatin1(index[0]), table(), QString::fromLatin1(index[1])));
}

qint64 appendIn(DirectConnection &c, const Row &r)
{
    // There are 14 placeholders in columns() order. A null mistake is sent as empty text, because
    // Fehlerart is NOT NULL.
    QSqlQuery &q = c.prepared(QStringLiteral("INSERT INTO %1 (%2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                .arg(table(), columns().join(QStringLiteral(", "))),
            {r.file, r.direction, r.key, isoUtc(r.at), r.day.toString(Qt::ISODate), int(r.outcome),
             r.mistake.isNull() ? QStringLiteral("") : r.mistake,
             r.milliseconds, r.first ? 1 : 0, orNull(r.stability), orNull(r.difficulty), orNull(r.due), r.mode,
             r.overridden ? 1 : 0});
    // This returns the new rowid, which is the id that overrideIn and rowsAfter take.
    return q.lastInsertId().toLongLong();
}

QSet<QString> firstAnswersOn(DirectConnection &c, const QString &file, int direction, const QDate &day)
{
    QSet<QString> keys;
    if (!exists(c.database()))
        return keys;
    // Tag, Datei, Richtung and Erste lead the AntwortenTagDatei index, which serves this filter.
    QSqlQuery q = c.query(QStringLiteral("SELECT Schluessel FROM %1 WHERE Tag = ? AND Datei = ? AND Richtung = ? AND Erste = 1")
                              .arg(table()),
                          {day.toString(Qt::ISODate), file, direction});
    while (q.next())
        keys.insert(q.value(0).toString());
    return keys;
}

bool overrideIn(DirectConnection &c, qint64 id, const QString &file, const QString &key, Outcome outcome, const QDate &due,
                std::optional<double> stability, std::optional<double> difficulty)
{
    // The row must match the file and key as well as the rowid, so an id belonging to another card
    // changes nothing and yields false. Only these four columns and Korrigiert are changed.
    return c.query(QStringLiteral("UPDATE %1 SET Korrigiert = 1, Ergebnis = ?, Faellig = ?, Stabilitaet = ?, "
                                  "Schwierigkeit = ? WHERE rowid = ? AND Datei = ? AND Schluessel = ?")
                       .arg(table()),
                   {int(outcome), orNull(due), orNull(stability), orNull(difficulty), id, file, key})
               .numRowsAffected()
           > 0;
}

void forgetFileIn(DirectConnection &c, const QString &file)
{
    if (!exists(c.database()))
        return;
    // This deletes the file's rows in every direction.
    c.query(QStringLiteral("DELETE FROM %1 WHERE Datei = ?").arg(table()), {file});
}

QVector<Stored> rowsOfDay(DirectConnection &c, const QDate &day)
{
    if (!exists(c.database()))
        return {};
    // Ordering by rowid gives the order in which the rows were added.
    return read(c.query(QStringLiteral("SELECT %1 FROM %2 WHERE Tag = ? ORDER BY rowid").arg(selectColumns(), table()),
                        {day.toString(Qt::ISODate)}));
}

QVector<Stored> rowsAfter(DirectConnection &c, qint64 afterId, int limit)
{
    if (!exists(c.database()))
        return {};
    // This reads in pages: pass the last id of one batch to get the next. An afterId of 0 starts
    // at the first row.
    return read(c.query(QStringLiteral("SELECT %1 FROM %2 WHERE rowid > ? ORDER BY rowid LIMIT ?").arg(selectColumns(), table()),
                        {afterId, limit}));
}

} // namespace answerlog
