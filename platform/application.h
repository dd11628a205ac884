#pragma once
#include <QCoreApplication>

// German throughout: the toolkit's own texts (buttons, context menus) in German,
// whatever the system language is.
void installGermanTranslations(QCoreApplication &app);
