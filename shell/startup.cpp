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
    frmSplash *splash = Forms::show<frmSplash>();
    splash->repaint();
    QCoreApplication::processEvents();

    auto *main = new frmMain;
    MainForm = main;

    Forms::unload<frmSplash>();
    main->showMaximized();
    Forms::show<frmWill>();
}

void prepareApplication(QApplication &app)
{
    app.setApplicationName(QStringLiteral("Sprachwabe"));
    app.setWindowIcon(QIcon(QStringLiteral(":/pictures/icon.svg")));
    installGermanTranslations(app);
    installFontSubstitutes();
    installDefaultErrorHandler();
    registerWindows();
}
