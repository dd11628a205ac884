/*
 * Maps each way of giving a main-window command (a menu entry, a toolbar key or a welcome-panel
 * button) to one row of commandTable, then carries it out. The three lookups scan the table in
 * order and return the first row whose field matches, or nullptr. giveCommand then opens the row's
 * target. The way the command was given decides whether the panel frmWill is closed, and whether a
 * failing step stops the rest.
 */
#include <QString>

#include "shell/commands.h"
#include "shell/frmMain.h"
#include "shell/frmWill.h"
#include "platform/form.h"
#include "platform/program.h"
#include "platform/traps.h"
#include "shell/mainform.h"
#include "store/sharedvariables.h"

#include <cstring>

// A row may be reachable in several ways, and a nullptr field means that way does not give it; the
// Command2 row, for instance, has only a panel button. The lookups return the first match, so a
// later duplicate in a column would never be found.
const Command commandTable[] = {
    // menu             toolbar     key            panel       target          toolbar closes panel
    {"mnuVEinItem", "Toolbar2", "Vokeingeben", "Command1", "frmNamenEin", true},
    {"mnuVlernItem", "Toolbar2", "Vokabfr", nullptr, "frmNamenAb", true},
    {"mnuVokabfr2", "Toolbar2", "Vokabfr2", nullptr, "frmNamenAb2", true},
    {nullptr, nullptr, nullptr, "Command2", "frmlernausw", false},
    {"mnuErstell", nullptr, nullptr, "Command3", "frmErstell", false},
    {"mnuLösch", nullptr, nullptr, "Command4", "frmLösch", false},
    {"mnuKEing", "Toolbar3", "KEing", "Command5", "frmKNamEing", false},
    {"mnuKLern", "Toolbar3", "KAbfr", "Command6", "frmKNamAb", false},
    {"mnuKErst", nullptr, nullptr, "Command7", "frmKErst", false},
    {"mniKLösch", nullptr, nullptr, "Command8", "frmKLösch", false},
    {"mnuKHilfe", nullptr, nullptr, nullptr, "Konjugationshilfe", false},
    {"mnuLernt", nullptr, nullptr, nullptr, "frmlernt", false},
    {"mnuVImport", nullptr, nullptr, nullptr, "Importieren", false},
    {"mnuVExport", nullptr, nullptr, nullptr, "Exportieren", false},
    {"mnuVDruck", nullptr, nullptr, nullptr, "Listendruck", false},
    {"mnuKImport", nullptr, nullptr, nullptr, "Importieren_Konjugation", false},
    {"mnuKExport", nullptr, nullptr, nullptr, "Exportieren_Konjugation", false},
    {"mnuSicherungen", nullptr, nullptr, nullptr, "Sicherungen", false},
    {"mnuKlasse", nullptr, nullptr, nullptr, "Klasse", false},
    {"mnuVLernkartei", nullptr, nullptr, nullptr, "Lernkartei_Vokabeln", false},
    {"mnuVLernfortschritt", nullptr, nullptr, nullptr, "Lernfortschritt_Vokabeln", false},
    {"mnuKLernkartei", nullptr, nullptr, nullptr, "Lernkartei_Konjugation", false},
    {"mnuKLernfortschritt", nullptr, nullptr, nullptr, "Lernfortschritt_Konjugation", false},
    {"mnuEinstellungen", nullptr, nullptr, nullptr, "Einstellungen", false},
    {"mnuHelpItem", "Toolbar4", "Hilfe", nullptr, CommandTarget::Help, false},
    {"mnuInfoItem", "Toolbar4", "Info", nullptr, CommandTarget::Info, false},
    {"mnuEndItem", "Toolbar4", "Ende", nullptr, CommandTarget::End, false},
};
const int commandCount = int(std::size(commandTable));

namespace {
// String equality where a nullptr on either side never matches, so rows without a menu, toolbar or
// button are passed over by the lookups.
bool same(const char *a, const char *b) { return a && b && std::strcmp(a, b) == 0; }

// Special targets are compared by content, not by pointer. Help does nothing unless the main
// window is a frmMain. Info opens modally only from the menu; from the toolbar or the panel it
// goes through Forms::show like any other window.
void open(const Command &command, Via via)
{
    if (same(command.target, CommandTarget::Help)) {
        if (auto *main = qobject_cast<frmMain *>(MainForm))
            main->showHelp();
    } else if (same(command.target, CommandTarget::End)) {
        endProgram();
    } else if (same(command.target, CommandTarget::Info) && via == Via::Menu) {
        // From the menu the information window is modal, owned by the main window.
        Forms::showModal(QString::fromUtf8(command.target));
    } else {
        Forms::show(QString::fromUtf8(command.target));
    }
}
} // namespace

const Command *commandForMenu(const char *menu)
{
    for (const Command &c : commandTable)
        if (same(c.menu, menu))
            return &c;
    return nullptr;
}

const Command *commandForKey(const char *toolbar, const QString &key)
{
    // An exact comparison of the key with the keys of that toolbar.
    for (const Command &c : commandTable)
        if (same(c.toolbar, toolbar) && c.key && key == QString::fromUtf8(c.key))
            return &c;
    return nullptr;
}

const Command *commandForPanelButton(const char *button)
{
    for (const Command &c : commandTable)
        if (same(c.panelButton, button))
            return &c;
    return nullptr;
}

void giveCommand(const Command &command, Via via)
{
    switch (via) {
    case Via::Menu:
        // From the menu the welcome panel is left as it is.
        open(command, via);
        break;
    case Via::Toolbar: {
        // The toolbar handlers ignore a failing step and go on with the next one.
        ResumeNext steps;
        steps.step([&] { open(command, via); });
        // Only the three vocabulary rows have closesPanelFromToolbar set, so only they unload the
        // panel after their window opens.
        if (command.closesPanelFromToolbar)
            steps.step([] { Forms::unload<frmWill>(); });
        break;
    }
    case Via::Panel:
        // Show the target, close the panel, and show the target again so that it
        // comes back to the front once the panel has gone.
        open(command, via);
        Forms::unload<frmWill>();
        open(command, via);
        break;
    }
}
