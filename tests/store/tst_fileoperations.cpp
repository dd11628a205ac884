/*
 * Tests the database's file operations. A file is made as a table plus a row in its registry
 * table. It is dropped in two steps, first the table and then the name. Each test builds a fresh
 * DatabaseFixture and bends it with raw SQL, file rights, a second process or a full file system.
 * It runs the operation, catches any refusal through failure() and checks the AppError's code and
 * German description with checkDescription(). It then compares the schema, the registries and the
 * side files with their state before. Tests that need file rights skip when rightsMatter() is
 * false, and fullDisk skips when it cannot mount.
 */
#include "support/databasefixture.h"

#include "platform/apperror.h"
#include "store/database.h"
#include "store/directconnection.h"
#include "store/fileoperations.h"
#include "store/statements.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>
#include "support/rights.h"
#include <sys/mount.h>
#include <unistd.h>

namespace {
// QVERIFY inside a helper only returns from the helper, so a failed chmod marks the test failed
// but the caller runs on.
void setRights(const QString &path, QFile::Permissions rights)
{
    QVERIFY(QFile::setPermissions(path, rights));
}

const QFile::Permissions ReadOnlyRights = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
const QFile::Permissions WritableRights = ReadOnlyRights | QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
// Execute bits; a folder keeps them in every test so the files in it can still be reached while it
// is read-only.
const QFile::Permissions Searchable = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;

// The tables that stand for files: everything except the two registries and the engine's own
// sqlite_ tables.
QStringList userTables(const DatabaseFixture &fx)
{
    QStringList out;
    for (const QString &t : fx.tables())
        if (t != QLatin1String("TabName") && t != QLatin1String("TabName2") && !t.startsWith(QLatin1String("sqlite_")))
            out.append(t);
    return out;
}

// Duplicates are kept, so comparing with the sorted userTables() checks that each file table is
// listed exactly once, across both registries together.
QStringList registered(const DatabaseFixture &fx)
{
    QStringList out = fx.registry(QStringLiteral("TabName")) + fx.registry(QStringLiteral("TabName2"));
    out.sort();
    return out;
}

// Everything a statement could have changed, as the engine stores it.
QStringList schema(const QString &path)
{
    // Opened read-only (second argument true), so taking a snapshot writes nothing.
    QSqlDatabase db = openDatabase(path, true);
    QStringList out;
    {
        // The query lives in its own block so it is destroyed before closeDatabase() closes the
        // connection; ordering by name makes two snapshots comparable, and indexes, triggers and
        // views are included.
        QSqlQuery q = runStatement(db, QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY name"));
        while (q.next())
            out.append(q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString() + QLatin1Char(' ')
                       + q.value(2).toString());
    }
    closeDatabase(db);
    return out;
}

QStringList sideFiles(const QString &folder)
{
    // Catches the -journal, -wal and -shm files beside db1.mdb, hidden ones included; the tests
    // expect this list empty after each operation.
    return QDir(folder).entryList({QStringLiteral("db1.mdb-*")}, QDir::Files | QDir::Hidden);
}

// A description the pupil can read: German, none of the program's own table
// names (but the name he chose himself), one full stop at most at its end.
void checkDescription(QString text, const QString &chosen = QString())
{
    QVERIFY(!text.isEmpty());
    // A name the pupil chose may itself contain a forbidden word, so its quoted form is cut out
    // before the check.
    if (!chosen.isEmpty())
        text.remove(QStringLiteral("„%1“").arg(shownName(chosen)));
    // Case-insensitive, so "tabname" or "Sqlite" fail as well.
    for (const char *word : {"TabName", "Tabelle", "table", "database", "SQL", "sqlite"})
        QVERIFY2(!text.contains(QLatin1String(word), Qt::CaseInsensitive), qPrintable(text));
    // Only a doubled stop is caught: "Fehler." passes, "Fehler.." and "Fehler..." fail.
    QVERIFY2(!text.endsWith(QLatin1String("..")), qPrintable(text));
}

// Runs an operation that must fail; returns the failure.
template <class Op>
AppError failure(Op &&op)
{
    // Only AppError is caught; any other exception still ends the test.
    try {
        op();
    } catch (const AppError &e) {
        return e;
    }
    // Code -1 marks that op returned normally; lockWaitIsTold uses it to tell a created table from
    // a refused one.
    return AppError(-1, QStringLiteral("did not fail"));
}
} // namespace

// Each private slot is one test; a slot with a _data twin runs once for every row its twin adds.
class tst_FileOperations : public QObject {
    Q_OBJECT
private slots:

    void createThenDeleteInTwoHalves_data();
    void createThenDeleteInTwoHalves();
    void sameNameInAnotherCase_data();
    void sameNameInAnotherCase();
    void refusedChangesNothing_data();
    void refusedChangesNothing();
    void failureHalfWayLeavesNoTrace();
    void listedNameWithoutItsTableCanGo();
    void nameMadeOutsideTheProgramCanGo_data();
    void nameMadeOutsideTheProgramCanGo();
    void nameOfAnExistingTableStays();

    void notOurDatabase_data();
    void notOurDatabase();
    void engineFailuresInGerman_data();
    void engineFailuresInGerman();
    void lockedDatabase();
    void lockWaitIsTold_data();
    void lockWaitIsTold();
    void fullDisk();

    void readOnlyPlaces_data();
    void readOnlyPlaces();
    void logFormBecomesPlainWhenWritable();
    void readOnlyReadsTheCommittedState_data();
    void readOnlyReadsTheCommittedState();
    void foreignFileStaysUntouched_data();
    void foreignFileStaysUntouched();
};

// ---- the operations ----------------------------------------------------------

void tst_FileOperations::createThenDeleteInTwoHalves_data()
{
    // registry is where the new name must land, other must stay untouched, columns is the width
    // the new table must have.
    QTest::addColumn<FileType>("type");
    QTest::addColumn<QString>("registry");
    QTest::addColumn<QString>("other");
    QTest::addColumn<int>("columns");
    QTest::newRow("vocabulary") << FileType::Vocabulary << "TabName" << "TabName2" << 2;
    QTest::newRow("conjugation") << FileType::Conjugation << "TabName2" << "TabName" << 8;
}

void tst_FileOperations::createThenDeleteInTwoHalves()
{
    QFETCH(FileType, type);
    QFETCH(QString, registry);
    QFETCH(QString, other);
    QFETCH(int, columns);
    DatabaseFixture fx;
    const QStringList before = fx.registry(registry), others = fx.registry(other);
    // Umlaut and diaeresis check that a non-ASCII name survives both halves.
    const QString name = QStringLiteral("Übung_für_Noël");

    createFile(type, name);
    // The new name is appended after the existing ones, not sorted in.
    QCOMPARE(fx.registry(registry), before + QStringList{name});
    QCOMPARE(fx.columns(name).size(), columns);
    // Every file table is listed once, and every listed name has its table.
    QCOMPARE(registered(fx), [&] { auto t = userTables(fx); t.sort(); return t; }());

    // Dropping removes only the table; the registry row stays until removeFileName(), so the two
    // halves can happen at different times.
    QCOMPARE(dropFile(type, name), DropOutcome::Dropped);
    QVERIFY(!fx.tables().contains(name));
    QCOMPARE(fx.registry(registry), before + QStringList{name}); // the second half is still to come

    QVERIFY(removeFileName(type, name));
    QCOMPARE(fx.registry(registry), before);
    QCOMPARE(fx.registry(other), others);
    QVERIFY(!removeFileName(type, name)); // once is enough
    // Neither half leaves a journal or log beside the file.
    QVERIFY(sideFiles(fx.folder()).isEmpty());
}

void tst_FileOperations::sameNameInAnotherCase_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("same");
    QTest::newRow("umlaut") << "Übung" << "übung" << true;
    QTest::newRow("accent") << "Élève" << "élève" << true;
    QTest::newRow("ligature") << "Œuvre" << "œuvre" << true;
    QTest::newRow("ASCII") << "Lektion" << "LEKTION" << true;
    // The test creates the second name as a conjugation file in this row, so a clash must also be
    // found across the two registries.
    QTest::newRow("other kind") << "Verben_À" << "verben_à" << true;
    QTest::newRow("different letters") << "Lektion1" << "Lektion2" << false;
    // Case folding is not accent folding: "Ecole" and "École" are two names.
    QTest::newRow("accent is a letter of its own") << "Ecole" << "École" << false;
}

void tst_FileOperations::sameNameInAnotherCase()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, same);
    DatabaseFixture fx;
    QCOMPARE(sameFileName(first, second), same);
    createFile(FileType::Vocabulary, first);
    const QStringList tables = fx.tables();
    const FileType type = QByteArray(QTest::currentDataTag()) == "other kind" ? FileType::Conjugation : FileType::Vocabulary;
    if (same) {
        // The refusal quotes the name that is already there (first), not the one asked for.
        const AppError e = failure([&] { createFile(type, second); });
        QCOMPARE(e.code(), DatabaseCode::FileExists);
        QVERIFY2(e.description().contains(QStringLiteral("„%1“").arg(first)), qPrintable(e.description()));
        QCOMPARE(fx.tables(), tables);
    } else {
        createFile(type, second);
        QVERIFY(fx.tables().contains(second));
    }
}

void tst_FileOperations::refusedChangesNothing_data()
{
    QTest::addColumn<QString>("setup"); // SQL run first
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("reason");

    // A name that reads like an SQL statement must be refused as a name, and the schema comparison
    // shows TabName survives.
    QTest::newRow("create: invalid name") << "" << "create" << "x\"; DROP TABLE TabName; --" << ErrorCode::InvalidName
                                          << "nicht erlaubt";
    QTest::newRow("create: existing file") << "" << "create" << "Beispiel_Verben" << DatabaseCode::FileExists << "schon";
    QTest::newRow("create: listed without its table")
        << "INSERT INTO TabName2 VALUES ('Verwaist')" << "create" << "Verwaist" << DatabaseCode::FileExists << "schon";
    // "fremd" against table "Fremd": a table no registry lists still blocks the name, and the
    // comparison ignores case.
    QTest::newRow("create: a table nobody lists")
        << "CREATE TABLE Fremd (x)" << "create" << "fremd" << DatabaseCode::FileExists << "schon";
    // Indexes share one name space with tables in sqlite_master, so an index's name counts as
    // taken.
    QTest::newRow("create: an index's name")
        << "CREATE INDEX Verzeichnis ON TabName (TabName)" << "create" << "Verzeichnis" << DatabaseCode::FileExists
        << "schon";
    QTest::newRow("drop: not listed") << "CREATE TABLE Fremd (x)" << "drop" << "Fremd" << DatabaseCode::NameGone
                                      << "nicht mehr in der Liste";
    // Beispiel_Verben is a conjugation file but the drop asks for a vocabulary file; the message
    // names the vocabulary list.
    QTest::newRow("drop: listed in the other registry only")
        << "" << "drop" << "Beispiel_Verben" << DatabaseCode::NameGone << "Vokabeldateien";
    // A name listed in both registries is refused with the ReadOnly code.
    QTest::newRow("drop: listed in both registries")
        << "INSERT INTO TabName VALUES ('Beispiel_Verben')" << "drop" << "Beispiel_Verben" << DatabaseCode::ReadOnly
        << "auch in der Liste der Konjugationsdateien";
    // A registry entered into the other registry as if it were a file must not be dropped.
    QTest::newRow("drop: a registry listed as a file")
        << "INSERT INTO TabName VALUES ('TabName2')" << "drop" << "TabName2" << ErrorCode::InvalidName << "Verzeichnis";
}

void tst_FileOperations::refusedChangesNothing()
{
    QFETCH(QString, setup);
    QFETCH(QString, operation);
    QFETCH(QString, name);
    QFETCH(int, code);
    QFETCH(QString, reason);
    DatabaseFixture fx;
    if (!setup.isEmpty())
        fx.exec(setup);
    // Schema and both registries as they stand; every refusal must leave both exactly so.
    const QStringList before = schema(fx.dbPath()), listed = registered(fx);

    const AppError e = failure([&] {
        if (operation == QLatin1String("create"))
            createFile(FileType::Vocabulary, name);
        else
            dropFile(FileType::Vocabulary, name);
    });
    QCOMPARE(e.code(), code);
    QVERIFY2(e.description().contains(reason), qPrintable(e.description()));
    // The refused name may appear in the message, quoted; the forbidden words may not.
    checkDescription(e.description(), name);
    QCOMPARE(schema(fx.dbPath()), before);
    QCOMPARE(registered(fx), listed);
    QVERIFY(sideFiles(fx.folder()).isEmpty());
}

void tst_FileOperations::failureHalfWayLeavesNoTrace()
{
    DatabaseFixture fx;
    // The table is made, then the registry refuses its row: the table goes too.
    fx.exec(QStringLiteral("CREATE TRIGGER Halt BEFORE INSERT ON TabName BEGIN SELECT RAISE(ABORT, 'halt'); END"));
    // Taken after the trigger exists, so only a half-made table could make the snapshots differ.
    const QStringList before = schema(fx.dbPath());
    const AppError e = failure([] { createFile(FileType::Vocabulary, QStringLiteral("Halbe")); });
    // An abort raised by a trigger is reported with the generic Other code.
    QCOMPARE(e.code(), DatabaseCode::Other);
    checkDescription(e.description());
    QCOMPARE(schema(fx.dbPath()), before);

    // The same for taking a name out: nothing half done.
    fx.exec(QStringLiteral("DROP TRIGGER Halt"));
    createFile(FileType::Vocabulary, QStringLiteral("Halbe"));
    QCOMPARE(dropFile(FileType::Vocabulary, QStringLiteral("Halbe")), DropOutcome::Dropped);
    // Deleting from TabName now aborts, so the second half fails and the name must stay listed.
    fx.exec(QStringLiteral("CREATE TRIGGER Halt BEFORE DELETE ON TabName BEGIN SELECT RAISE(ABORT, 'halt'); END"));
    QCOMPARE(failure([] { removeFileName(FileType::Vocabulary, QStringLiteral("Halbe")); }).code(), DatabaseCode::Other);
    QVERIFY(fx.registry(QStringLiteral("TabName")).contains(QStringLiteral("Halbe")));
}

void tst_FileOperations::listedNameWithoutItsTableCanGo()
{
    DatabaseFixture fx;
    // Left behind by an older program, a crash or another window: listed twice even.
    fx.exec(QStringLiteral("INSERT INTO TabName VALUES ('Weg'), ('Weg'), ('x; DROP TABLE TabName')"));
    for (const QString &name : {QStringLiteral("Weg"), QStringLiteral("x; DROP TABLE TabName")}) {
        // No table by that name: dropFile reports WasMissing instead of failing, so the second
        // half can still run.
        QCOMPARE(dropFile(FileType::Vocabulary, name), DropOutcome::WasMissing);
        // One call removes every copy: though Weg was listed twice, only the delivered
        // Beispiel_Lektion1 is left afterwards.
        QVERIFY(removeFileName(FileType::Vocabulary, name));
    }
    QCOMPARE(fx.registry(QStringLiteral("TabName")), QStringList{"Beispiel_Lektion1"});
    // The name that looks like a DROP statement was handled as data: the registry table still
    // exists.
    QVERIFY(fx.tables().contains(QStringLiteral("TabName")));
}

void tst_FileOperations::nameMadeOutsideTheProgramCanGo_data()
{
    QTest::addColumn<QString>("name");
    // Names made here with raw SQL: a blank, U+202E which reverses the text's direction, and an
    // SQL keyword.
    QTest::newRow("a blank") << QStringLiteral("Lektion 3");
    QTest::newRow("a mirroring character") << QStringLiteral("Lek\u202Etion");
    QTest::newRow("a keyword") << QStringLiteral("select");
}

void tst_FileOperations::nameMadeOutsideTheProgramCanGo()
{
    QFETCH(QString, name);
    DatabaseFixture fx;
    // Double quotes let the engine accept all three names as they are; the drop must quote them
    // the same way to find the table.
    fx.exec(QStringLiteral("CREATE TABLE \"%1\" ([F-Vok] Text(100), [D-Vok] Text(100))").arg(name));
    // Bound as a parameter, so the name reaches the registry unchanged.
    fx.exec(QStringLiteral("INSERT INTO TabName VALUES (?)"), {name});
    QCOMPARE(dropFile(FileType::Vocabulary, name, fx.dbPath()), DropOutcome::Dropped);
    QVERIFY(removeFileName(FileType::Vocabulary, name, fx.dbPath()));
    QVERIFY(!fx.tables().contains(name));
    QCOMPARE(fx.registry(QStringLiteral("TabName")), QStringList{"Beispiel_Lektion1"});
}

void tst_FileOperations::nameOfAnExistingTableStays()
{
    DatabaseFixture fx;
    // Dropped here, made again by another window before the name went: it stays.
    QCOMPARE(dropFile(FileType::Conjugation, QStringLiteral("Beispiel_Verben")), DropOutcome::Dropped);
    fx.exec(QStringLiteral("CREATE TABLE Beispiel_Verben (x)"));
    // A table of that name exists again, so removeFileName returns false and the row stays.
    QVERIFY(!removeFileName(FileType::Conjugation, QStringLiteral("Beispiel_Verben")));
    QCOMPARE(fx.registry(QStringLiteral("TabName2")), QStringList{"Beispiel_Verben"});
}

// ---- files that are not ours, and the engine's failures -----------------------

void tst_FileOperations::notOurDatabase_data()
{
    QTest::addColumn<QByteArray>("bytes"); // the file's content, or empty: the delivered one
    QTest::addColumn<QString>("setup");

    // QByteArray("") is empty but not null, so the file is truncated to zero bytes; the
    // QByteArray() rows below are null and keep the delivered file.
    QTest::newRow("zero bytes") << QByteArray("") << "";
    QTest::newRow("another program's database") << QByteArray() << "DROP TABLE TabName; DROP TABLE TabName2";
    QTest::newRow("one registry missing") << QByteArray() << "DROP TABLE TabName2";
    // The registry table exists but lacks its TabName column.
    QTest::newRow("registry without its column")
        << QByteArray() << "DROP TABLE TabName; CREATE TABLE TabName (Name Text(64))";
    // A view that even returns a sensible row still does not count as a registry.
    QTest::newRow("registry is a view")
        << QByteArray() << "DROP TABLE TabName; CREATE VIEW TabName AS SELECT 'Beispiel_Lektion1' AS TabName";
    // A 37-byte line of text repeated 100 times: 3700 bytes with no database header.
    QTest::newRow("no database at all") << QByteArray("Dies ist ein Brief, keine Datenbank.\n").repeated(100) << "";
}

void tst_FileOperations::notOurDatabase()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, setup);
    DatabaseFixture fx;
    // Null against empty decides here; see the data rows.
    if (!bytes.isNull()) {
        QFile f(fx.dbPath());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    for (const QString &statement : setup.split(QLatin1String("; "), Qt::SkipEmptyParts))
        fx.exec(statement);
    QFile file(fx.dbPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The whole file is kept so the end can show that not one byte was written.
    const QByteArray before = file.readAll();
    file.close();

    // A create, a drop, and a removal of a name that is not even listed: all three must fail with
    // NotOurDatabase and no other code.
    for (auto op : {std::function<void()>([] { createFile(FileType::Vocabulary, QStringLiteral("Neu")); }),
                    std::function<void()>([] { dropFile(FileType::Vocabulary, QStringLiteral("Beispiel_Lektion1")); }),
                    std::function<void()>([] { removeFileName(FileType::Conjugation, QStringLiteral("Weg")); })}) {
        const AppError e = failure(op);
        QCOMPARE(e.code(), DatabaseCode::NotOurDatabase);
        QVERIFY2(e.description().contains(QStringLiteral("keine gültige Sprachwabe-Datenbank")), qPrintable(e.description()));
        checkDescription(e.description());
    }
    // Not a byte written, no side file left.
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    QVERIFY(sideFiles(fx.folder()).isEmpty());
}

void tst_FileOperations::engineFailuresInGerman_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("reason");

    QTest::newRow("missing file") << "missing" << ErrorCode::FileNotFound << "nicht gefunden";
    QTest::newRow("file that may not be read") << "unreadable" << DatabaseCode::CannotRead << "nicht gelesen";
    QTest::newRow("damaged file") << "damaged" << DatabaseCode::Damaged << "beschädigt";
    QTest::newRow("registry missing when read") << "no registry" << DatabaseCode::NotOurDatabase
                                                << "keine gültige Sprachwabe-Datenbank";
    // The file is sound; only the table asked for, Fehlt, is missing.
    QTest::newRow("file missing when read") << "no file" << DatabaseCode::FileMissing << "„Fehlt“";
    // The name contains U+202E; the message must show it as the text "U+202E" and never as the
    // character itself.
    QTest::newRow("name with a direction change") << "turned name" << DatabaseCode::FileMissing << "U+202E";
}

void tst_FileOperations::engineFailuresInGerman()
{
    QFETCH(QString, fault);
    QFETCH(int, code);
    QFETCH(QString, reason);
    if (fault == QLatin1String("unreadable") && !rightsMatter())
        QSKIP("root reads every file and may not act as another user here");
    // Built without its database file only for the missing row.
    DatabaseFixture fx(fault != QLatin1String("missing"));
    // Folder and file start writable, so only the fault set below limits what can be done.
    setRights(fx.folder(), WritableRights | Searchable);
    if (QFile::exists(fx.dbPath()))
        setRights(fx.dbPath(), WritableRights);
    QString table = QStringLiteral("TabName");
    if (fault == QLatin1String("unreadable")) {
        // No rights at all on the file.
        setRights(fx.dbPath(), {});
    } else if (fault == QLatin1String("damaged")) {
        // A sound header, then pages of rubbish where the tables' pages were.
        fx.makeVocabulary(QStringLiteral("Gross"), 2000);
        QFile f(fx.dbPath());
        QVERIFY(f.open(QIODevice::ReadWrite));
        f.seek(4096);
        f.write(QByteArray(f.size() - 4096, '\x5a'));
    } else if (fault == QLatin1String("no registry")) {
        fx.exec(QStringLiteral("DROP TABLE TabName"));
    } else if (fault == QLatin1String("no file")) {
        table = QStringLiteral("Fehlt");
    } else if (fault == QLatin1String("turned name")) {
        table = QStringLiteral("Fehlt\u202Egnal");
    }

    // Reading every row through a DirectConnection, inside an AsPupil scope, is where each fault
    // must surface.
    const AppError e = failure([&] {
        AsPupil pupil;
        DirectConnection c(fx.dbPath());
        for (RowCursor rows = c.openRows(table); !rows.eof(); rows.moveNext()) {
        }
    });
    QCOMPARE(e.code(), code);
    QVERIFY2(e.description().contains(reason), qPrintable(e.description()));
    QVERIFY(!e.description().contains(QChar(0x202E)));
    checkDescription(e.description());
    // Even a failed read leaves no journal or log behind.
    QVERIFY(sideFiles(fx.folder()).isEmpty());
}

void tst_FileOperations::lockedDatabase()
{
    DatabaseFixture fx;
    // Another program holds the file for itself (as `BEGIN EXCLUSIVE` in the sqlite3
    // shell does); the pupil hears so after a short wait, and nothing is written.
    QProcess holder;
    holder.start(QStringLiteral("sqlite3"), {fx.dbPath()});
    QVERIFY(holder.waitForStarted());
    // The SELECT only prints after BEGIN EXCLUSIVE has run, so reading "locked" proves the lock is
    // held before the create starts.
    holder.write("BEGIN EXCLUSIVE;\nSELECT 'locked';\n");
    QVERIFY(holder.waitForReadyRead(10000));
    QCOMPARE(holder.readAllStandardOutput().trimmed(), QByteArray("locked"));

    const AppError e = failure([] { createFile(FileType::Vocabulary, QStringLiteral("Gesperrt")); });
    QCOMPARE(e.code(), DatabaseCode::Locked);
    QVERIFY2(e.description().contains(QStringLiteral("gesperrt")), qPrintable(e.description()));
    checkDescription(e.description());

    // Releasing the lock and quitting the shell; the refused create must have left nothing, and
    // the same create must now work.
    holder.write("ROLLBACK;\n.quit\n");
    QVERIFY(holder.waitForFinished(10000));
    QVERIFY(!fx.tables().contains(QStringLiteral("Gesperrt")));
    createFile(FileType::Vocabulary, QStringLiteral("Gesperrt"));
    QVERIFY(fx.tables().contains(QStringLiteral("Gesperrt")));
}

void tst_FileOperations::lockWaitIsTold_data()
{
    // told is the sequence of values the busy notice must receive; written says whether the table
    // exists afterwards.
    QTest::addColumn<QString>("lock");
    QTest::addColumn<QList<bool>>("told");
    QTest::addColumn<bool>("written");
    // A lock held throughout ends in 3260 after the whole wait; one given up at the
    // first sign lets the statement through; a free file is written without a sign.
    QTest::newRow("held") << QStringLiteral("held") << QList<bool>{true, false} << false;
    QTest::newRow("released while waiting") << QStringLiteral("released") << QList<bool>{true, false} << true;
    QTest::newRow("free") << QStringLiteral("none") << QList<bool>{} << true;
}

void tst_FileOperations::lockWaitIsTold()
{
    QFETCH(QString, lock);
    QFETCH(QList<bool>, told);
    QFETCH(bool, written);
    DatabaseFixture fx;
    {
        // A second, separately named connection to the same file; BEGIN IMMEDIATE takes its write
        // lock so the create has to wait.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other program"));
        other.setDatabaseName(fx.dbPath());
        QVERIFY(other.open());
        if (lock != QLatin1String("none"))
            QVERIFY(QSqlQuery(other).exec(QStringLiteral("BEGIN IMMEDIATE")));

        QList<bool> calls;
        bool tableSeenWhileWaiting = false;
        // The notice is called with true when the wait starts and false when it ends; in the
        // released row the first call rolls the lock back, so the create gets through.
        setBusyNotice([&](bool waiting) {
            calls << waiting;
            if (waiting && lock == QLatin1String("released"))
                QVERIFY(QSqlQuery(other).exec(QStringLiteral("ROLLBACK")));
            // At the end of the wait the new table must not be visible yet while the lock was held
            // throughout.
            if (!waiting)
                tableSeenWhileWaiting = fx.tables().contains(QStringLiteral("Wartend"));
        });
        QElapsedTimer clock;
        clock.start();
        const AppError e = failure([] { createFile(FileType::Vocabulary, QStringLiteral("Wartend")); });
        const qint64 waited = clock.elapsed();
        // The callback captures locals by reference, so it is cleared before they go out of scope.
        setBusyNotice(nullptr);
        // The end is told once, and at once: nothing is left for the event loop.
        QCoreApplication::processEvents();

        QCOMPARE(calls, told);
        // -1 is failure()'s code for an operation that did not throw, that is, a create that went
        // through.
        QCOMPARE(e.code(), written ? -1 : DatabaseCode::Locked);
        if (lock == QLatin1String("held")) {
            // A held lock keeps the create waiting at least 4.5 seconds before it gives up; the
            // other rows finish sooner.
            QVERIFY2(waited >= 4500, qPrintable(QString::number(waited)));
            QVERIFY(!tableSeenWhileWaiting);
            QVERIFY(QSqlQuery(other).exec(QStringLiteral("ROLLBACK")));
        } else {
            QVERIFY2(waited < 4500, qPrintable(QString::number(waited)));
        }
        // other dies at the end of the block, before removeDatabase, so Qt can drop the connection
        // while nothing uses it.
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other program"));
    QCOMPARE(fx.tables().contains(QStringLiteral("Wartend")), written);
}

void tst_FileOperations::fullDisk()
{
    // A small file system of its own, filled to the last block.
    QTemporaryDir mountPoint;
    const QByteArray where = QFile::encodeName(mountPoint.path());
    // A 512 KiB tmpfs; mounting needs root, so without it the test skips.
    if (::mount("tmpfs", where.constData(), "tmpfs", 0, "size=512k") != 0)
        QSKIP("a full disk needs a small file system of its own, and mounting one needs root");
    // Unmounts on every way out, a failed QVERIFY included; declared after mountPoint, it is
    // destroyed first, so the mount is gone before QTemporaryDir removes the directory.
    struct Unmount {
        QByteArray where;
        ~Unmount() { ::umount(where.constData()); }
    } unmount{where};

    DatabaseFixture fx;
    const QString path = mountPoint.path() + QStringLiteral("/db1.mdb");
    QVERIFY(QFile::copy(fx.dbPath(), path));
    QFile filler(mountPoint.path() + QStringLiteral("/Füllung"));
    QVERIFY(filler.open(QIODevice::WriteOnly));
    const QByteArray block(4096, 'x');
    // 4096-byte blocks until a write or a flush fails; flushing each block puts the full disk on
    // the file system at once rather than in a buffer.
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    filler.close();
    // Less than one block is left before the create starts.
    QVERIFY(QStorageInfo(mountPoint.path()).bytesAvailable() < 4096);
    const QStringList before = schema(path);

    // The new table needs pages more than there are: nothing of the file stays.
    const AppError e = failure([&] { createFile(FileType::Conjugation, QStringLiteral("Voll"), path); });
    QCOMPARE(e.code(), ErrorCode::DiskFull);
    QVERIFY2(e.description().contains(QStringLiteral("voll")), qPrintable(e.description()));
    checkDescription(e.description());

    // Room again: the list and the tables agree, and the file works on.
    QVERIFY(filler.remove());
    // Opened for writing now that there is room.
    QSqlDatabase db = openDatabase(path);
    QStringList listed, tables;
    {
        // UNION ALL keeps duplicates, so a name listed twice would also fail the comparison.
        QSqlQuery q = runStatement(db, QStringLiteral("SELECT TabName FROM TabName UNION ALL SELECT TabName FROM TabName2"));
        while (q.next())
            listed.append(q.value(0).toString());
        QSqlQuery t = runStatement(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT "
                                                      "IN ('TabName', 'TabName2')"));
        while (t.next())
            tables.append(t.value(0).toString());
        // The engine's own check must report "ok": the failed write left no damaged page.
        QSqlQuery check = runStatement(db, QStringLiteral("PRAGMA integrity_check"));
        QVERIFY(check.next());
        QCOMPARE(check.value(0).toString(), QStringLiteral("ok"));
    }
    closeDatabase(db);
    listed.sort();
    tables.sort();
    QCOMPARE(listed, tables);
    QCOMPARE(schema(path), before);
    // The file still takes a new table.
    createFile(FileType::Vocabulary, QStringLiteral("Wieder_Platz"), path);
}

// ---- read-only places ----------------------------------------------------------

void tst_FileOperations::readOnlyPlaces_data()
{
    QTest::addColumn<bool>("logForm");      // the file is still in write-ahead-log form
    QTest::addColumn<bool>("folderWritable");
    QTest::addColumn<bool>("fileWritable");
    QTest::addColumn<QString>("protectedPlace"); // what the message names

    for (bool log : {false, true}) {
        const char *form = log ? "log form, " : "";
        // A read-only folder alone is named "Ordner"; once the file itself is read-only the
        // message names the file, even if the folder is read-only too.
        QTest::addRow("%sread-only folder", form) << log << false << true << "Ordner";
        QTest::addRow("%sread-only file", form) << log << true << false << "Datenbank db1.mdb ist";
        QTest::addRow("%sread-only file in a read-only folder", form) << log << false << false << "Datenbank db1.mdb ist";
    }
}

void tst_FileOperations::readOnlyPlaces()
{
    QFETCH(bool, logForm);
    QFETCH(bool, folderWritable);
    QFETCH(bool, fileWritable);
    QFETCH(QString, protectedPlace);
    if (!rightsMatter())
        QSKIP("root writes everywhere and may not act as another user here");
    DatabaseFixture fx;
    // Taken before the switch to log form; journal mode is not kept in sqlite_master, so the
    // snapshots stay comparable.
    const QStringList before = schema(fx.dbPath());
    if (logForm)
        fx.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
    setRights(fx.dbPath(), fileWritable ? WritableRights : ReadOnlyRights);
    // The folder keeps its search bit in every row so the file can still be reached.
    setRights(fx.folder(), (folderWritable ? WritableRights : ReadOnlyRights) | Searchable);

    {
        AsPupil pupil;
        // Everything that only reads works, from as many connections as windows have.
        QSqlDatabase reader = openDatabase(fx.dbPath(), true);
        // One read-only and one normal connection; both must be able to read the registry.
        QSqlDatabase writer = openDatabase(fx.dbPath());
        for (QSqlDatabase *db : {&reader, &writer}) {
            QSqlQuery q = runStatement(*db, QStringLiteral("SELECT TabName FROM TabName"));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toString(), QStringLiteral("Beispiel_Lektion1"));
        }
        // Each write is refused with one clear message, and nothing is written.
        const AppError created = failure([&] { createFile(FileType::Vocabulary, QStringLiteral("Neu"), fx.dbPath()); });
        // A write through the already open normal connection must be refused in the same way as
        // createFile.
        const AppError written = failure([&] {
            runStatement(writer, QStringLiteral("INSERT INTO Beispiel_Lektion1 VALUES ('a', 'b')"));
        });
        closeDatabase(reader);
        closeDatabase(writer);
        for (const AppError &e : {created, written}) {
            QCOMPARE(e.code(), DatabaseCode::ReadOnly);
            QVERIFY2(e.description().contains(QStringLiteral("schreibgeschützt"))
                         && e.description().contains(protectedPlace),
                     qPrintable(e.description()));
            checkDescription(e.description());
        }
        // Nothing is left beside the file that could fail the next run.
        QCOMPARE(sideFiles(fx.folder()), QStringList());
    }

    // Writable again: the next run writes as if nothing had happened.
    setRights(fx.folder(), WritableRights | Searchable | QFile::WriteUser);
    setRights(fx.dbPath(), WritableRights);
    // The refused writes left the schema as it was before the rights changed.
    QCOMPARE(schema(fx.dbPath()), before);
    {
        AsPupil pupil;
        createFile(FileType::Vocabulary, QStringLiteral("Neu"), fx.dbPath());
    }
    QVERIFY(fx.tables().contains(QStringLiteral("Neu")));
    QCOMPARE(sideFiles(fx.folder()), QStringList());
}

void tst_FileOperations::logFormBecomesPlainWhenWritable()
{
    DatabaseFixture fx;
    // The fixture puts the file into log form first.
    fx.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
    // Opening it for writing turns it back: journal_mode reports delete.
    QSqlDatabase db = openDatabase(fx.dbPath());
    {
        QSqlQuery q = runStatement(db, QStringLiteral("PRAGMA journal_mode"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("delete"));
    }
    closeDatabase(db);
    // Closing leaves no -wal or -shm file beside it.
    QCOMPARE(sideFiles(fx.folder()), QStringList());
    // The delivered file is plain from the start.
    QFile delivered(QStringLiteral(DELIVERED_DB));
    QVERIFY(delivered.open(QIODevice::ReadOnly));
    // Byte 18 of an SQLite header is the write version: 1 for rollback-journal form, 2 for log
    // form.
    QCOMPARE(delivered.read(20).at(18), char(1));
}

// ---- what a write-protected file holds ----------------------------------------

namespace {
// Leaves in `target` the state a killed program leaves: the file as it was in the
// middle of a change, beside its journal (or its log with committed words in it).
void leaveInterruptedState(const QString &source, const QString &target, bool logForm)
{
    // A connection name of its own; it is removed only after the block in which the QSqlDatabase
    // object dies.
    const QString name = QStringLiteral("interrupt");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(source);
        QVERIFY(db.open());
        QSqlQuery q(db);
        if (logForm) {
            QVERIFY(q.exec(QStringLiteral("PRAGMA journal_mode = WAL")));
            // No automatic checkpoint, so the committed row stays in the -wal file and is not
            // folded into the main file.
            QVERIFY(q.exec(QStringLiteral("PRAGMA wal_autocheckpoint = 0")));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO Beispiel_Lektion1 VALUES ('neu', 'neu')")));
        } else {
            // A tiny cache makes the engine write changed pages into the file
            // before the change is committed.
            QVERIFY(q.exec(QStringLiteral("PRAGMA cache_size = 1")));
            // An open transaction with a registry row, a new table and 3000 rows of about 90
            // characters, far more than one cached page holds, so pages spill into the file while
            // the journal keeps their old content.
            QVERIFY(db.transaction());
            QVERIFY(q.exec(QStringLiteral("INSERT INTO TabName VALUES ('Heiss')")));
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE Heiss ([F-Vok] Text(100), [D-Vok] Text(100))")));
            for (int i = 0; i < 3000; ++i)
                QVERIFY(q.exec(QStringLiteral("INSERT INTO Heiss VALUES ('%1', '%2')")
                                   .arg(QString(90, QLatin1Char('f'))).arg(i)));
        }
        const QString side = logForm ? QStringLiteral("-wal") : QStringLiteral("-journal");
        // Copied while the change is open: target gets the half-changed file with its journal, or
        // the file with a log that holds the committed row.
        QVERIFY(QFile::copy(source, target));
        QVERIFY(QFile::copy(source + side, target + side));
        if (!logForm)
            QVERIFY(db.rollback());
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}
} // namespace

void tst_FileOperations::readOnlyReadsTheCommittedState_data()
{
    QTest::addColumn<bool>("logForm");
    QTest::addColumn<bool>("readOnlyConnection");
    QTest::addColumn<int>("words"); // in Beispiel_Lektion1, as committed

    // Beispiel_Lektion1 holds 22 words as delivered; the journal gives the file back its state
    // before the killed import, while the log adds its one committed word: 22 + 1 = 23.
    QTest::newRow("journal of a killed import, reading") << false << true << 22;
    QTest::newRow("journal of a killed import, window") << false << false << 22;
    QTest::newRow("committed words in the log, reading") << true << true << 23;
    QTest::newRow("committed words in the log, window") << true << false << 23;
}

void tst_FileOperations::readOnlyReadsTheCommittedState()
{
    QFETCH(bool, logForm);
    QFETCH(bool, readOnlyConnection);
    QFETCH(int, words);
    if (!rightsMatter())
        QSKIP("root writes everywhere and may not act as another user here");
    DatabaseFixture fx;
    QTemporaryDir place;
    const QString path = place.filePath(QStringLiteral("db1.mdb"));
    leaveInterruptedState(fx.dbPath(), path, logForm);
    // A failed QVERIFY inside the helper only leaves the helper, so the test must stop here
    // itself.
    if (QTest::currentTestFailed())
        return;
    // Recorded before reading; afterwards no file may be added or removed, not even a -shm file
    // for the log.
    const QStringList before = QDir(place.path()).entryList(QDir::Files);
    for (const QString &file : before)
        setRights(place.filePath(file), ReadOnlyRights);
    // Read-only but searchable: the files can be opened, and nothing can be created or deleted
    // beside them.
    setRights(place.path(), ReadOnlyRights | Searchable);

    QStringList registry;
    int count = -1;
    {
        AsPupil pupil;
        for (int round = 0; round < 2; ++round) { // the second opening reuses what the first prepared
            QSqlDatabase db = openDatabase(path, readOnlyConnection);
            registry.clear();
            // Only Beispiel_Lektion1 may be listed: Heiss was never committed, so the reading must
            // not see the journal's half change.
            QSqlQuery names = runStatement(db, QStringLiteral("SELECT TabName FROM TabName ORDER BY TabName"));
            while (names.next())
                registry.append(names.value(0).toString());
            // Each query is finished before the next statement and before closeDatabase.
            names.finish();
            QSqlQuery rows = runStatement(db, QStringLiteral("SELECT count(*) FROM Beispiel_Lektion1"));
            count = rows.next() ? rows.value(0).toInt() : -1;
            rows.finish();
            // Writes stay refused on both kinds of connection.
            const AppError written = failure([&] {
                runStatement(db, QStringLiteral("INSERT INTO Beispiel_Lektion1 VALUES ('a', 'b')"));
            });
            QCOMPARE(written.code(), DatabaseCode::ReadOnly);
            closeDatabase(db);
        }
    }
    // Writable again so QTemporaryDir can delete its contents.
    setRights(place.path(), WritableRights | Searchable);
    QCOMPARE(registry, QStringList{QStringLiteral("Beispiel_Lektion1")});
    QCOMPARE(count, words);
    QCOMPARE(QDir(place.path()).entryList(QDir::Files), before);
}

void tst_FileOperations::foreignFileStaysUntouched_data()
{
    QTest::addColumn<QString>("state");
    // Written directly at db1.mdb; closing the last connection folds the log into the file and
    // removes it, so one file is left.
    QTest::newRow("log form, log folded in") << "log closed";
    // Another program has it open: its log still holds committed pages.
    QTest::newRow("log form, committed pages in the log") << "log held";
    // Another program was killed in the middle of a change.
    QTest::newRow("journal of an interrupted change") << "journal";
}

void tst_FileOperations::foreignFileStaysUntouched()
{
    QFETCH(QString, state);
    // No delivered file; each row builds a foreign database at db1.mdb or copies one there.
    DatabaseFixture fx(false);
    {
        QTemporaryDir scratch;
        const QString source = state == QLatin1String("log closed") ? fx.dbPath() : scratch.filePath(QStringLiteral("fremd.db"));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
        db.setDatabaseName(source);
        QVERIFY(db.open());
        QSqlQuery q(db);
        // Committed before any of the states below are set up, so the table is in the main file in
        // every row.
        QVERIFY(q.exec(QStringLiteral("CREATE TABLE Rechnungen (Nummer, Betrag)")));
        if (state == QLatin1String("journal")) {
            QVERIFY(q.exec(QStringLiteral("PRAGMA cache_size = 1")));
            QVERIFY(db.transaction());
            for (int i = 0; i < 3000; ++i)
                QVERIFY(q.exec(QStringLiteral("INSERT INTO Rechnungen VALUES (%1, '%2')").arg(i).arg(QString(90, QLatin1Char('x')))));
            QVERIFY(QFile::copy(source, fx.dbPath()));
            QVERIFY(QFile::copy(source + QStringLiteral("-journal"), fx.dbPath() + QStringLiteral("-journal")));
            QVERIFY(db.rollback());
        } else {
            QVERIFY(q.exec(QStringLiteral("PRAGMA journal_mode = WAL")));
            QVERIFY(q.exec(QStringLiteral("PRAGMA wal_autocheckpoint = 0")));
            QVERIFY(q.exec(QStringLiteral("INSERT INTO Rechnungen VALUES (1, 20)")));
            if (state == QLatin1String("log held")) {
                QVERIFY(QFile::copy(source, fx.dbPath()));
                QVERIFY(QFile::copy(source + QStringLiteral("-wal"), fx.dbPath() + QStringLiteral("-wal")));
            }
        }
        q.finish();
        db.close();
        // The handle is dropped before removeDatabase so no copy of the connection is still in
        // use.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
    }
    // SHA-1 of every db1.mdb* file by name, so any changed, added or removed side file shows in
    // the comparison.
    auto bytes = [&] {
        QStringList out;
        for (const QString &file : QDir(fx.folder()).entryList({QStringLiteral("db1.mdb*")}, QDir::Files | QDir::Hidden)) {
            QFile f(fx.folder() + QLatin1Char('/') + file);
            if (!f.open(QIODevice::ReadOnly))
                return QStringList{file + QStringLiteral(" unreadable")};
            out.append(file + QLatin1Char(' ') + QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex()));
        }
        return out;
    };
    const QStringList before = bytes();
    // One file when the log was folded in, two when a -wal or -journal lies beside it.
    QVERIFY(before.size() == (state == QLatin1String("log closed") ? 1 : 2));

    // Opened for writing and read-only alike; neither may take the file for ours.
    for (bool readOnly : {false, true}) {
        QSqlDatabase db = openDatabase(fx.dbPath(), readOnly);
        QVERIFY(!isOurDatabase(db));
        // What the other program committed is read all the same.
        if (state != QLatin1String("journal")) {
            QSqlQuery q = runStatement(db, QStringLiteral("SELECT count(*) FROM Rechnungen"));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toInt(), 1);
        }
        closeDatabase(db);
    }
    // Both changes are refused on the foreign file, the drop even for a table that exists there.
    QCOMPARE(failure([&] { createFile(FileType::Vocabulary, QStringLiteral("Neu"), fx.dbPath()); }).code(),
             DatabaseCode::NotOurDatabase);
    QCOMPARE(failure([&] { dropFile(FileType::Vocabulary, QStringLiteral("Rechnungen"), fx.dbPath()); }).code(),
             DatabaseCode::NotOurDatabase);
    // Not a byte changed, no side file played back, removed or added.
    QCOMPARE(bytes(), before);
}

// Runs the slots under a QCoreApplication without a GUI, which the processEvents call in
// lockWaitIsTold needs.
QTEST_GUILESS_MAIN(tst_FileOperations)
#include "tst_fileoperations.moc"
