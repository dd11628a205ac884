#include "lernkartei/speech.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTextToSpeech>
#include <QThread>
#include <thread>

namespace speech {

Voice &Voice::instance()
{
    static Voice *voice = new Voice;
    return *voice;
}

void Voice::prepare()
{
    if (m_started || m_pretend)
        return;
    m_started = true;
    // The engine is made on a thread of its own and handed to the program's main
    // thread once it knows its voices.
    QThread *main = QCoreApplication::instance()->thread();
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] {
        if (m_search.joinable())
            m_search.join();
    });
    m_search = std::thread([this, main] {
        QTextToSpeech *engine = nullptr;
        if (QTextToSpeech::availableEngines().contains(QStringLiteral("speechd"))) {
            engine = new QTextToSpeech(QStringLiteral("speechd"));
            bool french = false;
            if (engine->state() != QTextToSpeech::Error)
                for (const QLocale &locale : engine->availableLocales())
                    if (locale.language() == QLocale::French) {
                        engine->setLocale(locale.territory() == QLocale::France ? locale
                                                                                 : QLocale(QLocale::French, QLocale::France));
                        french = true;
                        break;
                    }
            if (french) {
                engine->moveToThread(main);
            } else {
                delete engine;
                engine = nullptr;
            }
        }
        QMetaObject::invokeMethod(this, [this, engine] { found(engine); }, Qt::QueuedConnection);
    });
}

void Voice::found(QTextToSpeech *engine)
{
    m_engine = engine;
    if (engine)
        engine->setParent(this);
    m_state = engine ? State::Available : State::Missing;
    if (!m_pretend)
        emit stateChanged();
}

QString Voice::hint() const
{
    switch (m_pretend.value_or(m_state)) {
    case State::Available: return {};
    case State::Searching: return QStringLiteral("Die französische Stimme wird gesucht …");
    case State::Missing: break;
    }
    return QStringLiteral("Zum Vorlesen fehlt eine französische Stimme. Bitte das Paket „%1“ installieren.")
        .arg(QString::fromLatin1(VoicePackage));
}

void Voice::sayFrench(const QString &text)
{
    if (m_pretend.value_or(m_state) != State::Available || text.trimmed().isEmpty())
        return;
    m_lastSpoken = text;
    if (m_pretend || !m_engine)
        return;
    m_engine->stop();
    m_engine->say(text);
}

void setStateForTesting(std::optional<State> state)
{
    Voice &v = Voice::instance();
    v.m_pretend = state;
    if (state)
        v.m_state = *state;
    emit v.stateChanged();
}

QString lastSpokenForTesting() { return Voice::instance().m_lastSpoken; }

} // namespace speech
