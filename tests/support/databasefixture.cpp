/*
 * Gives tests their own view of the fixture's db1.mdb and sets up the temporary program folder.
 * Each read or write helper opens a short-lived SQLite connection under a fresh name, runs one
 * statement and closes it when the helper returns. The constructor runs the caller's first step,
 * resets the shared variables, copies the delivered database and help file, and only then points
 * the program folder at the temporary directory. The destructor clears that override again.
 */
#include "databasefixture.h"
#include "platform/programfolder.h"
#include "store/sharedvariables.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {
struct TestConnection {
    explicit TestConnection(const QString &path)
    {
        // The counter gives each connection its own name ("test-1", "test-2", …), so two
        // connections never clash in QSqlDatabase's named registry.
        name = QStringLiteral("test-%1").arg(++counter);
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open())
            qFatal("test connection: %s", qPrintable(db.lastError().text()));
    }
    ~TestConnection()
    {
        db.close();
        // The handle must be released before removeDatabase, or Qt still counts the connection as
        // in use.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }
    QSqlQuery run(const QString &sql, const QVariantList &values = {}) const
    {
        QSqlQuery q(db);
        q.prepare(sql);
        for (const auto &v : values)
            q.addBindValue(v);
        // Any failing statement ends the whole test program rather than returning an empty result.
        if (!q.exec())
            qFatal("test statement failed: %s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        return q;
    }
    static inline int counter = 0;
    QString name;
    QSqlDatabase db;
};
} // namespace

DatabaseFixture::DatabaseFixture(bool withDatabase, const std::function<void()> &first)
{
    if (first)
        first();
    resetSharedVariables();
    if (withDatabase && !QFile::copy(QStringLiteral(DELIVERED_DB), dbPath()))
        qFatal("cannot copy the delivered database");
    // The copy keeps the source file's permissions, so this makes it writable for the owner.
    QFile::setPermissions(dbPath(), QFile::ReadOwner | QFile::WriteOwner);
    QFile::copy(QStringLiteral(HELP_FILE), folder() + QStringLiteral("/Sprachwabe.hlp"));
    // From here on the program looks for its files in the temporary directory.
    ProgramFolderTesting::setOverride(folder());
}

DatabaseFixture::~DatabaseFixture() { ProgramFolderTesting::setOverride(QString()); }

QStringList DatabaseFixture::registry(const QString &table) const
{
    TestConnection c(dbPath());
    QSqlQuery q = c.run(QStringLiteral("SELECT \"TabName\" FROM \"%1\" ORDER BY rowid").arg(table));
    QStringList out;
    while (q.next())
        out.append(q.value(0).toString());
    return out;
}

QStringList DatabaseFixture::tables() const
{
    TestConnection c(dbPath());
    QSqlQuery q = c.run(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    QStringList out;
    while (q.next())
        out.append(q.value(0).toString());
    return out;
}

QList<QStringList> DatabaseFixture::rows(const QString &table) const
{
    TestConnection c(dbPath());
    QSqlQuery q = c.run(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table));
    QList<QStringList> out;
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < q.record().count(); ++i)
            row.append(q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
        out.append(row);
    }
    return out;
}

QStringList DatabaseFixture::columns(const QString &table) const
{
    TestConnection c(dbPath());
    QSqlQuery q = c.run(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table));
    QStringList out;
    // Column 1 of table_info is the column name and column 2 its declared type, giving e.g. "F-Vok
    // Text(100)".
    while (q.next())
        out.append(q.value(1).toString() + QLatin1Char(' ') + q.value(2).toString());
    return out;
}

void DatabaseFixture::exec(const QString &sql, const QVariantList &values) const
{
    TestConnection c(dbPath());
    c.run(sql, values);
}

void DatabaseFixture::makeVocabulary(const QString &table, int n) const
{
    TestConnection c(dbPath());
    c.run(QStringLiteral("CREATE TABLE \"%1\" ([F-Vok] Text(100), [D-Vok] Text(100))").arg(table));
    // One transaction covers all inserts; for n = 3 the rows are f1/d1, f2/d2, f3/d3, and n ≤ 0
    // leaves the table empty.
    c.db.transaction();
    QSqlQuery q(c.db);
    q.prepare(QStringLiteral("INSERT INTO \"%1\" VALUES (?, ?)").arg(table));
    for (int i = 1; i <= n; ++i) {
        q.addBindValue(QStringLiteral("f%1").arg(i));
        q.addBindValue(QStringLiteral("d%1").arg(i));
        q.exec();
    }
    c.db.commit();
}
