/*
 * Runs the real program's command line against a fixture of the test's own and checks the database
 * and the files it leaves. The import and export round trip has outside readers check the exports
 * (Python's csv module for the text formats, xmllint for KVTML) and then imports the KVTML again
 * under a new name. A table of refusals feeds files, devices and a named pipe to import and
 * export, and checks the exit code, the wording of the error output and that the set of tables is
 * unchanged. One test empties the database file before an export, and the last compares the
 * options named by --help with those in the manual page source.
 */
#include "support/fixture.h"
#include "support/programrun.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <sys/stat.h>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTest>

// The command line runs the real program in a program folder of the test's own, with
// no display at all, and reads the database back.
class tst_CommandLine : public QObject {
    Q_OBJECT
private slots:
    void importThenExportWithOtherReaders();
    void refusals_data();
    void refusals();
    void databaseFailureShowsItsNumber();
    void helpAndManualPageNameTheSameOptions();

private:
    using Run = ProgramRun;
    static Run run(const Fixture &fx, const QStringList &args) { return runProgram(fx, QStringLiteral(PROGRAM), args); }
};

void tst_CommandLine::importThenExportWithOtherReaders()
{
    Fixture fx;
    const QString list = fx.folder() + QStringLiteral("/Lektion 5.csv");
    QFile f(list);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // A header line and two rows: the first value holds a semicolon and doubled quotes inside
    // quotes, and the second has a typographic apostrophe and a ligature, so quoting and non-ASCII
    // text are both tested.
    f.write("Französisch;Deutsch\n\"l'été; \"\"chaud\"\"\";der Sommer\nl’œuf;das Ei\n");
    f.close();
    Run r = run(fx, {QStringLiteral("--importieren"), list});
    QCOMPARE(r.code, 0);
    // The table is named after the file, with the blank in "Lektion 5" becoming an underscore:
    // "Lektion_5".
    QCOMPARE(fx.registry(QStringLiteral("TabName")).last(), QStringLiteral("Lektion_5"));
    const QList<QStringList> rows{{QStringLiteral("l'été; \"chaud\""), QStringLiteral("der Sommer")},
                                  {QStringLiteral("l’œuf"), QStringLiteral("das Ei")}};
    // The header line is not kept as a row, and the quoted value comes back with its outer quotes
    // gone and the doubled quotes made single.
    QCOMPARE(fx.rows(QStringLiteral("Lektion_5")), rows);

    // Python's csv module reads both text exports back; xmllint finds the KVTML well formed.
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    // The import checks above have already run by the time a missing tool skips the rest.
    if (python.isEmpty() || xmllint.isEmpty())
        QSKIP("python3 and xmllint are needed to read the exports with other readers");
    // CSV is exported with ";" and TSV with a tab, and the script is given the matching delimiter;
    // "utf-8-sig" drops a byte order mark if the export writes one.
    for (const QString &ext : {QStringLiteral("csv"), QStringLiteral("tsv")}) {
        const QString out = fx.folder() + QStringLiteral("/aus.") + ext;
        QCOMPARE(run(fx, {QStringLiteral("--exportieren"), QStringLiteral("Lektion_5"), out}).code, 0);
        QProcess py;
        py.start(python, {QStringLiteral("-c"),
                          QStringLiteral("import csv,sys\n"
                                         "rows=list(csv.reader(open(sys.argv[1],encoding='utf-8-sig',newline=''),"
                                         "delimiter=sys.argv[2]))\n"
                                         "print(repr(rows))"),
                          out, ext == QLatin1String("csv") ? QStringLiteral(";") : QStringLiteral("\t")});
        QVERIFY(py.waitForFinished(30000));
        const QString seen = QString::fromUtf8(py.readAllStandardOutput()).trimmed();
        // Only the CSV export carries a header row (F-Vok, D-Vok) before the two rows; the TSV
        // export starts straight with them.
        const QString body = QStringLiteral("['l\\'été; \"chaud\"', 'der Sommer'], ['l’œuf', 'das Ei']]");
        QCOMPARE(seen, ext == QLatin1String("csv") ? QStringLiteral("[['F-Vok', 'D-Vok'], ") + body
                                                    : QStringLiteral("[") + body);
    }
    const QString kvtml = fx.folder() + QStringLiteral("/aus.kvtml");
    QCOMPARE(run(fx, {QStringLiteral("--exportieren"), QStringLiteral("Lektion_5"), kvtml}).code, 0);
    // With --noout, xmllint prints nothing and exits with 0 only if the file is well formed.
    QCOMPARE(QProcess::execute(xmllint, {QStringLiteral("--noout"), kvtml}), 0);
    // And back in under a new name: the same rows.
    QCOMPARE(run(fx, {QStringLiteral("--importieren"), kvtml, QStringLiteral("--name"), QStringLiteral("Zurueck")}).code, 0);
    QCOMPARE(fx.rows(QStringLiteral("Zurueck")), rows);
}

void tst_CommandLine::refusals_data()
{
    // Bytes written to liste.csv before each row runs; rows that do not use the file leave it
    // empty.
    QTest::addColumn<QByteArray>("content");
    // PIPE likewise stands for the named pipe that refusals creates.
    QTest::addColumn<QStringList>("args"); // FILE stands for the written file
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("message");
    // A value of 101 characters on the second line is refused, and the message names that line.
    QTest::newRow("over-long value") << QByteArray("a;b\nc;") + QByteArray(101, 'x') + "\n"
                                     << QStringList{QStringLiteral("--importieren"), QStringLiteral("FILE")} << 1
                                     << QStringLiteral("Zeile 2");
    // A line with three values is refused with the number of columns it found.
    QTest::newRow("three columns") << QByteArray("a;b;c\n") << QStringList{QStringLiteral("--importieren"), QStringLiteral("FILE")}
                                   << 1 << QStringLiteral("3 Spalten");
    QTest::newRow("missing file") << QByteArray() << QStringList{QStringLiteral("--importieren"), QStringLiteral("/nicht/da.csv")}
                                  << 1 << QStringLiteral("„/nicht/da.csv“ gibt es nicht");
    QTest::newRow("a folder") << QByteArray() << QStringList{QStringLiteral("--importieren"), QStringLiteral("/tmp")}
                              << 1 << QStringLiteral("ist ein Ordner");
    // /dev/zero never reaches an end, so it must be refused as not a regular file before anything
    // is read.
    QTest::newRow("a device that never ends") << QByteArray()
                                              << QStringList{QStringLiteral("--importieren"), QStringLiteral("/dev/zero")}
                                              << 1 << QStringLiteral("keine gewöhnliche Datei");
    // 300000 zero bytes are refused as binary data rather than read as text.
    QTest::newRow("zero bytes in a file") << QByteArray(300000, '\0')
                                          << QStringList{QStringLiteral("--importieren"), QStringLiteral("FILE")} << 1
                                          << QStringLiteral("Binärdaten");
    // Three megabytes without a line break go past the one-megabyte line limit the message states.
    QTest::newRow("a line without end") << QByteArray(3 * 1024 * 1024, 'a')
                                        << QStringList{QStringLiteral("--importieren"), QStringLiteral("FILE")} << 1
                                        << QStringLiteral("länger als ein Megabyte");
    // U+202E (right-to-left override) must be named in the message as the text "U+202E" followed
    // by the value, and refusals checks that the raw character never appears.
    QTest::newRow("mirroring character quoted") << QByteArray("trop;") + QString(QChar(0x202E)).toUtf8() + QByteArray(120, 'x') + "\n"
                                                << QStringList{QStringLiteral("--importieren"), QStringLiteral("FILE")}
                                                << 1 << QStringLiteral("„U+202Exxx");
    // Export onto the named pipe is refused as not a regular file, and the pipe must still be
    // there afterwards.
    QTest::newRow("export onto a pipe") << QByteArray()
                                        << QStringList{QStringLiteral("--exportieren"), QStringLiteral("Beispiel_Lektion1"),
                                                       QStringLiteral("PIPE")}
                                        << 1 << QStringLiteral("keine gewöhnliche Datei");
    QTest::newRow("export into a missing folder")
        << QByteArray()
        << QStringList{QStringLiteral("--exportieren"), QStringLiteral("Beispiel_Lektion1"), QStringLiteral("/nicht/da/x.csv")}
        << 1 << QStringLiteral("Den Ordner „/nicht/da“ gibt es nicht");
    QTest::newRow("unknown file to export") << QByteArray()
                                            << QStringList{QStringLiteral("--exportieren"), QStringLiteral("Gibtsnicht"),
                                                           QStringLiteral("x.csv")}
                                            << 1 << QStringLiteral("keine Datei");
    // The ".doc" ending names no known format: exit 2, with a message that lists ".kvtml" among
    // the accepted endings.
    QTest::newRow("no format") << QByteArray()
                               << QStringList{QStringLiteral("--exportieren"), QStringLiteral("Beispiel_Lektion1"),
                                              QStringLiteral("x.doc")}
                               << 2 << QStringLiteral(".kvtml");
    // An unknown option gives exit 2 and points to --help.
    QTest::newRow("unknown option") << QByteArray() << QStringList{QStringLiteral("--drucken")} << 2
                                    << QStringLiteral("--help");
}

void tst_CommandLine::refusals()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, message);
    Fixture fx;
    // Every row writes its content to the same file name, even when its arguments name some other
    // path.
    const QString file = fx.folder() + QStringLiteral("/liste.csv");
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();
    args.replaceInStrings(QStringLiteral("FILE"), file);
    const QString pipe = fx.folder() + QStringLiteral("/rohr.csv");
    // mkfifo fails on a path that already exists, so this needs a folder where rohr.csv has not
    // been made yet.
    QVERIFY(::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
    args.replaceInStrings(QStringLiteral("PIPE"), pipe);
    // Table names are taken before the run and compared after it, so a refusal may neither add nor
    // drop a table.
    const QStringList tables = fx.tables();
    const Run r = run(fx, args);
    QCOMPARE(r.code, code);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    // The system's and the engine's own words never reach the teacher.
    QVERIFY2(!r.err.contains(QRegularExpression(QStringLiteral("denied|No such|Unknown error|refers to|bad_alloc"))),
             qPrintable(r.err));
    // The raw override character must never be written out, only its quoted "U+202E" form.
    QVERIFY(!r.err.contains(QChar(0x202E)));
    QCOMPARE(fx.tables(), tables);
    // The pipe is still there and still not a regular file, so no export has replaced it with a
    // file of its own.
    QVERIFY(QFileInfo(pipe).isFile() == false && QFileInfo(pipe).exists());
}

void tst_CommandLine::databaseFailureShowsItsNumber()
{
    Fixture fx;
    QFile db(fx.dbPath());
    QVERIFY(db.resize(0)); // a database that is none of ours
    const Run r = run(fx, {QStringLiteral("--exportieren"), QStringLiteral("Beispiel_Lektion1"), fx.folder() + QStringLiteral("/x.csv")});
    QCOMPARE(r.code, 1);
    // The message gives an error number and a description in the program's own wording.
    QVERIFY2(r.err.contains(QStringLiteral("Fehlernummer: 3343; Beschreibung: ")), qPrintable(r.err));
    // A failed database leaves no export file behind.
    QVERIFY(!QFile::exists(fx.folder() + QStringLiteral("/x.csv")));
}

// Every option the program answers to is in its manual page, and the manual page
// documents no option the program does not know.
void tst_CommandLine::helpAndManualPageNameTheSameOptions()
{
    Fixture fx;
    const Run help = run(fx, {QStringLiteral("--help")});
    QCOMPARE(help.code, 0);
    // The manual page is read from the source tree, so the test compares against the page as it is
    // packaged.
    QFile page(QStringLiteral(SOURCE_DIR "/packaging/sprachwabe.1.in"));
    QVERIFY(page.open(QIODevice::ReadOnly));
    // In the manual page's source every minus of an option is written "\-".
    const QString manual = QString::fromUtf8(page.readAll()).replace(QStringLiteral("\\-"), QStringLiteral("-"));
    const auto options = [](const QString &text) {
        // One or two hyphens and then lower-case letters, with no letter, digit, underscore or
        // hyphen just before; for example "--klasse" is matched whole, while in "--foo-bar" only
        // "--foo" is taken because the "-bar" follows a letter.
        static const QRegularExpression option(QStringLiteral("(?<![\\w-])--?[a-z]+"));
        QSet<QString> found;
        for (const auto &m : option.globalMatch(text))
            found.insert(m.captured());
        return found;
    };
    QSet<QString> inHelp = options(help.out);
    QVERIFY(inHelp.contains(QStringLiteral("--importieren")));
    inHelp.insert(QStringLiteral("-h")); // the short form of --help, which --help itself does not list
    // Set equality fails on an option missing from either side, not only on one missing from the
    // manual.
    QCOMPARE(options(manual), inHelp);
}

SPRACHWABE_TEST_MAIN(tst_CommandLine)
#include "tst_commandline.moc"
