#pragma once

// The program's command line, for a teacher who prepares lists for a class:
//   sprachwabe --importieren DATEI [--name NAME]
//   sprachwabe --exportieren NAME DATEI
//   sprachwabe --konjugieren VERB [--zeitform ZEITFORM]
//   sprachwabe --help
// It works on the same database as the windows, shows no window and needs no
// display. Returns the process's exit code; -1 when there is nothing to do on the
// command line and the windows should start.
int runCommandLine(int argc, char *argv[]);
