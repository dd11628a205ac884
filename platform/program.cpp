/*
 * Ends the program by hiding every top-level window and leaving the event loop with code 0, after
 * endProgram has saved pending edits. A hook set by a test takes the place of that step.
 */
#include "platform/program.h"
#include "platform/form.h"

#include <QApplication>

namespace {
std::function<void()> g_exitHook;
}

bool endProgram()
{
    if (!Forms::saveAllPending())
        return false;
    endProgramNow();
    return true;
}

void endProgramNow()
{
    if (g_exitHook) {
        // The hook replaces the exit completely: no window is hidden.
        g_exitHook();
        return;
    }
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows)
        w->hide();
    QCoreApplication::exit(0);
}

void ProgramTesting::setExitHook(std::function<void()> hook) { g_exitHook = std::move(hook); }
