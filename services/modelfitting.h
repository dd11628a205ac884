#pragma once
#include "drill/pupilmodel.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>

class QThread;

// The memory model's fit as the windows run it: on a thread of its own, so that the
// program stays usable while it runs, and one at a time in the whole program.
namespace modelfitting {

enum class Kind {
    Asked,   // the pupil asked for it: it takes the place of a monthly one that runs
    Monthly, // the automatic one: only when due, and never beside another
};

// What a fit came to, for the window that shows it.
struct Outcome {
    drill::PupilFit fit;
    bool notDue = false; // a monthly fit that found too few answers: nothing fitted
    QString readError;   // the log could not be read: nothing fitted
};

class FitJob : public QObject {
    Q_OBJECT
public:
    explicit FitJob(QObject *parent = nullptr);
    // A job that still runs is cancelled, and waited for.
    ~FitJob() override;

    // Starts the fit on the database at `path`. False (nothing started) while this job
    // runs, or for a monthly fit while any other fit runs.
    bool start(Kind kind, const QString &path = databasePath(),
               const QDateTime &now = QDateTime::currentDateTimeUtc());
    bool isRunning() const { return m_thread != nullptr; }
    // Asks the running fit to stop; `finished` follows with a cancelled outcome.
    void cancel() { m_cancel = true; }
    // Cancels and waits for the thread to end; no `finished` follows.
    void stop();

signals:
    // The share done, 0 … 1, on the windows' thread.
    void progressed(double share);
    void finished(const modelfitting::Outcome &outcome);

private:
    void ended();

    QThread *m_thread = nullptr;
    std::atomic<bool> m_cancel{false};
    Outcome m_outcome; // written by the thread, read once it has ended
};

// Whether a fit runs anywhere in the program.
bool anyRunning();
// Stops whichever fit runs, at once: the program is ending.
void stopRunning();

// The monthly fit, when the last one stored is FitIntervalDays old or more and the
// database can be written: started in the background, and false when not started.
// Whether the log holds enough answers is found on the thread; `done` hears of a fit
// that ran to its end.
bool startMonthlyFitIfDue(const QDateTime &now, std::function<void(const Outcome &)> done,
                          const QString &path = databasePath());

} // namespace modelfitting

Q_DECLARE_METATYPE(modelfitting::Outcome)
