#include "store/exchange.h"
#include "store/backups.h"
#include "store/names.h"
#include "platform/apperror.h"
#include "store/directconnection.h"
#include "store/statements.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>
#include <QSqlError>

#include <QSqlQuery>

namespace {
const QString &NameColumn = names::RegistryColumn;

QString columnList(FileType kind)
{
    QStringList quoted;
    for (const QString &c : wordlists::columnsOf(kind))
        quoted.append(quotedName(c));
    return quoted.join(QStringLiteral(", "));
}

bool listed(DirectConnection &c, FileType type, const QString &name)
{
    return c
        .query(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(quotedName(registryOf(type)), quotedName(NameColumn)),
               {name})
        .next();
}
} // namespace

std::optional<FileType> registeredType(const QString &name, const QString &path)
{
    DirectConnection c(path);
    requireOurDatabase(c.database());
    for (FileType type : {FileType::Vocabulary, FileType::Conjugation})
        if (listed(c, type, name))
            return type;
    return std::nullopt;
}

QStringList registeredFiles(FileType type, const QString &path)
{
    DirectConnection c(path);
    requireOurDatabase(c.database());
    QSqlQuery q = c.query(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(quotedName(NameColumn), quotedName(registryOf(type))));
    QStringList names;
    while (q.next())
        names.append(q.value(0).toString());
    return names;
}

namespace {
// Rows into one file in one transaction: the file is created inside it when new.
class Inserter {
public:
    Inserter(FileType type, const QString &name, bool newFile, const QString &path)
        : m_kind(type), m_connection(path), m_transaction(m_connection), m_insert(m_connection.database())
    {
        if (newFile) {
            createFileIn(m_connection, type, name);
        } else {
            requireOurDatabase(m_connection.database());
            if (!listed(m_connection, type, name))
                throw AppError(DatabaseCode::NameGone, QStringLiteral("Die Datei „%1“ gibt es nicht.").arg(shownName(name)));
        }
        const QStringList &columns = wordlists::columnsOf(m_kind);
        if (!m_insert.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(quotedName(name), columnList(m_kind),
                                       QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")))))
            throw databaseError(m_insert.lastError());
    }

    void add(const QStringList &values)
    {
        for (qsizetype col = 0; col < wordlists::columnsOf(m_kind).size(); ++col) {
            const QString value = values.value(col);
            // An empty field stays empty in the file, as the entry window leaves it.
            m_insert.addBindValue(value.isEmpty() ? QVariant() : QVariant(value));
        }
        if (!m_insert.exec())
            throw databaseError(m_insert.lastError());
    }

    void commit() { m_transaction.commit(); }
    DirectConnection &connection() { return m_connection; }

private:
    FileType m_kind;
    DirectConnection m_connection;
    DirectConnection::Transaction m_transaction;
    QSqlQuery m_insert;
};

// Opens a word list for reading, or says in German why it cannot be read.
void openForReading(QFile &file)
{
    const QFileInfo info(file.fileName());
    const QString shown = shownPath(file.fileName());
    if (!info.exists())
        throw AppError(ErrorCode::FileNotFound, QStringLiteral("Die Datei „%1“ gibt es nicht.").arg(shown));
    if (info.isDir())
        throw AppError(ErrorCode::PathAccess, QStringLiteral("„%1“ ist ein Ordner, keine Wortliste.").arg(shown));
    if (!info.isFile())
        throw AppError(ErrorCode::PathAccess,
                       QStringLiteral("„%1“ ist keine gewöhnliche Datei (sondern ein Gerät oder eine Pipe) und wird "
                                      "nicht gelesen.")
                           .arg(shown));
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(ErrorCode::PathAccess, QStringLiteral("Die Datei „%1“ darf nicht gelesen werden.").arg(shown));
}

// A reader set up with the pupil's choices; the expected number of fields of a row
// of delimited text (-1: any).
int expectedFields(const wordlists::Reader &reader, int firstRowFields)
{
    if (reader.format() != wordlists::Format::Delimited)
        return -1;
    return reader.hasHeader() ? int(reader.firstLine().size()) : firstRowFields;
}
} // namespace

bool importRows(FileType type, const QString &name, bool newFile, const QVector<QStringList> &rows,
                const std::function<bool(int)> &progress, const QString &path)
{
    const FileType kind = type;
    const QStringList &columns = wordlists::columnsOf(kind);
    const int width = wordlists::widthOf(kind);
    for (int r = 0; r < rows.size(); ++r)
        for (int col = 0; col < columns.size(); ++col)
            if (rows[r].value(col).size() > width)
                throw AppError(ErrorCode::ValueTooLong,
                               QStringLiteral("Eintrag %1: der Wert für %2 ist %3 Zeichen lang, erlaubt sind höchstens %4.")
                                   .arg(r + 1)
                                   .arg(columns[col])
                                   .arg(rows[r].value(col).size())
                                   .arg(width));

    // A copy before words go into a file the pupil already has.
    if (!newFile)
        backupBeforeImport(name, path);
    Inserter inserter(type, name, newFile, path);
    for (int r = 0; r < rows.size(); ++r) {
        inserter.add(rows[r]);
        if (progress && (r % 500 == 0 || r + 1 == rows.size()) && !progress(r + 1))
            return false; // the transaction rolls back as it goes
    }
    inserter.commit();
    return true;
}

QString kindNoun(FileType type)
{
    return type == FileType::Vocabulary ? QStringLiteral("Vokabeldatei") : QStringLiteral("Konjugationsdatei");
}

QString shownPath(const QString &diskFile) { return shownName(QDir::toNativeSeparators(diskFile)); }

wordlists::Table previewWordList(const QString &diskFile, int rows)
{
    QFile file(diskFile);
    openForReading(file);
    return wordlists::read(file, rows);
}

ImportCheck checkWordList(const QString &diskFile, std::optional<FileType> kind, const ImportChoices &choices)
{
    QFile file(diskFile);
    openForReading(file);
    wordlists::Reader reader(file);
    if (choices.header)
        reader.setHeader(*choices.header);

    ImportCheck result;
    wordlists::Row row;
    bool any = reader.next(row);
    if (!any)
        throw AppError(ErrorCode::NotAWordList, QStringLiteral("In der Datei stehen keine Wörter."));
    const int firstFields = int(row.fields.size());
    if (!kind) {
        if (reader.format() == wordlists::Format::Kvtml) {
            // The kind of a KVTML file shows in its entries: one with conjugations
            // makes it a verb list.
            QFile again(diskFile);
            openForReading(again);
            wordlists::Reader probe(again);
            wordlists::Row r;
            while (probe.next(r) && !probe.sawConjugations()) {
            }
            kind = probe.sawConjugations() ? FileType::Conjugation : FileType::Vocabulary;
        } else if (reader.headerKind()) {
            kind = reader.headerKind();
        } else if (firstFields == 2) {
            kind = FileType::Vocabulary;
        } else if (firstFields == 8) {
            kind = FileType::Conjugation;
        } else {
            throw AppError(ErrorCode::NotAWordList,
                           QStringLiteral("Die Datei hat %1 Spalten. Eine Vokabelliste hat zwei Spalten, eine "
                                          "Konjugationsliste acht.")
                               .arg(firstFields));
        }
    }
    result.kind = *kind;
    result.header = reader.hasHeader();
    result.mapping = !choices.mapping.isEmpty()
                         ? choices.mapping
                         : reader.format() == wordlists::Format::Kvtml
                               ? wordlists::defaultMapping(false, std::nullopt, {}, int(wordlists::columnsOf(*kind).size()), *kind)
                               : wordlists::defaultMapping(reader.hasHeader(), reader.headerKind(), reader.firstLine(),
                                                           firstFields, *kind);
    const int fields = expectedFields(reader, firstFields);
    for (qint64 r = 0; any; ++r, any = reader.next(row)) {
        QStringList values = wordlists::mapRow(row.fields, result.mapping);
        result.trimmed += wordlists::trimValues(values);
        ++result.rows;
        const QString problem = wordlists::rowProblem(row, values, fields, *kind);
        if (problem.isEmpty())
            continue;
        ++result.problemRows;
        if (result.problems.size() < ImportCheck::MaxProblemsKept)
            result.problems.append({int(r), row.line, problem});
    }
    return result;
}

QStringList problemLines(const ImportCheck &check, int shown)
{
    QStringList lines;
    for (int i = 0; i < check.problems.size() && i < shown; ++i)
        lines.append(check.problems[i].text);
    if (check.problemRows > lines.size())
        lines.append(QStringLiteral("… und %1 weitere.").arg(check.problemRows - lines.size()));
    return lines;
}

ImportResult importWordList(const QString &diskFile, const ImportCheck &check, FileType type, const QString &name,
                            bool newFile, bool skipProblems, const std::function<bool(qint64)> &progress,
                            const QString &path, const GradeWriter &writeGrades)
{
    QFile file(diskFile);
    openForReading(file);
    wordlists::Reader reader(file);
    reader.setHeader(check.header);
    ImportResult result;
    if (!newFile)
        backupBeforeImport(name, path);
    Inserter inserter(type, name, newFile, path);
    wordlists::Row row;
    bool any = reader.next(row);
    const int fields = expectedFields(reader, any ? int(row.fields.size()) : 0);
    qint64 done = 0;
    for (; any; any = reader.next(row)) {
        QStringList values = wordlists::mapRow(row.fields, check.mapping);
        const int trimmed = wordlists::trimValues(values);
        if (const QString problem = wordlists::rowProblem(row, values, fields, check.kind); !problem.isEmpty()) {
            if (!skipProblems)
                throw AppError(ErrorCode::NotAWordList, problem + QStringLiteral(" Es wurde nichts übernommen."));
            ++result.skipped;
        } else {
            inserter.add(values);
            if (writeGrades && (row.grades.toFrench || row.grades.toGerman))
                result.cards += writeGrades(inserter.connection(), values, row.grades);
            ++result.imported;
            result.trimmed += trimmed;
        }
        ++done;
        if (progress && done % 500 == 1 && !progress(done)) {
            result.cancelled = true;
            return result; // the transaction rolls back as it goes
        }
    }
    if (progress && !progress(done)) {
        result.cancelled = true;
        return result;
    }
    inserter.commit();
    return result;
}

QString trimmedNote(qint64 trimmed)
{
    return trimmed == 1 ? QStringLiteral("Bei 1 Wert wurden Leerzeichen am Anfang oder Ende entfernt.")
                        : QStringLiteral("Bei %1 Werten wurden Leerzeichen am Anfang oder Ende entfernt.").arg(trimmed);
}

QString counted(qint64 n, const QString &one, const QString &many)
{
    return QStringLiteral("%1 %2").arg(n).arg(n == 1 ? one : many);
}

QString importedNote(qint64 imported, FileType type, const QString &name)
{
    return QStringLiteral("%1 %2 in die %3 „%4“ übernommen.")
        .arg(counted(imported, QStringLiteral("Eintrag"), QStringLiteral("Einträge")),
             imported == 1 ? QStringLiteral("wurde") : QStringLiteral("wurden"), kindNoun(type), shownName(name));
}

QString problemRowsNote(qint64 rows)
{
    return QStringLiteral("%1 %2 nicht übernommen werden:")
        .arg(counted(rows, QStringLiteral("Zeile"), QStringLiteral("Zeilen")),
             rows == 1 ? QStringLiteral("kann") : QStringLiteral("können"));
}

QString exportFormatOf(const QString &diskFile)
{
    const QString suffix = QFileInfo(diskFile).suffix().toLower();
    return suffix == QLatin1String("csv") || suffix == QLatin1String("tsv") || suffix == QLatin1String("kvtml") ? suffix
                                                                                                                 : QString();
}

qint64 exportWordList(FileType type, const QString &name, const QString &diskFile, const QString &path,
                      const GradesOfRows &gradesOf)
{
    const QString format = exportFormatOf(diskFile);
    const QString shown = shownPath(diskFile);
    if (format.isEmpty())
        throw AppError(ErrorCode::PathAccess,
                       QStringLiteral("Die Endung von „%1“ sagt nicht, in welchem Format geschrieben werden soll: "
                                      ".csv, .tsv oder .kvtml.")
                           .arg(shown));
    const QFileInfo target(diskFile);
    if (target.exists() && target.isDir())
        throw AppError(ErrorCode::PathAccess, QStringLiteral("„%1“ ist ein Ordner; dorthin wird nicht exportiert.").arg(shown));
    if (target.exists() && !target.isFile())
        throw AppError(ErrorCode::PathAccess,
                       QStringLiteral("„%1“ ist keine gewöhnliche Datei (sondern ein Gerät oder eine Pipe); dorthin "
                                      "wird nicht exportiert.")
                           .arg(shown));
    const QVector<QStringList> rows = exportRows(type, name, path);
    const FileType kind = type;
    const QByteArray bytes = format == QLatin1String("csv")   ? wordlists::writeCsv(kind, rows)
                             : format == QLatin1String("tsv") ? wordlists::writeTsv(rows)
                                                              : wordlists::writeKvtml(kind, name, rows, gradesOf ? gradesOf(rows) : QVector<wordlists::EntryGrades>());
    // Written whole or not at all: a half-written list is worse than none.
    QSaveFile out(diskFile);
    if (!out.open(QIODevice::WriteOnly)) {
        const QFileInfo folder(target.absolutePath());
        if (!folder.isDir())
            throw AppError(ErrorCode::PathAccess,
                           QStringLiteral("Den Ordner „%1“ gibt es nicht.").arg(shownPath(folder.filePath())));
        throw AppError(ErrorCode::PathAccess,
                       QStringLiteral("In den Ordner „%1“ darf nicht geschrieben werden.").arg(shownPath(folder.filePath())));
    }
    if (out.write(bytes) != bytes.size() || !out.commit()) {
        const QStorageInfo disk(target.absolutePath());
        if (disk.isValid() && disk.bytesAvailable() < bytes.size() + 4096)
            throw AppError(ErrorCode::DiskFull,
                           QStringLiteral("Auf dem Datenträger ist nicht genug Platz für „%1“. Es wurde nichts geschrieben.")
                               .arg(shown));
        throw AppError(ErrorCode::PathAccess,
                       QStringLiteral("„%1“ konnte nicht geschrieben werden. Es wurde nichts geschrieben.").arg(shown));
    }
    return rows.size();
}

QVector<QStringList> exportRows(FileType type, const QString &name, const QString &path)
{
    DirectConnection c(path);
    requireOurDatabase(c.database());
    if (!listed(c, type, name))
        throw AppError(DatabaseCode::NameGone, QStringLiteral("Die Datei „%1“ gibt es nicht.").arg(shownName(name)));
    const FileType kind = type;
    const int n = int(wordlists::columnsOf(kind).size());
    QSqlQuery q = c.query(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(columnList(kind), quotedName(name)));
    QVector<QStringList> rows;
    while (q.next()) {
        QStringList row;
        row.reserve(n);
        for (int col = 0; col < n; ++col)
            row.append(q.value(col).toString());
        rows.append(row);
    }
    return rows;
}

QString proposedFileName(const QString &diskFile)
{
    QString name = QFileInfo(diskFile).completeBaseName();
    for (QChar &ch : name)
        if (!(ch.isLetter() && ch.unicode() < 0x0250) && !ch.isDigit() && ch != QLatin1Char('_'))
            ch = QLatin1Char('_');
    if (name.isEmpty() || name.front().isDigit())
        name.prepend(QStringLiteral("Liste_"));
    name.truncate(MaxFileNameLength);
    if (!fileNameProblem(name).isEmpty())
        name = QStringLiteral("Liste_") + name.left(MaxFileNameLength - 6);
    return name;
}
