#pragma once
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTest>
#include <csignal>

// A speech service that takes every connection and never answers: a real process
// on a socket of the test's own, as a stuck speech-dispatcher behaves. It says
// "gefragt" on its output once a client has sent it a request.
class SilentVoiceService {
public:
    explicit SilentVoiceService(const QString &socketPath)
    {
        static const char *const script = R"(
import socket, sys
s = socket.socket(socket.AF_UNIX)
s.bind(sys.argv[1])
s.listen(8)
print("bereit", flush=True)
held = []
while True:
    c, _ = s.accept()
    held.append(c)
    if c.recv(4096):
        print("gefragt", flush=True)
)";
        m_process.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(script), socketPath});
    }
    ~SilentVoiceService()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    // Waits until the service listens; false when it could not be started.
    bool waitUntilListening()
    {
        return waitFor("bereit", 30000);
    }
    // Waits until a client has asked it something.
    bool waitUntilAsked(int ms) { return waitFor("gefragt", ms); }

private:
    bool waitFor(const char *word, int ms)
    {
        QDeadlineTimer deadline(ms);
        while (!m_said.contains(word)) {
            if (deadline.hasExpired() || m_process.state() == QProcess::NotRunning)
                return false;
            // The events go on meanwhile: the client may be this very program.
            QTest::qWait(50);
            m_said += m_process.readAllStandardOutput();
        }
        return true;
    }
    QProcess m_process;
    QByteArray m_said;
};

// Stops the real speech-dispatcher that a test started, found by its pid file. The
// service can hang on its way out (it then waits for itself forever); what it has
// not done within a second is not waited for.
inline void stopSpeechService(const QString &pidFile)
{
    QFile f(pidFile);
    if (!f.open(QIODevice::ReadOnly))
        return;
    if (const int pid = f.readAll().trimmed().toInt(); pid > 0) {
        ::kill(pid, SIGTERM);
        QTest::qWait(1000);
        ::kill(pid, SIGKILL);
    }
}
