#pragma once
#include "platform/apperror.h"
#include "platform/programfolder.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QByteArrayView>
#include <QString>
#include <QVariantList>

#include <functional>

struct sqlite3;
struct sqlite3_stmt;

// Where the database file is, formed anew at every use: db1.mdb beside the program
// when it is there; otherwise, in an installed program, the user's own copy of the
// delivered one. A copy that could not be laid down names the folder that refused
// it; `tellNow` is true the first time only.
using DatabasePlace = UserCopy;
DatabasePlace locateDatabase();

// The path of locateDatabase(). The store shows nothing: the first failure to lay
// down the user's copy goes to the notice the window layer installed.
QString databasePath();
void setUnwritableDataFolderNotice(std::function<void(const QString &folder)> notice);

// While another program holds a lock on the file, a statement waits a few seconds
// before it fails with DatabaseCode::Locked. The store shows nothing: the notice
// the window layer installed is told `true` when such a wait begins and `false`
// once it is over, whether the statement then ran or failed.
void setBusyNotice(std::function<void(bool waiting)> notice);

// The codes with which database failures reach the error traps, beside the common
// ones (out of memory 7, file not found 53, disk full 61).
namespace DatabaseCode {
constexpr int Other = 3000;           // refused for another reason
constexpr int FileExists = 3010;      // a file of that name is there already
constexpr int DiskError = 3043;       // the medium failed while reading or writing
constexpr int Damaged = 3049;         // the database file is damaged
constexpr int CannotRead = 3051;      // the database file is there but may not be read
constexpr int FileMissing = 3078;     // the file (table) asked for is not in the database
constexpr int ReadOnly = 3027;        // the database file or its folder is write-protected
constexpr int Locked = 3260;          // another program holds the database
constexpr int NotOurDatabase = 3343;  // not a database, or not one of this program
constexpr int NoCurrentRecord = 3021; // a cursor stands on no row
constexpr int NameGone = 3167;        // the name is no longer in its registry
constexpr int RowGone = 3167;         // the row was deleted meanwhile in another window
constexpr int NoSuchColumn = 3265;    // a column asked for is not in the file
constexpr int ChangedMeanwhile = 3197; // another program changed the row since it was read
} // namespace DatabaseCode

// Opens a connection of its own to the database file, shared and writable (or
// read-only). The program never creates the file: a missing file is error 53.
// A file not yet known to be the program's is first read without changing a byte
// of it or beside it (no journal played back, no log applied, no side file made);
// one that is not the program's stays so, and its connection is read-only.
// A file of the program still kept in write-ahead-log form is turned into a plain
// file with a rollback journal when it is writable, so that it leaves no side files
// behind.
QSqlDatabase openDatabase(const QString &path, bool readOnly = false);
// Whether the file and its folder may be written, so that the database can change.
bool databaseWritable(const QString &path);
void closeDatabase(QSqlDatabase &db);

// A table or column name as the engine needs it quoted, whatever it holds.
QString quotedName(const QString &name);

// Runs a statement; a rejected statement becomes an AppError with the engine's code
// and a German description.
QSqlQuery runStatement(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {},
                       bool forwardOnly = true);

// A statement prepared to be run again and again by runPrepared(), with these
// values in place of the last ones; failures as runStatement's.
QSqlQuery prepareStatement(const QSqlDatabase &db, const QString &sql);
QSqlQuery &runPrepared(const QSqlDatabase &db, QSqlQuery &query, const QVariantList &values);

// The rows of a statement read straight from the engine, without a value object
// for every field: for the few reads that go through every row of a long list. The
// values bound and the failures thrown are runStatement's; a text stays valid until
// the next call of next().
class EngineRows {
public:
    EngineRows(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {});
    ~EngineRows();
    EngineRows(const EngineRows &) = delete;
    EngineRows &operator=(const EngineRows &) = delete;

    bool next();
    // UTF-8, as the engine keeps it.
    QByteArrayView text(int column) const;
    qint64 integer(int column) const;

private:
    QSqlDatabase m_db;
    struct sqlite3_stmt *m_statement = nullptr;
    void bind(const QVariantList &values);
    [[noreturn]] void fail();
};

// A failure of the engine as the pupil is told it: German, in his words ("Datei"
// for a file of words, never a table's name of the program's own), with the code
// the traps know. The file's state (there, readable, writable, the medium full)
// decides what an unclear failure of the engine meant.
AppError databaseError(const QSqlError &error);
AppError databaseError(const QSqlError &error, const QString &path);

// Whether the database is one of this program: both registries are real tables
// with their name column. Only reads. `schema` names an attached database.
bool isOurDatabase(const QSqlDatabase &db, const QString &schema = QStringLiteral("main"));
// The same, counting a database that cannot even be asked as not ours.
bool oursWithoutFail(const QSqlDatabase &db);

// The engine's own handle behind a connection; null when the driver is not SQLite.
sqlite3 *handleOf(const QSqlDatabase &db);

// The failure for a database file that is no database of this program.
AppError notOurDatabaseError();

// The failure for a table that is not there: a file that is gone, or, for a
// registry, a database that is not the program's. The name is shown safely.
AppError missingTableError(const QString &table);
