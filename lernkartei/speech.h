#pragma once
#include <QObject>
#include <QString>
#include <optional>
#include <thread>

class QTextToSpeech;

// Reading French aloud, offline: Qt's speech through speech-dispatcher, with a French
// voice of espeak-ng. Speech-dispatcher takes seconds to list its voices, so the
// French voice is looked for once per program run, away from the windows, and the
// windows hear when it is found. Without one only "Vorlesen" stays off.
namespace speech {

// The package that brings the French voice, for the pupil's hint.
inline constexpr const char *VoicePackage = "speech-dispatcher-espeak-ng";

enum class State { Searching, Available, Missing };

class Voice : public QObject {
    Q_OBJECT
public:
    static Voice &instance();
    // Starts looking for the voice (once); windows that speak call this as they open.
    void prepare();
    State state() const { return m_state; }
    // Why reading aloud is off, naming what to install; empty when it works.
    QString hint() const;
    // Speaks the text in French; does nothing without a French voice.
    void sayFrench(const QString &text);

signals:
    void stateChanged();

private:
    friend void setStateForTesting(std::optional<State>);
    void found(QTextToSpeech *engine);
    State m_state = State::Searching;
    bool m_started = false;
    // The search for the voice; waited for when the program ends, so that it never
    // runs on while the libraries it uses are torn down.
    std::thread m_search;
    std::optional<State> m_pretend;
    QTextToSpeech *m_engine = nullptr;
    QString m_lastSpoken;
    friend QString lastSpokenForTesting();
};

// Test seam: a voice that is there (or not) without asking the system; what it
// would have said. nullopt asks the system again.
void setStateForTesting(std::optional<State> state);
QString lastSpokenForTesting();

} // namespace speech
