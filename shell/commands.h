#pragma once

// How a command was given; the way decides whether the welcome panel closes.
enum class Via { Menu, Toolbar, Panel };

// One command of the main window and the welcome panel: where it can be given and
// which window it opens.
struct Command {
    const char *menu;        // menu entry name, or nullptr
    const char *toolbar;     // toolbar name ("Toolbar2"…), or nullptr
    const char *key;         // toolbar key, or nullptr
    const char *panelButton; // welcome-panel button name, or nullptr
    const char *target;      // window to open, or one of the special targets below
    bool closesPanelFromToolbar;
};

namespace CommandTarget {
constexpr const char *Help = "help";
constexpr const char *End = "end";
constexpr const char *Info = "frmInfo";
} // namespace CommandTarget

extern const Command commandTable[];
extern const int commandCount;

const Command *commandForMenu(const char *menu);
const Command *commandForKey(const char *toolbar, const QString &key);
const Command *commandForPanelButton(const char *button);

// Gives a command the way the user gave it.
void giveCommand(const Command &command, Via via);
