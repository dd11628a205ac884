#pragma once
#include "store/database.h"
#include "store/fileoperations.h"
#include "store/wordlists.h"

#include <QString>
#include <QVector>
#include <functional>

class DirectConnection;

// Moving word lists between the database and files of other programs.

// Which kind of file a registered name is (vocabulary first); empty if neither
// registry lists it.
std::optional<FileType> registeredType(const QString &name, const QString &path = databasePath());
// The names a registry lists, in stored order.
QStringList registeredFiles(FileType type, const QString &path = databasePath());

// Writes rows (values in the column order of the kind) into a new file of that name,
// created here, or appends them to a file the registry of the kind lists. One
// transaction: a failure or a cancel (progress returns false; it is asked every few
// hundred rows with the number done so far) leaves the database as it was. Values
// longer than their column are refused before anything is written. Returns false
// when cancelled.
bool importRows(FileType type, const QString &name, bool newFile, const QVector<QStringList> &rows,
                const std::function<bool(int done)> &progress = {}, const QString &path = databasePath());

// ---- a word list on disk into the database, the one way for the windows and the
// command line. The file is read twice, row by row, so that a list of any length
// takes little memory: once to check it, once to write it.

// How a file on disk is read: the pupil's word on the first line (column names or
// a row; default: as recognised) and which field goes into each column (default:
// by the column names, otherwise in order).
struct ImportChoices {
    std::optional<bool> header;
    QVector<int> mapping;
};

// What checking a word list found. Problems are kept for the first
// `MaxProblemsKept` rows; `problemRows` counts them all.
struct ImportCheck {
    static constexpr int MaxProblemsKept = 1000;
    FileType kind = FileType::Vocabulary;
    QVector<int> mapping;
    bool header = false; // the first line names the columns
    qint64 rows = 0;
    qint64 problemRows = 0;
    qint64 trimmed = 0; // values that lose blanks at their ends
    QVector<wordlists::Problem> problems;
};

// The first rows of a word list, for a preview; throws as checkWordList does.
wordlists::Table previewWordList(const QString &diskFile, int rows);

// Reads and checks a word list. Without a kind it comes from the column names, the
// number of columns (two: vocabulary, eight: verbs) or the KVTML content. Throws
// AppError with a German reason when the file cannot be read or is no word list.
ImportCheck checkWordList(const QString &diskFile, std::optional<FileType> kind, const ImportChoices &choices = {});

struct ImportResult {
    qint64 imported = 0;
    qint64 skipped = 0; // rows with a problem, left out
    qint64 trimmed = 0;
    qint64 cards = 0;   // what the list had learned, taken over with its rows
    bool cancelled = false;
};

// Takes over what a KVTML list had learned with one row (`values` as stored), on
// the import's connection and inside its transaction; returns how many cards it
// wrote. A failure throws and takes the whole import back.
using GradeWriter = std::function<int(DirectConnection &connection, const QStringList &values,
                                      const wordlists::EntryGrades &grades)>;

// Writes a checked word list into a new file of that name or appends it to a
// listed one, in one transaction. Rows with a problem are left out when
// `skipProblems`; otherwise the first one refuses everything. Every value is
// trimmed at both ends. The grades a KVTML entry carries go in with its row
// through `writeGrades`, read in the same pass. A cancel (progress returns false;
// it is asked every few hundred rows with the number done) leaves the database as
// it was.
ImportResult importWordList(const QString &diskFile, const ImportCheck &check, FileType type, const QString &name,
                            bool newFile, bool skipProblems, const std::function<bool(qint64 done)> &progress = {},
                            const QString &path = databasePath(), const GradeWriter &writeGrades = {});

// ---- a file of the database onto disk

// The format a file name's ending asks for: "csv", "tsv" or "kvtml"; empty for any
// other ending.
QString exportFormatOf(const QString &diskFile);

// Writes a registered file into a file on disk, whole or not at all, the format by
// the ending. Refuses a target that is neither a new name nor a regular file (a
// device, a pipe, a folder). Returns the number of entries written; throws AppError
// with a German reason.
// A KVTML list can carry, for each row, what was learned with it (`gradesOf`, asked
// for a block of rows at a time).
using GradesOfRows = std::function<QVector<wordlists::EntryGrades>(const QVector<QStringList> &rows)>;
qint64 exportWordList(FileType type, const QString &name, const QString &diskFile, const QString &path = databasePath(),
                      const GradesOfRows &gradesOf = {});

// A file on disk as it may stand in a message, quoted characters and all.
QString shownPath(const QString &diskFile);

// The rows of a registered file in stored order, values in the column order of its kind.
QVector<QStringList> exportRows(FileType type, const QString &name, const QString &path = databasePath());

// A file name proposed from the name of a file on disk: its base name with every
// character a file name may not hold turned into "_", at most as long as allowed.
QString proposedFileName(const QString &diskFile);
