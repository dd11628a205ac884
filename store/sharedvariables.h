#pragma once
#include <QString>
#include <optional>

class QMainWindow;

// The program's shared state: one of each for the whole program.

inline QMainWindow *MainForm = nullptr;      // the main window
inline int AskedCount = 0;                   // vocabulary drill: questions checked
inline int RightCount = 0;                   // vocabulary drill: right answers
inline int WrongCount = 0;                   // vocabulary drill: wrong answers
inline std::optional<double> PercentValue;   // last quotient right ÷ asked; empty at start
inline QString CurrentTable;                 // the file chosen last
inline QString LastFileName;                 // the file created or deleted last
inline QString SpecialChar;                  // the special character waiting for its field

// Back to the values the program starts with (tests start each case this way).
void resetSharedVariables();
