#include "support/fixture.h"
#include "support/programrun.h"

#include "store/backups.h"
#include "store/fileoperations.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

// The backups from the command line: the real program, without a display, in a
// program folder of the test's own, after a file was deleted.
class tst_BackupCommands : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { prepareTestApplication(); }
    void calls_data();
    void calls();
};

void tst_BackupCommands::calls_data()
{
    QTest::addColumn<QStringList>("args"); // COPY stands for the copy's file name
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("said"); // on standard output (0) or error
    QTest::addColumn<QString>("restoredAs");

    const QString lesson = QStringLiteral("Beispiel_Lektion1");
    QTest::newRow("list") << QStringList{"--sicherungen"} << 0
                          << QStringLiteral("\tvor dem Löschen von „Beispiel_Lektion1“\t") << "";
    QTest::newRow("restore from the newest copy") << QStringList{"--wiederherstellen", lesson} << 0 << "zurückgeholt"
                                                  << lesson;
    QTest::newRow("restore under a new name") << QStringList{"--wiederherstellen", lesson, "--name", "Lektion_zurueck"}
                                              << 0 << "„Lektion_zurueck“" << "Lektion_zurueck";
    QTest::newRow("restore from a named copy") << QStringList{"--wiederherstellen", lesson, "--aus", "COPY"} << 0
                                               << "zurückgeholt" << lesson;
    QTest::newRow("no copy holds it") << QStringList{"--wiederherstellen", "Gibtsnicht"} << 1
                                      << "Keine Sicherungskopie" << "";
    QTest::newRow("name taken") << QStringList{"--wiederherstellen", "Beispiel_Verben"} << 1
                                << "Es gibt schon eine Datei" << "";
    QTest::newRow("no such copy") << QStringList{"--wiederherstellen", lesson, "--aus", "nichtda.mdb"} << 1
                                  << "gibt es nicht" << "";
    QTest::newRow("no name") << QStringList{"--wiederherstellen"} << 2 << "--help" << "";
    QTest::newRow("option without value") << QStringList{"--wiederherstellen", lesson, "--aus"} << 2 << "fehlt" << "";
    QTest::newRow("list takes nothing more") << QStringList{"--sicherungen", "x"} << 2 << "--help" << "";
}

void tst_BackupCommands::calls()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, said);
    QFETCH(QString, restoredAs);
    Fixture fx;
    const QList<QStringList> words = fx.rows(QStringLiteral("Beispiel_Lektion1"));
    dropFile(FileType::Vocabulary, QStringLiteral("Beispiel_Lektion1"), fx.dbPath());
    removeFileName(FileType::Vocabulary, QStringLiteral("Beispiel_Lektion1"), fx.dbPath());
    const QVector<BackupCopy> copies = listBackups(fx.dbPath());
    QCOMPARE(copies.size(), 1);
    args.replaceInStrings(QStringLiteral("COPY"), QFileInfo(copies[0].path).fileName());
    const QStringList tables = fx.tables();

    const ProgramRun r = runProgram(fx, QStringLiteral(PROGRAM), args);
    const QString &out = r.out;
    const QString &err = r.err;
    QCOMPARE(r.code, code);
    QVERIFY2((code == 0 ? out : err).contains(said), qPrintable(out + err));
    if (args.first() == QLatin1String("--sicherungen") && code == 0)
        QVERIFY2(out.trimmed().endsWith(copies[0].path), qPrintable(out));
    if (restoredAs.isEmpty()) {
        QCOMPARE(fx.tables(), tables);
    } else {
        QCOMPARE(fx.rows(restoredAs), words);
        QCOMPARE(fx.registry(QStringLiteral("TabName")), QStringList{restoredAs});
    }
}

SPRACHWABE_TEST_MAIN(tst_BackupCommands)
#include "tst_backupcommands.moc"
