/*
 * Runs the memory model's fit on a thread per FitJob so the windows stay usable. g_running points
 * at the one job running anywhere in the program, and g_monthly is the one job reused for the
 * automatic fit. start() clears the job's state, marks it running and launches the thread. The
 * thread fills m_outcome, and ended() then hands m_outcome to `finished` on the job's own thread.
 * stop() cancels and waits instead, so no `finished` is sent.
 */
#include "services/modelfitting.h"
#include "store/modelfits.h"

#include <QCoreApplication>
#include <QThread>

namespace modelfitting {
namespace {
FitJob *g_running = nullptr;
FitJob *g_monthly = nullptr;
} // namespace

FitJob::FitJob(QObject *parent) : QObject(parent) { qRegisterMetaType<Outcome>(); }

FitJob::~FitJob() { stop(); }

bool FitJob::start(Kind kind, const QString &path, const QDateTime &now)
{
    // A job runs one thread at a time; a second start while it runs is refused.
    if (m_thread)
        return false;
    // g_running can only be another job here, because this one returned above if it were running.
    // That job is stopped without sending `finished`.
    if (g_running) {
        if (kind == Kind::Monthly)
            return false;
        // The pupil's own request wins: he waits for it and sees it through.
        g_running->stop();
    }
    std::optional<QDate> lastFit;
    // The date of the last stored fit is read here, in local time, so the thread can check again
    // with the real answer count.
    if (kind == Kind::Monthly) {
        try {
            if (const std::optional<modelfits::Fit> f = modelfits::lastFit(path))
                lastFit = f->at.toLocalTime().date();
        } catch (const AppError &) {
            return false; // a database that cannot be read now is tried at the next start
        }
        // A recent fit is known without reading the log: no thread for nothing.
        if (!drill::fitDue(lastFit, now.toLocalTime().date(), drill::MinimumFitAnswers))
            return false;
    }
    // The job may be reused, as g_monthly is, so cancel and outcome are reset before each run.
    m_cancel = false;
    m_outcome = {};
    g_running = this;
    m_thread = QThread::create([this, kind, path, now, lastFit] {
        drill::FitOptions options;
        options.cancel = &m_cancel;
        options.progress = [this](double share) {
            // The thread must not emit into the windows directly; each share is queued to the
            // thread the job lives on.
            QMetaObject::invokeMethod(this, [this, share] { emit progressed(share); }, Qt::QueuedConnection);
        };
        try {
            const QVector<drill::ReviewHistory> histories = drill::reviewHistories(path, &m_cancel);
            if (m_cancel) {
                m_outcome.fit.result.outcome = drill::FitOutcome::Cancelled;
                return;
            }
            const int answers = drill::answerCount(histories);
            // The first check assumed MinimumFitAnswers. Now the log's real count decides, and a
            // fit that is not due is reported with that count instead of being fitted.
            if (kind == Kind::Monthly && !drill::fitDue(lastFit, now.toLocalTime().date(), answers)) {
                m_outcome.notDue = true;
                m_outcome.fit.result.answers = answers;
                return;
            }
            m_outcome.fit = drill::fitPupil(histories, now, options, path);
        } catch (const AppError &e) {
            m_outcome.readError = e.description();
        }
    });
    m_thread->setObjectName(QStringLiteral("Gedaechtnismodell"));
    // `finished` comes from the worker thread, so the automatic connection queues ended() to the
    // job's thread.
    connect(m_thread, &QThread::finished, this, &FitJob::ended);
    m_thread->start(QThread::LowPriority);
    return true;
}

void FitJob::ended()
{
    // stop() may already have removed the thread before a queued ended() arrives; then there is
    // nothing to report.
    if (!m_thread)
        return;
    m_thread->deleteLater();
    m_thread = nullptr;
    if (g_running == this)
        g_running = nullptr;
    emit finished(m_outcome);
}

void FitJob::stop()
{
    if (!m_thread)
        return;
    m_cancel = true;
    m_thread->wait();
    // This runs before the delete so the thread's `finished` no longer reaches ended().
    disconnect(m_thread, nullptr, this, nullptr);
    delete m_thread;
    m_thread = nullptr;
    if (g_running == this)
        g_running = nullptr;
}

bool anyRunning() { return g_running != nullptr; }

void stopRunning()
{
    if (g_running)
        g_running->stop();
}

bool startMonthlyFitIfDue(const QDateTime &now, std::function<void(const Outcome &)> done, const QString &path)
{
    // Nothing it found could be kept.
    if (!databaseWritable(path))
        return false;
    if (!g_monthly) {
        // The application is its parent, so it lives until the program quits.
        g_monthly = new FitJob(QCoreApplication::instance());
        // A fit still running when the program ends is given up at once.
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, g_monthly, &FitJob::stop);
    }
    // Only the latest `done` must hear of the outcome; earlier callbacks would fire again.
    QObject::disconnect(g_monthly, &FitJob::finished, nullptr, nullptr);
    QObject::connect(g_monthly, &FitJob::finished, g_monthly, [done = std::move(done)](const Outcome &o) {
        if (done)
            done(o);
    });
    return g_monthly->start(Kind::Monthly, path, now);
}

} // namespace modelfitting
