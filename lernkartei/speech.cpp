#include "lernkartei/speech.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocalSocket>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

namespace speech {

namespace {
const QString Searching = QStringLiteral("Die französische Stimme wird gesucht …");
const QString NotInstalled =
    QStringLiteral("Zum Vorlesen fehlt der Sprachdienst. Bitte das Paket „%1“ installieren.").arg(QLatin1String(ServicePackage));
const QString NoAnswer = QStringLiteral("Der Sprachdienst „speech-dispatcher“ antwortet nicht. Nach einem Neustart des "
                                        "Rechners geht das Vorlesen meist wieder.");
const QString NotStarting = QStringLiteral("Der Sprachdienst „speech-dispatcher“ startet nicht in der erwarteten Zeit.");
const QString Refused = QStringLiteral("Der Sprachdienst „speech-dispatcher“ nimmt keine Verbindung an.");
const QString Lost = QStringLiteral("Der Sprachdienst „speech-dispatcher“ wurde beendet. Vorlesen geht wieder, wenn "
                                    "du das nächste Mal übst.");
const QString NetworkAddress = QStringLiteral("Der Sprachdienst ist über eine Netzadresse eingestellt "
                                              "(SPEECHD_ADDRESS); Sprachwabe erreicht ihn nur über seine Socket-Datei.");

// A request's reply is due within ReplyLimitMs; listing a module's voices takes the
// service far longer (espeak-ng alone has thousands, with all their variants).
constexpr int VoiceListLimitMs = StartLimitMs;

// Text for the service's SPEAK: lines end in CR LF, a line that begins with a dot gets a
// second one, and a line with the dot alone ends the text.
QByteArray speakData(const QString &text)
{
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QByteArrayList lines;
    for (const QString &line : plain.split(QLatin1Char('\n'))) {
        QByteArray bytes = line.toUtf8();
        if (bytes.startsWith('.'))
            bytes.prepend('.');
        lines << bytes;
    }
    return lines.join("\r\n") + "\r\n.";
}

// The last line the service wrote while it tried to start, without its time stamp.
QString lastLine(QProcess *process)
{
    const QStringList lines =
        QString::fromLocal8Bit(process->readAllStandardError() + process->readAllStandardOutput()).split(QLatin1Char('\n'));
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        QString line = it->trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.contains(QLatin1Char(']')))
            line = line.mid(line.indexOf(QLatin1Char(']')) + 1).trimmed();
        if (!line.isEmpty())
            return line;
    }
    return {};
}
} // namespace

QString serviceSocket()
{
    const QString address = qEnvironmentVariable("SPEECHD_ADDRESS");
    if (!address.isEmpty()) {
        if (address.startsWith(QLatin1String("unix_socket:")))
            return address.mid(int(qstrlen("unix_socket:")));
        if (address != QLatin1String("unix_socket"))
            return {};
    }
    // The service's library puts its socket into the session's runtime folder, and
    // into the user's cache folder where there is none.
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty())
        folder = qEnvironmentVariable("XDG_CACHE_HOME");
    if (folder.isEmpty())
        folder = QDir::homePath() + QStringLiteral("/.cache");
    return folder + QStringLiteral("/speech-dispatcher/speechd.sock");
}

Voice &Voice::instance()
{
    // Lives as long as the process: the program may end while a request is open, and
    // nothing of it has to be waited for or torn down then.
    static Voice *voice = new Voice;
    return *voice;
}

void Voice::prepare()
{
    if (m_started || m_pretend)
        return;
    m_started = true;
    m_serviceStarted = false;
    if (!m_socket) {
        m_socket = new QLocalSocket(this);
        m_limit = new QTimer(this);
        m_limit->setSingleShot(true);
        connect(m_socket, &QLocalSocket::connected, this, [this] { introduce(); });
        connect(m_socket, &QLocalSocket::readyRead, this, [this] { readReplies(); });
        connect(m_socket, &QLocalSocket::disconnected, this, [this] {
            if (m_state == State::Searching || m_state == State::Available)
                settle(State::Unavailable, Lost);
        });
        connect(m_socket, &QLocalSocket::errorOccurred, this, [this](QLocalSocket::LocalSocketError error) {
            if (m_state != State::Searching || m_socket->state() == QLocalSocket::ConnectedState)
                return; // a lost connection is told by disconnected()
            const bool absent =
                error == QLocalSocket::ServerNotFoundError || error == QLocalSocket::ConnectionRefusedError;
            if (absent && !m_serviceStarted)
                startService();
            else
                settle(State::Unavailable, absent ? Refused : m_socket->errorString());
        });
        connect(m_limit, &QTimer::timeout, this, [this] {
            const bool starting = m_starter && m_starter->state() != QProcess::NotRunning;
            if (starting) {
                // Its end, whenever it comes, no longer tells anything.
                m_starter->disconnect(this);
                m_starter->kill();
                m_starter->setParent(nullptr);
                connect(m_starter, &QProcess::finished, m_starter, &QObject::deleteLater);
                m_starter = nullptr;
            }
            settle(State::Unavailable, starting ? NotStarting : NoAnswer);
        });
    }
    settle(State::Searching);
    connectToService();
}

void Voice::connectToService()
{
    const QString path = serviceSocket();
    if (path.isEmpty()) {
        settle(State::Unavailable, NetworkAddress);
        return;
    }
    m_limit->start(ReplyLimitMs);
    m_socket->connectToServer(path);
}

void Voice::startService()
{
    // As the service's own tools do when it is installed but not running: its
    // starter sets it up on our socket and returns once it listens.
    m_serviceStarted = true;
    const QString program = QStandardPaths::findExecutable(QStringLiteral("speech-dispatcher"));
    if (program.isEmpty()) {
        settle(State::Unavailable, NotInstalled);
        return;
    }
    if (!m_starter) {
        m_starter = new QProcess(this);
        connect(m_starter, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
            if (m_state != State::Searching)
                return;
            m_limit->stop();
            if (status == QProcess::NormalExit && code == 0) {
                connectToService();
                return;
            }
            const QString said = lastLine(m_starter);
            settle(State::Unavailable, QStringLiteral("Der Sprachdienst „speech-dispatcher“ ließ sich nicht starten%1")
                                           .arg(said.isEmpty() ? QStringLiteral(".")
                                                               : QStringLiteral(": „%1“").arg(said)));
        });
        connect(m_starter, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart && m_state == State::Searching)
                settle(State::Unavailable, NotInstalled);
        });
    }
    m_limit->start(StartLimitMs);
    m_starter->start(program, {QStringLiteral("--spawn"), QStringLiteral("--communication-method"),
                               QStringLiteral("unix_socket"), QStringLiteral("--socket-path"), serviceSocket()});
}

void Voice::introduce()
{
    send("SET SELF CLIENT_NAME \"sprachwabe:sprachwabe:vorlesen\"");
    send("LIST OUTPUT_MODULES", [this](int code, const QStringList &modules) {
        if (code / 100 == 2)
            chooseModule(modules);
        else
            settle(State::Missing);
    });
}

void Voice::chooseModule(const QStringList &modules)
{
    QStringList real;
    for (const QString &m : modules)
        if (!m.isEmpty() && m.compare(QLatin1String("dummy"), Qt::CaseInsensitive) != 0)
            real << m;
    // espeak-ng's own data always hold French; other modules are asked for their voices.
    for (const char *espeak : {"espeak-ng", "espeak"})
        if (real.contains(QLatin1String(espeak))) {
            useModule(QLatin1String(espeak));
            return;
        }
    searchFrenchVoice(real);
}

void Voice::searchFrenchVoice(QStringList modules)
{
    if (modules.isEmpty()) {
        settle(State::Missing);
        return;
    }
    const QString module = modules.takeFirst();
    send("SET SELF OUTPUT_MODULE " + module.toUtf8());
    m_queue.append({"LIST SYNTHESIS_VOICES", VoiceListLimitMs, [this, module, modules](int, const QStringList &voices) {
                        // Each voice: name, language, variant, separated by tabs.
                        for (const QString &v : voices)
                            if (v.section(QLatin1Char('\t'), 1, 1).startsWith(QLatin1String("fr"))) {
                                useModule(module);
                                return;
                            }
                        searchFrenchVoice(modules);
                    }});
    sendNext();
}

void Voice::useModule(const QString &module)
{
    send("SET SELF OUTPUT_MODULE " + module.toUtf8());
    send("SET SELF LANGUAGE fr", [this](int code, const QStringList &) {
        settle(code / 100 == 2 ? State::Available : State::Missing);
    });
}

QString Voice::hint() const
{
    switch (state()) {
    case State::Available: return {};
    case State::Searching: return Searching;
    case State::Unavailable: return m_problem;
    case State::Missing: break;
    }
    return QStringLiteral("Zum Vorlesen fehlt eine französische Stimme. Bitte das Paket „%1“ installieren.")
        .arg(QLatin1String(VoicePackage));
}

void Voice::sayFrench(const QString &text)
{
    if (state() != State::Available || text.trimmed().isEmpty())
        return;
    m_lastSpoken = text;
    if (m_pretend)
        return;
    // What was still being read is cut off; the text follows the service's go-ahead.
    send("CANCEL SELF");
    send("SPEAK", [this, data = speakData(text)](int code, const QStringList &) {
        if (code == 230)
            m_queue.prepend({data, ReplyLimitMs, {}});
    });
}

void Voice::send(QByteArray lines, std::function<void(int, const QStringList &)> answered)
{
    m_queue.append({std::move(lines), ReplyLimitMs, std::move(answered)});
    sendNext();
}

void Voice::sendNext()
{
    if (m_waiting || m_queue.isEmpty() || !m_socket || m_socket->state() != QLocalSocket::ConnectedState)
        return;
    m_waiting = true;
    m_replyLines.clear();
    m_socket->write(m_queue.first().lines + "\r\n");
    m_limit->start(m_queue.first().limitMs);
}

void Voice::readReplies()
{
    m_received += m_socket->readAll();
    for (qsizetype end; (end = m_received.indexOf('\n')) >= 0;) {
        const QString line = QString::fromUtf8(m_received.left(end)).remove(QLatin1Char('\r'));
        m_received.remove(0, end + 1);
        // "NNN-more" continues a reply, "NNN text" ends it; 7xx are the service's
        // events, which nobody asked for here.
        if (line.size() < 4 || line.startsWith(QLatin1Char('7')) || !m_waiting)
            continue;
        if (line.at(3) == QLatin1Char('-')) {
            m_replyLines << line.mid(4);
            continue;
        }
        m_limit->stop();
        const Request done = m_queue.takeFirst();
        m_waiting = false;
        if (done.answered)
            done.answered(line.left(3).toInt(), m_replyLines);
        sendNext();
    }
}

void Voice::settle(State state, const QString &problem)
{
    m_limit->stop();
    m_state = state;
    m_problem = problem;
    if (state == State::Missing || state == State::Unavailable) {
        // Nothing more is asked of this service; a window that opens later asks again.
        m_queue.clear();
        m_waiting = false;
        m_received.clear();
        m_started = false;
        m_socket->abort();
    }
    if (!m_pretend)
        emit stateChanged();
}

void setStateForTesting(std::optional<State> state)
{
    Voice &v = Voice::instance();
    v.m_pretend = state;
    if (state) {
        v.m_state = *state;
    } else {
        // Asked afresh: whatever was found or is under way is forgotten.
        v.m_state = State::Unavailable;
        v.m_started = false;
        v.m_queue.clear();
        v.m_waiting = false;
        v.m_received.clear();
        if (v.m_limit)
            v.m_limit->stop();
        if (v.m_socket)
            v.m_socket->abort();
        v.m_state = State::Searching;
    }
    emit v.stateChanged();
}

QString lastSpokenForTesting() { return Voice::instance().m_lastSpoken; }

} // namespace speech
