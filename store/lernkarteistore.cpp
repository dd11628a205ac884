#include "store/lernkarteistore.h"
#include "store/answerlog.h"
#include "store/directconnection.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QSqlError>

namespace lernkartei {
namespace {
QString table() { return quotedName(QString::fromLatin1(Table)); }

// Dates are written as ISO text so that a look into the file reads them, and so
// that they sort as they compare.
QString isoDate(const QDate &d) { return d.isValid() ? d.toString(Qt::ISODate) : QString(); }
QVariant orNull(const QString &s) { return s.isEmpty() ? QVariant() : QVariant(s); }
} // namespace

QString keyOf(const QStringList &fields)
{
    // The unit separator cannot be typed into a word, so two rows share a key only
    // when they hold the same words.
    return fields.join(QChar(0x1F));
}

bool exists(const QSqlDatabase &db)
{
    QSqlQuery q = runStatement(db, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"),
                               {QString::fromLatin1(Table)});
    return q.next();
}

void createTableIn(DirectConnection &c)
{
    c.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 ("
                             "Datei TEXT NOT NULL, Richtung INTEGER NOT NULL, Schluessel TEXT NOT NULL, "
                             "Fach INTEGER NOT NULL DEFAULT 0, Faellig TEXT, Richtig INTEGER NOT NULL DEFAULT 0, "
                             "Falsch INTEGER NOT NULL DEFAULT 0, Zuletzt TEXT, Erstmals TEXT, "
                             "PRIMARY KEY (Datei, Richtung, Schluessel))")
                  .arg(table()));
}

void forgetFileIn(DirectConnection &c, const QString &file)
{
    // The answers given to a file's cards go with the cards.
    answerlog::forgetFileIn(c, file);
    if (!exists(c.database()))
        return;
    c.query(QStringLiteral("DELETE FROM %1 WHERE Datei = ?").arg(table()), {file});
}

Store::Store(const QString &path) : m_connection(new DirectConnection(path)) {}

Store::~Store() { delete m_connection; }

void Store::create()
{
    if (m_created)
        return;
    createTableIn(*m_connection);
    m_created = true;
}

namespace {
Card cardAt(const QSqlQuery &q)
{
    Card c;
    c.key = q.value(0).toString();
    c.box = qBound(NewBox, q.value(1).toInt(), LastBox);
    c.due = QDate::fromString(q.value(2).toString(), Qt::ISODate);
    c.right = q.value(3).toInt();
    c.wrong = q.value(4).toInt();
    c.last = QDateTime::fromString(q.value(5).toString(), Qt::ISODate);
    c.firstAsked = QDate::fromString(q.value(6).toString(), Qt::ISODate);
    return c;
}

const char *const CardColumns = "Schluessel, Fach, Faellig, Richtig, Falsch, Zuletzt, Erstmals";
} // namespace

QHash<QString, Card> Store::cards(const QString &file, Direction direction)
{
    QHash<QString, Card> out;
    if (!m_created && !exists(m_connection->database()))
        return out;
    QSqlQuery q = m_connection->query(
        QStringLiteral("SELECT %1 FROM %2 WHERE Datei = ? AND Richtung = ?").arg(QLatin1String(CardColumns), table()),
        {file, int(direction)});
    while (q.next()) {
        const Card c = cardAt(q);
        out.insert(c.key, c);
    }
    return out;
}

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
                                          .arg(QLatin1String(CardColumns), table()),
                                      {file, int(direction), QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact))});
    while (q.next()) {
        const Card c = cardAt(q);
        out.insert(c.key, c);
    }
    return out;
}

QVector<BoxCount> Store::standing(const QString &file, Direction direction, const QStringList &columns,
                                  const QVector<int> &questionColumns, const QVector<int> &answerColumns)
{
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
    // The key as keyOf() writes it: the fields joined by the unit separator. The
    // distinct keys and their cards are matched and counted inside the database, so
    // that a list of a million words is summed up without holding its keys.
    const QString distinctKeys = QStringLiteral("SELECT DISTINCT %1 AS k FROM %2 WHERE %3 AND %4")
                                     .arg(key.join(QStringLiteral(" || char(31) || ")), quotedName(file),
                                          anyOf(questionColumns), anyOf(answerColumns));
    QVector<BoxCount> out;
    if (!m_created && !exists(m_connection->database())) {
        QSqlQuery q = m_connection->query(QStringLiteral("SELECT count(*) FROM (%1)").arg(distinctKeys));
        if (q.next() && q.value(0).toInt() > 0)
            out.append({NewBox, QDate(), q.value(0).toInt()});
        return out;
    }
    QSqlQuery q = m_connection->query(QStringLiteral("SELECT c.Fach, c.Faellig, count(*) FROM (%1) AS r LEFT JOIN %2 AS c "
                                                     "ON c.Datei = ? AND c.Richtung = ? AND c.Schluessel = r.k "
                                                     "GROUP BY c.Fach, c.Faellig")
                                          .arg(distinctKeys, table()),
                                      {file, int(direction)});
    QHash<std::pair<int, QString>, int> counted;
    while (q.next()) {
        // A row without a card is new.
        const bool card = !q.value(0).isNull();
        counted[card ? std::pair(q.value(0).toInt(), q.value(1).toString()) : std::pair(int(NewBox), QString())] +=
            q.value(2).toInt();
    }
    for (auto it = counted.cbegin(); it != counted.cend(); ++it)
        out.append({qBound(NewBox, it.key().first, LastBox), QDate::fromString(it.key().second, Qt::ISODate), it.value()});
    return out;
}

QVector<DayCount> Store::days(const QString &file, Direction direction, const QDate &from)
{
    QVector<DayCount> out;
    if (!m_created && !exists(m_connection->database()))
        return out;
    QSqlQuery q = m_connection->query(QStringLiteral("SELECT Schluessel, Richtig, Falsch FROM %1 WHERE Datei = ? AND "
                                                     "Richtung = ? AND Schluessel >= ? ORDER BY Schluessel")
                                          .arg(table()),
                                      {file, int(direction) + DayLogOffset, isoDate(from)});
    while (q.next())
        out.append({QDate::fromString(q.value(0).toString(), Qt::ISODate), q.value(1).toInt(), q.value(2).toInt()});
    return out;
}

namespace {
void upsert(DirectConnection &c, const QString &file, Direction direction, const Card &card)
{
    c.query(QStringLiteral("INSERT OR REPLACE INTO %1 (Datei, Richtung, Schluessel, Fach, Faellig, Richtig, Falsch, "
                           "Zuletzt, Erstmals) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
                .arg(table()),
            {file, int(direction), card.key, card.box, orNull(isoDate(card.due)), card.right, card.wrong,
             orNull(card.last.isValid() ? card.last.toString(Qt::ISODate) : QString()),
             orNull(isoDate(card.firstAsked))});
}
} // namespace

void writeCardsIn(DirectConnection &c, const QString &file, Direction direction, const QVector<Card> &cards)
{
    if (cards.isEmpty())
        return;
    createTableIn(c);
    for (const Card &card : cards)
        upsert(c, file, direction, card);
}

void Store::write(const QString &file, Direction direction, const Card &card, const QDate &day, bool right)
{
    create();
    DirectConnection::Transaction t(*m_connection);
    upsert(*m_connection, file, direction, card);
    m_connection->query(QStringLiteral("INSERT INTO %1 (Datei, Richtung, Schluessel, Richtig, Falsch) VALUES (?, ?, ?, ?, ?) "
                                       "ON CONFLICT (Datei, Richtung, Schluessel) DO UPDATE SET "
                                       "Richtig = Richtig + excluded.Richtig, Falsch = Falsch + excluded.Falsch")
                            .arg(table()),
                        {file, int(direction) + DayLogOffset, isoDate(day), right ? 1 : 0, right ? 0 : 1});
    t.commit();
}

void Store::writeAll(const QString &file, Direction direction, const QVector<Card> &cards)
{
    create();
    DirectConnection::Transaction t(*m_connection);
    for (const Card &card : cards)
        upsert(*m_connection, file, direction, card);
    t.commit();
}

} // namespace lernkartei
