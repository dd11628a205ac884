#include "store/database.h"
#include "platform/programfolder.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <atomic>

QString databasePath()
{
    // Portable layout: a database beside the program is the one to work on.
    const QString beside = programFolder() + QStringLiteral("/db1.mdb");
    if (QFileInfo::exists(beside))
        return beside;
    // Installed: the program folder is shared and read-only, so each user works on
    // his own copy of the delivered database.
    const QString delivered = deliveredFolder() + QStringLiteral("/db1.mdb");
    if (QFileInfo::exists(delivered))
        return userCopyOf(delivered);
    return beside;
}

namespace {
std::atomic<int> g_connectionCounter{0};

// The engine's primary result codes that mean something the error traps know.
constexpr int SqliteNoMem = 7;
constexpr int SqliteCantOpen = 14;
constexpr int SqliteFull = 13;
constexpr int SqliteNotADatabase = 26;

QString germanDescription(const QString &engineText)
{
    static const QRegularExpression noTable(QStringLiteral("^no such table: (?:main\\.)?(.*)$"));
    static const QRegularExpression exists(QStringLiteral("^table (.*) already exists$"));
    const QString text = engineText.trimmed();
    if (auto m = noTable.match(text); m.hasMatch())
        return QStringLiteral("Die Datei „%1“ gibt es in der Datenbank nicht.").arg(m.captured(1).remove(QLatin1Char('"')));
    if (auto m = exists.match(text); m.hasMatch())
        return QStringLiteral("Es gibt schon eine Datei oder Tabelle mit dem Namen „%1“.").arg(m.captured(1).remove(QLatin1Char('"')));
    if (text.startsWith(QLatin1String("database is locked")))
        return QStringLiteral("Die Datenbank ist gerade von einem anderen Programm gesperrt. Bitte versuche es gleich noch einmal.");
    if (text.startsWith(QLatin1String("file is not a database")))
        return QStringLiteral("Die Datei db1.mdb ist keine gültige Sprachwabe-Datenbank.");
    if (text.contains(QLatin1String("readonly database")))
        return QStringLiteral("Die Datenbank ist schreibgeschützt; Änderungen können nicht gespeichert werden.");
    if (text.startsWith(QLatin1String("database or disk is full")))
        return QStringLiteral("Der Datenträger ist voll.");
    return text;
}
} // namespace

AppError databaseError(const QSqlError &error)
{
    bool ok = false;
    const int native = error.nativeErrorCode().toInt(&ok);
    const int primary = ok ? (native & 0xff) : -1;
    QString engineText = error.databaseText();
    if (engineText.isEmpty())
        engineText = error.driverText();
    const QString description = germanDescription(engineText);
    switch (primary) {
    case SqliteNoMem: return AppError(ErrorCode::OutOfMemory, description);
    case SqliteFull: return AppError(ErrorCode::DiskFull, description);
    case SqliteCantOpen: return AppError(ErrorCode::FileNotFound, description);
    default: break;
    }
    if (primary == SqliteNotADatabase)
        return AppError(3343, description);
    return AppError(ok ? native : 3000, description);
}

QSqlDatabase openDatabase(const QString &path, bool readOnly)
{
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
        throw AppError(ErrorCode::LibraryNotLoadable,
                       QStringLiteral("Der Datenbanktreiber (QSQLITE) kann nicht geladen werden."));
    if (!QFileInfo(path).isFile())
        throw AppError(ErrorCode::FileNotFound, QStringLiteral("Datei nicht gefunden: %1").arg(path));

    const QString name = QStringLiteral("sprachwabe-%1").arg(++g_connectionCounter);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(path);
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000");
    if (readOnly)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    db.setConnectOptions(options);
    if (!db.open()) {
        const AppError error = databaseError(db.lastError());
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        throw error;
    }
    try {
        // Reading the schema proves that the file is a database at all.
        runStatement(db, QStringLiteral("SELECT count(*) FROM sqlite_master"));
        if (!readOnly)
            runStatement(db, QStringLiteral("PRAGMA synchronous = NORMAL"));
    } catch (...) {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        throw;
    }
    return db;
}

void closeDatabase(QSqlDatabase &db)
{
    if (!db.isValid())
        return;
    const QString name = db.connectionName();
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
}

QString quotedName(const QString &name)
{
    QString inner = name;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QSqlQuery runStatement(const QSqlDatabase &db, const QString &sql, const QVariantList &values, bool forwardOnly)
{
    QSqlQuery query(db);
    query.setForwardOnly(forwardOnly);
    if (!query.prepare(sql))
        throw databaseError(query.lastError());
    for (const QVariant &v : values)
        query.addBindValue(v);
    if (!query.exec())
        throw databaseError(query.lastError());
    return query;
}
