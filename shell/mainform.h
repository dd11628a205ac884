#pragma once
#include "platform/form.h"

#include <QMainWindow>
#include <QPointer>

// The main window. The window registry keeps the same pointer (it owns the windows
// outside the task bar and holds the child windows), so there is only one.
inline QPointer<QMainWindow> &MainForm = Forms::mainWindow();
