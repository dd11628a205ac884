/*
 * Installs the program's error reporting. It sets up trap tables that map error codes to messages
 * for particular window steps, a default handler that shows a general message box, and the
 * database's busy and unwritable-folder notices. trapTable picks one ReportingTrap for each Trap
 * value. databaseFailureMessage decides whether a database error is given in general words or in
 * its own description. showDatabaseWait switches the wait cursor and status-bar text, and may be
 * called from any thread.
 */
#include "shell/errortraps.h"
#include "shell/mainform.h"
#include "store/database.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QSet>
#include <QStatusBar>
#include <QThread>

// Title of the default handler's message boxes; it is also handed to installTrapMessages.
const char *const AppTitle = "Sprachwabe Second Edition Alpha 5";

namespace {
// Title shared by all five reporting traps below.
constexpr const char *Fehler = "FEHLER!!";

// Opening steps of the entry windows.
constexpr TrapRow entryOpening[] = {
    {ErrorCode::OutOfMemory, "Nicht genügend Speicher vorhanden. Beenden Sie ausgeführte Anwendungen.", MsgIcon::Information, nullptr},
    {ErrorCode::FileNotFound, "Datei nicht gefunden. Installieren Sie Sprachwabe neu oder wenden Sie sich an den Autor", MsgIcon::Exclamation, nullptr},
    {ErrorCode::LibraryNotLoadable, "Eine .DLL-Datei kann nicht geladen werden. Installieren Sie Sprachwabe neu oder wenden Sie sich an den Autor",
     MsgIcon::Exclamation, nullptr},
    {ErrorCode::ComponentOutOfMemory, "Nicht genügend Speicher vorhanden, beenden Sie ausgeführte Anwendungen.", MsgIcon::Information, nullptr},
};

// Opening step of the overview.
constexpr TrapRow overviewOpening[] = {
    {ErrorCode::OutOfMemory, "Nicht genügend Speicher vorhanden, beenden Sie ausgeführte Anwendungen", MsgIcon::Information, nullptr},
    {ErrorCode::FileNotFound, "Datei nicht gefunden. Installieren Sie Sprachwabe neu oder wenden Sie sich an den Autor.", MsgIcon::Exclamation, nullptr},
    {ErrorCode::LibraryNotLoadable, "Eine .DLL-Datei kann nicht geladen werden. Installieren Sie Sprachwabe neu oder wenden Sie sich an den Autor.",
     MsgIcon::Exclamation, nullptr},
    {ErrorCode::ComponentOutOfMemory, "Nicht genügend Speicher vorhanden. Beenden Sie ausgeführte Anwendungen", MsgIcon::Information, nullptr},
};

// Opening steps of the two vocabulary quizzes.
constexpr TrapRow quizOpening[] = {
    {ErrorCode::OutOfMemory, "Nicht genügend Speicher vorhanden. Beenden Sie ausgeführte Anwendungen.", MsgIcon::Information, nullptr},
    {ErrorCode::FileNotFound, "Datei nicht gefunden. Installieren Sie Sprachwabe neu oder wenden Sie sich an den Autor", MsgIcon::Information, nullptr},
    {ErrorCode::LibraryNotLoadable, "Eine .DLL-Datei kann nicht geladen werden. Installieren Sie Sprachwabe neu oder wenden Sie sich an den Autor",
     MsgIcon::Exclamation, "Fehler"},
    {ErrorCode::ComponentOutOfMemory, "Nicht genügend Speicher vorhanden, beenden Sie ausgeführte Anwendungen.", MsgIcon::Information, nullptr},
};

// "Ausdrucken" of the evaluation windows.
constexpr TrapRow printing[] = {
    {ErrorCode::OutOfMemory, "Nicht genügend Speicher vorhanden. Beenden Sie ausgeführte Anwendungen.", MsgIcon::Information, nullptr},
    {ErrorCode::NoPrinter, "In Ihrem System ist kein Druckertreiber installiert oder kein Drucker vorhanden.", MsgIcon::Information, nullptr},
    {ErrorCode::ComponentOutOfMemory, "Nicht genügend Speicher vorhanden, beenden Sie ausgeführte Anwendungen.", MsgIcon::Information, nullptr},
};

// "Einfügen" of the entry windows.
constexpr TrapRow inserting[] = {
    {ErrorCode::DiskFull, "Der Datenträger ist voll. Löschen Sie nicht mehr gebrauchte Dateien.", MsgIcon::Information, nullptr},
};

// All five traps share the title, generalMessage and the Information icon, and differ only in
// their table of codes. The quiz table's LibraryNotLoadable row is the only row with a title of
// its own.
const ReportingTrap entryOpeningTrap{entryOpening, Fehler, generalMessage, MsgIcon::Information};
const ReportingTrap overviewOpeningTrap{overviewOpening, Fehler, generalMessage, MsgIcon::Information};
const ReportingTrap quizOpeningTrap{quizOpening, Fehler, generalMessage, MsgIcon::Information};
const ReportingTrap printingTrap{printing, Fehler, generalMessage, MsgIcon::Information};
const ReportingTrap insertingTrap{inserting, Fehler, generalMessage, MsgIcon::Information};
} // namespace

// Codes in storeFailures, the database's own failure kinds plus a full disk, are worded by
// generalMessage. Any other code shows the error's own description. The set is built once, on the
// first call.
QString databaseFailureMessage(const AppError &error)
{
    static const QSet<int> storeFailures{DatabaseCode::ReadOnly,   DatabaseCode::Locked,     DatabaseCode::NotOurDatabase,
                                         ErrorCode::DiskFull,      DatabaseCode::DiskError,  DatabaseCode::Damaged,
                                         DatabaseCode::CannotRead, DatabaseCode::FileMissing, DatabaseCode::Other};
    return storeFailures.contains(error.code()) ? generalMessage(error) : error.description();
}

// Windows with the same steps share one trap; e.g. the vocabulary and conjugation entry windows
// both open through entryOpeningTrap. The return after the switch is reached only for a value
// outside the listed cases, and falls back to the entry-opening trap.
const ReportingTrap &trapTable(Trap trap)
{
    switch (trap) {
    case Trap::VokEinOpening:
    case Trap::KEingOpening: return entryOpeningTrap;
    case Trap::TabüberOpening: return overviewOpeningTrap;
    case Trap::VokAbOpening:
    case Trap::Vokabfr2Opening: return quizOpeningTrap;
    case Trap::AuswPrint:
    case Trap::Ausw2Print:
    case Trap::KAuswPrint: return printingTrap;
    case Trap::VokEinInsert:
    case Trap::KEingInsert: return insertingTrap;
    }
    return entryOpeningTrap;
}

// Hands trapTable, databaseFailureMessage and the title over together as one set.
void installErrorTraps() { installTrapMessages({trapTable, databaseFailureMessage, AppTitle}); }

void installDefaultErrorHandler()
{
    // Shows generalMessage's text in an OK box with the exclamation icon and the program title.
    setDefaultErrorHandler([](const AppError &error) {
        messageBox(generalMessage(error), MsgButtons::Ok, MsgIcon::Exclamation, QString::fromUtf8(AppTitle));
    });
}

const char *const DatabaseWaitText = "Warte auf die Datenbank … (sie wird gerade von einem anderen Programm benutzt)";

void showDatabaseWait(bool waiting)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    // The cursor and widgets may be touched only from the application's thread, so a call from
    // another thread is queued there and returns at once.
    if (app->thread() != QThread::currentThread()) {
        QMetaObject::invokeMethod(app, [waiting] { showDatabaseWait(waiting); }, Qt::QueuedConnection);
        return;
    }
    // Remembers the last state, so repeated calls with the same value do nothing, and each
    // override cursor that is set is undone by exactly one restore.
    static bool shown = false;
    if (waiting == shown)
        return;
    shown = waiting;
    if (waiting)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
    // Without a main window only the cursor changes.
    QMainWindow *main = MainForm;
    if (!main)
        return;
    QStatusBar *bar = main->statusBar();
    if (waiting) {
        const QString text = QString::fromUtf8(DatabaseWaitText);
        bar->showMessage(text);
        // Gives screen readers the same text as the status bar.
        bar->setAccessibleDescription(text);
        // The window thread is held by the wait: paint now, or nothing shows.
        bar->repaint();
    } else {
        bar->clearMessage();
        bar->setAccessibleDescription(QString());
    }
}

void installDatabaseNotices()
{
    // The database layer gets showDatabaseWait as its busy notice, and a message box for a data
    // folder it cannot write to.
    setBusyNotice(showDatabaseWait);
    setUnwritableDataFolderNotice([](const QString &folder) {
        // Native separators show the folder the way the pupil's file manager writes it.
        messageBox(QStringLiteral("Sprachwabe kann deine eigene Datenbank nicht anlegen, denn in diesen Ordner "
                                  "kann nicht geschrieben werden:\n\n%1\n\n"
                                  "Bis das behoben ist, lassen sich keine Dateien öffnen. Es geht nichts "
                                  "verloren: Sobald der Ordner beschreibbar ist, legt Sprachwabe deine "
                                  "Datenbank dort an.")
                       .arg(QDir::toNativeSeparators(folder)),
                   MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("Sprachwabe"));
    });
}
