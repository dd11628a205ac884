#include "store/database.h"
#include "store/names.h"
#include "platform/programfolder.h"
#include "store/statements.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QUrl>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QThread>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <iterator>
#include <memory>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <sqlite3.h>
#include <unistd.h>

namespace {
std::function<void(const QString &)> &unwritableNotice()
{
    static std::function<void(const QString &)> notice;
    return notice;
}
} // namespace

DatabasePlace locateDatabase()
{
    // Portable layout: a database beside the program is the one to work on.
    const QString beside = programFolder() + QStringLiteral("/db1.mdb");
    if (QFileInfo::exists(beside))
        return {beside, {}, false};
    // Installed: the program folder is shared and read-only, so each user works on
    // his own copy of the delivered database.
    const QString delivered = deliveredFolder() + QStringLiteral("/db1.mdb");
    if (QFileInfo::exists(delivered)) {
        return userCopyOf(delivered);
    }
    return {beside, {}, false};
}

QString databasePath()
{
    const DatabasePlace place = locateDatabase();
    if (place.tellNow && unwritableNotice())
        unwritableNotice()(place.unwritableFolder);
    return place.path;
}

void setUnwritableDataFolderNotice(std::function<void(const QString &folder)> notice)
{
    unwritableNotice() = std::move(notice);
}

namespace {
std::function<void(bool)> &busyNotice()
{
    static std::function<void(bool)> notice;
    return notice;
}

// Whether this thread told that it waits and has not yet told the end.
thread_local bool t_waitShown = false;

void endBusyWait()
{
    if (!t_waitShown)
        return;
    t_waitShown = false;
    if (busyNotice())
        busyNotice()(false);
}
} // namespace

void setBusyNotice(std::function<void(bool waiting)> notice)
{
    busyNotice() = std::move(notice);
}

namespace {
std::atomic<int> g_connectionCounter{0};

// The engine's primary result codes that the pupil is told apart.
constexpr int SqliteError = 1;
constexpr int SqlitePerm = 3;
constexpr int SqliteBusy = 5;
constexpr int SqliteLocked = 6;
constexpr int SqliteNoMem = 7;
constexpr int SqliteReadOnly = 8;
constexpr int SqliteIoErr = 10;
constexpr int SqliteCorrupt = 11;
constexpr int SqliteFull = 13;
constexpr int SqliteCantOpen = 14;
constexpr int SqliteTooBig = 18;
constexpr int SqliteNotADatabase = 26;

// Less room than this on the medium, and a failed write means the medium is full.
constexpr qint64 NearlyFull = 1024 * 1024;

constexpr int BusyTimeoutMs = 5000;

// Called by the engine while another program holds a lock on the file: waits in
// growing steps up to BusyTimeoutMs, as the engine's own timeout would, but tells
// the window layer at the first step so that the pupil sees that the program
// waits instead of hanging. The end is told after the statement, or at the
// latest when the event loop runs again.
int waitWhileBusy(void *, int attempt)
{
    thread_local QElapsedTimer waited;
    if (attempt == 0) {
        waited.start();
        if (!t_waitShown) {
            t_waitShown = true;
            if (busyNotice())
                busyNotice()(true);
            QCoreApplication *app = QCoreApplication::instance();
            if (app && app->thread() == QThread::currentThread())
                QMetaObject::invokeMethod(app, [] { endBusyWait(); }, Qt::QueuedConnection);
        }
    }
    static constexpr int steps[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    const qint64 left = BusyTimeoutMs - waited.elapsed();
    if (left <= 0) {
        endBusyWait();
        return 0;
    }
    const int step = steps[std::min<size_t>(size_t(attempt), std::size(steps) - 1)];
    sqlite3_sleep(int(std::min<qint64>(step, left)));
    return 1;
}


// With `wait` false a busy file fails at once.
void setBusyWaiting(const QSqlDatabase &db, bool wait)
{
    if (sqlite3 *handle = handleOf(db))
        sqlite3_busy_handler(handle, wait ? waitWhileBusy : nullptr, nullptr);
}

bool isRegistry(const QString &table) { return names::isRegistry(table); }

// Asked of the file system with the rights the program runs with. The file itself
// is never opened a second time: closing such a handle would drop the locks that
// the engine holds on it for the other connections.
bool mayAccess(const QString &path, int mode)
{
    return faccessat(AT_FDCWD, QFile::encodeName(path).constData(), mode, AT_EACCESS) == 0;
}

QString folderOf(const QString &path) { return QFileInfo(path).absolutePath(); }

// How the pupil calls the database file: by its own name.
QString fileName(const QString &path) { return QFileInfo(path).fileName(); }

AppError missing(const QString &path)
{
    return AppError(ErrorCode::FileNotFound, QStringLiteral("Die Datenbank %1 wurde im Ordner „%2“ nicht gefunden.")
                                                 .arg(fileName(path), shownName(folderOf(path))));
}

AppError cannotRead(const QString &path)
{
    return AppError(DatabaseCode::CannotRead,
                    QStringLiteral("Die Datenbank %1 ist da, darf aber nicht gelesen werden. Bitte lass die "
                                   "Zugriffsrechte der Datei prüfen.")
                        .arg(fileName(path)));
}

AppError readOnly(const QString &path)
{
    if (!mayAccess(folderOf(path), W_OK | X_OK) && mayAccess(path, W_OK))
        return AppError(DatabaseCode::ReadOnly,
                        QStringLiteral("Der Ordner der Datenbank %1 ist schreibgeschützt. Lesen geht, aber Änderungen "
                                       "können nicht gespeichert werden.")
                            .arg(fileName(path)));
    return AppError(DatabaseCode::ReadOnly, QStringLiteral("Die Datenbank %1 ist schreibgeschützt. Lesen geht, aber "
                                                           "Änderungen können nicht gespeichert werden.")
                                                .arg(fileName(path)));
}

AppError diskFull()
{
    return AppError(ErrorCode::DiskFull, QStringLiteral("Der Datenträger ist voll; die Änderung wurde nicht gespeichert."));
}

bool mediumFull(const QString &path)
{
    const QStorageInfo medium(folderOf(path));
    return medium.isValid() && medium.bytesAvailable() >= 0 && medium.bytesAvailable() < NearlyFull;
}

// The name an engine message carries, without the schema and the quotes.
QString nameIn(QString text)
{
    if (text.startsWith(QLatin1String("main.")))
        text.remove(0, 5);
    if (text.size() >= 2 && text.front() == QLatin1Char('"') && text.back() == QLatin1Char('"'))
        text = text.mid(1, text.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return text;
}

// A statement the engine refused as such: the message says why.
AppError refusedStatement(const QString &engineText, int native)
{
    static const QRegularExpression noTable(QStringLiteral("^no such table: (.*)$"));
    static const QRegularExpression exists(
        QStringLiteral("^(?:table|index|view|trigger) (.*) already exists$|^there is already another table or index with "
                       "this name: (.*)$"));
    static const QRegularExpression view(QStringLiteral("^cannot modify (.*) because it is a view$"));
    static const QRegularExpression noColumn(QStringLiteral("^table (.*) has no column named .*$"));
    const QString text = engineText.trimmed();
    if (auto m = noTable.match(text); m.hasMatch())
        return missingTableError(nameIn(m.captured(1)));
    if (auto m = exists.match(text); m.hasMatch()) {
        const QString name = nameIn(m.captured(1).isEmpty() ? m.captured(2) : m.captured(1));
        return AppError(DatabaseCode::FileExists,
                        QStringLiteral("Es gibt schon eine Datei mit dem Namen „%1“.").arg(shownName(name)));
    }
    for (const QRegularExpression *re : {&view, &noColumn}) {
        if (auto m = re->match(text); m.hasMatch()) {
            const QString table = nameIn(m.captured(1));
            if (isRegistry(table))
                return notOurDatabaseError();
            return AppError(DatabaseCode::ReadOnly,
                            QStringLiteral("In die Datei „%1“ kann nichts geschrieben werden: sie ist keine Datei "
                                           "von Sprachwabe.")
                                .arg(shownName(table)));
        }
    }
    return AppError(DatabaseCode::Other,
                    QStringLiteral("Die Datenbank hat den Auftrag abgelehnt (Meldung %1 der Datenbank).").arg(native));
}
} // namespace

sqlite3 *handleOf(const QSqlDatabase &db)
{
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.data());
}

bool oursWithoutFail(const QSqlDatabase &db)
{
    try {
        return isOurDatabase(db);
    } catch (...) {
        return false;
    }
}

AppError notOurDatabaseError()
{
    return AppError(DatabaseCode::NotOurDatabase,
                    QStringLiteral("Die Datei %1 ist keine gültige Sprachwabe-Datenbank.").arg(fileName(databasePath())));
}

bool isOurDatabase(const QSqlDatabase &db, const QString &schema)
{
    for (const char *registry : {"TabName", "TabName2"}) {
        const QString name = QString::fromLatin1(registry);
        QSqlQuery kind = runStatement(
            db, QStringLiteral("SELECT type FROM %1.sqlite_master WHERE name = ? COLLATE NOCASE").arg(quotedName(schema)),
            {name});
        if (!kind.next() || kind.value(0).toString() != QLatin1String("table"))
            return false;
        kind.finish();
        bool hasNameColumn = false;
        QSqlQuery columns =
            runStatement(db, QStringLiteral("PRAGMA %1.table_info(%2)").arg(quotedName(schema), quotedName(name)));
        while (columns.next())
            hasNameColumn = hasNameColumn || columns.value(1).toString().compare(QLatin1String("TabName"), Qt::CaseInsensitive) == 0;
        if (!hasNameColumn)
            return false;
    }
    return true;
}

AppError missingTableError(const QString &table)
{
    if (isRegistry(table))
        return notOurDatabaseError();
    return AppError(DatabaseCode::FileMissing,
                    QStringLiteral("Die Datei „%1“ gibt es in der Datenbank nicht.").arg(shownName(table)));
}

AppError databaseError(const QSqlError &error) { return databaseError(error, databasePath()); }

AppError databaseError(const QSqlError &error, const QString &path)
{
    bool ok = false;
    const int native = error.nativeErrorCode().toInt(&ok);
    // Extended codes carry the primary code in their low byte.
    const int primary = ok ? (native & 0xff) : -1;
    const QString engineText = error.databaseText().isEmpty() ? error.driverText() : error.databaseText();
    switch (primary) {
    case SqliteNoMem: return AppError(ErrorCode::OutOfMemory, QStringLiteral("Nicht genügend Speicher vorhanden."));
    case SqliteFull: return diskFull();
    case SqliteBusy:
    case SqliteLocked:
        return AppError(DatabaseCode::Locked, QStringLiteral("Die Datenbank ist gerade von einem anderen Programm "
                                                             "gesperrt. Bitte versuche es gleich noch einmal."));
    case SqliteCorrupt:
        return AppError(DatabaseCode::Damaged,
                        QStringLiteral("Die Datenbank %1 ist beschädigt und kann nicht gelesen werden.").arg(fileName(path)));
    case SqliteNotADatabase: return notOurDatabaseError();
    case SqliteTooBig:
        return AppError(ErrorCode::ValueTooLong, QStringLiteral("Der Eintrag ist zu lang für die Datenbank."));
    case SqliteCantOpen:
    case SqlitePerm:
    case SqliteReadOnly:
        if (!QFileInfo::exists(path))
            return missing(path);
        if (!mayAccess(path, R_OK))
            return cannotRead(path);
        if (primary == SqliteCantOpen && mayAccess(path, W_OK) && mayAccess(folderOf(path), W_OK | X_OK))
            return AppError(DatabaseCode::CannotRead,
                            QStringLiteral("Die Datenbank %1 kann nicht geöffnet werden.").arg(fileName(path)));
        return readOnly(path);
    case SqliteIoErr:
        if (mediumFull(path))
            return diskFull();
        if (!QFileInfo::exists(path))
            return missing(path);
        if (!mayAccess(path, R_OK))
            return cannotRead(path);
        return AppError(DatabaseCode::DiskError,
                        QStringLiteral("Beim Lesen oder Schreiben der Datenbank %1 hat der Datenträger versagt.")
                            .arg(fileName(path)));
    case SqliteError: return refusedStatement(engineText, native);
    default: break;
    }
    if (!ok)
        return AppError(DatabaseCode::Other, QStringLiteral("Die Datenbank hat den Auftrag abgelehnt."));
    return refusedStatement(engineText, native);
}

namespace {
// Where each connection's file lies; a file read as unchangeable is opened by an
// address instead of its path.
struct Opened {
    QString path;
    bool unchangeable = false;
    bool viaCopy = false; // a private copy of the file is read
};
QHash<QString, Opened> &connectionPaths()
{
    static QHash<QString, Opened> paths;
    return paths;
}

QString pathOf(const QSqlDatabase &db)
{
    const auto it = connectionPaths().constFind(db.connectionName());
    return it == connectionPaths().cend() ? db.databaseName() : it->path;
}

bool writable(const QString &path) { return mayAccess(path, W_OK) && mayAccess(folderOf(path), W_OK | X_OK); }

// A file in write-ahead-log form needs two side files beside it, which a
// write-protected folder cannot hold and a write-protected run leaves behind
// write-protected, failing every later run. A writable file is turned into the
// plain form with a rollback journal; one that another connection holds just now
// stays as it is until the next time.
void leaveWriteAheadLog(const QSqlDatabase &db)
{
    try {
        QSqlQuery mode = runStatement(db, QStringLiteral("PRAGMA journal_mode"));
        if (!mode.next() || mode.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
            return;
        mode.finish();
        setBusyWaiting(db, false);
        try {
            runStatement(db, QStringLiteral("PRAGMA journal_mode = DELETE"));
        } catch (...) {
        }
        setBusyWaiting(db, true);
    } catch (...) {
        // The file is used in the form it has.
    }
}

// Whether the file's header says write-ahead-log form. Read only while no
// connection of the program holds the file: closing a second handle on it would
// drop the locks the engine holds for those connections. While one does, the
// way it was opened tells.
bool inWriteAheadLogForm(const QString &path)
{
    const QFileInfo info(path);
    std::optional<bool> heldUnchangeable;
    for (const QString &name : QSqlDatabase::connectionNames()) {
        const auto it = connectionPaths().constFind(name);
        const QString held = it == connectionPaths().cend() ? QSqlDatabase::database(name, false).databaseName() : it->path;
        if (QFileInfo(held) == info)
            heldUnchangeable = heldUnchangeable.value_or(false)
                               || (it != connectionPaths().cend() && (it->unchangeable || it->viaCopy));
    }
    if (heldUnchangeable)
        return *heldUnchangeable;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = file.read(20);
    // Bytes 18 and 19: the versions needed to write and to read; 2 is the log form.
    return header.size() == 20 && header.startsWith("SQLite format 3") && header[18] == 2 && header[19] == 2;
}

// `shownPath` is the file the pupil knows, when the connection reads a copy of it.
QSqlDatabase connect(const QString &path, bool readOnly, bool unchangeable, const QString &shownPath = QString())
{
    const QString name = QStringLiteral("sprachwabe-%1").arg(++g_connectionCounter);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    // Names beginning with "file:" are addresses, so that a copy can be attached
    // read-only; a path (always absolute here) is read as it stands.
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1;QSQLITE_OPEN_URI").arg(BusyTimeoutMs);
    if (readOnly || unchangeable)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    if (unchangeable) {
        // Nobody may write the file: it is read without locks and side files.
        db.setDatabaseName(QStringLiteral("file:%1?immutable=1")
                               .arg(QString::fromLatin1(QUrl::toPercentEncoding(QFileInfo(path).absoluteFilePath(), "/"))));
    } else {
        db.setDatabaseName(path);
    }
    const QString reported = shownPath.isEmpty() ? path : shownPath;
    connectionPaths().insert(name, {reported, unchangeable, !shownPath.isEmpty()});
    db.setConnectOptions(options);
    auto forget = [&] {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        connectionPaths().remove(name);
    };
    if (!db.open()) {
        const AppError error = databaseError(db.lastError(), reported);
        forget();
        throw error;
    }
    setBusyWaiting(db, true);
    try {
        // Reading the schema proves that the file is a database at all.
        runStatement(db, QStringLiteral("SELECT count(*) FROM sqlite_master"));
    } catch (...) {
        forget();
        throw;
    }
    return db;
}


// A rollback journal that a program killed in the middle of a change left behind:
// until it is played back, the file holds half of that change. (A journal whose
// header was wiped belongs to a finished change.)
bool hasHotJournal(const QString &path)
{
    QFile journal(path + QStringLiteral("-journal"));
    if (!journal.open(QIODevice::ReadOnly))
        return false;
    static const char magic[] = {'\xd9', '\xd5', '\x05', '\xf9', '\x20', '\xa1', '\x63', '\xd7'};
    return journal.read(8) == QByteArray(magic, sizeof magic);
}

// Committed changes that are still only in the log beside the file.
bool hasLogContent(const QString &path) { return QFileInfo(path + QStringLiteral("-wal")).size() > 0; }

// A file that cannot be written, but whose committed state needs its journal played
// back or its log applied, is read from a private copy on which the engine may do
// that. One copy serves every connection as long as the file and its side file are
// unchanged.
struct RecoveredCopy {
    std::shared_ptr<QTemporaryDir> folder;
    QString stamp;
};

QString stampOf(const QString &path)
{
    QString stamp;
    for (const QString &file : {path, path + QStringLiteral("-journal"), path + QStringLiteral("-wal")}) {
        const QFileInfo info(file);
        stamp += QStringLiteral("%1:%2:%3;").arg(info.exists()).arg(info.size()).arg(
            info.exists() ? info.lastModified().toMSecsSinceEpoch() : 0);
    }
    return stamp;
}

QHash<QString, RecoveredCopy> &recoveredCopies()
{
    static QHash<QString, RecoveredCopy> copies;
    return copies;
}

bool hasCurrentRecoveredCopy(const QString &path)
{
    const auto it = recoveredCopies().constFind(QFileInfo(path).absoluteFilePath());
    return it != recoveredCopies().cend() && it->stamp == stampOf(path);
}

QString recoveredCopyOf(const QString &path)
{
    const QString key = QFileInfo(path).absoluteFilePath();
    const QString stamp = stampOf(path);
    auto it = recoveredCopies().find(key);
    if (it != recoveredCopies().end() && it->stamp == stamp)
        return it->folder->filePath(QStringLiteral("db1.mdb"));

    const AppError unreadable(DatabaseCode::ReadOnly,
                              QStringLiteral("Die Datenbank %1 wurde mitten in einer Änderung unterbrochen und ist "
                                             "schreibgeschützt. So kann sie nicht sicher gelesen werden; bitte lass den "
                                             "Schreibschutz aufheben und starte Sprachwabe neu.")
                                  .arg(fileName(path)));
    auto folder = std::make_shared<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/sprachwabe-XXXXXX"));
    if (!folder->isValid())
        throw unreadable;
    const QString copy = folder->filePath(QStringLiteral("db1.mdb"));
    for (const QString &side : {QString(), QStringLiteral("-journal"), QStringLiteral("-wal")}) {
        if (!side.isEmpty() && !QFileInfo::exists(path + side))
            continue;
        if (!QFile::copy(path + side, copy + side)
            || !QFile::setPermissions(copy + side, QFile::ReadOwner | QFile::WriteOwner))
            throw unreadable;
    }
    try {
        // The engine plays the journal back or applies the log when it first reads.
        QSqlDatabase recover = connect(copy, false, false, path);
        try {
            runStatement(recover, QStringLiteral("PRAGMA journal_mode = DELETE"));
        } catch (...) {
            closeDatabase(recover);
            throw;
        }
        closeDatabase(recover);
    } catch (const AppError &) {
        throw unreadable;
    }
    recoveredCopies().insert(key, {folder, stamp});
    return copy;
}
} // namespace

namespace {
// Files found to be the program's in this run, by what identifies the file: a file
// put in its place, or changed by anyone since, is looked at again.
struct Identity {
    quint64 device = 0, inode = 0;
    qint64 changedSec = 0, changedNsec = 0;
    bool operator==(const Identity &) const = default;
};
std::optional<Identity> identityOf(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return Identity{quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_ctim.tv_sec), qint64(st.st_ctim.tv_nsec)};
}
QHash<QString, Identity> &knownOurs()
{
    static QHash<QString, Identity> known;
    return known;
}
bool knownToBeOurs(const QString &path)
{
    const auto it = knownOurs().constFind(QFileInfo(path).absoluteFilePath());
    return it != knownOurs().cend() && identityOf(path) == *it;
}

// A file read without any change to it or beside it: a journal to play back or a
// log to apply is played or applied on a private copy, and a plain file is read
// read-only, which writes nothing.
QSqlDatabase openUntouched(const QString &path)
{
    if (inWriteAheadLogForm(path) || hasHotJournal(path))
        return connect(recoveredCopyOf(path), true, false, path);
    try {
        return connect(path, true, false);
    } catch (const AppError &e) {
        // A journal or a log came just now, which only a writer could play back.
        if (e.code() != DatabaseCode::ReadOnly)
            throw;
        return connect(recoveredCopyOf(path), true, false, path);
    }
}
} // namespace

bool databaseWritable(const QString &path) { return writable(path); }

QSqlDatabase openDatabase(const QString &path, bool readOnly)
{
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
        throw AppError(ErrorCode::LibraryNotLoadable,
                       QStringLiteral("Der Datenbanktreiber (QSQLITE) kann nicht geladen werden."));
    // The engine would make a new, empty file; the program never does.
    if (!QFileInfo(path).isFile())
        throw missing(path);
    if (!mayAccess(path, R_OK))
        throw cannotRead(path);

    if (writable(path)) {
        // Until the file is known to be ours, it is not touched: another program's
        // file keeps its journal, its log and its bytes. An empty file holds nothing
        // to keep and is where a new database begins.
        if (!knownToBeOurs(path) && QFileInfo(path).size() > 0) {
            QSqlDatabase probe = openUntouched(path);
            bool ours = false;
            try {
                ours = isOurDatabase(probe);
            } catch (...) {
                closeDatabase(probe);
                throw;
            }
            if (!ours)
                return probe;
            closeDatabase(probe);
            if (const std::optional<Identity> identity = identityOf(path))
                knownOurs().insert(QFileInfo(path).absoluteFilePath(), *identity);
        }
        // An older file of ours still in the log form is turned plain at its first
        // opening, whatever the opening is for.
        if (inWriteAheadLogForm(path)) {
            QSqlDatabase turn = connect(path, false, false);
            leaveWriteAheadLog(turn);
            closeDatabase(turn);
        }
        // Only a writing connection plays back a journal left by a killed program;
        // a reading one reads the state before that change from a copy instead.
        if (readOnly && hasHotJournal(path)) {
            try {
                return connect(path, true, false);
            } catch (const AppError &) {
                return connect(recoveredCopyOf(path), true, false, path);
            }
        }
        QSqlDatabase db = connect(path, readOnly, false);
        if (!readOnly) {
            leaveWriteAheadLog(db);
            // The journal reaches the disk before the file is changed: a killed
            // program or a crash in the middle of a write leaves the file whole.
            // The last sync before the journal goes is left out, which makes a row
            // about seven times quicker to write (a pupil presses Enter for every
            // pair); only a power cut on an old file system at that very moment
            // could then cost the file.
            try {
                runStatement(db, QStringLiteral("PRAGMA synchronous = NORMAL"));
            } catch (...) {
                closeDatabase(db);
                throw;
            }
        }
        return db;
    }
    // Nothing may be written here. A journal left by a killed program or committed
    // words still in the log: the committed state is read from a private copy.
    // Otherwise a file in the log form is read as unchangeable, without the side
    // files the engine would leave behind.
    if (hasCurrentRecoveredCopy(path) || hasHotJournal(path) || (inWriteAheadLogForm(path) && hasLogContent(path)))
        return connect(recoveredCopyOf(path), true, false, path);
    if (inWriteAheadLogForm(path))
        return connect(path, true, true);
    try {
        return connect(path, readOnly, false);
    } catch (const AppError &e) {
        // The header could not be read just now; a log-form file that cannot have
        // its side files says it is read-only.
        if (e.code() != DatabaseCode::ReadOnly || hasHotJournal(path) || hasLogContent(path))
            throw;
        return connect(path, true, true);
    }
}

void closeDatabase(QSqlDatabase &db)
{
    if (!db.isValid())
        return;
    const QString name = db.connectionName();
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
    connectionPaths().remove(name);
}

QString quotedName(const QString &name)
{
    QString inner = name;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QSqlQuery prepareStatement(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        endBusyWait();
        throw databaseError(query.lastError(), pathOf(db));
    }
    return query;
}

QSqlQuery &runPrepared(const QSqlDatabase &db, QSqlQuery &query, const QVariantList &values)
{
    query.finish();
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    const bool done = query.exec();
    endBusyWait();
    if (!done) {
        const QSqlError error = query.lastError();
        query.finish();
        throw databaseError(error, pathOf(db));
    }
    return query;
}

QSqlQuery runStatement(const QSqlDatabase &db, const QString &sql, const QVariantList &values, bool forwardOnly)
{
    QSqlQuery query(db);
    query.setForwardOnly(forwardOnly);
    if (!query.prepare(sql)) {
        endBusyWait();
        throw databaseError(query.lastError(), pathOf(db));
    }
    for (const QVariant &v : values)
        query.addBindValue(v);
    const bool done = query.exec();
    endBusyWait();
    if (!done)
        throw databaseError(query.lastError(), pathOf(db));
    return query;
}

EngineRows::EngineRows(const QSqlDatabase &db, const QString &sql, const QVariantList &values) : m_db(db)
{
    sqlite3 *handle = handleOf(db);
    if (!handle)
        throw AppError(ErrorCode::Internal, QStringLiteral("Die Verbindung zur Datenbank ist schon geschlossen."));
    const QByteArray text = sql.toUtf8();
    try {
        if (sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &m_statement, nullptr) != SQLITE_OK)
            fail();
        bind(values);
    } catch (...) {
        sqlite3_finalize(m_statement);
        throw;
    }
}

void EngineRows::bind(const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i) {
        const QVariant &v = values.at(i);
        int rc;
        if (v.isNull()) {
            rc = sqlite3_bind_null(m_statement, i + 1);
        } else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Bool) {
            rc = sqlite3_bind_int64(m_statement, i + 1, v.toLongLong());
        } else if (v.typeId() == QMetaType::Double) {
            rc = sqlite3_bind_double(m_statement, i + 1, v.toDouble());
        } else {
            const QByteArray bound = v.toString().toUtf8();
            rc = sqlite3_bind_text64(m_statement, i + 1, bound.constData(), sqlite3_uint64(bound.size()), SQLITE_TRANSIENT,
                                     SQLITE_UTF8);
        }
        if (rc != SQLITE_OK)
            fail();
    }
}

EngineRows::~EngineRows() { sqlite3_finalize(m_statement); }

bool EngineRows::next()
{
    const int rc = sqlite3_step(m_statement);
    endBusyWait();
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    fail();
}

QByteArrayView EngineRows::text(int column) const
{
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    return QByteArrayView(bytes, bytes ? sqlite3_column_bytes(m_statement, column) : 0);
}

qint64 EngineRows::integer(int column) const { return sqlite3_column_int64(m_statement, column); }

void EngineRows::fail()
{
    sqlite3 *handle = handleOf(m_db);
    const QString message = QString::fromUtf8(handle ? sqlite3_errmsg(handle) : "");
    const int code = handle ? sqlite3_extended_errcode(handle) : SQLITE_ERROR;
    endBusyWait();
    throw databaseError(QSqlError(QString(), message, QSqlError::StatementError, QString::number(code)), pathOf(m_db));
}
