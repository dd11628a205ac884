/*
 * Tests the search for the French voice through speech-dispatcher by changing environment
 * variables for the length of one test. serviceSocket checks the order in which the socket path is
 * chosen: SPEECHD_ADDRESS first, then the runtime folder, the cache folder and the home folder's
 * cache. The other tests start a search through the shared Voice instance and wait for its state
 * to leave Searching. They cover a missing service, one that never answers, a network address and
 * a real installed service. cleanup forces the state back to Missing after each test, because the
 * instance outlives them.
 */
#include "support/fixture.h"
#include "support/silentvoice.h"

#include "lernkartei/speech.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Sets environment variables for one test and puts them back afterwards (a null
// value removes the variable).
class Environment {
public:
    // Only the first set of a name saves its value, or that it was absent. Later sets leave the
    // saved value alone, so the destructor puts back what was there before the test.
    void set(const char *name, const QString &value)
    {
        if (!m_saved.contains(name))
            m_saved.insert(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value.toLocal8Bit());
    }
    // Restores every saved variable, and removes those that were not set before.
    ~Environment()
    {
        for (auto it = m_saved.cbegin(); it != m_saved.cend(); ++it)
            if (it.value())
                qputenv(it.key(), *it.value());
            else
                qunsetenv(it.key());
    }

private:
    // Keyed by the name pointers exactly as they were passed to set.
    QHash<const char *, std::optional<QByteArray>> m_saved;
};

speech::Voice &voice() { return speech::Voice::instance(); }

// Starts the search as a window does and checks that it comes back at once: the
// windows go on while the service is asked.
void startSearch()
{
    // Clears the state that cleanup forced, so that prepare begins a real search.
    speech::setStateForTesting(std::nullopt);
    QElapsedTimer clock;
    clock.start();
    voice().prepare();
    QVERIFY2(clock.elapsed() < 1000, "the search held the window thread");
}
} // namespace

Q_DECLARE_METATYPE(speech::State)

class tst_Voice : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { prepareTestApplication(); }
    // Voice is a single instance for the whole run. Forcing Missing after every test keeps one
    // test's outcome from being seen by the next.
    void cleanup() { speech::setStateForTesting(speech::State::Missing); }

    void serviceSocket_data();
    void serviceSocket();
    void namesWhyItCannotSpeak_data();
    void namesWhyItCannotSpeak();
    void startsAnInstalledServiceThatIsNotRunning();
};

void tst_Voice::serviceSocket_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("runtime");
    QTest::addColumn<QString>("cache");
    QTest::addColumn<QString>("socket");

    // A null string makes set remove the variable for that row instead of setting it empty.
    const QString none;
    // An explicit unix_socket path wins over the runtime folder.
    QTest::newRow("its address") << "unix_socket:/srv/sd.sock" << "/run/user/1000" << none << "/srv/sd.sock";
    // With both folders set, the runtime folder wins over the cache folder.
    QTest::newRow("the session's runtime folder") << none << "/run/user/1000" << "/c"
                                                  << "/run/user/1000/speech-dispatcher/speechd.sock";
    // unix_socket without a path falls back to the usual place in the runtime folder.
    QTest::newRow("a local socket at its usual place") << "unix_socket" << "/run/user/7" << none
                                                       << "/run/user/7/speech-dispatcher/speechd.sock";
    QTest::newRow("no runtime folder: the cache folder") << none << none << "/c" << "/c/speech-dispatcher/speechd.sock";
    QTest::newRow("neither: the cache in the home folder")
        << none << none << none << QDir::homePath() + "/.cache/speech-dispatcher/speechd.sock";
    // A network address has no local socket, so the expected answer is an empty string.
    QTest::newRow("a network address") << "inet_socket:127.0.0.1:6560" << "/run/user/1000" << none << QString();
}

void tst_Voice::serviceSocket()
{
    QFETCH(QString, address);
    QFETCH(QString, runtime);
    QFETCH(QString, cache);
    QFETCH(QString, socket);
    Environment env;
    env.set("SPEECHD_ADDRESS", address);
    env.set("XDG_RUNTIME_DIR", runtime);
    env.set("XDG_CACHE_HOME", cache);
    QCOMPARE(speech::serviceSocket(), socket);
}

void tst_Voice::namesWhyItCannotSpeak_data()
{
    QTest::addColumn<QString>("service");
    QTest::addColumn<QString>("hint");

    QTest::newRow("not installed") << "none" << "Bitte das Paket „speech-dispatcher“ installieren.";
    QTest::newRow("never answers") << "silent" << "Der Sprachdienst „speech-dispatcher“ antwortet nicht.";
    QTest::newRow("reached over the network") << "network" << "(SPEECHD_ADDRESS)";
}

void tst_Voice::namesWhyItCannotSpeak()
{
    QFETCH(QString, service);
    QFETCH(QString, hint);
    QTemporaryDir dir;
    Environment env;
    env.set("XDG_RUNTIME_DIR", dir.path());
    // Cleared for every row, so an address from the session running the tests cannot decide the
    // outcome. The silent and network rows then set their own.
    env.set("SPEECHD_ADDRESS", QString());
    std::optional<SilentVoiceService> silent;
    if (service == QLatin1String("none")) {
        // No socket, and no service on the search path to start.
        env.set("PATH", dir.path());
    } else if (service == QLatin1String("silent")) {
        const QString socket = dir.path() + QStringLiteral("/stumm.sock");
        // Listens on its own socket in the temporary folder; this row expects it never to answer.
        silent.emplace(socket);
        QVERIFY(silent->waitUntilListening());
        env.set("SPEECHD_ADDRESS", QStringLiteral("unix_socket:") + socket);
    } else {
        env.set("SPEECHD_ADDRESS", QStringLiteral("inet_socket:127.0.0.1:6560"));
    }

    startSearch();
    if (silent) {
        // Before the limit runs out, the state stays Searching and the hint says the voice is
        // being looked for.
        QCOMPARE(voice().state(), speech::State::Searching);
        QCOMPARE(voice().hint(), QStringLiteral("Die französische Stimme wird gesucht …"));
        QVERIFY(silent->waitUntilAsked(5000));
        // The time limit ends the search; until then the window thread runs on.
        QElapsedTimer clock;
        clock.start();
        QTRY_VERIFY_WITH_TIMEOUT(voice().state() != speech::State::Searching, speech::ReplyLimitMs + 5000);
        // The clock starts only after the service was asked, so the check asks for half the limit
        // rather than all of it.
        QVERIFY(clock.elapsed() > speech::ReplyLimitMs / 2);
    }
    // Polls until the state is settled, because for the missing and network cases the search may
    // end after startSearch has returned.
    QTRY_COMPARE(voice().state(), speech::State::Unavailable);
    QVERIFY2(voice().hint().contains(hint), qPrintable(voice().hint()));
    // Nothing is said, and asking to speak does not wait either.
    voice().sayFrench(QStringLiteral("bonjour"));
    QCOMPARE(voice().state(), speech::State::Unavailable);
}

void tst_Voice::startsAnInstalledServiceThatIsNotRunning()
{
    // The real service, installed and not running: in a runtime folder of the test's
    // own, so that it is ours alone and no service of the machine answers instead.
    QTemporaryDir dir;
    Environment env;
    env.set("SPEECHD_ADDRESS", QString());
    env.set("XDG_RUNTIME_DIR", dir.path());
    env.set("XDG_CACHE_HOME", dir.path() + QStringLiteral("/cache"));
    // The test's own folders hold no socket yet, so a socket found later comes from a service that
    // the search started.
    QVERIFY(!QFile::exists(speech::serviceSocket()));

    startSearch();
    QCOMPARE(voice().state(), speech::State::Searching);
    QTRY_VERIFY_WITH_TIMEOUT(voice().state() != speech::State::Searching, speech::StartLimitMs + 10000);
    const QString pidFile = dir.path() + QStringLiteral("/speech-dispatcher/pid/speech-dispatcher.pid");
    // Set up after the search, so the service started in the test's folder is stopped even when a
    // check below fails.
    auto stopService = qScopeGuard([&] {
        speech::setStateForTesting(speech::State::Missing);
        stopSpeechService(pidFile);
    });
    QVERIFY2(voice().state() == speech::State::Available, qPrintable(voice().hint()));
    QVERIFY(voice().hint().isEmpty());
    QVERIFY(QFile::exists(speech::serviceSocket()));
    QVERIFY(QFile::exists(pidFile));

    // The service takes the text: it stays there to read the next one.
    voice().sayFrench(QStringLiteral("Bonjour, ça va ?"));
    // The text that sayFrench handed to the service must arrive unchanged.
    QCOMPARE(speech::lastSpokenForTesting(), QStringLiteral("Bonjour, ça va ?"));
    QTest::qWait(1000);
    // A second later the voice must still be Available, with the service still running.
    QCOMPARE(voice().state(), speech::State::Available);
}

SPRACHWABE_TEST_MAIN(tst_Voice)
#include "tst_voice.moc"
