#pragma once
#include "store/database.h"
#include "store/kinds.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

class DirectConnection;

// What the pupil has learned, kept beside the word files in the same database: one
// table of our own, "Lernkartei", that no registry lists. Every row carries the
// name of its file in `Datei`, so that a file's rows go with the file.
//
// A card is a word pair in one direction or a conjugation group; it is known by the
// text of its row (`Schluessel`), so that a pair whose words were changed starts
// afresh. Beside the cards, each file keeps one row per day and direction with the
// answers given that day (the progress chart reads them): `Richtung` is then the
// direction plus DayLogOffset and `Schluessel` the ISO date.
namespace lernkartei {

inline constexpr const char *Table = "Lernkartei";

inline constexpr int DayLogOffset = 10;

inline constexpr int NewBox = 0; // a card never asked
inline constexpr int FirstBox = 1;
inline constexpr int LastBox = 6;

struct Card {
    QString key;
    int box = NewBox;
    QDate due;
    int right = 0;
    int wrong = 0;
    QDateTime last;  // the last answer, local time
    QDate firstAsked; // the day of its first answer (the daily limit of new cards counts these)
};

// How many distinct cards of a file stand in a box with a due date (box 0: new).
struct BoxCount {
    int box = NewBox;
    QDate due;
    int count = 0;
};

struct DayCount {
    QDate day;
    int right = 0;
    int wrong = 0;
};

// The key of a row: its fields in column order, an empty field and a missing one alike.
QString keyOf(const QStringList &fields);

// Whether the database has the table yet (a file of an older version has not).
bool exists(const QSqlDatabase &db);

// A connection kept for a drill: reading a file's cards and writing each answer as
// it comes, each write its own transaction, so that a killed program loses at most
// the answer being written.
class Store {
public:
    explicit Store(const QString &path = databasePath());
    ~Store();
    Store(const Store &) = delete;
    Store &operator=(const Store &) = delete;

    // The cards of a file in a direction, by key; none when nothing was written yet.
    QHash<QString, Card> cards(const QString &file, Direction direction);
    // Only the cards of these keys (a block of a long list, read a block at a time).
    QHash<QString, Card> cards(const QString &file, Direction direction, const QStringList &keys);
    // The file's distinct, askable rows counted by box and due date, without reading
    // the rows themselves (a file of 100,000 words is summed up in the database).
    // `columns` are the file's columns in table order; a row is askable when one of
    // `questionColumns` and one of `answerColumns` (indices into `columns`) hold text.
    QVector<BoxCount> standing(const QString &file, Direction direction, const QStringList &columns,
                               const QVector<int> &questionColumns, const QVector<int> &answerColumns);
    // The answers per day since `from`, oldest first.
    QVector<DayCount> days(const QString &file, Direction direction, const QDate &from);

    // Writes one answered card and counts the answer on its day, together.
    void write(const QString &file, Direction direction, const Card &card, const QDate &day, bool right);
    // Writes many cards in one transaction (an import); a card already kept is replaced.
    void writeAll(const QString &file, Direction direction, const QVector<Card> &cards);

private:
    DirectConnection *m_connection;
    bool m_created = false;
    void create();
};

// The table as the program makes it on its first write; the statement is fixed text.
void createTableIn(DirectConnection &connection);
// Writes cards on the caller's connection and within its transaction (an import
// that takes over what its list had learned with its rows); a card already kept is
// replaced. The table is made first when the database has none yet.
void writeCardsIn(DirectConnection &connection, const QString &file, Direction direction, const QVector<Card> &cards);
// Deletes every row of a file, on the caller's connection and within its
// transaction (dropping a file, making a new one of a name that was used before).
void forgetFileIn(DirectConnection &connection, const QString &file);

} // namespace lernkartei
