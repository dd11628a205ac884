#include "support/fixture.h"

#include "platform/apperror.h"
#include "store/backups.h"
#include "store/database.h"
#include "store/fileoperations.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {
// Day 0 is Monday, 2 March 2026.
QDateTime day(int n, int hour = 8) { return QDateTime(QDate(2026, 3, 2).addDays(n), QTime(hour, 0)); }

QList<int> daysOf(const QVector<BackupCopy> &copies, BackupReason reason)
{
    QList<int> days;
    for (const BackupCopy &copy : copies)
        if (copy.reason == reason)
            days.prepend(int(QDate(2026, 3, 2).daysTo(copy.made.date())));
    return days;
}

const QString Lesson = QStringLiteral("Beispiel_Lektion1");

// The Lernkartei's record as another part of the program keeps it: rows keyed by the
// file's name.
void addLearningRecord(const Fixture &fx)
{
    fx.exec(QStringLiteral("CREATE TABLE Lernkartei (Datei TEXT NOT NULL, Wort TEXT, Fach INTEGER)"));
    fx.exec(QStringLiteral("INSERT INTO Lernkartei VALUES (?, 'chat', 3), (?, 'chien', 1), ('Beispiel_Verben', 'aller', 2)"),
            {Lesson, Lesson});
}

QList<QStringList> recordOf(const Fixture &fx, const QString &file)
{
    QList<QStringList> out;
    for (const QStringList &row : fx.rows(QStringLiteral("Lernkartei")))
        if (row.value(0) == file)
            out.append(row.mid(1));
    return out;
}

// Deletes a file the way the deletion windows do; the Lernkartei's record goes with it.
void deleteLesson(const Fixture &fx)
{
    QCOMPARE(dropFile(FileType::Vocabulary, Lesson, fx.dbPath()), DropOutcome::Dropped);
    QVERIFY(removeFileName(FileType::Vocabulary, Lesson, fx.dbPath()));
    fx.exec(QStringLiteral("DELETE FROM Lernkartei WHERE Datei = ?"), {Lesson});
}
} // namespace

class tst_Backups : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { prepareTestApplication(); }
    void init() { BackupTesting::resetReported(); }
    void cleanup() { BackupTesting::setClock({}); }
    void retention_data();
    void retention();
    void dailyCopyOncePerDay();
    void unwritableFolderIsToldOnce();
    void restoreAfterADeletion_data();
    void restoreAfterADeletion();
};

void tst_Backups::retention_data()
{
    QTest::addColumn<QList<int>>("daily");     // days with a daily copy
    QTest::addColumn<QList<int>>("deletions"); // days with a copy before a deletion
    QTest::addColumn<int>("today");            // a last daily copy is made that day at 9
    QTest::addColumn<QList<int>>("keptDaily");
    QTest::addColumn<QList<int>>("keptDeletions");

    QList<int> forty;
    for (int d = 0; d < 40; ++d)
        forty.append(d);
    // Today (day 43) is a Tuesday: the 7 newest, plus the newest of each week of the
    // last four (begun on days 21, 28, 35 and 42).
    QTest::newRow("every day for 40 days") << forty << QList<int>{} << 43 << QList<int>{27, 34, 35, 36, 37, 38, 39, 43}
                                           << QList<int>{};
    QTest::newRow("a few days only") << QList<int>{0, 3} << QList<int>{} << 5 << QList<int>{0, 3, 5} << QList<int>{};
    // Copies of weeks long gone and beyond the seventh go even when few are left.
    QTest::newRow("a long pause") << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8} << QList<int>{} << 60
                                  << QList<int>{3, 4, 5, 6, 7, 8, 60} << QList<int>{};
    QTest::newRow("deletion copies for 30 days") << QList<int>{} << QList<int>{0, 10, 29, 31} << 40
                                                 << QList<int>{40} << QList<int>{29, 31};
}

void tst_Backups::retention()
{
    QFETCH(QList<int>, daily);
    QFETCH(QList<int>, deletions);
    QFETCH(int, today);
    QFETCH(QList<int>, keptDaily);
    QFETCH(QList<int>, keptDeletions);
    Fixture fx;
    QDateTime clock;
    BackupTesting::setClock([&clock] { return clock; });
    QList<std::pair<QDateTime, BackupReason>> events;
    for (int d : daily)
        events.append({day(d), BackupReason::Daily});
    for (int d : deletions)
        events.append({day(d), BackupReason::BeforeDeletion});
    std::sort(events.begin(), events.end());
    for (const auto &[when, reason] : events) {
        clock = when;
        makeBackup(reason, reason == BackupReason::Daily ? QString() : Lesson, fx.dbPath());
    }
    clock = day(today, 9);
    QVERIFY(makeDailyBackupIfDue(fx.dbPath()));

    const QVector<BackupCopy> copies = listBackups(fx.dbPath());
    QCOMPARE(daysOf(copies, BackupReason::Daily), keptDaily);
    QCOMPARE(daysOf(copies, BackupReason::BeforeDeletion), keptDeletions);
    // Only whole copies lie in the folder.
    QCOMPARE(QDir(backupFolder(fx.dbPath())).entryList(QDir::Files | QDir::Hidden).size(), copies.size());
}

void tst_Backups::dailyCopyOncePerDay()
{
    Fixture fx;
    QDateTime clock = day(0, 7);
    BackupTesting::setClock([&clock] { return clock; });
    QVERIFY(makeDailyBackupIfDue(fx.dbPath()));
    clock = day(0, 23);
    QVERIFY(!makeDailyBackupIfDue(fx.dbPath()));
    clock = day(1, 0);
    QVERIFY(makeDailyBackupIfDue(fx.dbPath()));
    // A copy before a deletion is no daily copy, and the reasons read as the pupil
    // reads them.
    clock = day(2, 6);
    backupBeforeDeletion(QStringLiteral("Lektion_3"), fx.dbPath());
    clock = day(2, 7);
    backupBeforeImport(QStringLiteral("Lektion 3\u202e"), fx.dbPath());
    clock = day(2, 8);
    QVERIFY(makeDailyBackupIfDue(fx.dbPath()));
    QStringList reasons;
    for (const BackupCopy &copy : listBackups(fx.dbPath()))
        reasons.append(reasonText(copy));
    QCOMPARE(reasons, (QStringList{"täglich", "vor dem Import in „Lektion 3U+202E“", "vor dem Löschen von „Lektion_3“",
                                   "täglich", "täglich"}));
}

void tst_Backups::unwritableFolderIsToldOnce()
{
    Fixture fx;
    // A file where the folder should be: nothing can be written there, whoever runs.
    QFile blocker(backupFolder(fx.dbPath()));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QStringList told;
    setBackupProblemReporter([&told](const AppError &e) { told.append(e.description()); });
    QVERIFY(!makeDailyBackupIfDue(fx.dbPath()));
    backupBeforeDeletion(Lesson, fx.dbPath());
    // The deletion goes on without its copy.
    QCOMPARE(dropFile(FileType::Vocabulary, Lesson, fx.dbPath()), DropOutcome::Dropped);
    setBackupProblemReporter({});
    QCOMPARE(told.size(), 1);
    QVERIFY2(told[0].contains(QStringLiteral("Sicherungen")), qPrintable(told[0]));
}

void tst_Backups::restoreAfterADeletion_data()
{
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QString>("meanwhile"); // after the deletion, before the restore
    QTest::addColumn<QString>("restoredAs");
    QTest::addColumn<int>("refused");

    QTest::newRow("under its own name") << "" << "" << Lesson << 0;
    QTest::newRow("under a new name") << "Lektion_neu" << "" << "Lektion_neu" << 0;
    QTest::newRow("Lernkartei record table gone meanwhile") << "" << "DROP TABLE Lernkartei" << Lesson << 0;
    QTest::newRow("own name taken again") << "" << "new file" << "" << DatabaseCode::FileExists;
    QTest::newRow("new name taken in another case") << "beispiel_verben" << "" << "" << DatabaseCode::FileExists;
    QTest::newRow("new name no file can have") << "x; DROP TABLE TabName" << "" << "" << 3125;
}

void tst_Backups::restoreAfterADeletion()
{
    QFETCH(QString, newName);
    QFETCH(QString, meanwhile);
    QFETCH(QString, restoredAs);
    QFETCH(int, refused);
    Fixture fx;
    addLearningRecord(fx);
    const QList<QStringList> words = fx.rows(Lesson);
    const QList<QStringList> record = recordOf(fx, Lesson);
    deleteLesson(fx);
    if (meanwhile == QLatin1String("new file"))
        createFile(FileType::Vocabulary, Lesson, fx.dbPath());
    else if (!meanwhile.isEmpty())
        fx.exec(meanwhile);
    const QStringList tablesBefore = fx.tables();
    const QStringList registryBefore = fx.registry(QStringLiteral("TabName"));

    const QString copy = newestBackupHolding(Lesson, fx.dbPath());
    QVERIFY(!copy.isEmpty());
    int code = 0;
    try {
        restoreFile(copy, Lesson, newName, fx.dbPath());
    } catch (const AppError &e) {
        code = e.code();
    }
    QCOMPARE(code, refused);
    if (refused) {
        QCOMPARE(fx.tables(), tablesBefore);
        QCOMPARE(fx.registry(QStringLiteral("TabName")), registryBefore);
        return;
    }
    QCOMPARE(fx.rows(restoredAs), words);
    QCOMPARE(fx.registry(QStringLiteral("TabName")), QStringList{restoredAs});
    QCOMPARE(recordOf(fx, restoredAs), record);
    QCOMPARE(recordOf(fx, QStringLiteral("Beispiel_Verben")).size(), meanwhile.isEmpty() ? 1 : 0);
    // Never twice: a second restore under the same name is refused.
    try {
        restoreFile(copy, Lesson, newName, fx.dbPath());
        QFAIL("restored twice");
    } catch (const AppError &e) {
        QCOMPARE(e.code(), DatabaseCode::FileExists);
    }
}

SPRACHWABE_TEST_MAIN(tst_Backups)
#include "tst_backups.moc"
