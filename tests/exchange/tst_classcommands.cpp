// The class folder from the command line, as the real program runs without a
// display: the teacher hands out and reads the class's state, the pupil
// synchronises; the password comes only from SPRACHWABE_PASSWORT.
#include "support/classanswers.h"
#include "support/davserver.h"
#include "support/fixture.h"
#include "support/programrun.h"

#include "services/classfolder.h"
#include "store/exchange.h"

#include <QTest>

namespace {
// Class number used for every DAV server call here; each test resets this class on the server
// before running the program.
constexpr int Class = 2;

// Runs the program beside a database of its own, with a password in the
// environment (or none) and settings of the test's own.
ProgramRun run(const QString &folder, const QStringList &args, const QString &password)
{
    // The program is copied into the person's folder only once, so later runs in the same folder
    // reuse the copy; a failed copy is reported as code -1 with a message on the error side
    // instead of running anything.
    const QString copy = folder + QStringLiteral("/sprachwabe");
    if (!QFile::exists(copy) && !QFile::copy(QStringLiteral(PROGRAM), copy))
        return {-1, {}, QStringLiteral("the program could not be copied")};
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Both variables go, so the run has no display to open and no platform handed in from outside,
    // which is how it runs on a machine without a screen.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    // No keyring to ask: the password comes from the environment or not at all.
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    // Settings live in the folder's own config directory, so the teacher's and the pupil's runs
    // never share settings or touch the user's own.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder + QStringLiteral("/config"));
    // A password inherited from the caller is removed first; a null password then leaves the
    // variable unset, which the "no password" refusal relies on.
    env.remove(QStringLiteral("SPRACHWABE_PASSWORT"));
    if (!password.isNull())
        env.insert(QStringLiteral("SPRACHWABE_PASSWORT"), password);
    p.setProcessEnvironment(env);
    p.start(copy, args);
    // A run that takes longer than a minute is killed and reported as code -1, so a hanging
    // program fails the test instead of stalling it.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return {-1, {}, QStringLiteral("the program did not end within a minute")};
    }
    // A crash counts as code -1 whatever exit code the process left behind; both outputs are
    // decoded with the local 8-bit codec.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAllStandardOutput()),
            QString::fromLocal8Bit(p.readAllStandardError())};
}
} // namespace

class tst_ClassCommands : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { prepareTestApplication(); }
    void handOutSynchronizeAndClassState();
    void refusals_data();
    void refusals();
};

// One round trip: the teacher hands out a list with a test date, the pupil synchronises twice
// (first receiving the list, then sending logged answers), and the teacher reads back every
// pupil's state.
void tst_ClassCommands::handOutSynchronizeAndClassState()
{
    REQUIRE_DAV_SERVER(server);
    server.reset(Class);
    PersonDatabase teacher, anna;
    // Plain HTTP on this machine needs no confirmation; the program has no test authority.
    const QString address = server.http(Class);
    // The list is imported into the teacher's database only, so handing it out is the only way it
    // can reach the pupil.
    importRows(FileType::Vocabulary, QStringLiteral("Lektion_5"), true, {{"la maison", "das Haus"}, {"le chat", "die Katze"}},
               {}, teacher.path());
    const QStringList teacherCall{QStringLiteral("--klasse"), address, QStringLiteral("--benutzer"), QStringLiteral("lehrer")};

    // The test date is given in day.month.year form and must come back as the list's date when the
    // handed-out file is read from the server's data folder.
    ProgramRun r = run(teacher.dir.path(), QStringList{"--austeilen", "Lektion_5"} + teacherCall + QStringList{"--klassenarbeit", "15.06.2026"},
                       DavServer::password(QStringLiteral("lehrer")));
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out.trimmed(), QStringLiteral("„Lektion_5“ ist als Version 1 ausgeteilt (2 Einträge)."));
    QFile list(server.data(Class) + QStringLiteral("/listen/Lektion_5.kvtml"));
    QVERIFY(list.open(QIODevice::ReadOnly));
    QCOMPARE(klasse::readList(list.readAll(), QStringLiteral("Lektion_5")).info.testDate, QDate(2026, 6, 15));

    const QStringList pupilCall{QStringLiteral("--abgleichen"), QStringLiteral("--klasse"), address,
                                QStringLiteral("--benutzer"), QStringLiteral("anna")};
    // The first synchronisation only brings the new list; answers are logged after it, so the
    // second run has exactly these two to send.
    r = run(anna.dir.path(), pupilCall, DavServer::password(QStringLiteral("anna")));
    QCOMPARE(r.code, 0);
    QVERIFY2(r.out.contains(QStringLiteral("Neue Liste: Lektion_5")), qPrintable(r.out));
    const QDate today = QDate::currentDate();
    logAnswers(anna.path(), {answerRow("Lektion_5", {"la maison", "das Haus"}, today, answerlog::Outcome::Right, {}, today),
                             answerRow("Lektion_5", {"le chat", "die Katze"}, today, answerlog::Outcome::Wrong, "akzent", today)});
    r = run(anna.dir.path(), pupilCall, DavServer::password(QStringLiteral("anna")));
    QCOMPARE(r.code, 0);
    // Two answers, one right and one wrong, both logged today, so they count as 2 answers from 1
    // day.
    QCOMPARE(r.out.trimmed(), QStringLiteral("2 Antworten von 1 Tagen gesendet."));

    r = run(teacher.dir.path(), QStringList{"--klassenstand"} + teacherCall, DavServer::password(QStringLiteral("lehrer")));
    QCOMPARE(r.code, 0);
    // One tab-separated line per pupil and list: the pupil who answered shows counts and today's
    // date in day.month.year, while the two who sent nothing show zeros and empty fields.
    QCOMPARE(r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
             (QStringList{"anna\tLektion_5\t2\t2\t50\t2\t" + today.toString(QStringLiteral("dd.MM.yyyy")),
                          "ben\tLektion_5\t0\t0\t\t0\t", "carla\tLektion_5\t0\t0\t\t0\t"}));
}

// Each row gives the arguments, the password put in the environment, the expected exit code and a
// phrase the error output must contain; exit 2 goes with rows whose arguments alone are wrong.
void tst_ClassCommands::refusals_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("password"); // null: none in the environment
    QTest::addColumn<int>("exit");
    QTest::addColumn<QString>("told");
    // The replacement in refusals swaps every "@" in every argument, so no other argument in these
    // rows may contain one.
    const QString address = QStringLiteral("@"); // stands for the server's plain address
    QTest::newRow("wrong password") << QStringList{"--abgleichen", "--klasse", address, "--benutzer", "anna"}
                                    << "falsch" << 1 << "Benutzername oder Passwort falsch";
    QTest::newRow("no password") << QStringList{"--abgleichen", "--klasse", address, "--benutzer", "anna"} << QString()
                                 << 1 << "SPRACHWABE_PASSWORT";
    // Giving the password as an option is refused even though the environment also holds one.
    QTest::newRow("password as argument") << QStringList{"--abgleichen", "--passwort", "x"} << "x" << 2
                                          << "nie als Angabe";
    // The pupil's own password is used, so the hand-out fails for lack of rights rather than at
    // login; refusals also checks that this password never shows in the error output.
    QTest::newRow("pupil hands out") << QStringList{"--austeilen", "Beispiel_Lektion1", "--klasse", address, "--benutzer", "anna"}
                                     << "Anna-Passwort-1" << 1 << "keine Berechtigung";
    // Port 1 on the local machine, where nothing is expected to answer.
    QTest::newRow("unreachable") << QStringList{"--abgleichen", "--klasse", "http://127.0.0.1:1/klasse/", "--benutzer", "anna"}
                                 << "x" << 1 << "nicht erreichbar";
    // Plain HTTP to a host other than this machine is refused as unencrypted.
    QTest::newRow("plain http elsewhere") << QStringList{"--abgleichen", "--klasse", "http://schule.example/k/", "--benutzer", "anna"}
                                          << "x" << 1 << "nicht verschlüsselt";
    // A year-month-day date is refused; the message names the day.month.year form that is
    // accepted.
    QTest::newRow("bad date") << QStringList{"--austeilen", "Beispiel_Lektion1", "--klasse", address, "--benutzer", "lehrer",
                                             "--klassenarbeit", "2026-06-15"}
                              << "x" << 2 << "TT.MM.JJJJ";
    // Synchronising without a class address or user name is refused with the usage that names
    // both.
    QTest::newRow("nothing chosen") << QStringList{"--abgleichen"} << "x" << 2 << "--klasse URL --benutzer NAME";
}

void tst_ClassCommands::refusals()
{
    QFETCH(QStringList, args);
    QFETCH(QString, password);
    QFETCH(int, exit);
    QFETCH(QString, told);
    REQUIRE_DAV_SERVER(server);
    server.reset(Class);
    // Every "@" becomes the server's plain HTTP address for this class.
    args.replaceInStrings(QStringLiteral("@"), server.http(Class));
    PersonDatabase pupil;
    const ProgramRun r = run(pupil.dir.path(), args, password);
    QCOMPARE(r.code, exit);
    QVERIFY2(r.err.contains(told), qPrintable(r.err));
    // No refusal may echo a password; this substring catches the pupil password used in the
    // hand-out row.
    QVERIFY(!r.err.contains(QStringLiteral("Passwort-1")));
}

SPRACHWABE_TEST_MAIN(tst_ClassCommands)
#include "tst_classcommands.moc"
