#pragma once
#include "store/database.h"

#include <QDate>
#include <QDateTime>
#include <QSet>
#include <QString>
#include <QVector>

#include <optional>

class DirectConnection;

// Every answer given in the Lernkartei, kept as it was given: one table of our own,
// "Antworten", that no registry lists. Rows are only ever added; they go with their
// file when it is deleted, and come back with it when it is restored. The progress
// window, the memory model's fit and the class folder all read from here.
namespace answerlog {

inline constexpr const char *Table = "Antworten";

// How an answer was judged.
enum class Outcome { Wrong = 0, Lenient = 1, Right = 2 };

// The ways of practising an answer can come from; stored as their key.
inline constexpr const char *Writing = "schreiben";
inline constexpr const char *Choosing = "auswaehlen";
inline constexpr const char *Listening = "hoeren";

struct Row {
    QString file;         // Datei
    int direction = 0;    // Richtung: 0 D-F, 1 F-D, 2 conjugation
    QString key;          // Schluessel: the card's key
    QDateTime at;         // Zeitpunkt, kept in UTC with milliseconds
    QDate day;            // Tag: the pupil's local date
    Outcome outcome = Outcome::Wrong; // Ergebnis
    QString mistake;      // Fehlerart: a stable ASCII key ("akzent", "person:2,5"), empty when right
    int milliseconds = 0; // from the question shown to the answer
    bool first = false;   // Erste: the card's first answer that day, the one that plans it
    std::optional<double> stability;  // the card's state after the answer
    std::optional<double> difficulty;
    QDate due;
    QString mode = QString::fromLatin1(Writing); // Uebungsart
    bool overridden = false; // Korrigiert: the pupil said "Ich hatte recht"
};

// The columns in the order of the table (and of the class folder's day files).
const QStringList &columns();

// Whether the database has the table yet (a file of an older version has not).
bool exists(const QSqlDatabase &db);
// The table as the program makes it; the statement is fixed text.
void createTableIn(DirectConnection &connection);
// Whether the log has the indexes this version reads it by (or there is no log).
bool indexedAsNow(const QSqlDatabase &db);
// Gives the log this version's indexes in place of an earlier version's, within the
// caller's transaction.
void indexIn(DirectConnection &connection);
// Adds one row, on the caller's connection and within its transaction (the card's
// write), so that the card and its answer are kept together or not at all. Returns
// the row's id.
qint64 appendIn(DirectConnection &connection, const Row &row);
// The cards of a file that have their first answer of a day already (the next one
// is then no first answer). A new card only seen in "Auswählen" has none.
QSet<QString> firstAnswersOn(DirectConnection &connection, const QString &file, int direction, const QDate &day);
// "Ich hatte recht": the one change a kept row ever sees. The row `id` of that file
// and card is marked as overridden, with its new outcome and the card's new state,
// within the caller's transaction. Returns whether the row was there.
bool overrideIn(DirectConnection &connection, qint64 id, const QString &file, const QString &key, Outcome outcome,
                const QDate &due, std::optional<double> stability = {}, std::optional<double> difficulty = {});
// Deletes every row of a file, within the caller's transaction (deleting the file).
void forgetFileIn(DirectConnection &connection, const QString &file);

// The rows of a day (all files), oldest first, with the rowid of each.
struct Stored {
    qint64 id = 0;
    Row row;
};
QVector<Stored> rowsOfDay(DirectConnection &connection, const QDate &day);
// The rows written after `afterId`, oldest first, at most `limit` of them.
QVector<Stored> rowsAfter(DirectConnection &connection, qint64 afterId, int limit = 100000);

} // namespace answerlog
