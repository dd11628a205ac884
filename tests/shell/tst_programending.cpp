#include "support/fixture.h"
#include "support/silentvoice.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

// The real program on a display of the test's own, with a speech service that never
// answers: it ends at once all the same, through its menu and at the system's request.
class tst_ProgramEnding : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void endsWhileTheVoiceDoesNotAnswer_data();
    void endsWhileTheVoiceDoesNotAnswer();

private:
    // Runs xdotool on the test's display; false when it failed.
    bool xdotool(const QStringList &args, QByteArray *out = nullptr);
    QProcess m_display;
    QString m_displayName;
};

void tst_ProgramEnding::initTestCase()
{
    prepareTestApplication();
    for (const char *tool : {"Xvfb", "xdotool", "python3"})
        QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(),
                 qPrintable(QStringLiteral("%1 is missing: tools/install-deps.sh --tests installs it").arg(tool)));
    // The X server picks a free display and names it on its output.
    m_display.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                                            QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                                            QStringLiteral("1280x1024x24")});
    QVERIFY(m_display.waitForStarted());
    QByteArray number;
    QDeadlineTimer deadline(30000);
    while (!number.contains('\n') && !deadline.hasExpired() && m_display.state() == QProcess::Running) {
        m_display.waitForReadyRead(200);
        number += m_display.readAllStandardOutput();
    }
    QVERIFY2(number.contains('\n'), "the X server did not start");
    m_displayName = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
}

void tst_ProgramEnding::cleanupTestCase()
{
    m_display.terminate();
    m_display.waitForFinished();
}

bool tst_ProgramEnding::xdotool(const QStringList &args, QByteArray *out)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_displayName);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("xdotool"), args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return false;
    if (out)
        *out = p.readAllStandardOutput().trimmed();
    return true;
}

void tst_ProgramEnding::endsWhileTheVoiceDoesNotAnswer_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Datei → Beenden") << "menu";
    QTest::newRow("SIGTERM") << "signal";
}

void tst_ProgramEnding::endsWhileTheVoiceDoesNotAnswer()
{
    QFETCH(QString, how);
    Fixture fx;
    SilentVoiceService voice(fx.folder() + QStringLiteral("/stumm.sock"));
    QVERIFY(voice.waitUntilListening());

    // The program runs from a copy beside the fixture's database, as from its folder.
    const QString program = fx.folder() + QStringLiteral("/sprachwabe");
    QVERIFY(QFile::copy(QStringLiteral(PROGRAM), program));
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_displayName);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("SPEECHD_ADDRESS"), QStringLiteral("unix_socket:") + fx.folder() + QStringLiteral("/stumm.sock"));
    run.setProcessEnvironment(env);
    run.start(program, {});
    QVERIFY(run.waitForStarted());
    auto stop = qScopeGuard([&] {
        run.kill();
        run.waitForFinished();
    });
    // The program asks for the voice as soon as its windows stand, and gets no answer.
    QVERIFY2(voice.waitUntilAsked(60000), "the program did not ask the speech service");

    QElapsedTimer clock;
    if (how == QLatin1String("menu")) {
        QByteArray window;
        QVERIFY(xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--name"),
                         QStringLiteral("^Sprachwabe Second Edition")},
                        &window));
        window = window.split('\n').first();
        QVERIFY(xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::fromLatin1(window)}));
        // Alt+D opens "Datei", E is "B&enden".
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("alt+d")}));
        QTest::qWait(300);
        clock.start();
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("e")}));
    } else {
        clock.start();
        run.terminate();
    }
    QVERIFY2(run.waitForFinished(2000),
             qPrintable(QStringLiteral("still running after %1 ms").arg(clock.elapsed())));
    QCOMPARE(run.exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.exitCode(), 0);
}

SPRACHWABE_TEST_MAIN(tst_ProgramEnding)
#include "tst_programending.moc"
