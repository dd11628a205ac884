#include "support/fixture.h"
#include "support/silentvoice.h"
#include "support/testdisplay.h"

#include "store/exchange.h"
#include "store/kinds.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// "Hören und schreiben" with the real French voice: the real program on an X server of
// the test's own, driven from the keyboard, speaks through speech-dispatcher and
// espeak-ng. The sound card is a file: the service's ALSA output is sent through ALSA's
// file plugin, and sox measures what was recorded.
class tst_RealVoice : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void listeningRoundIsHeard();

private:
    TestDisplay m_display;
};

void tst_RealVoice::initTestCase()
{
    prepareTestApplication();
    const QString missing = TestDisplay::missingTool({QStringLiteral("sox"), QStringLiteral("speech-dispatcher")});
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
    QVERIFY2(m_display.start(), "the X server did not start");
}

namespace {
// One figure of sox's "stat" report, e.g. "RMS     amplitude:     0.061".
double soxFigure(const QString &report, const QString &name)
{
    const QRegularExpression line(QRegularExpression::escape(name).replace(QStringLiteral("\\ "), QStringLiteral("\\s+")) +
                                  QStringLiteral(":\\s+(-?[0-9.]+)"));
    const QRegularExpressionMatch m = line.match(report);
    return m.hasMatch() ? m.captured(1).toDouble() : -1;
}
} // namespace

void tst_RealVoice::listeningRoundIsHeard()
{
    Fixture fx;
    QVector<QStringList> rows{{QStringLiteral("la maison"), QStringLiteral("das Haus")},
                              {QStringLiteral("le chien"), QStringLiteral("der Hund")},
                              {QStringLiteral("bonjour"), QStringLiteral("guten Tag")}};
    importRows(FileType::Vocabulary, QStringLiteral("Wörter"), true, rows, {}, fx.dbPath());

    // Everything the service and the sound library read comes from the test's folder:
    // the user's speech settings (ALSA, espeak-ng), ALSA's default device (a file),
    // the runtime folder the program starts the service in.
    const QString home = fx.folder() + QStringLiteral("/home");
    const QString config = fx.folder() + QStringLiteral("/config");
    const QString runtime = fx.folder() + QStringLiteral("/run");
    const QString recording = fx.folder() + QStringLiteral("/gesprochen.raw");
    for (const QString &dir : {home, config + QStringLiteral("/speech-dispatcher"), runtime})
        QVERIFY(QDir().mkpath(dir));
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    auto write = [](const QString &path, const QString &text) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(text.toUtf8()) == text.toUtf8().size();
    };
    QVERIFY(write(home + QStringLiteral("/.asoundrc"),
                  QStringLiteral("pcm.!default {\n  type file\n  slave.pcm \"null\"\n  file \"%1\"\n  format \"raw\"\n}\n")
                      .arg(recording)));
    QVERIFY(write(config + QStringLiteral("/speech-dispatcher/speechd.conf"),
                  QStringLiteral("AudioOutputMethod \"alsa\"\n"
                                 "AddModule \"espeak-ng\" \"sd_espeak-ng\" \"espeak-ng.conf\"\n"
                                 "DefaultModule espeak-ng\n")));

    const QString program = fx.folder() + QStringLiteral("/sprachwabe");
    QVERIFY(QFile::copy(QStringLiteral(PROGRAM), program));
    QProcess run;
    QProcessEnvironment env = m_display.environment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("XDG_CACHE_HOME"), fx.folder() + QStringLiteral("/cache"));
    env.remove(QStringLiteral("SPEECHD_ADDRESS"));
    run.setProcessEnvironment(env);
    run.start(program, {});
    QVERIFY(run.waitForStarted());
    const QString pidFile = runtime + QStringLiteral("/speech-dispatcher/pid/speech-dispatcher.pid");
    auto stop = qScopeGuard([&] {
        run.kill();
        run.waitForFinished();
        stopSpeechService(pidFile);
    });

    // The program starts the service once its windows stand; the chooser offers
    // "Hören und schreiben" only when the French voice has been found.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pidFile), 60000);
    QTest::qWait(3000);
    QVERIFY(m_display.focusMainWindow());
    // Vokabeln → Mit der Lernkartei üben…, then Alt+H and Enter in the chooser.
    QVERIFY(m_display.xdotool({QStringLiteral("key"), QStringLiteral("alt+v")}));
    QTest::qWait(300);
    QVERIFY(m_display.xdotool({QStringLiteral("key"), QStringLiteral("k")}));
    QVERIFY(m_display.xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--name"), QStringLiteral("^Lernkartei$")}));
    QTest::qWait(500);
    QVERIFY(m_display.xdotool({QStringLiteral("key"), QStringLiteral("alt+h")}));
    QTest::qWait(300);
    QVERIFY(m_display.xdotool({QStringLiteral("key"), QStringLiteral("Return")}));

    // The first question is spoken: the recording grows, and then stands still.
    QTRY_VERIFY2_WITH_TIMEOUT(QFileInfo(recording).size() > 0, "nothing was spoken", 30000);
    qint64 size = -1;
    for (QDeadlineTimer settled(20000); !settled.hasExpired() && QFileInfo(recording).size() != size;) {
        size = QFileInfo(recording).size();
        QTest::qWait(1000);
    }

    // espeak-ng speaks 16-bit mono at 22,050 Hz.
    QProcess sox;
    sox.start(QStringLiteral("sox"), {QStringLiteral("-t"), QStringLiteral("raw"), QStringLiteral("-r"), QStringLiteral("22050"),
                                      QStringLiteral("-e"), QStringLiteral("signed"), QStringLiteral("-b"), QStringLiteral("16"),
                                      QStringLiteral("-c"), QStringLiteral("1"), recording, QStringLiteral("-n"),
                                      QStringLiteral("stat")});
    QVERIFY(sox.waitForFinished(30000));
    const QString report = QString::fromLocal8Bit(sox.readAllStandardError());
    const double seconds = soxFigure(report, QStringLiteral("Length (seconds)"));
    const double rms = soxFigure(report, QStringLiteral("RMS amplitude"));
    const double peak = soxFigure(report, QStringLiteral("Maximum amplitude"));
    QVERIFY2(seconds > 0.3, qPrintable(report));
    QVERIFY2(rms > 0.01 && peak > 0.1, qPrintable(report));
}

SPRACHWABE_TEST_MAIN(tst_RealVoice)
#include "tst_realvoice.moc"
