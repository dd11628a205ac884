#pragma once

// Starts the program: splash, main window, welcome panel.
void Main();

// Everything the program needs before its first window: the German texts of the
// toolkit, the font stand-ins, the default error handler and the window catalogue.
class QApplication;
void prepareApplication(QApplication &app);

// The windows that commands open by name.
void registerWindows();
