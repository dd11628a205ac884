#include "support/databasefixture.h"
#include "support/rights.h"

#include "platform/apperror.h"
#include "store/backups.h"
#include "store/answerlog.h"
#include "store/database.h"
#include "store/directconnection.h"
#include "store/fileoperations.h"
#include "store/lernkarteistore.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTest>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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
void addLearningRecord(const DatabaseFixture &fx)
{
    fx.exec(QStringLiteral("CREATE TABLE Lernkartei (Datei TEXT NOT NULL, Wort TEXT, Fach INTEGER)"));
    fx.exec(QStringLiteral("INSERT INTO Lernkartei VALUES (?, 'chat', 3), (?, 'chien', 1), ('Beispiel_Verben', 'aller', 2)"),
            {Lesson, Lesson});
}

QList<QStringList> recordOf(const DatabaseFixture &fx, const QString &file)
{
    QList<QStringList> out;
    for (const QStringList &row : fx.rows(QStringLiteral("Lernkartei")))
        if (row.value(0) == file)
            out.append(row.mid(1));
    return out;
}

// Deletes a file the way the deletion windows do; the Lernkartei's record goes with it.
void deleteLesson(const DatabaseFixture &fx)
{
    QCOMPARE(dropFile(FileType::Vocabulary, Lesson, fx.dbPath()), DropOutcome::Dropped);
    QVERIFY(removeFileName(FileType::Vocabulary, Lesson, fx.dbPath()));
    fx.exec(QStringLiteral("DELETE FROM Lernkartei WHERE Datei = ?"), {Lesson});
}

// A file of 20 words with 40 cards of the Lernkartei (both directions), copied by
// the day's backup and then deleted; returns the copy.
const QString Twenty = QStringLiteral("Lektion_20");
QString copyOfTwentyWordsWithCards(const DatabaseFixture &fx)
{
    fx.makeVocabulary(Twenty, 20);
    fx.exec(QStringLiteral("INSERT INTO TabName VALUES (?)"), {Twenty});
    {
        DirectConnection c(fx.dbPath());
        lernkartei::createTableIn(c);
        answerlog::createTableIn(c);
    }
    for (int i = 1; i <= 3; ++i)
        fx.exec(QStringLiteral("INSERT INTO Antworten (Datei, Richtung, Schluessel, Zeitpunkt, Tag, Ergebnis) "
                               "VALUES (?, 0, ?, '2026-03-02T08:00:00.000Z', '2026-03-02', 2)"),
                {Twenty, QStringLiteral("f%1\x1fd%1").arg(i)});
    for (int i = 1; i <= 20; ++i)
        for (int direction : {0, 1})
            fx.exec(QStringLiteral("INSERT INTO Lernkartei (Datei, Richtung, Schluessel, Fach, Richtig) VALUES (?, ?, ?, ?, ?)"),
                    {Twenty, direction, QStringLiteral("f%1\x1fd%1").arg(i), 1 + i % 5, i});
    const QString copy = makeBackup(BackupReason::Daily, QString(), fx.dbPath());
    dropFile(FileType::Vocabulary, Twenty, fx.dbPath());
    removeFileName(FileType::Vocabulary, Twenty, fx.dbPath());
    fx.exec(QStringLiteral("DELETE FROM Lernkartei WHERE Datei = ?"), {Twenty});
    fx.exec(QStringLiteral("DELETE FROM Antworten WHERE Datei = ?"), {Twenty});
    return copy;
}

int cardsOf(const DatabaseFixture &fx, const QString &file)
{
    int n = 0;
    for (const QStringList &row : fx.rows(QStringLiteral("Lernkartei")))
        n += row.value(0) == file ? 1 : 0;
    return n;
}

QString shortName(const BackupCopy &copy, const QHash<QString, QString> &labels)
{
    return labels.value(copy.path, QStringLiteral("?"));
}

// The mode bits of a file or folder.
unsigned modeOf(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0;
}
} // namespace

class tst_Backups : public QObject {
    Q_OBJECT
private slots:
    void init() { BackupTesting::resetReported(); }
    void cleanup() { BackupTesting::setClock({}); }
    void retention_data();
    void retention();
    void dailyCopyOncePerDay();
    void unwritableFolderIsToldOnce();
    void restoreAfterADeletion_data();
    void restoreAfterADeletion();
    void noCutCopyRestoresFewerCards();
    void refusedCopiesAreNamed_data();
    void refusedCopiesAreNamed();
    void readOnlyDatabaseIsNotCopied_data();
    void readOnlyDatabaseIsNotCopied();
    void protectedBackupFolderIsNeverChanged_data();
    void protectedBackupFolderIsNeverChanged();
    void wrongClocks_data();
    void wrongClocks();
    void leftoverOfAKilledCopyGoesAtTheNextStart();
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
    DatabaseFixture fx;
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
    DatabaseFixture fx;
    QDateTime clock = day(0, 7);
    BackupTesting::setClock([&clock] { return clock; });
    QVERIFY(makeDailyBackupIfDue(fx.dbPath()));
    clock = day(0, 23);
    QVERIFY(!makeDailyBackupIfDue(fx.dbPath()));
    clock = day(1, 0);
    QVERIFY(makeDailyBackupIfDue(fx.dbPath()));
    // A copy before a deletion is no daily copy; each copy keeps why and for which
    // file it was made.
    clock = day(2, 6);
    backupBeforeDeletion(QStringLiteral("Lektion_3"), fx.dbPath());
    clock = day(2, 7);
    backupBeforeImport(QStringLiteral("Lektion 3\u202e"), fx.dbPath());
    clock = day(2, 8);
    QVERIFY(makeDailyBackupIfDue(fx.dbPath()));
    QList<std::pair<BackupReason, QString>> reasons;
    for (const BackupCopy &copy : listBackups(fx.dbPath()))
        reasons.append({copy.reason, copy.subject});
    const QList<std::pair<BackupReason, QString>> expected{{BackupReason::Daily, QString()},
                                                           {BackupReason::BeforeImport, QStringLiteral("Lektion 3\u202e")},
                                                           {BackupReason::BeforeDeletion, QStringLiteral("Lektion_3")},
                                                           {BackupReason::Daily, QString()},
                                                           {BackupReason::Daily, QString()}};
    QCOMPARE(reasons, expected);
}

void tst_Backups::unwritableFolderIsToldOnce()
{
    DatabaseFixture fx;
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
    DatabaseFixture fx;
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

// A copy cut short anywhere (a full stick, a broken copy by hand) either restores
// every word and every card, or is refused naming the copy, with nothing changed.
void tst_Backups::noCutCopyRestoresFewerCards()
{
    DatabaseFixture fx;
    const QString copy = copyOfTwentyWordsWithCards(fx);
    QFile whole(copy);
    QVERIFY(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    whole.close();
    const int page = 4096;
    QVERIFY2(bytes.size() > 3 * page, "the copy should span several pages");
    QList<int> cuts{0, 1, 15, 16, 50, 99, 100, 101, 512, 2048, page - 1};
    for (int start = page; start < bytes.size(); start += page)
        cuts << start - 1 << start << start + 1 << start + 100 << start + page / 2 << start + page - 100;
    cuts << bytes.size() - 1 << bytes.size();
    const QStringList tablesBefore = fx.tables();
    int refused = 0;
    for (int cut : std::as_const(cuts)) {
        if (cut > bytes.size())
            continue;
        const QString name = QStringLiteral("Schnitt_%1.mdb").arg(cut);
        const QString cutCopy = fx.folder() + QLatin1Char('/') + name;
        QFile out(cutCopy);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes.left(cut));
        out.close();
        const QString target = QStringLiteral("R%1").arg(cut);
        try {
            const RestoredFile restored = restoreFile(cutCopy, Twenty, target, fx.dbPath());
            QVERIFY2(fx.rows(target).size() == 20 && cardsOf(fx, target) == 40,
                     qPrintable(QStringLiteral("cut at %1: %2 words, %3 cards").arg(cut).arg(fx.rows(target).size()).arg(cardsOf(fx, target))));
            QCOMPARE(restored.rows, 20);
            QCOMPARE(restored.cards, 40);
            // The answers given to the file come back with it.
            QCOMPARE(restored.answers, 3);
            int answers = 0;
            for (const QStringList &row : fx.rows(QStringLiteral("Antworten")))
                answers += row.value(0) == target ? 1 : 0;
            QCOMPARE(answers, 3);
            QVERIFY2(cut == bytes.size(), qPrintable(QStringLiteral("a copy cut at %1 of %2 bytes was taken").arg(cut).arg(bytes.size())));
        } catch (const AppError &e) {
            ++refused;
            QVERIFY2(e.description().contains(name), qPrintable(QStringLiteral("cut at %1: %2").arg(cut).arg(e.description())));
            QVERIFY2(!fx.tables().contains(target) && cardsOf(fx, target) == 0, qPrintable(QString::number(cut)));
            QCOMPARE(fx.tables(), tablesBefore);
        }
    }
    QCOMPARE(refused, cuts.size() - 1);
}

void tst_Backups::refusedCopiesAreNamed_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("said");
    QTest::addColumn<int>("state");

    QTest::newRow("zero bytes") << "empty" << int(DatabaseCode::Damaged) << "ist leer" << int(CopyState::Empty);
    QTest::newRow("another program's database") << "foreign" << int(DatabaseCode::NotOurDatabase)
                                                << "keine Sicherungskopie von Sprachwabe" << int(CopyState::Foreign);
    QTest::newRow("no database at all") << "text" << int(DatabaseCode::NotOurDatabase)
                                        << "keine Sicherungskopie von Sprachwabe" << int(CopyState::Foreign);
    QTest::newRow("cut in half") << "half" << int(DatabaseCode::Damaged) << "ist beschädigt" << int(CopyState::Damaged);
    QTest::newRow("pages overwritten") << "scribbled" << int(DatabaseCode::Damaged) << "ist beschädigt"
                                       << int(CopyState::Damaged);
}

void tst_Backups::refusedCopiesAreNamed()
{
    QFETCH(QString, kind);
    QFETCH(int, code);
    QFETCH(QString, said);
    QFETCH(int, state);
    DatabaseFixture fx;
    copyOfTwentyWordsWithCards(fx);
    // The newest copy, made right before the deletion.
    const QString good = listBackups(fx.dbPath()).first().path;
    // The refused copy lies in the folder under a newer copy's name.
    const QString bad = backupFolder(fx.dbPath()) + QStringLiteral("/2099-01-01_08-00-00-000_99_taeglich.mdb");
    QFile::copy(good, bad);
    QFile file(bad);
    if (kind == QLatin1String("empty")) {
        QVERIFY(file.resize(0));
    } else if (kind == QLatin1String("foreign")) {
        QVERIFY(file.remove());
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fremd"));
        db.setDatabaseName(bad);
        QVERIFY(db.open());
        QSqlQuery(db).exec(QStringLiteral("CREATE TABLE Rechnungen (Nummer, Betrag)"));
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("fremd"));
    } else if (kind == QLatin1String("text")) {
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("Nummer;Betrag\n1;20\n");
        file.close();
    } else if (kind == QLatin1String("half")) {
        QVERIFY(file.resize(file.size() / 2));
    } else {
        QVERIFY(file.open(QIODevice::ReadWrite));
        file.seek(4096);
        file.write(QByteArray(int(file.size()) - 4096, '\x5a'));
        file.close();
    }
    const QString name = QFileInfo(bad).fileName();
    // The restore is asked first, so that it checks the copy itself; then the list
    // of its files, and the check the list of copies shows.
    for (const auto &attempt : std::initializer_list<std::function<void()>>{
             [&] { restoreFile(bad, Twenty, QString(), fx.dbPath()); }, [&] { filesInBackup(bad); }}) {
        try {
            attempt();
            QFAIL("a copy that is not whole was read");
        } catch (const AppError &e) {
            QCOMPARE(e.code(), code);
            QVERIFY2(e.description().contains(said) && e.description().contains(name), qPrintable(e.description()));
            QVERIFY2(!e.description().contains(QStringLiteral("db1.mdb")), qPrintable(e.description()));
        }
    }
    QCOMPARE(int(checkCopy(bad)), state);
    QVERIFY(!fx.tables().contains(Twenty));
    // The newest copy that holds the file is the newest whole one.
    QCOMPARE(newestBackupHolding(Twenty, fx.dbPath()), good);
}

void tst_Backups::readOnlyDatabaseIsNotCopied_data()
{
    QTest::addColumn<bool>("fileWritable");
    QTest::addColumn<bool>("folderWritable");
    QTest::newRow("read-only file") << false << true;
    QTest::newRow("read-only folder") << true << false;
    QTest::newRow("both read-only") << false << false;
}

// A program started from a write-protected place (a school's share, a mounted image)
// has nothing new to keep: no copy, and not a word about it.
void tst_Backups::readOnlyDatabaseIsNotCopied()
{
    QFETCH(bool, fileWritable);
    QFETCH(bool, folderWritable);
    if (!rightsMatter())
        QSKIP("root writes everywhere and may not act as another user here");
    DatabaseFixture fx;
    QVERIFY(QFile::setPermissions(fx.dbPath(), fileWritable ? rights::Writable : rights::ReadOnly));
    QVERIFY(QFile::setPermissions(fx.folder(), (folderWritable ? rights::Writable : rights::ReadOnly) | rights::Searchable));
    QStringList told;
    setBackupProblemReporter([&told](const AppError &e) { told.append(e.description()); });
    {
        AsPupil pupil;
        QVERIFY(!makeDailyBackupIfDue(fx.dbPath()));
        backupBeforeDeletion(Lesson, fx.dbPath());
        backupBeforeImport(Lesson, fx.dbPath());
    }
    setBackupProblemReporter({});
    QVERIFY(QFile::setPermissions(fx.folder(), rights::Writable | rights::Searchable));
    QCOMPARE(told, QStringList());
    QVERIFY(backupProblemOfThisRun().isEmpty());
    QVERIFY(!QFileInfo::exists(backupFolder(fx.dbPath())));
}

void tst_Backups::protectedBackupFolderIsNeverChanged_data()
{
    QTest::addColumn<unsigned>("mode");
    QTest::addColumn<QString>("told"); // at the start; empty: nothing
    QTest::addColumn<bool>("listed");  // whether the copies can be listed

    QTest::newRow("read-only (555)") << 0555u << "schreibgeschützt" << true;
    QTest::newRow("unreadable, writable (333)") << 0333u << "darf nicht gelesen werden" << false;
    QTest::newRow("closed (000)") << 0000u << "darf nicht gelesen werden" << false;
}

// The program never changes a folder's rights: it says once that it cannot write
// its copies there, and a folder it cannot read is no empty list.
void tst_Backups::protectedBackupFolderIsNeverChanged()
{
    QFETCH(unsigned, mode);
    QFETCH(QString, told);
    QFETCH(bool, listed);
    if (!rightsMatter())
        QSKIP("root writes everywhere and may not act as another user here");
    DatabaseFixture fx;
    QVERIFY(QFile::setPermissions(fx.dbPath(), rights::Writable));
    QVERIFY(QFile::setPermissions(fx.folder(), rights::Writable | rights::Searchable));
    const QString folder = backupFolder(fx.dbPath());
    // A copy made while the folder was still open.
    const QString earlier = makeBackup(BackupReason::Daily, QString(), fx.dbPath());
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), mode) == 0);
    const QStringList before = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    QStringList reported;
    setBackupProblemReporter([&reported](const AppError &e) { reported.append(e.description()); });
    BackupTesting::setClock([] { return QDateTime::currentDateTime().addDays(1); });
    int listCode = 0;
    {
        AsPupil pupil;
        QVERIFY(!makeDailyBackupIfDue(fx.dbPath()));
        backupBeforeDeletion(Lesson, fx.dbPath());
        QCOMPARE(dropFile(FileType::Vocabulary, Lesson, fx.dbPath()), DropOutcome::Dropped);
        try {
            QCOMPARE(listBackups(fx.dbPath()).size(), 1);
        } catch (const AppError &e) {
            listCode = e.code();
            QVERIFY2(e.description().contains(QStringLiteral("Sicherungen")), qPrintable(e.description()));
        }
    }
    setBackupProblemReporter({});
    QCOMPARE(modeOf(folder), mode);
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0700) == 0);
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), before);
    QVERIFY(QFileInfo::exists(earlier));
    QCOMPARE(reported.size(), 1);
    QVERIFY2(reported[0].contains(told) && reported[0].contains(QStringLiteral("Sicherungen")), qPrintable(reported[0]));
    QCOMPARE(backupProblemOfThisRun(), reported[0]);
    QCOMPARE(listCode, listed ? 0 : int(DatabaseCode::CannotRead));
}

void tst_Backups::wrongClocks_data()
{
    // Day by day, what the clock said (days off), and whether a file was deleted
    // that day; the day's copy "dN" is made at 8, the copy before the deletion "xN"
    // at 10 (N the real day). The copies kept at the end, by name.
    QTest::addColumn<QList<int>>("clockOff");
    QTest::addColumn<QList<int>>("deletionDays");
    QTest::addColumn<QStringList>("kept");

    auto days = [](std::initializer_list<std::pair<int, int>> runs) {
        QList<int> out;
        for (const auto &[count, off] : runs)
            for (int i = 0; i < count; ++i)
                out.append(off);
        return out;
    };
    // Ten days right, then ten starts with the clock 40 days behind: the copies of
    // those days are kept as any are (the last seven, the newest of each week), and
    // the earlier ones, dated ahead of the clock, are not touched.
    QTest::newRow("back 40 days") << days({{10, 0}, {10, -40}}) << QList<int>{15}
                                  << QStringList{"d3", "d4", "d5", "d6", "d7", "d8", "d9", "d11", "d13", "d14",
                                                 "d15", "d16", "d17", "d18", "d19", "x15"};
    // Then right again for ten days: the days behind count as the day after them,
    // and the copy before the deletion lives its 30 days from there.
    QTest::newRow("back 40 days, then right again") << days({{10, 0}, {10, -40}, {10, 0}}) << QList<int>{15}
                                                    << QStringList{"d9", "d20", "d23", "d24", "d25", "d26", "d27",
                                                                   "d28", "d29", "x15"};
    // Forward by 40 days: yesterday's copies are no month old.
    QTest::newRow("forward 40 days") << days({{10, 0}, {3, 40}}) << QList<int>{8}
                                     << QStringList{"d6", "d7", "d8", "d9", "d10", "d11", "d12", "x8"};
    // A year ahead for three days: the copies from the future take none of the
    // seven places of the last days.
    QTest::newRow("copies from the future") << days({{3, 365}, {10, 0}}) << QList<int>{}
                                            << QStringList{"d0", "d1", "d2", "d6", "d7", "d8", "d9", "d10", "d11", "d12"};
}

void tst_Backups::wrongClocks()
{
    QFETCH(QList<int>, clockOff);
    QFETCH(QList<int>, deletionDays);
    QFETCH(QStringList, kept);
    DatabaseFixture fx;
    QDateTime clock;
    BackupTesting::setClock([&clock] { return clock; });
    QHash<QString, QString> labels;
    auto newest = [&] {
        const QVector<BackupCopy> copies = listBackups(fx.dbPath());
        return copies.isEmpty() ? QString() : copies.first().path;
    };
    for (int real = 0; real < clockOff.size(); ++real) {
        clock = day(real + clockOff[real], 8);
        QVERIFY2(makeDailyBackupIfDue(fx.dbPath()), qPrintable(QStringLiteral("day %1").arg(real)));
        labels.insert(newest(), QStringLiteral("d%1").arg(real));
        if (deletionDays.contains(real)) {
            clock = day(real + clockOff[real], 10);
            backupBeforeDeletion(Lesson, fx.dbPath());
            labels.insert(newest(), QStringLiteral("x%1").arg(real));
        }
    }
    QStringList names;
    for (const BackupCopy &copy : listBackups(fx.dbPath()))
        names.prepend(shortName(copy, labels));
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return a.front() != b.front() ? a.front() < b.front() : a.mid(1).toInt() < b.mid(1).toInt();
    });
    QVERIFY2(names == kept, qPrintable(names.join(QLatin1Char(' '))));
}

// A copy killed midway leaves its hidden temporary file; the next start removes it,
// but never one that a copy in progress (another instance) holds.
void tst_Backups::leftoverOfAKilledCopyGoesAtTheNextStart()
{
    DatabaseFixture fx;
    QDateTime clock = day(0);
    BackupTesting::setClock([&clock] { return clock; });
    QVERIFY(makeDailyBackupIfDue(fx.dbPath()));
    const QString folder = backupFolder(fx.dbPath());
    const QString killed = folder + QStringLiteral("/.2026-03-03_08-00-00-000_2_taeglich.mdb.tmp");
    const QString writing = folder + QStringLiteral("/.2026-03-03_08-00-00-001_2_taeglich.mdb.tmp");
    for (const QString &file : {killed, writing, killed + QStringLiteral("-journal")})
        QVERIFY(QFile::copy(fx.dbPath(), file));
    const int held = ::open(QFile::encodeName(writing).constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(held >= 0);
    QVERIFY(::flock(held, LOCK_EX) == 0);
    // The same day: no copy is due, the leftovers go all the same.
    QVERIFY(!makeDailyBackupIfDue(fx.dbPath()));
    const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    ::close(held);
    QCOMPARE(left, (QStringList{QFileInfo(writing).fileName(), QFileInfo(listBackups(fx.dbPath()).first().path).fileName()}));
}

QTEST_GUILESS_MAIN(tst_Backups)
#include "tst_backups.moc"
