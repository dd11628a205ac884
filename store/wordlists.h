#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

// Word lists as other programs keep them: spreadsheet text (CSV with a comma or a
// semicolon, or tab-separated text) and the KDE trainers' XML vocabulary format
// (KVTML 2.0). Reading gives a table of text fields; writing takes the rows of a
// file in stored order. No database and no window here.
namespace wordlists {

enum class Kind { Vocabulary, Conjugation };

// The columns of a file of each kind, in table order.
const QStringList &columnsOf(Kind kind);
// The column width of each kind (characters).
int widthOf(Kind kind);

enum class Format { Delimited, Kvtml };

struct Table {
    Format format = Format::Delimited;
    QChar separator;           // for delimited text: tab, ';' or ','
    bool hasHeader = false;    // the first line names the columns (then it is not a row)
    std::optional<Kind> headerKind; // what the header names, when it names columns
    QStringList header;        // the first line's fields, whether or not it names columns
    QVector<QStringList> rows; // every row's fields, the header line not included
    QVector<int> lines;        // the line on which each row starts, from 1
    bool complete = true;      // false: reading stopped at the row limit
};

// The text of a file: UTF-8 with or without its byte order mark, UTF-16 with its
// mark, and otherwise (bytes that are no valid UTF-8) Windows-1252, as older
// spreadsheet programs save.
QString decode(const QByteArray &bytes);

// Reads a word list, recognising the format from the content. With maxRows ≥ 0
// only that many rows are read (a preview). Throws AppError with a German
// description when the content is no word list (broken XML, no rows at all).
Table read(const QByteArray &bytes, int maxRows = -1);

// Delimited text after decoding: separator from the first lines (tab, then ';', then
// ','), quoting as in RFC 4180 (fields in double quotes may hold separators, line
// breaks and doubled quotes).
Table readDelimited(const QString &text, int maxRows = -1);
Table readKvtml(const QByteArray &bytes, int maxRows = -1);

// Which kind of file a line of column names names, if any.
std::optional<Kind> kindNamedBy(const QStringList &fields);

// Which field goes into each column of the kind: by the column names of a header
// line when it has one, otherwise in order (-1: no field for that column).
QVector<int> defaultMapping(const Table &table, Kind kind);

// A finding about one row before anything is written.
struct Problem {
    int line;
    QString text; // German, for the pupil
};
// Over-long values, empty rows and rows with a wrong number of fields.
// `mapping[c]` is the field of the row that goes into column c of the kind (-1: none).
QVector<Problem> check(const Table &table, Kind kind, const QVector<int> &mapping);
// The row's values for the columns of the kind, by the mapping.
QStringList mapRow(const QStringList &fields, const QVector<int> &mapping);

// Writing. CSV: UTF-8 with byte order mark, ';' separated, quoted where needed,
// column names on the first line. TSV: UTF-8, tab separated, no header, quoted where
// a value holds a tab, a line break or a quote. KVTML: identifiers fr and de.
QByteArray writeCsv(Kind kind, const QVector<QStringList> &rows);
QByteArray writeTsv(const QVector<QStringList> &rows);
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
// `grades` (when given) holds one element per row.
QByteArray writeKvtml(Kind kind, const QString &title, const QVector<QStringList> &rows,
                      const QVector<EntryGrades> &grades = {});
// The grades of every entry, in the order readKvtml() gives the rows.
QVector<EntryGrades> readKvtmlGrades(const QByteArray &bytes);

} // namespace wordlists
