#include "store/backups.h"
#include "store/answerlog.h"
#include "store/directconnection.h"
#include "store/lernkarteistore.h"
#include "store/statements.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QUrl>
#include <sqlite3.h>
#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

namespace {
std::function<QDateTime()> g_clock;
std::function<void(const AppError &)> g_reporter;
bool g_reported = false;

QDateTime now() { return g_clock ? g_clock() : QDateTime::currentDateTime(); }

const QString FolderName = QStringLiteral("Sicherungen");
const QString StampFormat = QStringLiteral("yyyy-MM-dd_HH-mm-ss-zzz");

// A copy's name says when and why it was made: 2026-03-14_07-30-00-000_taeglich.mdb,
// …_loeschen_Lektion_3.mdb, …_import_Lektion_3.mdb (the file's name percent-encoded,
// so that any registered name makes a harmless file name).
QString kindWord(BackupReason reason)
{
    switch (reason) {
    case BackupReason::Daily: return QStringLiteral("taeglich");
    case BackupReason::BeforeDeletion: return QStringLiteral("loeschen");
    case BackupReason::BeforeImport: return QStringLiteral("import");
    }
    return {};
}

const QRegularExpression &copyName()
{
    static const QRegularExpression re(
        QStringLiteral("^(\\d{4}-\\d{2}-\\d{2}_\\d{2}-\\d{2}-\\d{2}-\\d{3})_(taeglich|loeschen|import)(?:_([A-Za-z0-9%_.~-]+))?\\.mdb$"));
    return re;
}

void report(const AppError &error)
{
    if (g_reported)
        return;
    g_reported = true;
    if (g_reporter)
        g_reporter(error);
}

AppError cannotWrite(const QString &folder, const QString &why)
{
    return AppError(DatabaseCode::ReadOnly,
                    QStringLiteral("In den Ordner „%1“ kann keine Sicherungskopie geschrieben werden (%2). Sprachwabe "
                                   "arbeitet ohne neue Sicherungskopie weiter.")
                        .arg(shownName(folder), why));
}

bool isDaily(const BackupCopy &c) { return c.reason == BackupReason::Daily; }

// A column list of the columns both tables have, quoted.
QStringList sharedColumns(DirectConnection &c, const QString &schema, const QString &table, const QString &targetTable)
{
    QStringList source, target;
    QSqlQuery s = c.query(QStringLiteral("PRAGMA %1.table_info(%2)").arg(schema, quotedName(table)));
    while (s.next())
        source.append(s.value(1).toString());
    s.finish();
    QSqlQuery t = c.query(QStringLiteral("PRAGMA main.table_info(%1)").arg(quotedName(targetTable)));
    while (t.next())
        target.append(t.value(1).toString());
    t.finish();
    QStringList shared;
    for (const QString &column : std::as_const(target))
        if (source.contains(column, Qt::CaseInsensitive))
            shared.append(column);
    return shared;
}

bool tableIn(DirectConnection &c, const QString &schema, const QString &table)
{
    QSqlQuery q = c.query(QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE")
                              .arg(schema),
                          {table});
    return q.next();
}
} // namespace

QString reasonText(const BackupCopy &copy)
{
    switch (copy.reason) {
    case BackupReason::Daily: return QStringLiteral("täglich");
    case BackupReason::BeforeDeletion: return QStringLiteral("vor dem Löschen von „%1“").arg(shownName(copy.subject));
    case BackupReason::BeforeImport: return QStringLiteral("vor dem Import in „%1“").arg(shownName(copy.subject));
    }
    return {};
}

QString backupFolder(const QString &path) { return QFileInfo(path).absolutePath() + QLatin1Char('/') + FolderName; }

QVector<BackupCopy> listBackups(const QString &path)
{
    QVector<BackupCopy> copies;
    const QDir folder(backupFolder(path));
    for (const QString &file : folder.entryList({QStringLiteral("*.mdb")}, QDir::Files, QDir::Name)) {
        const auto m = copyName().match(file);
        if (!m.hasMatch())
            continue;
        BackupCopy copy;
        copy.path = folder.filePath(file);
        copy.made = QDateTime::fromString(m.captured(1), StampFormat);
        if (!copy.made.isValid())
            continue;
        const QString kind = m.captured(2);
        copy.reason = kind == QLatin1String("taeglich") ? BackupReason::Daily
                      : kind == QLatin1String("loeschen") ? BackupReason::BeforeDeletion
                                                          : BackupReason::BeforeImport;
        copy.subject = QUrl::fromPercentEncoding(m.captured(3).toLatin1());
        copies.append(copy);
    }
    std::sort(copies.begin(), copies.end(), [](const BackupCopy &a, const BackupCopy &b) {
        return a.made != b.made ? a.made > b.made : a.path > b.path;
    });
    return copies;
}

QString makeBackup(BackupReason reason, const QString &subject, const QString &path)
{
    const QString folder = backupFolder(path);
    if (!QFileInfo(path).isFile())
        throw AppError(ErrorCode::FileNotFound, QStringLiteral("Die Datenbank %1 wurde nicht gefunden.").arg(QFileInfo(path).fileName()));
    if (!QDir().mkpath(folder))
        throw cannotWrite(folder, QStringLiteral("der Ordner kann nicht angelegt werden"));
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QString name = now().toString(StampFormat) + QLatin1Char('_') + kindWord(reason);
    if (reason != BackupReason::Daily)
        name += QLatin1Char('_') + QString::fromLatin1(QUrl::toPercentEncoding(subject, QByteArray(), "."));
    name += QStringLiteral(".mdb");
    const QString final = folder + QLatin1Char('/') + name;
    if (QFileInfo::exists(final))
        throw cannotWrite(folder, QStringLiteral("eine Kopie dieses Namens ist schon da"));
    // Written under a name no list shows, until it is whole.
    const QString temporary = folder + QStringLiteral("/.") + name + QStringLiteral(".tmp");

    QSqlDatabase source = openDatabase(path, true);
    if (!oursWithoutFail(source)) {
        closeDatabase(source);
        throw notOurDatabaseError();
    }
    sqlite3 *from = handleOf(source);
    sqlite3 *to = nullptr;
    QString failure;
    if (!from) {
        failure = QStringLiteral("die Datenbank lässt sich nicht kopieren");
    } else if (sqlite3_open_v2(QFile::encodeName(temporary).constData(), &to,
                               SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        failure = QStringLiteral("die Kopie kann nicht angelegt werden");
    } else {
        // The copy is a new file under a name nobody reads: it needs no journal, and
        // one sync of the whole file before its rename replaces the engine's many.
        sqlite3_exec(to, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
        sqlite3_backup *backup = sqlite3_backup_init(to, "main", from, "main");
        int rc = SQLITE_ERROR;
        if (backup) {
            do {
                rc = sqlite3_backup_step(backup, -1);
                if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
                    sqlite3_sleep(20);
            } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
            sqlite3_backup_finish(backup);
        }
        if (rc != SQLITE_DONE)
            failure = rc == SQLITE_FULL ? QStringLiteral("der Datenträger ist voll")
                                        : QStringLiteral("beim Schreiben der Kopie ist ein Fehler aufgetreten");
    }
    if (to)
        sqlite3_close(to);
    closeDatabase(source);
    if (failure.isEmpty()) {
        QFile::setPermissions(temporary, QFile::ReadOwner | QFile::WriteOwner);
        const int fd = ::open(QFile::encodeName(temporary).constData(), O_RDONLY | O_CLOEXEC);
        const bool synced = fd >= 0 && ::fsync(fd) == 0;
        if (fd >= 0)
            ::close(fd);
        if (!synced)
            failure = QStringLiteral("die Kopie kann nicht auf den Datenträger geschrieben werden");
        else if (!QFile::rename(temporary, final))
            failure = QStringLiteral("die Kopie kann nicht umbenannt werden");
    }
    if (!failure.isEmpty()) {
        QFile::remove(temporary);
        QFile::remove(temporary + QStringLiteral("-journal"));
        throw cannotWrite(folder, failure);
    }
    pruneBackups(path);
    return final;
}

bool makeDailyBackupIfDue(const QString &path)
{
    try {
        if (!QFileInfo(path).isFile())
            return false;
        const QDate today = now().date();
        for (const BackupCopy &copy : listBackups(path))
            if (isDaily(copy) && copy.made.date() == today)
                return false;
        makeBackup(BackupReason::Daily, QString(), path);
        return true;
    } catch (const AppError &e) {
        report(e);
    } catch (...) {
        report(AppError(DatabaseCode::Other, QStringLiteral("Die Sicherungskopie konnte nicht angelegt werden.")));
    }
    return false;
}

namespace {
void backupBefore(BackupReason reason, const QString &fileName, const QString &path)
{
    try {
        makeBackup(reason, fileName, path);
    } catch (const AppError &e) {
        // What is not the program's database is refused by the operation itself.
        if (e.code() != DatabaseCode::NotOurDatabase)
            report(e);
    } catch (...) {
        report(AppError(DatabaseCode::Other, QStringLiteral("Die Sicherungskopie konnte nicht angelegt werden.")));
    }
}
} // namespace

void backupBeforeDeletion(const QString &fileName, const QString &path)
{
    backupBefore(BackupReason::BeforeDeletion, fileName, path);
}

void backupBeforeImport(const QString &fileName, const QString &path)
{
    backupBefore(BackupReason::BeforeImport, fileName, path);
}

void setBackupProblemReporter(std::function<void(const AppError &)> reporter) { g_reporter = std::move(reporter); }

QStringList expiredBackups(const QVector<BackupCopy> &copies, const QDateTime &when)
{
    QVector<BackupCopy> daily;
    QStringList expired;
    for (const BackupCopy &copy : copies) {
        if (isDaily(copy))
            daily.append(copy);
        else if (copy.made < when.addDays(-30))
            expired.append(copy.path);
    }
    std::sort(daily.begin(), daily.end(), [](const BackupCopy &a, const BackupCopy &b) { return a.made > b.made; });
    QSet<QString> kept;
    for (int i = 0; i < daily.size() && i < 7; ++i)
        kept.insert(daily[i].path);
    // The newest copy of each of the last four weeks (weeks as the calendar counts
    // them, Monday first).
    QSet<QDate> weeksSeen;
    const QDate thisMonday = when.date().addDays(1 - when.date().dayOfWeek());
    for (const BackupCopy &copy : std::as_const(daily)) {
        const QDate monday = copy.made.date().addDays(1 - copy.made.date().dayOfWeek());
        if (monday <= thisMonday.addDays(-28) || weeksSeen.contains(monday))
            continue;
        weeksSeen.insert(monday);
        kept.insert(copy.path);
    }
    for (const BackupCopy &copy : std::as_const(daily))
        if (!kept.contains(copy.path))
            expired.append(copy.path);
    return expired;
}

void pruneBackups(const QString &path)
{
    const QDir folder(backupFolder(path));
    for (const QString &file : expiredBackups(listBackups(path), now()))
        QFile::remove(file);
    // Left by a copy that was cut short; another program may be writing one just
    // now, so only old ones go.
    for (const QFileInfo &left :
         folder.entryInfoList({QStringLiteral(".*.tmp"), QStringLiteral(".*.tmp-journal")}, QDir::Files | QDir::Hidden))
        if (left.lastModified() < QDateTime::currentDateTime().addSecs(-3600))
            QFile::remove(left.filePath());
}

QVector<BackupFile> filesInBackup(const QString &copyPath)
{
    QVector<BackupFile> files;
    QSqlDatabase db = openDatabase(copyPath, true);
    try {
        if (!isOurDatabase(db))
            throw notOurDatabaseError();
        for (FileType type : {FileType::Vocabulary, FileType::Conjugation}) {
            QStringList names;
            QSqlQuery q = runStatement(db, QStringLiteral("SELECT TabName FROM %1").arg(quotedName(registryOf(type))));
            while (q.next())
                names.append(q.value(0).toString());
            q.finish();
            for (const QString &name : std::as_const(names)) {
                BackupFile file{name, type, -1};
                QSqlQuery has = runStatement(
                    db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?"), {name});
                if (has.next()) {
                    has.finish();
                    QSqlQuery count = runStatement(db, QStringLiteral("SELECT count(*) FROM %1").arg(quotedName(name)));
                    file.words = count.next() ? count.value(0).toInt() : 0;
                }
                files.append(file);
            }
        }
    } catch (...) {
        closeDatabase(db);
        throw;
    }
    closeDatabase(db);
    return files;
}

QString newestBackupHolding(const QString &name, const QString &path)
{
    for (const BackupCopy &copy : listBackups(path)) {
        try {
            for (const BackupFile &file : filesInBackup(copy.path))
                if (file.name == name && file.words >= 0)
                    return copy.path;
        } catch (...) {
            // A copy that cannot be read holds nothing to bring back.
        }
    }
    return {};
}

void restoreFile(const QString &copyPath, const QString &name, const QString &newName, const QString &path)
{
    const QString target = newName.isEmpty() ? name : newName;
    std::optional<FileType> type;
    for (const BackupFile &file : filesInBackup(copyPath))
        if (file.name == name && file.words >= 0)
            type = file.type;
    if (!type)
        throw AppError(DatabaseCode::FileMissing,
                       QStringLiteral("Die Sicherungskopie enthält keine Datei „%1“.").arg(shownName(name)));

    DirectConnection c(path);
    c.query(QStringLiteral("ATTACH DATABASE ? AS kopie"), {QFileInfo(copyPath).absoluteFilePath()});
    try {
        {
            DirectConnection::Transaction t(c);
            // Every check of a new name, and the registry row, as for a new file.
            createFileIn(c, *type, target);
            const QStringList columns = sharedColumns(c, QStringLiteral("kopie"), name, target);
            QStringList quoted;
            for (const QString &column : columns)
                quoted.append(quotedName(column));
            if (!quoted.isEmpty())
                c.query(QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM kopie.%3 ORDER BY rowid")
                            .arg(quotedName(target), quoted.join(QLatin1String(", ")), quotedName(name)));

            // What was learned with that file comes back with it, under its new name:
            // its cards, its answers and its counts of the days before the answers
            // were kept one by one.
            for (const QString &record : {QString::fromLatin1(lernkartei::Table), QString::fromLatin1(answerlog::Table),
                                          QString::fromLatin1(lernkartei::DayCountTable)}) {
                if (!tableIn(c, QStringLiteral("kopie"), record))
                    continue;
                if (!tableIn(c, QStringLiteral("main"), record)) {
                    QSqlQuery create = c.query(
                        QStringLiteral("SELECT sql FROM kopie.sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                        {record});
                    if (create.next()) {
                        const QString statement = create.value(0).toString();
                        create.finish();
                        c.execute(statement);
                    }
                }
                QStringList into, from;
                bool hasFile = false;
                for (const QString &column : sharedColumns(c, QStringLiteral("kopie"), record, record)) {
                    const bool file = column.compare(QLatin1String("Datei"), Qt::CaseInsensitive) == 0;
                    hasFile = hasFile || file;
                    into.append(quotedName(column));
                    from.append(file ? QStringLiteral("?") : quotedName(column));
                }
                if (!hasFile)
                    continue;
                c.query(QStringLiteral("INSERT INTO main.%1 (%2) SELECT %3 FROM kopie.%1 WHERE Datei = ?")
                            .arg(quotedName(record), into.join(QLatin1String(", ")), from.join(QLatin1String(", "))),
                        {target, name});
            }
            // A copy from an older version holds its day counts among the cards.
            lernkartei::carryOverDayRowsIn(c);
            t.commit();
        }
    } catch (...) {
        try {
            c.execute(QStringLiteral("DETACH DATABASE kopie"));
        } catch (...) {
        }
        throw;
    }
    c.execute(QStringLiteral("DETACH DATABASE kopie"));
}

void BackupTesting::setClock(std::function<QDateTime()> clock) { g_clock = std::move(clock); }
void BackupTesting::resetReported() { g_reported = false; }
