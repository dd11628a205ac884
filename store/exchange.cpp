/*
 * Moves word lists between the database and files on disk in both directions, and reports which
 * registry lists a name. Imports go through Inserter, which opens its own connection, starts a
 * write transaction, creates or checks the target file, and sends buffered rows in blocks of 100
 * through one prepared multi-row INSERT, with any remainder sent row by row. Only Inserter::commit
 * keeps the rows, so any throw or early return rolls everything back. checkWordList and
 * importWordList read the same disk file in two passes, and the check's header and mapping steer
 * the second pass. Export streams rows in rowid order into a QSaveFile, which replaces the target
 * only when it commits.
 */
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

// Quoted column names of the kind, joined with ", " in the order wordlists::columnsOf gives. The
// INSERTs and the SELECTs both use this order, so values line up with columns by position.
QString columnList(FileType kind)
{
    QStringList quoted;
    for (const QString &c : wordlists::columnsOf(kind))
        quoted.append(quotedName(c));
    return quoted.join(QStringLiteral(", "));
}

bool listed(DirectConnection &c, FileType type, const QString &name)
{
    // Exact match on the registry's name column, with the name bound rather than quoted in.
    return c
        .query(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(quotedName(registryOf(type)), quotedName(NameColumn)),
               {name})
        .next();
}
} // namespace

std::optional<FileType> registeredType(const QString &name, const QString &path)
{
    // Each call opens its own connection, which is released when c goes out of scope.
    DirectConnection c(path);
    requireOurDatabase(c.database());
    // Vocabulary is tried first, so a name listed in both registries is reported as Vocabulary.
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
// The rows go in a block at a time, one statement for a block.
class Inserter {
public:
    // Rows per multi-row INSERT; a full block costs one exec instead of 100.
    static constexpr int Block = 100;

    // The members are built in declaration order: the connection first, then the transaction
    // (BEGIN IMMEDIATE), then both queries on that connection. So creating a new file below
    // already happens inside the transaction.
    Inserter(FileType type, const QString &name, bool newFile, const QString &path)
        : m_kind(type), m_name(name), m_connection(path), m_transaction(m_connection),
          m_block(m_connection.database()), m_single(m_connection.database())
    {
        if (newFile) {
            createFileIn(m_connection, type, name);
        } else {
            // An existing target must still be listed in its registry; otherwise NameGone is
            // thrown before any row is written.
            requireOurDatabase(m_connection.database());
            if (!listed(m_connection, type, name))
                throw AppError(DatabaseCode::NameGone, QStringLiteral("Die Datei „%1“ gibt es nicht.").arg(shownName(name)));
        }
        // Both statements are prepared once per import: one with Block row groups, and one with a
        // single group for the remainder.
        prepare(m_block, Block);
        prepare(m_single, 1);
        m_pending.reserve(Block);
    }

    void add(const QStringList &values)
    {
        m_pending.append(values);
        // A full block is sent at once, so m_pending never holds more than Block rows.
        if (m_pending.size() == Block)
            flush();
    }

    void commit()
    {
        // Sends the remainder first. For example, with 250 rows, add sent two full blocks, and the
        // last 50 go here one exec each through m_single.
        flush();
        m_transaction.commit();
    }
    DirectConnection &connection() { return m_connection; }

private:
    void prepare(QSqlQuery &q, int rows)
    {
        // For a kind with 2 columns and rows = 2, this builds VALUES (?, ?), (?, ?) after the
        // quoted column list.
        const int columns = int(wordlists::columnsOf(m_kind).size());
        const QString row = QLatin1Char('(') + QStringList(columns, QStringLiteral("?")).join(QStringLiteral(", "))
                            + QLatin1Char(')');
        if (!q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                           .arg(quotedName(m_name), columnList(m_kind), QStringList(rows, row).join(QStringLiteral(", ")))))
            throw databaseError(q.lastError());
    }

    void bind(QSqlQuery &q, const QStringList &values)
    {
        // Binds exactly one value per column, by position. A short row gets empty strings from
        // QStringList::value for the missing columns; values beyond the kind's columns are
        // ignored.
        for (qsizetype col = 0; col < wordlists::columnsOf(m_kind).size(); ++col) {
            const QString value = values.value(col);
            // An empty field stays empty in the file, as the entry window leaves it.
            q.addBindValue(value.isEmpty() ? QVariant() : QVariant(value));
        }
    }

    void flush()
    {
        // Only a completely full buffer uses the block statement; anything shorter, including the
        // flush from commit, goes row by row. An empty buffer sends nothing.
        if (m_pending.size() == Block) {
            for (const QStringList &values : std::as_const(m_pending))
                bind(m_block, values);
            if (!m_block.exec())
                throw databaseError(m_block.lastError());
        } else {
            for (const QStringList &values : std::as_const(m_pending)) {
                bind(m_single, values);
                if (!m_single.exec())
                    throw databaseError(m_single.lastError());
            }
        }
        m_pending.clear();
    }

    FileType m_kind;
    QString m_name;
    DirectConnection m_connection;
    DirectConnection::Transaction m_transaction;
    QSqlQuery m_block, m_single;
    QVector<QStringList> m_pending;
};

// Opens a word list for reading, or says in German why it cannot be read.
void openForReading(QFile &file)
{
    const QFileInfo info(file.fileName());
    const QString shown = shownPath(file.fileName());
    // The checks run from most to least specific: missing, folder, then any other non-regular
    // file. So a device or pipe is refused before open() could start reading it.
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
    // Only delimited text has a fixed field count. With a header it is the header's field count
    // (e.g. 2 for a two-name header); without one, it is the first data row's.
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
    // Every value of every row is checked against the single width before any backup or
    // connection, so a too-long value refuses the import with the database untouched. Entries are
    // counted from 1 in the message.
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
    // The backup is taken before the inserter opens its transaction.
    Inserter inserter(type, name, newFile, path);
    for (int r = 0; r < rows.size(); ++r) {
        inserter.add(rows[r]);
        // Progress is asked at r = 0, 500, 1000, … and at the last row, with the rows added so
        // far. For 1200 rows that is 1, 501, 1001 and 1200. Returning here skips commit(), so the
        // Inserter's transaction rolls back when it is destroyed.
        if (progress && (r % 500 == 0 || r + 1 == rows.size()) && !progress(r + 1))
            return false; // the transaction rolls back as it goes
    }
    inserter.commit();
    return true;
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
    // The header is overridden only when the pupil chose; otherwise the reader keeps what it
    // recognised.
    if (choices.header)
        reader.setHeader(*choices.header);

    wordlists::Row row;
    // The first row is read before the kind is decided, since its field count may decide it. A
    // file with no row is refused.
    bool any = reader.next(row);
    if (!any)
        throw AppError(ErrorCode::NotAWordList, QStringLiteral("In der Datei stehen keine Wörter."));
    const int firstFields = int(row.fields.size());
    const bool kvtml = reader.format() == wordlists::Format::Kvtml;
    // The kind of a KVTML file shows in its entries: one with conjugations makes it
    // a verb list. It is known at the end only, so the one pass checks for both.
    QVector<FileType> kinds;
    // The kind is decided in this order: the caller's kind, then both kinds for KVTML, then the
    // header's column names, then 2 fields for vocabulary and 8 for verbs. A first row of 3 fields
    // with no header kind is refused, naming the 3.
    if (kind) {
        kinds = {*kind};
    } else if (kvtml) {
        kinds = {FileType::Vocabulary, FileType::Conjugation};
    } else if (reader.headerKind()) {
        kinds = {*reader.headerKind()};
    } else if (firstFields == 2) {
        kinds = {FileType::Vocabulary};
    } else if (firstFields == 8) {
        kinds = {FileType::Conjugation};
    } else {
        throw AppError(ErrorCode::NotAWordList,
                       QStringLiteral("Die Datei hat %1 Spalten. Eine Vokabelliste hat zwei Spalten, eine "
                                      "Konjugationsliste acht.")
                           .arg(firstFields));
    }
    QVector<ImportCheck> results(kinds.size());
    for (int k = 0; k < kinds.size(); ++k) {
        ImportCheck &result = results[k];
        result.kind = kinds[k];
        result.header = reader.hasHeader();
        // A mapping the pupil gave wins. KVTML gets the default mapping with no header and one
        // field per column of the candidate kind. Other formats map by header names or by order.
        result.mapping = !choices.mapping.isEmpty() ? choices.mapping
                         : kvtml ? wordlists::defaultMapping(false, std::nullopt, {},
                                                             int(wordlists::columnsOf(kinds[k]).size()), kinds[k])
                                 : wordlists::defaultMapping(reader.hasHeader(), reader.headerKind(), reader.firstLine(),
                                                             firstFields, kinds[k]);
    }
    const int fields = expectedFields(reader, firstFields);
    // r counts from 0 and includes the row already read above; the next row is read in the loop's
    // step, after each row has been checked for every candidate kind.
    for (qint64 r = 0; any; ++r, any = reader.next(row)) {
        for (ImportCheck &result : results) {
            QStringList values = wordlists::mapRow(row.fields, result.mapping);
            result.trimmed += wordlists::trimValues(values);
            ++result.rows;
            const QString problem = wordlists::rowProblem(row, values, fields, result.kind);
            if (problem.isEmpty())
                continue;
            ++result.problemRows;
            // Only the first MaxProblemsKept problems are stored, but problemRows keeps counting
            // past that.
            if (result.problems.size() < ImportCheck::MaxProblemsKept)
                result.problems.append({int(r), row.line, problem});
        }
    }
    if (results.size() > 1)
        return reader.sawConjugations() ? results[1] : results[0];
    return results[0];
}

ImportResult importWordList(const QString &diskFile, const ImportCheck &check, FileType type, const QString &name,
                            bool newFile, bool skipProblems, const std::function<bool(qint64)> &progress,
                            const QString &path, const GradeWriter &writeGrades)
{
    QFile file(diskFile);
    openForReading(file);
    wordlists::Reader reader(file);
    // The header is taken from the check, so this pass splits and maps rows exactly as the check
    // did.
    reader.setHeader(check.header);
    ImportResult result;
    if (!newFile)
        backupBeforeImport(name, path);
    Inserter inserter(type, name, newFile, path);
    wordlists::Row row;
    bool any = reader.next(row);
    // Stays 0 for an empty file. The loop then does not run, progress is asked once with 0, and
    // commit() still creates a new file.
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
        // done counts every row read, skipped rows included.
        ++done;
        // Progress is asked at done = 1, 501, 1001, …, and once more after the loop with the
        // total.
        if (progress && done % 500 == 1 && !progress(done)) {
            result.cancelled = true;
            return result; // the transaction rolls back as it goes
        }
    }
    // A cancel at this final question still comes before commit(), so nothing is kept.
    if (progress && !progress(done)) {
        result.cancelled = true;
        return result;
    }
    inserter.commit();
    return result;
}

QString exportFormatOf(const QString &diskFile)
{
    // The suffix is taken after the last dot and lowercased, so "Liste.CSV" gives "csv",
    // "a.tar.kvtml" gives "kvtml", and "a.txt" gives empty.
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
    // The target is checked before the database is opened, so a bad target costs no connection.
    if (target.exists() && target.isDir())
        throw AppError(ErrorCode::PathAccess, QStringLiteral("„%1“ ist ein Ordner; dorthin wird nicht exportiert.").arg(shown));
    if (target.exists() && !target.isFile())
        throw AppError(ErrorCode::PathAccess,
                       QStringLiteral("„%1“ ist keine gewöhnliche Datei (sondern ein Gerät oder eine Pipe); dorthin "
                                      "wird nicht exportiert.")
                           .arg(shown));
    // The rows go from the database to the file a block at a time: a list of any
    // length takes little memory.
    DirectConnection c(path);
    requireOurDatabase(c.database());
    if (!listed(c, type, name))
        throw AppError(DatabaseCode::NameGone, QStringLiteral("Die Datei „%1“ gibt es nicht.").arg(shownName(name)));
    const FileType kind = type;
    const int n = int(wordlists::columnsOf(kind).size());
    QSqlQuery q = c.query(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(columnList(kind), quotedName(name)));

    // Written whole or not at all: a half-written list is worse than none.
    QSaveFile out(diskFile);
    // When the save file cannot be opened, the message distinguishes a missing folder from one
    // that may not be written to.
    if (!out.open(QIODevice::WriteOnly)) {
        const QFileInfo folder(target.absolutePath());
        if (!folder.isDir())
            throw AppError(ErrorCode::PathAccess,
                           QStringLiteral("Den Ordner „%1“ gibt es nicht.").arg(shownPath(folder.filePath())));
        throw AppError(ErrorCode::PathAccess,
                       QStringLiteral("In den Ordner „%1“ darf nicht geschrieben werden.").arg(shownPath(folder.filePath())));
    }
    // Used when writing or committing fails. Less than 1 MiB free on the target's volume is
    // reported as a full disk; anything else, or an invalid volume, as a failed write.
    const auto writeFailed = [&] {
        const QStorageInfo disk(target.absolutePath());
        if (disk.isValid() && disk.bytesAvailable() < 1024 * 1024)
            return AppError(ErrorCode::DiskFull,
                            QStringLiteral("Auf dem Datenträger ist nicht genug Platz für „%1“. Es wurde nichts geschrieben.")
                                .arg(shown));
        return AppError(ErrorCode::PathAccess,
                        QStringLiteral("„%1“ konnte nicht geschrieben werden. Es wurde nichts geschrieben.").arg(shown));
    };
    const wordlists::Output output = format == QLatin1String("csv")   ? wordlists::Output::Csv
                                     : format == QLatin1String("tsv") ? wordlists::Output::Tsv
                                                                      : wordlists::Output::Kvtml;
    qint64 written = 0;
    try {
        // A PathAccess error raised while writing is replaced by the writeFailed diagnosis; any
        // other AppError, such as a database error, passes through unchanged.
        wordlists::Writer writer(out, output, kind, name);
        // What was learned with the rows is looked up a block of rows at a time.
        constexpr int Block = 1000;
        QVector<QStringList> block;
        block.reserve(Block);
        const auto writeBlock = [&] {
            // Grades are fetched only for KVTML output with a gradesOf. grades.value(i) gives a
            // default EntryGrades when the vector is empty or shorter than the block.
            const QVector<wordlists::EntryGrades> grades =
                output == wordlists::Output::Kvtml && gradesOf ? gradesOf(block) : QVector<wordlists::EntryGrades>();
            for (int i = 0; i < block.size(); ++i)
                writer.add(block[i], grades.value(i));
            written += block.size();
            block.clear();
        };
        while (q.next()) {
            QStringList row;
            row.reserve(n);
            for (int col = 0; col < n; ++col)
                row.append(q.value(col).toString());
            block.append(row);
            if (block.size() == Block)
                writeBlock();
        }
        // After the loop, a set lastError separates a failed read from the end of the rows.
        if (q.lastError().isValid())
            throw databaseError(q.lastError());
        // Writes the last, partial block, which may be empty.
        writeBlock();
        writer.finish();
    } catch (const AppError &e) {
        if (e.code() == int(ErrorCode::PathAccess))
            throw writeFailed();
        throw;
    }
    // The target is replaced only here. Any throw above leaves the QSaveFile uncommitted, so the
    // old file, or the absence of one, stays as it was.
    if (!out.commit())
        throw writeFailed();
    return written;
}

// Reads the whole file into memory, unlike the block-wise export, with values in the column order
// of the kind.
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
    // completeBaseName drops only the last suffix, so "3 Verben.csv" gives "3 Verben", which
    // becomes "3_Verben" below.
    QString name = QFileInfo(diskFile).completeBaseName();
    for (QChar &ch : name)
        if (!(ch.isLetter() && ch.unicode() < 0x0250) && !ch.isDigit() && ch != QLatin1Char('_'))
            ch = QLatin1Char('_');
    // An empty name or a leading digit gets a prefix, e.g. "3_Verben" becomes "Liste_3_Verben".
    if (name.isEmpty() || name.front().isDigit())
        name.prepend(QStringLiteral("Liste_"));
    name.truncate(MaxFileNameLength);
    if (!fileNameProblem(name).isEmpty())
        name = QStringLiteral("Liste_") + name.left(MaxFileNameLength - 6);
    return name;
}
