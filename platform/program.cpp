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
    if (g_exitHook) {
        g_exitHook();
        return true;
    }
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows)
        w->hide();
    QCoreApplication::exit(0);
    return true;
}

void ProgramTesting::setExitHook(std::function<void()> hook) { g_exitHook = std::move(hook); }
