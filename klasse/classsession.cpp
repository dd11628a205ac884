/*
 * Keeps session passwords in a process-wide map keyed by user and class id, and runs the pupil's
 * sync on a worker thread, one at a time. synchronize() sets g_running, runs runSync on a QThread,
 * and on the thread's finished signal clears the flag, passes a copy of the Outcome to the
 * callback and schedules the thread for deletion. synchronizeQuietly and synchronizeBeforeExit
 * both use the saved account and its session password; the quiet one only records the message for
 * lastQuietOutcome.
 */
#include "klasse/classsession.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHash>
#include <QPointer>
#include <QThread>
#include <QTimer>

namespace classsession {
namespace {
// Created on first use and held in memory until the program ends.
QHash<QString, QString> &passwords()
{
    static QHash<QString, QString> p;
    return p;
}
// Two addresses that classIdOf maps to the same id share one password for the same user.
QString keyOf(const klasse::Account &a) { return a.user + QLatin1Char('@') + klasse::classIdOf(a.address); }
bool g_running = false;
QString g_lastQuiet;

Outcome runSync(const klasse::Account &account, std::optional<QString> password, int timeoutMs)
{
    Outcome o;
    // The keyring is read here on the worker thread, and only when no session password was passed;
    // a problem text from the keyring replaces the generic hint.
    if (!password) {
        const klasse::KeyringAnswer answer = klasse::readKeyringPassword(account);
        password = answer.password;
        if (!password) {
            o.skipped = true;
            o.message = QStringLiteral("Kein Abgleich: ")
                        + (answer.problem.isEmpty() ? QStringLiteral("das Passwort fehlt. Gib es hier ein und drücke "
                                                                     "„Abgleichen“.")
                                                    : answer.problem);
            return o;
        }
    }
    try {
        // timeoutMs bounds each request, which synchronizeBeforeExit relies on to keep the
        // program's exit short.
        const std::unique_ptr<klasse::Transport> transport = klasse::openTransport(account.address, account.user, *password, {{}, timeoutMs});
        klasse::PupilSync sync(*transport, klasse::classIdOf(account.address), account.user);
        o.report = sync.synchronize();
        // done is true only when the report carries no notes; any notes are still appended to the
        // message.
        o.done = o.report.notes.isEmpty();
        QStringList lines;
        if (!o.report.newLists.isEmpty())
            lines.append(QStringLiteral("Neue Listen: %1.").arg(o.report.newLists.join(QStringLiteral(", "))));
        if (!o.report.updatedLists.isEmpty())
            lines.append(QStringLiteral("Neue Versionen: %1.").arg(o.report.updatedLists.join(QStringLiteral(", "))));
        // The class test a new list prepares, so that the pupil sees it at once.
        for (const QString &file : o.report.newLists + o.report.updatedLists)
            if (const auto list = klasse::classListOf(file); list && list->testDate.isValid())
                lines.append(QStringLiteral("Klassenarbeit zu „%1“ am %2.")
                                 .arg(file, list->testDate.toString(QStringLiteral("dd.MM.yyyy"))));
        lines.append(o.report.answersSent == 0 ? QStringLiteral("Alle Antworten sind gesendet.")
                                               : QStringLiteral("%1 Antworten gesendet.").arg(o.report.answersSent));
        lines += o.report.notes;
        o.message = lines.join(QLatin1Char(' '));
    } catch (const klasse::TransportError &e) {
        o.message = e.description()
                    + QStringLiteral(" Deine Antworten bleiben gespeichert und werden beim nächsten Abgleich gesendet.");
    } catch (const AppError &e) {
        o.message = e.description();
    } catch (const std::exception &) {
        o.message = QStringLiteral("Der Abgleich ist fehlgeschlagen; deine Antworten bleiben gespeichert.");
    }
    return o;
}
} // namespace

void setSessionPassword(const klasse::Account &account, const QString &password)
{
    passwords().insert(keyOf(account), password);
}

std::optional<QString> sessionPassword(const klasse::Account &account)
{
    const auto it = passwords().constFind(keyOf(account));
    if (it == passwords().cend())
        return std::nullopt;
    return *it;
}

bool running() { return g_running; }

bool synchronize(const klasse::Account &account, const std::optional<QString> &password,
                 std::function<void(const Outcome &)> done, int timeoutMs)
{
    if (g_running)
        return false;
    g_running = true;
    auto *result = new Outcome;
    // The Outcome lives on the heap so the worker and the finished handler share it; the handler
    // copies it before deleting it.
    QThread *worker = QThread::create([account, password, result, timeoutMs] { *result = runSync(account, password, timeoutMs); });
    // With qApp as context the handler runs on the application's thread, where g_running is
    // cleared and done is called.
    QObject::connect(worker, &QThread::finished, qApp, [worker, result, done] {
        g_running = false;
        const Outcome o = *result;
        delete result;
        worker->deleteLater();
        if (done)
            done(o);
    });
    worker->start();
    return true;
}

void synchronizeQuietly()
{
    const klasse::Account account = klasse::savedAccount();
    if (account.address.isEmpty() || account.user.isEmpty())
        return;
    // A sync already running makes this call do nothing, since synchronize's false is ignored.
    synchronize(account, sessionPassword(account), [](const Outcome &o) { g_lastQuiet = o.message; });
}

void synchronizeBeforeExit(int timeoutMs)
{
    const klasse::Account account = klasse::savedAccount();
    if (account.address.isEmpty() || account.user.isEmpty())
        return;
    // The thread is never left running when the program ends: each request gives up
    // after `timeoutMs`, and the first failure ends the sync.
    QEventLoop loop;
    bool finished = false;
    auto startLast = [&] {
        return synchronize(account, sessionPassword(account), [&](const Outcome &) {
            finished = true;
            loop.quit();
        }, timeoutMs);
    };
    if (!startLast()) {
        // One is running: wait for it, then send what came since.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (!g_running) {
                poll.stop();
                if (!startLast())
                    loop.quit();
            }
        });
        poll.start(50);
    }
    // ExcludeUserInputEvents holds off the user's input while the last sync runs, but the queued
    // finished handler is still delivered and quits the loop.
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
}

QString lastQuietOutcome() { return g_lastQuiet; }

// Each round the Lernkartei ends starts a quiet sync.
void install() { klasse::setRoundEndedHandler([] { synchronizeQuietly(); }); }

} // namespace classsession
