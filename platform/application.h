#pragma once
#include <QApplication>

// The program's application object. Its only addition: a failure that escaped every
// handler is reported by the default handler here instead of reaching the event loop.
class Application : public QApplication {
public:
    Application(int &argc, char **argv) : QApplication(argc, argv) {}
    bool notify(QObject *receiver, QEvent *event) override;
};

// German throughout: the toolkit's own texts (buttons, context menus) in German,
// whatever the system language is.
void installGermanTranslations(QCoreApplication &app);
