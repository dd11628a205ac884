#pragma once
#include <QString>

// The program's shared state: one of each for the whole program. (The main window
// is kept by the window layer; the drills keep their scores themselves.)

inline QString CurrentTable;                 // the file chosen last
inline QString LastFileName;                 // the file created or deleted last
inline QString SpecialChar;                  // the special character waiting for its field

// Back to the values the program starts with (tests start each case this way).
void resetSharedVariables();
