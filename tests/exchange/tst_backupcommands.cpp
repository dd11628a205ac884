/*
 * Runs the built program without a display as a child process against a test database from which a
 * vocabulary file was deleted, and checks exit code, message and database effect of listing and
 * restoring backups. The deletion leaves exactly one copy, which the call table in `calls_data`
 * refers to by the placeholders COPY and CUT. `cutCopyOf` adds a damaged copy, and the last two
 * tests cover a backup folder the caller may not read and a program folder whose name holds a
 * direction override and a line break.
 */
#include "support/fixture.h"
#include "support/programrun.h"
#include "support/rights.h"

#include "store/backups.h"
#include "store/fileoperations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// A copy of the newest one, cut short, under the name of a copy made later.
QString cutCopyOf(const QString &copy)
{
    // The 2099 date puts this file after the real copy in name order, so a restore without `--aus`
    // meets the damaged copy before the whole one.
    const QString cut = QFileInfo(copy).absolutePath() + QStringLiteral("/2099-01-01_08-00-00-000_9_taeglich.mdb");
    // An empty result means the copy failed, and the caller's `QVERIFY` stops the row.
    if (!QFile::copy(copy, cut))
        return {};
    QFile file(cut);
    // Halving the size cuts the file short on disk through its name, without opening it.
    file.resize(file.size() / 2);
    return cut;
}
} // namespace

// The backups from the command line: the real program, without a display, in a
// program folder of the test's own, after a file was deleted.
class tst_BackupCommands : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { prepareTestApplication(); }
    void calls_data();
    void calls();
    void unreadableFolderIsNoEmptyList();
    void pathsAreShownSafely();
};

void tst_BackupCommands::calls_data()
{
    // COPY becomes the bare file name of the one copy, while CUT becomes the full path of the cut
    // copy.
    QTest::addColumn<QStringList>("args"); // COPY stands for the copy's file name
    QTest::addColumn<int>("code");
    // The text is looked for on standard output when the expected code is 0, else on standard
    // error.
    QTest::addColumn<QString>("said"); // on standard output (0) or error
    // Empty means nothing may be restored, so the database tables must stay as they were.
    QTest::addColumn<QString>("restoredAs");
    QTest::addColumn<bool>("cutCopy"); // a newer copy, cut short, lies beside the whole one

    const QString lesson = QStringLiteral("Beispiel_Lektion1");
    QTest::newRow("list") << QStringList{"--sicherungen"} << 0
                          << QStringLiteral("\tvor dem Löschen von „Beispiel_Lektion1“\t") << "" << false;
    QTest::newRow("restore from the newest copy") << QStringList{"--wiederherstellen", lesson} << 0
                                                  << "zurückgeholt: 22 Wörter, 0 Karten und 0 Antworten." << lesson << false;
    QTest::newRow("restore under a new name") << QStringList{"--wiederherstellen", lesson, "--name", "Lektion_zurueck"}
                                              << 0 << "„Lektion_zurueck“" << "Lektion_zurueck" << false;
    QTest::newRow("restore from a named copy") << QStringList{"--wiederherstellen", lesson, "--aus", "COPY"} << 0
                                               << "zurückgeholt" << lesson << false;
    QTest::newRow("no copy holds it") << QStringList{"--wiederherstellen", "Gibtsnicht"} << 1
                                      << "Keine Sicherungskopie" << "" << false;
    QTest::newRow("name taken") << QStringList{"--wiederherstellen", "Beispiel_Verben"} << 1
                                << "Es gibt schon eine Datei" << "" << false;
    QTest::newRow("no such copy") << QStringList{"--wiederherstellen", lesson, "--aus", "nichtda.mdb"} << 1
                                  << "gibt es nicht" << "" << false;
    // Exit code 2 marks a wrong call and points to `--help`, while 1 marks a refusal such as a
    // missing or damaged copy.
    QTest::newRow("no name") << QStringList{"--wiederherstellen"} << 2 << "--help" << "" << false;
    QTest::newRow("option without value") << QStringList{"--wiederherstellen", lesson, "--aus"} << 2 << "fehlt" << "" << false;
    QTest::newRow("list marks a damaged copy") << QStringList{"--sicherungen"} << 0 << "\ttäglich (beschädigt)\t" << ""
                                               << true;
    QTest::newRow("restore passes over a damaged copy") << QStringList{"--wiederherstellen", lesson} << 0
                                                        << "zurückgeholt" << lesson << true;
    QTest::newRow("restore from a damaged copy") << QStringList{"--wiederherstellen", lesson, "--aus", "CUT"} << 1
                                                 << "2099-01-01_08-00-00-000_9_taeglich.mdb“ ist beschädigt" << ""
                                                 << true;
    QTest::newRow("list takes nothing more") << QStringList{"--sicherungen", "x"} << 2 << "--help" << "" << false;
}

void tst_BackupCommands::calls()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, said);
    QFETCH(QString, restoredAs);
    QFETCH(bool, cutCopy);
    Fixture fx;
    const QList<QStringList> words = fx.rows(QStringLiteral("Beispiel_Lektion1"));
    // Dropping the file makes the backup copy, and removing its name afterwards frees it, so a
    // restore under the old name is not refused as taken.
    dropFile(FileType::Vocabulary, QStringLiteral("Beispiel_Lektion1"), fx.dbPath());
    removeFileName(FileType::Vocabulary, QStringLiteral("Beispiel_Lektion1"), fx.dbPath());
    const QVector<BackupCopy> copies = listBackups(fx.dbPath());
    QCOMPARE(copies.size(), 1);
    args.replaceInStrings(QStringLiteral("COPY"), QFileInfo(copies[0].path).fileName());
    if (cutCopy) {
        const QString cut = cutCopyOf(copies[0].path);
        QVERIFY(!cut.isEmpty());
        args.replaceInStrings(QStringLiteral("CUT"), cut);
    }
    // Taken before the run, so that a failing call can be shown to leave every table untouched.
    const QStringList tables = fx.tables();

    const ProgramRun r = runProgram(fx, QStringLiteral(PROGRAM), args);
    const QString &out = r.out;
    const QString &err = r.err;
    QCOMPARE(r.code, code);
    QVERIFY2((code == 0 ? out : err).contains(said), qPrintable(out + err));
    // A successful listing ends with the full path of the single whole copy.
    if (args.first() == QLatin1String("--sicherungen") && code == 0)
        QVERIFY2(out.trimmed().endsWith(copies[0].path), qPrintable(out));
    if (restoredAs.isEmpty()) {
        QCOMPARE(fx.tables(), tables);
    } else {
        QCOMPARE(fx.rows(restoredAs), words);
        // After a restore the registry's TabName list must read exactly the restored name.
        QCOMPARE(fx.registry(QStringLiteral("TabName")), QStringList{restoredAs});
    }
}

// Run by a pupil who may not read the folder of the copies: a German refusal and
// exit 1, never an empty list that says there are no copies.
void tst_BackupCommands::unreadableFolderIsNoEmptyList()
{
    if (!rightsMatter())
        QSKIP("root reads everywhere and may not act as another user here");
    Fixture fx;
    makeBackup(BackupReason::Daily, QString(), fx.dbPath());
    // The program is copied beside the database, so it works on this folder's database and not on
    // one elsewhere.
    const QString program = fx.folder() + QStringLiteral("/sprachwabe");
    QVERIFY(QFile::copy(QStringLiteral(PROGRAM), program));
    QVERIFY(QFile::setPermissions(fx.folder(), rights::Writable | rights::Searchable));
    QVERIFY(QFile::setPermissions(fx.dbPath(), rights::Writable));
    QVERIFY(QFile::setPermissions(program, rights::ReadOnly | rights::Searchable));
    // Mode 0333 keeps write and search but takes away read for everyone, so the folder can be
    // entered but not listed.
    QVERIFY(::chmod(QFile::encodeName(backupFolder(fx.dbPath())).constData(), 0333) == 0);
    QProcess p;
    // As root the child drops to uid and gid 65534 so the rights apply. A failed drop ends it with
    // 99, which then fails the exit code check.
    p.setChildProcessModifier([] {
        if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(99);
    });
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    // HOME points into the fixture folder, so the child reads no settings of the user running the
    // tests.
    env.insert(QStringLiteral("HOME"), fx.folder());
    p.setProcessEnvironment(env);
    p.start(program, {QStringLiteral("--sicherungen")});
    QVERIFY(p.waitForFinished(60000));
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    QCOMPARE(p.exitCode(), 1);
    QVERIFY2(err.contains(QStringLiteral("darf nicht gelesen werden")) && err.contains(QStringLiteral("Sicherungen")),
             qPrintable(err));
    QCOMPARE(p.readAllStandardOutput(), QByteArray());
    // Read is given back so the fixture can remove the backup folder afterwards.
    QVERIFY(::chmod(QFile::encodeName(backupFolder(fx.dbPath())).constData(), 0700) == 0);
}

// A program folder whose name turns text around or breaks lines: each copy is one
// line, and the path reads as the file lists show it.
void tst_BackupCommands::pathsAreShownSafely()
{
    Fixture fx;
    QTemporaryDir outer;
    // U+202E turns the following text around when shown, and the newline would split a listing
    // line in two.
    const QString folder = outer.filePath(QStringLiteral("Schule\u202Elesen\nzwei"));
    QVERIFY(QDir().mkpath(folder));
    const QString db = folder + QStringLiteral("/db1.mdb");
    QVERIFY(QFile::copy(fx.dbPath(), db));
    QVERIFY(QFile::copy(QStringLiteral(PROGRAM), folder + QStringLiteral("/sprachwabe")));
    dropFile(FileType::Vocabulary, QStringLiteral("Beispiel_Lektion1"), db);
    removeFileName(FileType::Vocabulary, QStringLiteral("Beispiel_Lektion1"), db);
    // This daily copy is the second one beside the copy made by the deletion, which is why the
    // listing below counts two lines.
    makeBackup(BackupReason::Daily, QString(), db);

    for (const QStringList &args : {QStringList{QStringLiteral("--sicherungen")},
                                    QStringList{QStringLiteral("--wiederherstellen"), QStringLiteral("Beispiel_Lektion1")}}) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        p.setProcessEnvironment(env);
        p.start(folder + QStringLiteral("/sprachwabe"), args);
        QVERIFY(p.waitForFinished(60000));
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        QCOMPARE(p.exitCode(), 0);
        // The override must be written out as the text U+202E and must not appear as the raw
        // character.
        QVERIFY2(!out.contains(QChar(0x202E)) && out.contains(QStringLiteral("SchuleU+202Elesen")), qPrintable(out));
        // One line per copy (two copies), or the one line of the restore.
        QCOMPARE(out.count(QLatin1Char('\n')), args.size() == 1 ? 2 : 1);
        if (args.size() > 1)
            QVERIFY2(out.contains(QStringLiteral("aus „")) && out.contains(QStringLiteral("Beispiel_Lektion1“ zurückgeholt")),
                     qPrintable(out));
    }
}

SPRACHWABE_TEST_MAIN(tst_BackupCommands)
#include "tst_backupcommands.moc"
