#include "shell/startup.h"
#include "shell/errortraps.h"
#include "shell/frmMain.h"
#include "shell/frmSplash.h"
#include "shell/frmWill.h"
#include "platform/application.h"
#include "platform/fonts.h"
#include "store/sharedvariables.h"

#include <QApplication>

void Main()
{
    // The splash is on the screen and painted before the main window is built: the
    // building reads no events, so whatever is not painted now stays blank.
    Forms::paintNow(Forms::show<frmSplash>());

    MainForm = new frmMain;

    Forms::unload<frmSplash>();
    MainForm->showMaximized();
    Forms::show<frmWill>();
}

void prepareApplication(QApplication &app)
{
    app.setApplicationName(QStringLiteral("Sprachwabe"));
    app.setWindowIcon(QIcon(QStringLiteral(":/pictures/icon.svg")));
    installGermanTranslations(app);
    installWindowRoles();
    installFontSubstitutes();
    installDefaultErrorHandler();
    registerWindows();
}
