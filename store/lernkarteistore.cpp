#include "store/lernkarteistore.h"
#include "store/answerlog.h"
#include "store/directconnection.h"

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

QHash<QString, Card> Store::cards(const QString &file, Direction direction)
{
    QHash<QString, Card> out;
    if (!m_created && !exists(m_connection->database()))
        return out;
    QSqlQuery q = m_connection->query(
        QStringLiteral("SELECT Schluessel, Fach, Faellig, Richtig, Falsch, Zuletzt, Erstmals FROM %1 "
                       "WHERE Datei = ? AND Richtung = ?")
            .arg(table()),
        {file, int(direction)});
    while (q.next()) {
        Card c;
        c.key = q.value(0).toString();
        c.box = qBound(NewBox, q.value(1).toInt(), LastBox);
        c.due = QDate::fromString(q.value(2).toString(), Qt::ISODate);
        c.right = q.value(3).toInt();
        c.wrong = q.value(4).toInt();
        c.last = QDateTime::fromString(q.value(5).toString(), Qt::ISODate);
        c.firstAsked = QDate::fromString(q.value(6).toString(), Qt::ISODate);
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
    // rows' keys and the cards are read side by side and matched here: a join of
    // the two in the database looks up every text key in the table's index and
    // takes several times as long.
    QSqlQuery rows = m_connection->query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 AND %4")
                                             .arg(key.join(QStringLiteral(" || char(31) || ")), quotedName(file),
                                                  anyOf(questionColumns), anyOf(answerColumns)));
    QSet<QString> keys;
    while (rows.next())
        keys.insert(rows.value(0).toString());
    rows.finish();
    struct Place {
        int box;
        QString due;
    };
    QHash<QString, Place> cards;
    if (m_created || exists(m_connection->database())) {
        QSqlQuery q = m_connection->query(
            QStringLiteral("SELECT Schluessel, Fach, Faellig FROM %1 WHERE Datei = ? AND Richtung = ?").arg(table()),
            {file, int(direction)});
        cards.reserve(keys.size());
        while (q.next())
            cards.insert(q.value(0).toString(), {q.value(1).toInt(), q.value(2).toString()});
    }
    QHash<std::pair<int, QString>, int> counted;
    for (const QString &k : std::as_const(keys)) {
        const auto it = cards.constFind(k);
        ++counted[it == cards.cend() ? std::pair(int(NewBox), QString()) : std::pair(it->box, it->due)];
    }
    QVector<BoxCount> out;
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
