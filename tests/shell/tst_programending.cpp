#include "support/fixture.h"
#include "support/silentvoice.h"
#include "support/testdisplay.h"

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
    void endsWhileTheVoiceDoesNotAnswer_data();
    void endsWhileTheVoiceDoesNotAnswer();

private:
    TestDisplay m_display;
};

void tst_ProgramEnding::initTestCase()
{
    prepareTestApplication();
    const QString missing = TestDisplay::missingTool({QStringLiteral("python3")});
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
    QVERIFY2(m_display.start(), "the X server did not start");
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
    QProcessEnvironment env = m_display.environment();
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
        QVERIFY(m_display.focusMainWindow());
        // Alt+D opens "Datei", E is "B&enden".
        QVERIFY(m_display.xdotool({QStringLiteral("key"), QStringLiteral("alt+d")}));
        QTest::qWait(300);
        clock.start();
        QVERIFY(m_display.xdotool({QStringLiteral("key"), QStringLiteral("e")}));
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
