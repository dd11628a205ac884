#pragma once
#include <QCoreApplication>

// German throughout: the toolkit's own texts (buttons, context menus) in German,
// whatever the system language is.
void installGermanTranslations(QCoreApplication &app);

// Our top-level windows tell assistive technology what they are: a dialog (a window
// that belongs to the main window or keeps the rest of the program waiting) or a
// frame (a window of its own in the task bar). Without this a screen reader meets
// them as anonymous fillers and does not announce them.
void installWindowRoles();
