#pragma once
#include "store/answerlog.h"
#include "store/database.h"
#include "store/kinds.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <optional>

class DirectConnection;

// What the pupil has learned, kept beside the word files in the same database: one
// table of our own, "Lernkartei", that no registry lists. Every row carries the
// name of its file in `Datei`, so that a file's rows go with the file.
//
// A card is a word pair in one direction or a conjugation group; it is known by the
// text of its row (`Schluessel`), so that a pair whose words were changed starts
// afresh. Every answer is kept in the answer log (store/answerlog.h), written in the
// same transaction as its card; the progress chart counts the answers per day there.
// The days from before the log are kept as counts in "Tageszahlen", one row per file,
// direction and day.
namespace lernkartei {

inline constexpr const char *Table = "Lernkartei";
inline constexpr const char *DayCountTable = "Tageszahlen";
// "Klassenarbeit am …": the day of a file's test, per direction, as the pupil set it.
inline constexpr const char *TestDayTable = "Klassenarbeiten";

// Older versions kept a row of counts per day in the card table itself, with the
// direction plus this offset and the ISO date as key; they are carried over into
// DayCountTable when such a database is first opened.
inline constexpr int DayLogOffset = 10;

// A card's counts of right and wrong answers stay within 0 … MaxCount, whatever an
// imported list says, so that adding to them never overflows.
inline constexpr int MaxCount = 1000000;
int clampedCount(qint64 count);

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
    // The memory the plan keeps of the card: its stability in days and difficulty
    // (0 while the plan never set them), and the day of the answer that planned it.
    double stability = 0;
    double difficulty = 0;
    QDate planned;
};

// How many distinct cards of a file stand in a box with a due date (box 0: new).
struct BoxCount {
    int box = NewBox;
    QDate due;
    int count = 0;
};

// How often one kind of mistake (the answer log's Fehlerart) was made.
struct MistakeCount {
    QString mistake;
    int count = 0;
};

// A card whose first answer of a day was wrong that many times.
struct ProblemCard {
    QString key;
    int wrongFirst = 0;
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

// What an answer did to its card, as written.
struct Answered {
    Card before;        // the card as stored when the answer came
    Card after;         // as written with the answer
    bool first = false; // the card's first answer of the day
    qint64 logId = 0;   // the answer's row in the log
};

// Makes the card after an answer from the card as stored (`first`: no answer to it
// yet that day) and fills the answer's log row: its outcome, mistake, time and
// milliseconds. The file, direction, key, day and due day of the row are the store's
// to set. Erste comes set to `first`; an answer that is not to plan the card (a new
// card only seen) clears it, and the card's next answer that day is its first.
using AnswerChange = std::function<Card(const Card &stored, bool first, answerlog::Row &row)>;

// A connection kept for a drill: reading a file's cards and writing each answer as
// it comes, each write its own transaction, so that a killed program loses at most
// the answer being written. An answer is applied to the card as it is stored when
// it comes, not as it was read for the question: another program practising the
// same file at the same time loses none of its answers either.
class Store {
public:
    // Carries the day counts of an older database over on its first opening.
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
    // Each distinct, askable row of the file (as for standing()) with its card, in the
    // order of the file's first row of it, one at a time; a row without a card comes
    // as a new card of its key.
    void eachCard(const QString &file, Direction direction, const QStringList &columns,
                  const QVector<int> &questionColumns, const QVector<int> &answerColumns,
                  const std::function<void(const Card &)> &visit);
    // The answers per day since `from`, oldest first.
    QVector<DayCount> days(const QString &file, Direction direction, const QDate &from);

    // The kinds of mistake of the answers since `from`, each with its number (an answer
    // taken back with "Ich hatte recht" made none).
    QVector<MistakeCount> mistakes(const QString &file, Direction direction, const QDate &from);
    // The cards whose first answer of a day was wrong at least `least` times, the most
    // often wrong first (an answer taken back with "Ich hatte recht" is no wrong one).
    QVector<ProblemCard> problemCards(const QString &file, Direction direction, int least);

    // One answer in one transaction: reads the card as stored, lets `change` make its
    // new state and writes it with the answer's log row. Nothing is written, and
    // nothing is returned, for a file that is no longer there (deleted by another
    // program meanwhile).
    std::optional<Answered> answer(const QString &file, Direction direction, const QString &key, const QDate &day,
                                   const AnswerChange &change);
    // "Ich hatte recht": in one transaction, the card gets the state `change` makes
    // of it as stored, and the answer's log row `logId` is marked as overridden with
    // `outcome`. False, with nothing written, for a file that is gone.
    bool overrule(const QString &file, Direction direction, const QString &key, qint64 logId,
                  answerlog::Outcome outcome, const std::function<Card(const Card &stored)> &change);
    // Writes many cards in one transaction (an import); a card already kept is replaced.
    void writeAll(const QString &file, Direction direction, const QVector<Card> &cards);

    // The day of the file's test in this direction; invalid when none is set.
    QDate testDay(const QString &file, Direction direction);
    // Sets it; an invalid day takes it away.
    void setTestDay(const QString &file, Direction direction, const QDate &day);

private:
    // The cards of a file that have their first answer of a day already, as the log
    // held them when this connection last wrote; read anew once any other connection
    // changed the file since (its data version moved on).
    struct FirstAnswers {
        QString file;
        Direction direction;
        QDate day;
        qint64 version = -1;
        QSet<QString> keys;
    };
    DirectConnection *m_connection;
    std::optional<FirstAnswers> m_firsts;
    qint64 dataVersion();
    bool m_created = false;
    bool m_oldDays = false; // day counts still in the card table (a read-only database)
    bool m_memory = false;  // the card table has the plan's memory columns
    void create();
    bool fileThere(const QString &file, Direction direction);
    Card stored(const QString &file, Direction direction, const QString &key);
};

// The tables as the program makes them on its first write (the cards, the answer
// log and the day counts); the statements are fixed text.
void createTableIn(DirectConnection &connection);
// Writes cards on the caller's connection and within its transaction (an import
// that takes over what its list had learned with its rows); a card already kept is
// replaced. The table is made first when the database has none yet.
void writeCardsIn(DirectConnection &connection, const QString &file, Direction direction, const QVector<Card> &cards);
// Moves the day counts that an older version kept in the card table into the day
// count table, within the caller's transaction; nothing when there are none.
void carryOverDayRowsIn(DirectConnection &connection);
// Deletes every row of a file, on the caller's connection and within its
// transaction (dropping a file, making a new one of a name that was used before).
void forgetFileIn(DirectConnection &connection, const QString &file);

// What came back of a file's learning record from a copy.
struct RestoredRecord {
    qint64 cards = 0;
    qint64 answers = 0;
    bool whole = true; // false: fewer rows came in than the copy holds
};
// Copies a file's learning record (its cards, the answers given to them, its day
// counts and its test days) from the attached database `copySchema`, where the file
// is called `file`, under the name `target`, within the caller's transaction. A
// table the database lacks is made as the copy has it.
RestoredRecord restoreRecordIn(DirectConnection &connection, const QString &copySchema, const QString &file,
                               const QString &target);

} // namespace lernkartei
