#include "store/backups.h"
#include "store/answerlog.h"
#include "store/directconnection.h"
#include "store/lernkarteistore.h"
#include "store/statements.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <sqlite3.h>
#include <algorithm>
#include <limits>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {
std::function<QDateTime()> g_clock;
std::function<void(const AppError &)> g_reporter;
bool g_reported = false;
QString g_problem;

QDateTime now() { return g_clock ? g_clock() : QDateTime::currentDateTime(); }

const QString FolderName = QStringLiteral("Sicherungen");
const QString StampFormat = QStringLiteral("yyyy-MM-dd_HH-mm-ss-zzz");
const QString TemporarySuffix = QStringLiteral(".tmp");

// A copy's name says when, in which order and why it was made:
// 2026-03-14_07-30-00-000_12_taeglich.mdb, …_13_loeschen_Lektion_3.mdb,
// …_14_import_Lektion_3.mdb (the file's name percent-encoded, so that any registered
// name makes a harmless file name). The clock can be wrong; the number counts the
// copies as they were made. Copies of older versions have no number.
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
        QStringLiteral("^(\\d{4}-\\d{2}-\\d{2}_\\d{2}-\\d{2}-\\d{2}-\\d{3})(?:_(\\d{1,15}))?_(taeglich|loeschen|import)"
                       "(?:_([A-Za-z0-9%_.~-]+))?\\.mdb$"));
    return re;
}

bool mayAccess(const QString &path, int mode)
{
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), mode, AT_EACCESS) == 0;
}

void report(const AppError &error)
{
    if (g_reported)
        return;
    g_reported = true;
    g_problem = error.description();
    if (g_reporter)
        g_reporter(error);
}

AppError cannotWrite(const QString &folder, const QString &why)
{
    return AppError(DatabaseCode::ReadOnly,
                    QStringLiteral("In den Ordner „%1“ kann keine Sicherungskopie geschrieben werden (%2). Sprachwabe "
                                   "arbeitet ohne neue Sicherungskopie weiter.")
                        .arg(shownName(QDir::toNativeSeparators(folder)), why));
}

AppError cannotList(const QString &folder)
{
    return AppError(DatabaseCode::CannotRead,
                    QStringLiteral("Der Ordner „%1“ mit den Sicherungskopien darf nicht gelesen werden. Bitte lass die "
                                   "Zugriffsrechte des Ordners prüfen.")
                        .arg(shownName(QDir::toNativeSeparators(folder))));
}

bool isDaily(const BackupCopy &c) { return c.reason == BackupReason::Daily; }

// Older first, in the order the copies were made; copies without a number were
// made before any with one, in the order of their dates.
bool madeBefore(const BackupCopy &a, const BackupCopy &b)
{
    if (a.sequence != b.sequence)
        return a.sequence < b.sequence;
    if (a.made != b.made)
        return a.made < b.made;
    return a.path < b.path;
}

// The names in a folder, or nothing when it cannot be read.
std::optional<QStringList> namesIn(const QString &folder)
{
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return std::nullopt;
    QStringList names;
    while (const dirent *entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (name != QLatin1String(".") && name != QLatin1String(".."))
            names.append(name);
    }
    ::closedir(dir);
    names.sort();
    return names;
}

// The folder for a new copy: made when missing (for the pupil's eyes only), and
// otherwise taken as it is; a folder that may not be written is told, never changed.
void prepareFolder(const QString &folder)
{
    const QFileInfo info(folder);
    if (!info.exists()) {
        if (!QDir(info.absolutePath()).mkdir(info.fileName(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)
            && !QFileInfo(folder).isDir())
            throw cannotWrite(folder, QStringLiteral("der Ordner kann nicht angelegt werden"));
        return;
    }
    if (!info.isDir())
        throw cannotWrite(folder, QStringLiteral("an seiner Stelle liegt eine Datei"));
    if (!mayAccess(folder, W_OK | X_OK))
        throw cannotWrite(folder, QStringLiteral("der Ordner ist schreibgeschützt"));
}

// The columns of `table` in the copy that the database's `targetTable` has too.
QStringList sharedColumns(DirectConnection &c, const QString &schema, const QString &table, const QString &targetTable)
{
    const QStringList source = c.columnsOf(schema, table);
    QStringList shared;
    for (const QString &column : c.columnsOf(QStringLiteral("main"), targetTable))
        if (source.contains(column, Qt::CaseInsensitive))
            shared.append(column);
    return shared;
}

AppError restoreCutShort(const QString &copyPath)
{
    return AppError(DatabaseCode::Damaged,
                    QStringLiteral("Aus der Sicherungskopie „%1“ ließ sich nicht alles zurückholen; es wurde nichts "
                                   "geändert.")
                        .arg(shownName(QDir::toNativeSeparators(copyPath))));
}
} // namespace

QString backupFolder(const QString &path) { return QFileInfo(path).absolutePath() + QLatin1Char('/') + FolderName; }

QVector<BackupCopy> listBackups(const QString &path)
{
    QVector<BackupCopy> copies;
    const QString folderPath = backupFolder(path);
    const QFileInfo info(folderPath);
    // No folder, or a file in its place: no copy was ever made here.
    if (!info.exists() || !info.isDir())
        return copies;
    const std::optional<QStringList> names = namesIn(folderPath);
    if (!names)
        throw cannotList(folderPath);
    const QDir folder(folderPath);
    for (const QString &file : *names) {
        const auto m = copyName().match(file);
        if (!m.hasMatch())
            continue;
        BackupCopy copy;
        copy.path = folder.filePath(file);
        copy.made = QDateTime::fromString(m.captured(1), StampFormat);
        if (!copy.made.isValid() || !QFileInfo(copy.path).isFile())
            continue;
        copy.sequence = m.captured(2).toLongLong();
        const QString kind = m.captured(3);
        copy.reason = kind == QLatin1String("taeglich") ? BackupReason::Daily
                      : kind == QLatin1String("loeschen") ? BackupReason::BeforeDeletion
                                                          : BackupReason::BeforeImport;
        copy.subject = QUrl::fromPercentEncoding(m.captured(4).toLatin1());
        copies.append(copy);
    }
    std::sort(copies.begin(), copies.end(), [](const BackupCopy &a, const BackupCopy &b) { return madeBefore(b, a); });
    return copies;
}

QString makeBackup(BackupReason reason, const QString &subject, const QString &path)
{
    const QString folder = backupFolder(path);
    if (!QFileInfo(path).isFile())
        throw AppError(ErrorCode::FileNotFound, QStringLiteral("Die Datenbank %1 wurde nicht gefunden.").arg(QFileInfo(path).fileName()));
    // Nothing is laid down beside a file that is not the program's.
    QSqlDatabase source = openDatabase(path, true);
    if (!oursWithoutFail(source)) {
        closeDatabase(source);
        throw notOurDatabaseError();
    }
    QString final, temporary;
    int fd = -1;
    try {
        prepareFolder(folder);
        qint64 sequence = 0;
        for (const BackupCopy &copy : listBackups(path))
            sequence = std::max(sequence, copy.sequence);
        QString name = now().toString(StampFormat) + QLatin1Char('_') + QString::number(sequence + 1) + QLatin1Char('_')
                       + kindWord(reason);
        if (reason != BackupReason::Daily)
            name += QLatin1Char('_') + QString::fromLatin1(QUrl::toPercentEncoding(subject, QByteArray(), "."));
        name += QStringLiteral(".mdb");
        final = folder + QLatin1Char('/') + name;
        if (QFileInfo::exists(final))
            throw cannotWrite(folder, QStringLiteral("eine Kopie dieses Namens ist schon da"));
        // Written under a name no list shows, until it is whole. Its writer holds a
        // lock on it the whole time: a copy nobody holds was cut short.
        temporary = folder + QStringLiteral("/.") + name + TemporarySuffix;
        fd = ::open(QFile::encodeName(temporary).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0)
            throw cannotWrite(folder, QStringLiteral("die Kopie kann nicht angelegt werden"));
        ::flock(fd, LOCK_EX);
    } catch (...) {
        closeDatabase(source);
        throw;
    }

    QString failure;
    sqlite3 *from = handleOf(source);
    sqlite3 *to = nullptr;
    if (!from) {
        failure = QStringLiteral("die Datenbank lässt sich nicht kopieren");
    } else if (sqlite3_open_v2(QFile::encodeName(temporary).constData(), &to, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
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
        if (::fsync(fd) != 0)
            failure = QStringLiteral("die Kopie kann nicht auf den Datenträger geschrieben werden");
        else if (::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(final).constData()) != 0)
            failure = QStringLiteral("die Kopie kann nicht umbenannt werden");
    }
    if (!failure.isEmpty()) {
        QFile::remove(temporary);
        QFile::remove(temporary + QStringLiteral("-journal"));
    }
    ::close(fd);
    if (!failure.isEmpty())
        throw cannotWrite(folder, failure);
    pruneBackups(path);
    return final;
}

bool makeDailyBackupIfDue(const QString &path)
{
    try {
        // Nothing can change in a database that cannot be written: nothing to keep.
        if (!QFileInfo(path).isFile() || !databaseWritable(path))
            return false;
        removeLeftoverCopies(path);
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
        // A database that cannot be written refuses the change itself.
        if (!QFileInfo(path).isFile() || !databaseWritable(path))
            return;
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

QString backupProblemOfThisRun() { return g_problem; }

QStringList expiredBackups(const QVector<BackupCopy> &copies, const QDateTime &when)
{
    QVector<BackupCopy> made = copies;
    std::sort(made.begin(), made.end(), madeBefore);

    // The date each copy is judged by. A date later than now is not trusted. A date
    // earlier than that of a copy made before it was written by a clock set back:
    // the copy is judged by the next copy made with a trusted date, which it
    // cannot be younger than; with none yet, it is not judged at all.
    QHash<QString, QDateTime> judged;
    QStringList waiting;
    QDateTime latest;
    for (const BackupCopy &copy : std::as_const(made)) {
        if (copy.made > when)
            continue;
        if (latest.isValid() && copy.made < latest) {
            waiting.append(copy.path);
            continue;
        }
        latest = copy.made;
        judged.insert(copy.path, copy.made);
        for (const QString &early : std::as_const(waiting))
            judged.insert(early, copy.made);
        waiting.clear();
    }

    QVector<BackupCopy> daily;
    for (const BackupCopy &copy : std::as_const(made))
        if (isDaily(copy))
            daily.prepend(copy); // the newest made first
    QSet<QString> kept;
    // The last days the program was used, whatever the clock said on them.
    for (int i = 0; i < daily.size() && i < 7; ++i)
        kept.insert(daily[i].path);
    const qint64 lastDaysFrom = daily.isEmpty() ? std::numeric_limits<qint64>::max()
                                                : daily[std::min<qsizetype>(daily.size(), 7) - 1].sequence;
    // The newest copy made in each of the last four weeks (weeks as the calendar
    // counts them, Monday first).
    QSet<QDate> weeksSeen;
    const QDate thisMonday = when.date().addDays(1 - when.date().dayOfWeek());
    for (const BackupCopy &copy : std::as_const(daily)) {
        if (!judged.contains(copy.path))
            continue;
        const QDate date = judged.value(copy.path).date();
        const QDate monday = date.addDays(1 - date.dayOfWeek());
        if (monday <= thisMonday.addDays(-28) || weeksSeen.contains(monday))
            continue;
        weeksSeen.insert(monday);
        kept.insert(copy.path);
    }

    QStringList expired;
    for (const BackupCopy &copy : std::as_const(made)) {
        if (kept.contains(copy.path) || !judged.contains(copy.path))
            continue;
        if (!isDaily(copy)) {
            // Copies of the days in use, and any for 30 days.
            const bool lastDays = copy.sequence > 0 && copy.sequence > lastDaysFrom;
            if (lastDays || judged.value(copy.path) >= when.addDays(-30))
                continue;
        }
        expired.append(copy.path);
    }
    return expired;
}

void pruneBackups(const QString &path)
{
    for (const QString &file : expiredBackups(listBackups(path), now()))
        QFile::remove(file);
    removeLeftoverCopies(path);
}

void removeLeftoverCopies(const QString &path)
{
    const QString folder = backupFolder(path);
    const std::optional<QStringList> names = namesIn(folder);
    if (!names)
        return;
    for (const QString &name : *names) {
        if (!name.startsWith(QLatin1Char('.')))
            continue;
        const QString file = folder + QLatin1Char('/') + name;
        if (name.endsWith(TemporarySuffix)) {
            const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
            if (fd < 0)
                continue;
            // A copy in progress is held by its writer; one nobody holds was cut short.
            // Where the file system keeps no such locks, only an old one goes.
            bool cutShort = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
            if (!cutShort && errno != EWOULDBLOCK)
                cutShort = QFileInfo(file).lastModified() < QDateTime::currentDateTime().addSecs(-3600);
            if (cutShort) {
                QFile::remove(file);
                QFile::remove(file + QStringLiteral("-journal"));
            }
            ::close(fd);
        } else if (name.endsWith(TemporarySuffix + QStringLiteral("-journal"))
                   && !QFileInfo::exists(file.chopped(int(qstrlen("-journal"))))) {
            QFile::remove(file);
        }
    }
}

namespace {
// Copies never change once they are whole: a copy checked once in this run need
// not be checked again while its size and time stay.
struct Checked {
    qint64 size;
    qint64 modified;
    CopyState state;
};
QHash<QString, Checked> &checkedCopies()
{
    static QHash<QString, Checked> checked;
    return checked;
}

// What the file's first bytes say: a verdict when they already refuse the copy,
// none when the engine has to look.
std::optional<CopyState> headerVerdict(const QString &copyPath, const QFileInfo &info)
{
    if (!mayAccess(copyPath, R_OK))
        return CopyState::Unreadable;
    if (info.size() == 0)
        return CopyState::Empty;
    // What is not a database at all is a stranger; a copy cut inside its very
    // first bytes is a damaged one.
    QFile file(copyPath);
    if (!file.open(QIODevice::ReadOnly))
        return CopyState::Unreadable;
    static const QByteArray magic("SQLite format 3\0", 16);
    const QByteArray header = file.read(100);
    if (!magic.startsWith(header.left(magic.size())))
        return CopyState::Foreign;
    if (header.size() < 100)
        return CopyState::Damaged;
    // The header tells how many pages the copy has, where the number is valid
    // (its change counter equals the one it was written with): a copy shorter
    // than that lost pages, even where what is left still reads as whole.
    auto number = [&header](int at, int bytes) {
        quint64 n = 0;
        for (int i = 0; i < bytes; ++i)
            n = (n << 8) | quint8(header.at(at + i));
        return n;
    };
    const quint64 pageSize = number(16, 2) == 1 ? 65536 : number(16, 2);
    const quint64 pages = number(28, 4);
    if (pages > 0 && number(24, 4) == number(92, 4) && quint64(info.size()) < pages * pageSize)
        return CopyState::Damaged;
    return std::nullopt;
}

// What the engine finds in a copy it has open, as `schema` ("main", or the name it
// is attached under): whole and ours, whole and foreign, or damaged.
CopyState databaseVerdict(const QSqlDatabase &db, const QString &schema)
{
    try {
        QSqlQuery check = runStatement(db, QStringLiteral("PRAGMA %1.integrity_check").arg(quotedName(schema)));
        QStringList findings;
        while (check.next())
            findings.append(check.value(0).toString());
        const bool readToTheEnd = !check.lastError().isValid();
        check.finish();
        if (!readToTheEnd || findings != QStringList{QStringLiteral("ok")})
            return CopyState::Damaged;
        return isOurDatabase(db, schema) ? CopyState::Whole : CopyState::Foreign;
    } catch (const AppError &e) {
        return e.code() == DatabaseCode::CannotRead ? CopyState::Unreadable : CopyState::Damaged;
    }
}

CopyState examine(const QString &copyPath, const QFileInfo &info)
{
    if (const std::optional<CopyState> verdict = headerVerdict(copyPath, info))
        return *verdict;
    try {
        QSqlDatabase db = openDatabase(copyPath, true);
        const CopyState state = databaseVerdict(db, QStringLiteral("main"));
        closeDatabase(db);
        return state;
    } catch (const AppError &e) {
        return e.code() == DatabaseCode::CannotRead ? CopyState::Unreadable : CopyState::Damaged;
    }
}

// The verdict on a copy this run has already checked, while its size and time stay.
std::optional<CopyState> knownState(const QFileInfo &info)
{
    const auto it = checkedCopies().constFind(info.absoluteFilePath());
    if (it != checkedCopies().cend() && it->size == info.size() && it->modified == info.lastModified().toMSecsSinceEpoch())
        return it->state;
    return std::nullopt;
}

void remember(const QFileInfo &info, CopyState state)
{
    checkedCopies().insert(info.absoluteFilePath(), {info.size(), info.lastModified().toMSecsSinceEpoch(), state});
}

// The kind of the file `name` in a database (an attached one as `schema`), when
// a registry names it and its table is there.
std::optional<FileType> fileTypeIn(const QSqlDatabase &db, const QString &schema, const QString &name)
{
    const QString in = quotedName(schema);
    for (FileType type : {FileType::Vocabulary, FileType::Conjugation}) {
        QSqlQuery listed = runStatement(
            db, QStringLiteral("SELECT 1 FROM %1.%2 WHERE TabName = ?").arg(in, quotedName(registryOf(type))), {name});
        if (!listed.next())
            continue;
        listed.finish();
        QSqlQuery table = runStatement(
            db, QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE type = 'table' AND name = ?").arg(in), {name});
        if (table.next())
            return type;
    }
    return std::nullopt;
}
} // namespace

CopyState checkCopy(const QString &copyPath)
{
    const QFileInfo info(copyPath);
    if (!info.isFile())
        return CopyState::Unreadable;
    if (const std::optional<CopyState> known = knownState(info))
        return *known;
    const CopyState state = examine(copyPath, info);
    remember(info, state);
    return state;
}

AppError copyRefused(const QString &copyPath, CopyState state)
{
    const QString copy = shownName(QDir::toNativeSeparators(copyPath));
    switch (state) {
    case CopyState::Whole: break;
    case CopyState::Damaged:
        return AppError(DatabaseCode::Damaged,
                        QStringLiteral("Die Sicherungskopie „%1“ ist beschädigt; aus ihr wird nichts zurückgeholt.").arg(copy));
    case CopyState::Empty:
        return AppError(DatabaseCode::Damaged,
                        QStringLiteral("Die Sicherungskopie „%1“ ist leer; aus ihr wird nichts zurückgeholt.").arg(copy));
    case CopyState::Foreign:
        return AppError(DatabaseCode::NotOurDatabase,
                        QStringLiteral("Die Datei „%1“ ist keine Sicherungskopie von Sprachwabe; aus ihr wird nichts "
                                       "zurückgeholt.")
                            .arg(copy));
    case CopyState::Unreadable:
        return AppError(DatabaseCode::CannotRead,
                        QStringLiteral("Die Sicherungskopie „%1“ darf nicht gelesen werden. Bitte lass die "
                                       "Zugriffsrechte prüfen.")
                            .arg(copy));
    }
    return AppError(DatabaseCode::Other, QStringLiteral("Die Sicherungskopie „%1“ kann nicht gelesen werden.").arg(copy));
}

QVector<BackupFile> filesInBackup(const QString &copyPath)
{
    const CopyState state = checkCopy(copyPath);
    if (state != CopyState::Whole)
        throw copyRefused(copyPath, state);
    QVector<BackupFile> files;
    QSqlDatabase db = openDatabase(copyPath, true);
    try {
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
        // A copy that is not whole holds nothing to bring back.
        if (checkCopy(copy.path) != CopyState::Whole)
            continue;
        try {
            QSqlDatabase db = openDatabase(copy.path, true);
            std::optional<FileType> held;
            try {
                held = fileTypeIn(db, QStringLiteral("main"), name);
            } catch (...) {
                closeDatabase(db);
                throw;
            }
            closeDatabase(db);
            if (held)
                return copy.path;
        } catch (const AppError &) {
        }
    }
    return {};
}

RestoredFile restoreFile(const QString &copyPath, const QString &name, const QString &newName, const QString &path)
{
    const QString target = newName.isEmpty() ? name : newName;
    // The copy is opened once: what its first bytes or an earlier check of this run
    // say refuses it before that; the engine's own check runs through the same
    // attachment that the rows come from.
    const QFileInfo info(copyPath);
    std::optional<CopyState> known = info.isFile() ? knownState(info) : CopyState::Unreadable;
    if (!known)
        known = headerVerdict(copyPath, info);
    if (known && *known != CopyState::Whole)
        throw copyRefused(copyPath, *known);

    RestoredFile restored;
    DirectConnection c(path);
    // Read-only: the copy stays exactly as it is.
    try {
        c.query(QStringLiteral("ATTACH DATABASE ? AS kopie"),
                {QStringLiteral("file:%1?mode=ro")
                     .arg(QString::fromLatin1(QUrl::toPercentEncoding(info.absoluteFilePath(), "/")))});
    } catch (const AppError &e) {
        if (known)
            throw;
        const CopyState state = e.code() == DatabaseCode::CannotRead ? CopyState::Unreadable : CopyState::Damaged;
        remember(info, state);
        throw copyRefused(copyPath, state);
    }
    try {
        if (!known) {
            const CopyState state = databaseVerdict(c.database(), QStringLiteral("kopie"));
            remember(info, state);
            if (state != CopyState::Whole)
                throw copyRefused(copyPath, state);
        }
        const std::optional<FileType> type = fileTypeIn(c.database(), QStringLiteral("kopie"), name);
        if (!type)
            throw AppError(DatabaseCode::FileMissing,
                           QStringLiteral("Die Sicherungskopie enthält keine Datei „%1“.").arg(shownName(name)));
        restored.type = *type;
        {
            DirectConnection::Transaction t(c);
            // Every check of a new name, and the registry row, as for a new file.
            createFileIn(c, *type, target);
            const QStringList columns = sharedColumns(c, QStringLiteral("kopie"), name, target);
            QStringList quoted;
            for (const QString &column : columns)
                quoted.append(quotedName(column));
            const qint64 inCopy = c.count(QStringLiteral("SELECT count(*) FROM kopie.%1").arg(quotedName(name)));
            if (!quoted.isEmpty()) {
                c.query(QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM kopie.%3 ORDER BY rowid")
                            .arg(quotedName(target), quoted.join(QLatin1String(", ")), quotedName(name)));
                restored.rows = c.changes();
            }
            if (restored.rows != inCopy)
                throw restoreCutShort(copyPath);

            // The Lernkartei's cards, the answers given to them, its day counts and the
            // days of its tests come back with the file, under its new name: all of
            // them, or the restore is refused.
            const lernkartei::RestoredRecord record = lernkartei::restoreRecordIn(c, QStringLiteral("kopie"), name, target);
            if (!record.whole)
                throw restoreCutShort(copyPath);
            restored.cards = record.cards;
            restored.answers = record.answers;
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
    return restored;
}

void BackupTesting::setClock(std::function<QDateTime()> clock) { g_clock = std::move(clock); }
void BackupTesting::resetReported()
{
    g_reported = false;
    g_problem.clear();
}
