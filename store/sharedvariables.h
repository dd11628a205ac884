#pragma once
#include "platform/form.h"

#include <QString>
#include <optional>

// The program's shared state: one of each for the whole program.

// The main window. The window registry keeps the same pointer (it owns the windows
// outside the task bar and holds the child windows), so there is only one.
inline QPointer<QMainWindow> &MainForm = Forms::mainWindow();
inline int AskedCount = 0;                   // vocabulary drill: questions checked
inline int RightCount = 0;                   // vocabulary drill: right answers
inline int WrongCount = 0;                   // vocabulary drill: wrong answers
inline std::optional<double> PercentValue;   // last quotient right ÷ asked; empty at start
inline QString CurrentTable;                 // the file chosen last
inline QString LastFileName;                 // the file created or deleted last
inline QString SpecialChar;                  // the special character waiting for its field

// Back to the values the program starts with (tests start each case this way).
void resetSharedVariables();
