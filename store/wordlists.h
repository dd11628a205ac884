#pragma once
#include "store/kinds.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>
#include <optional>

class QIODevice;

// Word lists as other programs keep them: spreadsheet text (CSV with a comma or a
// semicolon, or tab-separated text) and the KDE trainers' XML vocabulary format
// (KVTML 2.0). Reading gives text fields row by row, so that a list of any length
// takes little memory; writing takes the rows of a file in stored order. No
// database and no window here.
namespace wordlists {

// The columns of a file of each kind, in table order.
const QStringList &columnsOf(FileType kind);
// The column width of each kind (characters).
int widthOf(FileType kind);

enum class Format { Delimited, Kvtml };
enum class Encoding { Utf8, Utf16LE, Utf16BE, Windows1252 };

// Progress in one direction of one entry, as KVTML 2.0 keeps it: a <grade> inside the
// translation asked for, naming the translation asked from.
struct Grade {
    int grade = 0;      // currentgrade: 0 never asked, 1 … 7
    int count = 0;      // how often asked
    int errors = 0;     // how often wrong
    QDateTime date;     // the last time asked
};
struct EntryGrades {
    std::optional<Grade> toFrench; // German asked, French answered (and a verb's forms)
    std::optional<Grade> toGerman; // French asked, German answered
};

// Counts of a grade beyond this are taken as this (a count from another program
// can be anything its number type holds).
inline constexpr int MaxGradeCount = 1000000;

// One row as read: its fields, the line on which it starts (from 1), and what
// reading found wrong with it (a byte that is no character of the file's encoding,
// a control character, a grade that cannot be read), German, empty when nothing.
// A KVTML entry also carries its place among the entries (from 1) and its grades,
// read with its words.
struct Row {
    QStringList fields;
    int line = 0;
    QString problem;
    qint64 entry = 0; // 0: delimited text
    EntryGrades grades;
};

// Reads a word list from a device row by row. The head of the device decides the
// format (KVTML by its first lines), the encoding (by the evidence of the bytes)
// and the separator. Throws AppError (NotAWordList) with a German reason for
// content that is no word list: binary data, a line of more than a megabyte,
// broken or ambiguous KVTML.
class Reader {
public:
    explicit Reader(QIODevice &device);
    ~Reader();
    Reader(const Reader &) = delete;
    Reader &operator=(const Reader &) = delete;

    Format format() const;
    Encoding encoding() const;
    QChar separator() const; // delimited text: tab, ';' or ','
    // The first line of delimited text, and whether it names the columns.
    const QStringList &firstLine() const;
    std::optional<FileType> headerKind() const;
    bool hasHeader() const;
    // The pupil's word on the first line: column names (skipped) or a row.
    void setHeader(bool firstLineNamesColumns);
    // KVTML: whether an entry read so far held conjugations.
    bool sawConjugations() const;

    // The next row; false at the end of the list.
    bool next(Row &row);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

struct Table {
    Format format = Format::Delimited;
    Encoding encoding = Encoding::Utf8;
    QChar separator;           // for delimited text: tab, ';' or ','
    bool hasHeader = false;    // the first line names the columns (then it is not a row)
    std::optional<FileType> headerKind; // what the header names, when it names columns
    QStringList header;        // the first line's fields, whether or not it names columns
    QVector<QStringList> rows; // every row's fields, the header line not included
    QVector<int> lines;        // the line on which each row starts, from 1
    QStringList readProblems;  // for each row, what reading found wrong (empty: nothing)
    bool complete = true;      // false: reading stopped at the row limit
};

// Reads a whole word list (or with maxRows ≥ 0 its first rows, a preview) into a
// table; KVTML vocabulary keeps two fields per row, KVTML verbs eight. Throws as the
// reader does, and when there are no rows at all.
Table read(QIODevice &device, int maxRows = -1);
Table read(const QByteArray &bytes, int maxRows = -1);

// Which kind of file a line of column names names, if any.
std::optional<FileType> kindNamedBy(const QStringList &fields);

// Which field goes into each column of the kind: by the column names of a header
// line when it has one, otherwise in order (-1: no field for that column).
QVector<int> defaultMapping(const Table &table, FileType kind);
QVector<int> defaultMapping(bool hasHeader, std::optional<FileType> headerKind, const QStringList &header, int fields,
                            FileType kind);

// The row's values for the columns of the kind, by the mapping
// (`mapping[c]` is the field of the row that goes into column c; -1: none).
QStringList mapRow(const QStringList &fields, const QVector<int> &mapping);
// Cuts blanks, tabs and line breaks off both ends of every value; returns how many
// values changed. A value with a blank at an end can never be answered right.
int trimValues(QStringList &values);

// A finding about one row before anything is written: the row it concerns (from 0,
// in reading order) and its line.
struct Problem {
    int row;
    int line;
    QString text; // German, for the pupil
};
// What keeps one mapped row out of a file of the kind: a problem found while
// reading, a wrong number of fields (`expectedFields` ≥ 0 for delimited text), an
// empty row, an over-long value. Empty when the row can be taken over.
QString rowProblem(const Row &row, const QStringList &values, int expectedFields, FileType kind);
// Every row's problems, for a table read whole.
QVector<Problem> check(const Table &table, FileType kind, const QVector<int> &mapping);

// A value as it may stand in a message: at most `length` characters, the rest cut
// off with "…", characters that would not show or would turn the message around
// written as U+XXXX.
QString shownValue(const QString &value, int length = 30);
// The first control character of a value that no file of ours can hold (tab and
// line breaks are allowed) as its code, or -1.
int controlCharacterIn(const QString &value);

// Writing. CSV: UTF-8 with byte order mark, ';' separated, quoted where needed,
// column names on the first line; plain text for spreadsheet programs (a cell that
// begins with "=" stays the word it is). TSV: UTF-8, tab separated, no header,
// quoted where a value holds a tab, a line break or a quote. KVTML: identifiers fr
// and de; a carriage return is kept as a character reference. A value holding a
// control character is refused (AppError) before anything is written.
enum class Output { Csv, Tsv, Kvtml };

// Writes a word list to a device row by row, a block at a time, so that a list of
// any length takes little memory. A row holding a control character throws
// (AppError) before it is written; the caller lets go of what was written then
// (a file saved whole or not at all).
class Writer {
public:
    // `title` names a KVTML list.
    Writer(QIODevice &device, Output output, FileType kind, const QString &title = {});
    ~Writer();
    Writer(const Writer &) = delete;
    Writer &operator=(const Writer &) = delete;
    // `grades` go into a KVTML list only.
    void add(const QStringList &row, const EntryGrades &grades = {});
    // Writes what is still held and closes the list.
    void finish();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

QByteArray writeCsv(FileType kind, const QVector<QStringList> &rows);
QByteArray writeTsv(const QVector<QStringList> &rows);
// `grades` (when given) holds one element per row.
QByteArray writeKvtml(FileType kind, const QString &title, const QVector<QStringList> &rows,
                      const QVector<EntryGrades> &grades = {});
// The grades of every entry, in the order read() gives the rows: the reader's own,
// read in the same pass as the words.
QVector<EntryGrades> readKvtmlGrades(const QByteArray &bytes);

} // namespace wordlists
