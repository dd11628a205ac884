#include "shell/startup.h"
#include "shell/endingsignals.h"
#include "shell/errortraps.h"
#include "shell/frmMain.h"
#include "shell/frmSplash.h"
#include "shell/frmWill.h"
#include "klasse/classsession.h"
#include "platform/application.h"
#include "platform/fonts.h"
#include "platform/guard.h"
#include "lernkartei/gedaechtnismodell.h"
#include "lernkartei/speech.h"
#include "store/backups.h"
#include "store/database.h"
#include "shell/mainform.h"
#include "store/sharedvariables.h"

#include <QApplication>
#include <QTimer>

namespace {
constexpr int MonthlyFitDelayMs = 5000;
}

void Main()
{
    // The splash is on the screen and painted before the main window is built: the
    // building reads no events, so whatever is not painted now stays blank.
    Forms::paintNow(Forms::show<frmSplash>());

    MainForm = new frmMain;

    Forms::unload<frmSplash>();
    MainForm->showMaximized();
    installEndingSignals();
    Forms::show<frmWill>();
    // An installed program gives each user a database of his own. It is laid down at
    // the first start, once the windows stand, so that a folder it cannot be written
    // to is told at once rather than at the first file window.
    // The day's backup follows as soon as the windows stand, before the pupil can
    // change anything. A copy that cannot be made is told once in this run, in the
    // status bar and in the Sicherungen window: never in a message box that stands
    // between the pupil and the menus at every start.
    setBackupProblemReporter([](const AppError &e) {
        const QString text = e.description();
        QMetaObject::invokeMethod(qApp, [text] {
            if (auto *main = qobject_cast<frmMain *>(MainForm.data()))
                main->showBackupProblem(text);
        }, Qt::AutoConnection);
    });
    QTimer::singleShot(0, MainForm, [] {
        runGuarded([] {
            makeDailyBackupIfDue(databasePath());
        });
        // Starting the speech service takes seconds: begun now, the voice is ready
        // by the time the pupil reaches the Lernkartei.
        speech::Voice::instance().prepare();
        // A pupil of a class fetches new lists and sends what is still to be sent.
        classsession::synchronizeQuietly();
    });
    // Once a month the memory model is fitted to the pupil's answers: in the
    // background, once the start's own work on the disk is done.
    QTimer::singleShot(MonthlyFitDelayMs, MainForm, [] { runGuarded([] { gedaechtnismodell::startMonthlyFit(); }); });
}

void prepareApplication(QApplication &app)
{
    app.setApplicationName(QStringLiteral("Sprachwabe"));
    app.setWindowIcon(QIcon(QStringLiteral(":/pictures/icon.svg")));
    installGermanTranslations(app);
    installWindowRoles();
    installFontSubstitutes();
    installErrorTraps();
    installDefaultErrorHandler();
    installDatabaseNotices();
    registerWindows();
    classsession::install();
}
