#pragma once

// The system asks the program to end (SIGTERM at shutdown, SIGHUP when the session
// goes, SIGINT from a terminal) or takes its display away: the program ends as if
// the pupil had closed the main window, so pending pairs are written and a started
// deletion is completed. Nobody may be at the screen then, so messages go to
// standard error, and nothing keeps the program from ending.
void installEndingSignals();

// What an ending signal does, once the event loop hears of it.
void endAsRequested();
