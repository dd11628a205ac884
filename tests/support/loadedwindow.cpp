/*
 * Sets up one program window for a test the way the program opens it. The fixture is built first,
 * then the main window, which becomes the shared MainForm. The shared file name and the sample
 * table for the window's kind come next, the table optionally emptied. Only then is the window
 * loaded or shown.
 */
#include "loadedwindow.h"

#include "shell/frmMain.h"
#include "shell/mainform.h"
#include "store/sharedvariables.h"

namespace {
QString sampleFile(const QString &window)
{
    static const QStringList onConjugations{QStringLiteral("frmKEing"), QStringLiteral("frmKAbfr"),
                                            QStringLiteral("frmKEingD"), QStringLiteral("frmKAbDia")};
    return onConjugations.contains(window) ? QStringLiteral("Beispiel_Verben") : QStringLiteral("Beispiel_Lektion1");
}
} // namespace

LoadedWindow::LoadedWindow(const QString &window, Options options)
    : fx(options.withDatabase), main(new frmMain)
{
    MainForm = main.get();
    LastFileName = QStringLiteral("Lektion_7");
    CurrentTable = sampleFile(window);
    if (options.emptyFile)
        fx.exec(QStringLiteral("DELETE FROM \"%1\"").arg(CurrentTable));
    if (options.shown) {
        main->show();
        Forms::show(window);
        // A window that unloads itself on opening stays unloaded.
        form = Forms::find(window);
    } else {
        form = Forms::load(window);
    }
}

