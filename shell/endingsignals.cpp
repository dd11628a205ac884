#include "shell/endingsignals.h"
#include "shell/mainform.h"
#include "platform/form.h"
#include "platform/messagebox.h"
#include "platform/program.h"
#include "shell/frmMain.h"
#include "store/sharedvariables.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int g_wakeUp[2] = {-1, -1};
bool g_running = false;

// Only an async-signal-safe write happens here; the event loop does the rest.
extern "C" void onEndingSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_wakeUp[1], &byte, 1);
    errno = saved;
}

// The display library ends the process with exit() when the connection to the
// display breaks; the windows' texts are still in memory then, and are saved
// without touching the display.
void saveOnSuddenExit()
{
    if (!g_running)
        return;
    g_running = false;
    setUnattended(true);
    try {
        Forms::saveAllPending();
    } catch (...) {
    }
}
} // namespace

void endAsRequested()
{
    static bool ending = false;
    if (ending)
        return;
    ending = true;
    setUnattended(true);
    bool ended = false;
    try {
        if (MainForm)
            ended = MainForm->close();
        else
            ended = Forms::unloadAll() && endProgram();
    } catch (...) {
    }
    // A window that keeps itself open to keep what the pupil typed (a value too long
    // for its field, a write-protected file) has told why on standard error; the
    // system's request wins.
    if (!ended)
        endProgramNow();
    setUnattended(false);
    ending = false;
}

void installEndingSignals()
{
    if (g_wakeUp[0] < 0) {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_wakeUp) != 0)
            return;
        auto *notifier = new QSocketNotifier(g_wakeUp[0], QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
            char bytes[16];
            while (::read(g_wakeUp[0], bytes, sizeof bytes) > 0) {
            }
            endAsRequested();
        });
        struct sigaction action {};
        action.sa_handler = onEndingSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (int signal : {SIGTERM, SIGHUP, SIGINT})
            ::sigaction(signal, &action, nullptr);
        // Handlers run in the reverse order of their registration: the database
        // library's own lists and drivers are made first, so that they still stand
        // when the pending rows are saved.
        (void)QSqlDatabase::drivers();
        (void)QSqlDatabase::connectionNames();
        {
            const QSqlQuery unbound;
        }
        std::atexit(saveOnSuddenExit);
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] { g_running = false; });
    }
    g_running = true;
}
