#include "store/exchange.h"
#include "store/names.h"
#include "platform/apperror.h"
#include "store/directconnection.h"
#include "store/statements.h"

#include <QFileInfo>
#include <QSqlError>

#include <QSqlQuery>

namespace {
const QString &NameColumn = names::RegistryColumn;

QString columnList(wordlists::Kind kind)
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

FileType fileTypeOf(wordlists::Kind kind)
{
    return kind == wordlists::Kind::Vocabulary ? FileType::Vocabulary : FileType::Conjugation;
}

wordlists::Kind listKindOf(FileType type)
{
    return type == FileType::Vocabulary ? wordlists::Kind::Vocabulary : wordlists::Kind::Conjugation;
}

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

bool importRows(FileType type, const QString &name, bool newFile, const QVector<QStringList> &rows,
                const std::function<bool(int)> &progress, const QString &path)
{
    const wordlists::Kind kind = listKindOf(type);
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

    DirectConnection c(path);
    DirectConnection::Transaction t(c);
    if (newFile) {
        createFileIn(c, type, name);
    } else {
        requireOurDatabase(c.database());
        if (!listed(c, type, name))
            throw AppError(DatabaseCode::NameGone, QStringLiteral("Die Datei „%1“ gibt es nicht.").arg(shownName(name)));
    }
    QSqlQuery insert(c.database());
    if (!insert.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(quotedName(name), columnList(kind),
                                 QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")))))
        throw databaseError(insert.lastError());
    for (int r = 0; r < rows.size(); ++r) {
        for (int col = 0; col < columns.size(); ++col) {
            const QString value = rows[r].value(col);
            // An empty field stays empty in the file, as the entry window leaves it.
            insert.addBindValue(value.isEmpty() ? QVariant() : QVariant(value));
        }
        if (!insert.exec())
            throw databaseError(insert.lastError());
        if (progress && (r % 500 == 0 || r + 1 == rows.size()) && !progress(r + 1))
            return false; // the transaction rolls back as it goes
    }
    t.commit();
    return true;
}

QVector<QStringList> exportRows(FileType type, const QString &name, const QString &path)
{
    DirectConnection c(path);
    requireOurDatabase(c.database());
    if (!listed(c, type, name))
        throw AppError(DatabaseCode::NameGone, QStringLiteral("Die Datei „%1“ gibt es nicht.").arg(shownName(name)));
    const wordlists::Kind kind = listKindOf(type);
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
