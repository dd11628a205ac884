/*
 * Drives window lifecycles through short text steps and checks what ran and what is left. Each row
 * of life() is a list of steps that step() turns either into a fault flag for a named window or
 * into a Forms call, a close of the main window, the program end or discardAll. The test windows
 * and their Pending control append to one shared journal and read one shared fault table, both
 * keyed by window name. life() clears both, builds a fresh main window, runs the steps and
 * compares the journal and the loaded and visible windows with the row. windowKinds checks
 * parentage, the sub-window and the accessible roles of the three window kinds.
 */
#include "support/fixture.h"

#include "platform/apperror.h"
#include "platform/form.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/program.h"
#include "shell/frmMain.h"
#include "shell/mainform.h"
#include "store/sharedvariables.h"

#include <QAccessible>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>

#include <memory>

// The life of a window, step by step: what runs (opening step, closing step, the
// bound control's steps, the end of the program) and what is left loaded and shown.
namespace {
// Every step of every window appends here in call order; life() clears it for each row and
// compares it whole, so an extra or reordered entry fails the row.
QStringList journal;

// What a test window is told to do wrong.
struct Faults {
    // Makes the window's closing step return false, so an unload stops before any save is asked
    // for.
    bool refuseClosing = false;
    // Makes savePending return false, which refuses the unload or program end that asked for it.
    bool refuseSaving = false;
    // load() throws after writing its journal entry, so the opening still shows in the journal.
    bool failOpening = false;
    // formLoaded throws after writing its entry, so "control opens" is still recorded.
    bool failBoundOpening = false;
    // formUnloaded throws after writing "lets go".
    bool failLettingGo = false;
};
// step() sets flags before the window is shown, and life() clears the table for each row, so a
// fault never carries into the next row.
QHash<QString, Faults> faults;

// A control that follows its window's life, like a record view with pending edits.
class Pending : public QWidget, public FormBound {
    Q_OBJECT
public:
    // m_owner is the window's name: it prefixes every journal entry and picks the entry in the
    // fault table.
    Pending(QWidget *parent, const QString &owner) : QWidget(parent), m_owner(owner) {}
    void formLoaded() override
    {
        journal << m_owner + QStringLiteral(" control opens");
        // The entry is written before the throw, so the rows expect "control opens" even when this
        // fails; the message then carries the "Steuerelement" text.
        if (faults[m_owner].failBoundOpening)
            throw AppError(ErrorCode::FileNotFound, QStringLiteral("Steuerelement"));
    }
    bool savePending() override
    {
        journal << m_owner + QStringLiteral(" saves");
        // Returning false is how a pending edit refuses; the rows show no "lets go" after a
        // refused save.
        return !faults[m_owner].refuseSaving;
    }
    void formUnloaded() override
    {
        journal << m_owner + QStringLiteral(" lets go");
        // The rows expect the window to be unloaded all the same when this throws, with the
        // message after "lets go".
        if (faults[m_owner].failLettingGo)
            throw AppError(ErrorCode::DiskFull, QStringLiteral("Loslassen"));
    }

private:
    QString m_owner;
};

// Three kinds of window: one that belongs to the main window (out of the task bar),
// a child window inside it, and one of its own in the task bar.
class TestWindow : public Form {
    Q_OBJECT
public:
    // The frame and the child flag pick the window kind; the name keys the window registry, the
    // journal and the fault table.
    TestWindow(const char *name, const Frame &frame, bool child) : Form(QString::fromUtf8(name))
    {
        setFrame(frame);
        setClientSize(3000, 1500);
        if (child)
            setMdiChild(120, 120);
        // Owned by the window through its parent; in every row its steps come after the window's
        // own step of the same kind.
        new Pending(this, QString::fromUtf8(name));
    }

protected:
    void load() override
    {
        // Journaled before the possible throw, so a failed opening still appears, followed by its
        // message.
        journal << name() + QStringLiteral(" opens");
        if (faults[name()].failOpening)
            throw AppError(ErrorCode::OutOfMemory, QStringLiteral("Öffnen"));
    }
    bool unloading() override
    {
        journal << name() + QStringLiteral(" closing step");
        // False refuses the unload; step() then journals "<name> stays" and no save is asked for.
        return !faults[name()].refuseClosing;
    }
};

class Dialog : public TestWindow {
    Q_OBJECT
public:
    static constexpr const char *Name = "Dialog";
    // A fixed single border and no child flag: the window that belongs to the main window.
    Dialog() : TestWindow(Name, {Border::FixedSingle, true, false, false, false}, false) {}
};
class Child : public TestWindow {
    Q_OBJECT
public:
    static constexpr const char *Name = "Child";
    // Sizable and made a child, so it lives in a sub-window of the main window.
    Child() : TestWindow(Name, {Border::Sizable, true, true, true, true}, true) {}
};
class Own : public TestWindow {
    Q_OBJECT
public:
    static constexpr const char *Name = "Own";
    // The same frame as Child but no child flag: a window of its own.
    Own() : TestWindow(Name, {Border::Sizable, true, true, true, true}, false) {}
};

// Runs one step as a handler of the program does: guarded.
void step(const QString &line)
{
    // Steps are "verb window"; words.value(1) gives an empty name for a verb without one, such as
    // close-main or end.
    const QStringList words = line.split(QLatin1Char(' '));
    const QString verb = words[0], window = words.value(1);
    if (verb == QLatin1String("refuse-closing"))
        faults[window].refuseClosing = true;
    else if (verb == QLatin1String("refuse-saving"))
        faults[window].refuseSaving = true;
    else if (verb == QLatin1String("fail-opening"))
        faults[window].failOpening = true;
    else if (verb == QLatin1String("fail-control"))
        faults[window].failBoundOpening = true;
    else if (verb == QLatin1String("fail-letting-go"))
        faults[window].failLettingGo = true;
    else if (verb == QLatin1String("show"))
        runGuarded([&] { Forms::show(window); });
    else if (verb == QLatin1String("hide"))
        Forms::hide(window);
    else if (verb == QLatin1String("modal")) {
        // Queued before showModal, so it fires inside the modal wait; hiding the window there is
        // what lets showModal return, as the modal row expects "caller goes on" last.
        QTimer::singleShot(0, [window] {
            Form *form = Forms::find(window);
            // Read while the wait is running, which is the only moment the modality can be seen.
            journal << window + (form && form->windowModality() == Qt::ApplicationModal ? QStringLiteral(" waits, modal")
                                                                                         : QStringLiteral(" not modal"));
            Forms::hide(window);
        });
        // Guarded like show, so a failure while opening becomes a message and the step goes on.
        runGuarded([&] { Forms::showModal(window); });
        journal << QStringLiteral("caller goes on");
    } else if (verb == QLatin1String("unload")) {
        // Starts true so that a failure caught by runGuarded logs no "stays": in the letting-go
        // row the window is gone anyway.
        bool gone = true;
        runGuarded([&] { gone = Forms::unload(window); });
        if (!gone)
            journal << window + QStringLiteral(" stays");
    } else if (verb == QLatin1String("close-main")) {
        // Unguarded; per the rows this closes every loaded window in reverse load order and ends
        // the program unless one refuses.
        MainForm->close();
    } else if (verb == QLatin1String("end")) {
        // endProgram reaches the exit hook that life() sets, which journals "program ends".
        runGuarded([] { endProgram(); });
    } else if (verb == QLatin1String("discard")) {
        // Unguarded: the discard row expects no message even though the control throws while
        // letting go.
        Forms::discardAll();
    } else {
        QFAIL(qPrintable(QStringLiteral("unknown step ") + line));
    }
    // Lets queued events, the modal timer among them, run first, so messages are collected after
    // all of the step's own entries.
    QApplication::processEvents();
    // Each message a guarded failure showed becomes a journal entry right after its step.
    for (const auto &shown : MessageBoxTesting::takeShown())
        journal << QStringLiteral("message: ") + shown.text;
}
} // namespace

class tst_FormLife : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        prepareTestApplication();
        // Registers a factory under each name the steps use, which Forms needs before a window can
        // be shown by name.
        Forms::registerWindow(QStringLiteral("Dialog"), [] { return new Dialog; });
        Forms::registerWindow(QStringLiteral("Child"), [] { return new Child; });
        Forms::registerWindow(QStringLiteral("Own"), [] { return new Own; });
    }
    void life_data();
    void life();
    void windowKinds();
};

void tst_FormLife::life_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("expected"); // journal
    QTest::addColumn<QStringList>("loaded");   // windows left loaded, in load order
    QTest::addColumn<QStringList>("visible");  // windows left on the screen ("main": the main window)

    // What every first show of Dialog writes: the window's opening step, then its control's.
    const QStringList opens{"Dialog opens", "Dialog control opens"};
    // A full unload of Dialog: closing step, save, release, in that order.
    const QStringList closes{"Dialog closing step", "Dialog saves", "Dialog lets go"};
    // The messages the guard shows, one per error thrown above: FileNotFound from the control's
    // opening, OutOfMemory from the window's, DiskFull from letting go.
    const QString error53 = QStringLiteral("message: Fehlernummer: 53; Beschreibung: Steuerelement."),
                  error7 = QStringLiteral("message: Fehlernummer: 7; Beschreibung: Öffnen."),
                  error61 = QStringLiteral("message: Fehlernummer: 61; Beschreibung: Loslassen.");

    QTest::newRow("show") << QStringList{"show Dialog"} << opens << QStringList{"Dialog"}
                          << QStringList{"main", "Dialog"};
    // The second show finds the window loaded and writes nothing.
    QTest::newRow("show again: opens once") << QStringList{"show Dialog", "show Dialog"} << opens
                                            << QStringList{"Dialog"} << QStringList{"main", "Dialog"};
    QTest::newRow("hide keeps it loaded") << QStringList{"show Dialog", "hide Dialog"} << opens
                                          << QStringList{"Dialog"} << QStringList{"main"};
    QTest::newRow("shown after hiding: not opened again")
        << QStringList{"show Dialog", "hide Dialog", "show Dialog"} << opens << QStringList{"Dialog"}
        << QStringList{"main", "Dialog"};
    // Hidden by the timer inside the wait, so it stays loaded but not visible.
    QTest::newRow("modal: the caller waits") << QStringList{"modal Dialog"}
                                             << opens + QStringList{"Dialog waits, modal", "caller goes on"}
                                             << QStringList{"Dialog"} << QStringList{"main"};
    QTest::newRow("unload") << QStringList{"show Dialog", "unload Dialog"} << opens + closes << QStringList{}
                            << QStringList{"main"};
    // Nothing runs and no "stays" is logged: unloading a window that is not loaded succeeds.
    QTest::newRow("unload of a window never loaded") << QStringList{"unload Dialog"} << QStringList{}
                                                     << QStringList{} << QStringList{"main"};
    QTest::newRow("unload refused by the closing step")
        << QStringList{"refuse-closing Dialog", "show Dialog", "unload Dialog"}
        << opens + QStringList{"Dialog closing step", "Dialog stays"} << QStringList{"Dialog"}
        << QStringList{"main", "Dialog"};
    // The closing step passes but the save refuses, and "lets go" never runs.
    QTest::newRow("unload refused by a pending edit")
        << QStringList{"refuse-saving Dialog", "show Dialog", "unload Dialog"}
        << opens + QStringList{"Dialog closing step", "Dialog saves", "Dialog stays"} << QStringList{"Dialog"}
        << QStringList{"main", "Dialog"};

    // Closing runs in reverse load order, Dialog, Own, then Child, and the end comes last; nothing
    // is left loaded and the main window is gone too.
    QTest::newRow("closing the main window closes every window and ends")
        << QStringList{"show Child", "show Own", "show Dialog", "close-main"}
        << QStringList{"Child opens", "Child control opens", "Own opens", "Own control opens"} + opens + closes
               + QStringList{"Own closing step", "Own saves", "Own lets go", "Child closing step", "Child saves",
                             "Child lets go", "program ends"}
        << QStringList{} << QStringList{};
    // Own's refused save keeps it and the main window, yet Child, later in the order, is still
    // closed and unloaded; the program does not end.
    QTest::newRow("a window that keeps itself keeps the main window")
        << QStringList{"show Child", "refuse-saving Own", "show Own", "close-main"}
        << QStringList{"Child opens", "Child control opens", "Own opens", "Own control opens", "Own closing step",
                       "Own saves", "Child closing step", "Child saves", "Child lets go"}
        << QStringList{"Own"} << QStringList{"main", "Own"};

    // End asks each window in load order to save, runs no closing step and unloads nothing;
    // because the exit hook only journals, every window stays loaded and shown.
    QTest::newRow("End saves pending edits, no closing steps")
        << QStringList{"show Child", "show Dialog", "end"}
        << QStringList{"Child opens", "Child control opens"} + opens
               + QStringList{"Child saves", "Dialog saves", "program ends"}
        << QStringList{"Child", "Dialog"} << QStringList{"main", "Child", "Dialog"};
    // The first refused save stops the end: Dialog is never asked and "program ends" is missing.
    QTest::newRow("End refused by an edit that cannot be saved")
        << QStringList{"refuse-saving Child", "show Child", "show Dialog", "end"}
        << QStringList{"Child opens", "Child control opens"} + opens + QStringList{"Child saves"}
        << QStringList{"Child", "Dialog"} << QStringList{"main", "Child", "Dialog"};

    // Failures: one message each, the window in the state it reached, nothing escapes.
    QTest::newRow("opening step fails: the control still opens")
        << QStringList{"fail-opening Dialog", "show Dialog"} << opens + QStringList{error7} << QStringList{"Dialog"}
        << QStringList{"main"};
    // The failure leaves the window loaded but not shown, with one message after both opening
    // entries.
    QTest::newRow("control fails to open") << QStringList{"fail-control Dialog", "show Dialog"}
                                           << opens + QStringList{error53} << QStringList{"Dialog"}
                                           << QStringList{"main"};
    // Both steps run, but only the window's failure, error 7, is told.
    QTest::newRow("both fail: the first failure is told")
        << QStringList{"fail-opening Dialog", "fail-control Dialog", "show Dialog"} << opens + QStringList{error7}
        << QStringList{"Dialog"} << QStringList{"main"};
    QTest::newRow("control fails letting go: the window goes all the same")
        << QStringList{"fail-letting-go Dialog", "show Dialog", "unload Dialog"} << opens + closes + QStringList{error61}
        << QStringList{} << QStringList{"main"};
    // discardAll lets the control go without a closing step or a save, and tells no message for
    // its failure.
    QTest::newRow("discarded while the control fails letting go")
        << QStringList{"fail-letting-go Dialog", "show Dialog", "discard"} << opens + QStringList{"Dialog lets go"}
        << QStringList{} << QStringList{"main"};
}

void tst_FormLife::life()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, loaded);
    QFETCH(QStringList, visible);
    Fixture fx(false);
    // The journal and the fault table are shared by every row, so each row starts them empty.
    journal.clear();
    faults.clear();
    // The hook turns the program end into a journal entry that rows expect as the last line.
    ProgramTesting::setExitHook([] { journal << QStringLiteral("program ends"); });
    // Owned here and deleted when the test ends; MainForm points at it so the windows belong to
    // this main window.
    std::unique_ptr<QMainWindow> main(new frmMain);
    MainForm = main.get();
    MainForm->show();

    for (const QString &s : std::as_const(steps))
        step(s);

    QCOMPARE(journal, expected);
    QStringList nowLoaded, nowVisible;
    // "main" comes first, then forms in Forms::loaded() order, which is the load order the row
    // columns give.
    if (MainForm->isVisible())
        nowVisible << QStringLiteral("main");
    for (Form *f : Forms::loaded()) {
        nowLoaded << f->name();
        if (f->isVisible())
            nowVisible << f->name();
    }
    QCOMPARE(nowLoaded, loaded);
    QCOMPARE(nowVisible, visible);
}

// Where each kind of window lives and what it tells a screen reader it is.
void tst_FormLife::windowKinds()
{
    Fixture fx(false);
    std::unique_ptr<QMainWindow> main(new frmMain);
    MainForm = main.get();
    MainForm->show();
    // The typed overloads return the window itself, which the checks below inspect.
    auto *dialog = Forms::show<Dialog>();
    auto *child = Forms::show<Child>();
    auto *own = Forms::show<Own>();

    // The dialog kind is parented to the main window and tells a screen reader it is a dialog.
    QCOMPARE(dialog->parentWidget(), MainForm.data());
    QCOMPARE(QAccessible::queryAccessibleInterface(dialog)->role(), QAccessible::Dialog);
    // A child lives in a sub-window inside the main window's MDI area and is not a top-level
    // window itself.
    QVERIFY(child->subWindow() && !child->isWindow());
    QCOMPARE(child->subWindow()->mdiArea()->window(), MainForm.data());
    // A window of its own keeps its task-bar entry and still belongs to the main window.
    QCOMPARE(own->parentWidget(), MainForm.data());
    QCOMPARE(own->windowType(), Qt::Window);
    QCOMPARE(QAccessible::queryAccessibleInterface(own)->role(), QAccessible::Window);
    // Shown modally, a window of its own is a dialog while it keeps the program waiting.
    Forms::hide(QStringLiteral("Own"));
    QAccessible::Role whileModal = QAccessible::NoRole;
    // Fires inside the modal wait: it reads the role while the program waits, then hides the
    // window so showModal returns.
    QTimer::singleShot(0, [&] {
        whileModal = QAccessible::queryAccessibleInterface(own)->role();
        Forms::hide(QStringLiteral("Own"));
    });
    Forms::showModal<Own>();
    QCOMPARE(whileModal, QAccessible::Dialog);
    // Once the wait is over, the window reports the Window role again.
    QCOMPARE(QAccessible::queryAccessibleInterface(own)->role(), QAccessible::Window);
}

SPRACHWABE_TEST_MAIN(tst_FormLife)
#include "tst_formlife.moc"
