#pragma once
#include <QString>

class QWidget;

// The help's chapter (its anchor) that tells about a window, by the window's name;
// empty for a window the help has no chapter of its own for.
QString helpChapterFor(const QString &windowName);

// The window F1 asks about: the active window of the program, or inside the main
// window its active child window; the main window itself when none is active.
QString activeWindowName();

// The rows of the table, for the test that reads them against the help.
struct HelpChapter {
    const char *window;
    const char *chapter;
};
const HelpChapter *helpChapters(int *count);
