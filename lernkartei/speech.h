#pragma once
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QLocalSocket;
class QProcess;
class QTimer;

// Reading French aloud, offline, through speech-dispatcher with a French voice of
// espeak-ng. The program speaks the service's own line protocol over its socket,
// without waiting anywhere: every request is sent, and its reply is taken up when it
// arrives. So a service that is slow, stuck or gone never holds the windows, nor the
// program's end. A service that is installed but not running is started the way its
// own tools start it.
namespace speech {

// The package that brings the French voice, for the pupil's hint.
inline constexpr const char *VoicePackage = "speech-dispatcher-espeak-ng";
// The package of the service itself.
inline constexpr const char *ServicePackage = "speech-dispatcher";

// How long the service may take to answer one request, and to start.
inline constexpr int ReplyLimitMs = 10000;
inline constexpr int StartLimitMs = 60000;

// Searching: the service is being started or asked for its voices. Missing: it has
// no French voice. Unavailable: no service, or one that cannot be started or does
// not answer; hint() says which.
enum class State { Searching, Available, Missing, Unavailable };

// Where the service listens: SPEECHD_ADDRESS ("unix_socket:PATH") when set, else
// speechd.sock under speech-dispatcher/ in the user's runtime folder (the cache
// folder where the session has no runtime folder). Empty for an address that is
// not a local socket.
QString serviceSocket();

class Voice : public QObject {
    Q_OBJECT
public:
    static Voice &instance();
    // Starts looking for the voice (once; again after the service was lost). Called
    // when the program's windows stand and by the windows that speak.
    void prepare();
    State state() const { return m_pretend.value_or(m_state); }
    // Why reading aloud is off, naming the real cause; empty when it works.
    QString hint() const;
    // Speaks the text in French; does nothing without a French voice.
    void sayFrench(const QString &text);

signals:
    void stateChanged();

private:
    struct Request {
        QByteArray lines; // sent as they are, each line ending in CR LF
        int limitMs;
        std::function<void(int code, const QStringList &lines)> answered;
    };

    Voice() = default;
    void connectToService();
    void startService();
    void introduce();
    void chooseModule(const QStringList &modules);
    void searchFrenchVoice(QStringList modules);
    void useModule(const QString &module);
    void send(QByteArray lines, std::function<void(int, const QStringList &)> answered = {});
    void sendNext();
    void readReplies();
    void settle(State state, const QString &problem = {});

    friend void setStateForTesting(std::optional<State>);
    State m_state = State::Searching;
    QString m_problem;
    bool m_started = false;
    bool m_serviceStarted = false;
    std::optional<State> m_pretend;
    QLocalSocket *m_socket = nullptr;
    QProcess *m_starter = nullptr;
    QTimer *m_limit = nullptr;
    QList<Request> m_queue;
    bool m_waiting = false;
    QByteArray m_received;
    QStringList m_replyLines;
    QString m_lastSpoken;
    friend QString lastSpokenForTesting();
};

// Test seam: a voice that is there (or not) without asking the system; what it
// would have said. nullopt asks the system again.
void setStateForTesting(std::optional<State> state);
QString lastSpokenForTesting();

} // namespace speech
