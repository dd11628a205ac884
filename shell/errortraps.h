#pragma once
#include "platform/traps.h"

class Form;

// Every reporting trap of the program, by the handler that sets it.
enum class Trap {
    VokEinOpening,
    KEingOpening,
    TabüberOpening,
    VokAbOpening,
    Vokabfr2Opening,
    AuswPrint,
    Ausw2Print,
    KAuswPrint,
    VokEinInsert,
    KEingInsert,
};

// The program's title, also the main window's caption.
extern const char *const AppTitle;

const ReportingTrap &reportingTrap(Trap trap);

// The message for a code that a trap's table does not list:
// "Fehlernummer: 5; Beschreibung: …."
QString generalMessage(const AppError &error);

// A failure of the database file (read-only, locked, damaged, not ours, disk full,
// an error of the medium) as the general message with its number; any other
// failure by its description alone.
QString withFailureNumber(const AppError &error);

// The closing trap's message: "Error 5: …."
QString closingTrapMessage(const AppError &error);

// Runs a handler body under the reporting trap of that handler.
template <class Body>
void withTrap(Trap trap, Body &&body)
{
    withReportingTrap(reportingTrap(trap), std::forward<Body>(body));
}

// Closing trap: any failure shows its own message with the program's title, then
// the window is unloaded.
void withClosingTrap(Form *form, const std::function<void()> &body);

// The default handler for failures that no trap caught.
void installDefaultErrorHandler();

// Tells the user, once, that his own database cannot be laid down in his data
// folder (the store only says so; this is where it is shown).
// Also shows, in the main window, that a statement waits for a database file that
// another program holds (see showDatabaseWait).
void installDatabaseNotices();

// The status-bar text while the program waits for the database file.
extern const char *const DatabaseWaitText;

// Shows (wait cursor and DatabaseWaitText in the main window's status bar) or
// removes the sign that the program waits for the database file. Calls from
// another thread are handed to the window thread.
void showDatabaseWait(bool waiting);
