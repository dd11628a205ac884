#pragma once
#include "platform/traps.h"

// The program's title, also the main window's caption.
extern const char *const AppTitle;

// The messages of every trap, by its key (see installTrapMessages).
const ReportingTrap &trapTable(Trap trap);

// The program's rule for withFailureNumber: a failure of the database file (read-only,
// locked, damaged, not ours, disk full, an error of the medium) as the general message
// with its number; any other failure by its description alone.
QString databaseFailureMessage(const AppError &error);

// Installs the traps' messages and the rule above; the command line needs them as
// much as the windows do.
void installErrorTraps();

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
