#include "support/fixture.h"

#include "platform/form.h"
#include "platform/helpviewer.h"
#include "platform/keyedtoolbar.h"
#include "platform/keystate.h"
#include "platform/messagebox.h"
#include "platform/twips.h"
#include "platform/program.h"
#include "shell/startup.h"
#include "shell/commands.h"
#include "store/backups.h"
#include "store/database.h"
#include "shell/frmMain.h"
#include "shell/frmWill.h"
#include "views/recordview.h"
#include "shell/mainform.h"
#include "store/sharedvariables.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QAccessible>
#include <QContextMenuEvent>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QStatusBar>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>

namespace {
// Stand-in for a target window: counts how often its opening step runs.
class Target : public Form {
public:
    explicit Target(const QString &name) : Form(name) { setClientSize(3000, 2000); }
    // Counts one load per window name; commands expects exactly 1 for its target, so a window that
    // is shown again must not load again.
    void load() override { ++loads[name()]; }
    static inline QHash<QString, int> loads;
};

const QStringList targets = {"frmNamenEin", "frmNamenAb", "frmNamenAb2", "frmlernausw", "frmErstell", "frmLösch",
                             "frmKNamEing", "frmKNamAb", "frmKErst", "frmKLösch", "frmlernt", "frmInfo"};

// The lambda captures t by value, so each factory builds a Target with its own name rather than
// the loop's last one.
void useStandIns()
{
    Target::loads.clear();
    for (const QString &t : targets)
        Forms::registerWindow(t, [t] { return new Target(t); });
}

// Records the order in which the start-up windows appear, are painted, built and go.
struct StartWatcher : QObject {
    QStringList events;
    // Only the first occurrence of an event is recorded, so repeated paints or shows do not
    // lengthen the list, and the order is that of first appearance.
    void note(const QString &event)
    {
        if (!events.contains(event))
            events << event;
    }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        const QString n = o->objectName();
        // Any event that reaches an object once it is named frmMain marks it as built; note drops
        // the later ones.
        if (n == QLatin1String("frmMain"))
            note(QStringLiteral("frmMain built")); // its constructor sets the caption first
        // A paint of any widget whose top-level window is the splash counts, so a child of the
        // splash painting is enough.
        if (e->type() == QEvent::Paint && o->isWidgetType()
            && static_cast<QWidget *>(o)->window()->objectName() == QLatin1String("frmSplash"))
            note(QStringLiteral("frmSplash painted"));
        if (n == QLatin1String("frmSplash") || n == QLatin1String("frmMain") || n == QLatin1String("frmWill")) {
            if (e->type() == QEvent::Show)
                note(n + QStringLiteral(" shown"));
            else if (e->type() == QEvent::Hide)
                note(n + QStringLiteral(" hidden"));
        }
        // The filter only watches: returning false lets every event reach its object unchanged.
        return false;
    }
};

// Null when MainForm is unset or is not a frmMain.
frmMain *mainWindow() { return qobject_cast<frmMain *>(MainForm); }

// Whether a popup menu is open anywhere in the program.
bool popupOpen()
{
    // Pending events are run first, so a popup opened by a queued event already exists when the
    // check runs.
    QApplication::processEvents();
    return QApplication::activePopupWidget() != nullptr;
}
} // namespace

class tst_Shell : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { prepareTestApplication(); }
    void init()
    {
        fx = new Fixture;
        useStandIns();
    }
    void cleanup()
    {
        // The help viewer is closed and the main window deleted before the fixture they use is
        // deleted.
        HelpViewer::closeWindow();
        delete MainForm;
        delete fx;
        registerWindows();
    }

    void startUpOrder();
    void mainWindowLayout();
    void commands_data();
    void commands();
    void commandOfAnOpenWindowBringsItToFront();
    void rightClickOpensNoMenu_data();
    void rightClickOpensNoMenu();
    void windowsComeUpOverTheMainWindow();
    void placedWindowsLeaveMenuAndToolbarsInSight_data();
    void placedWindowsLeaveMenuAndToolbarsInSight();
    void infoIsModalOnlyFromTheMenu();
    void helpShowsOurFileFromItsStart();
    void missingHelpFileIsSilent();
    void endSavesPendingEditsFirst();
    void backupFolderProblemStaysOutOfTheWay();

private:
    Fixture *fx = nullptr;
};

void tst_Shell::startUpOrder()
{
    StartWatcher watcher;
    // Installed on the application, the filter sees the events of every object created during
    // Main(), including the splash, which is gone before Main() returns.
    qApp->installEventFilter(&watcher);
    Main();
    qApp->removeEventFilter(&watcher);
    // The splash is painted before the main window is built, and gone before it shows.
    QCOMPARE(watcher.events, QStringList({"frmSplash shown", "frmSplash painted", "frmMain built", "frmSplash hidden",
                                          "frmMain shown", "frmWill shown"}));
    QVERIFY(!Forms::isLoaded(QStringLiteral("frmSplash")));
    QVERIFY(mainWindow()->windowState() & Qt::WindowMaximized);
    auto *will = Forms::find<frmWill>();
    QVERIFY(will && will->subWindow());
    QCOMPARE(will->subWindow()->mdiArea(), mainWindow()->mdiArea());
    QCOMPARE(will->subWindow()->windowTitle(), QStringLiteral("Willkommen bei Sprachwabe"));
    QVERIFY(!(will->subWindow()->windowFlags() & Qt::WindowCloseButtonHint));
    // Tab goes through the panel's buttons by their numbers.
    QStringList order;
    // Steps eight times along the focus chain from Command1; Tab order equals this chain.
    QWidget *w = will->Command1;
    for (int i = 0; i < 8; ++i, w = w->nextInFocusChain())
        order << w->objectName();
    QCOMPARE(order, QStringList({"Command1", "Command2", "Command3", "Command4", "Command5", "Command6", "Command7",
                                 "Command8"}));
}

void tst_Shell::mainWindowLayout()
{
    Main();
    frmMain *m = mainWindow();
    QCOMPARE(m->windowTitle(), QStringLiteral("Sprachwabe Second Edition Alpha 5"));
    QStringList menus;
    // Builds one string per top-level menu, such as "&Hilfe: Ler&ntips | H&ilfe", with "-" for a
    // separator. An entry without a submenu, such as "&Info", stays bare.
    for (QAction *a : m->menuBar()->actions()) {
        QStringList entries;
        if (a->menu())
            for (QAction *e : a->menu()->actions())
                entries << (e->isSeparator() ? QStringLiteral("-") : e->text());
        menus << a->text() + (entries.isEmpty() ? QString() : QStringLiteral(": ") + entries.join(QStringLiteral(" | ")));
    }
    QCOMPARE(menus, QStringList({
                        "&Datei: &Sicherungen… | &Klasse… | B&enden",
                        "&Vokabeln: Vokabeln &eingeben | Vokabeln &lernen (D-F) | V&okabeln lernen (F-D) | - | "
                        "Neue Vokabeldatei erstellen | Vokabeldatei löschen | - | Vokabeldatei &importieren… | "
                        "Vokabeldatei e&xportieren… | Vokabelliste &drucken… | Mit der Lern&kartei üben… | "
                        "Lern&fortschritt…",
                        "&Konjugationsgruppen: K&onjugationsgruppe eingeben | Ko&njugationsgruppe lernen | - | "
                        "Kon&jugationsdatei erstellen | Konj&ugationsdatei löschen | Konjugationsdatei i&mportieren… | "
                        "Konjugationsdatei ex&portieren… | Konjugations&hilfe… | Mit der Lern&kartei üben… | "
                        "Lern&fortschritt…",
                        "&Hilfe: Ler&ntips | H&ilfe",
                        "&Info",
                        "E&xtras: &Einstellungen…",
                    }));
    // The closing separator of "Vokabeln" is drawn, not collapsed away; the specified
    // entries end with it, and our own entries for word lists follow it.
    QMenu *vokabeln = m->mnuVokabelnItem;
    // Index 6 is the second separator of "Vokabeln": entries 0–2, separator 3, entries 4–5, then
    // 6.
    QCOMPARE(vokabeln->actions().at(6), m->mnuStrich);
    // A separator that Qt collapsed would have a height of 0.
    QVERIFY(vokabeln->actionGeometry(m->mnuStrich).height() > 0);
    for (QAction *a : m->menuBar()->actions()) {
        // No top-level or submenu entry has a shortcut, so these menus are reached only through
        // their mnemonics; every entry must also be enabled and visible.
        QVERIFY(a->shortcut().isEmpty());
        if (a->menu())
            for (QAction *e : a->menu()->actions())
                QVERIFY(e->shortcut().isEmpty() && e->isEnabled() && e->isVisible());
    }

    QStringList bars;
    for (KeyedToolBar *tb : {m->Toolbar2, m->Toolbar3, m->Toolbar4}) {
        QStringList keys;
        for (QAction *a : tb->actions()) {
            // Each key is listed as its data key and its tool tip, for example "Vokabfr/Vokabeln
            // abfragen (D-F)". A key also needs an icon and an accessible name for its button.
            keys << a->data().toString() + QLatin1Char('/') + a->toolTip();
            QVERIFY(!a->icon().isNull());
            QVERIFY(!tb->widgetForAction(a)->accessibleName().isEmpty());
        }
        bars << tb->objectName() + QStringLiteral(": ") + keys.join(QStringLiteral(", "));
    }
    QCOMPARE(bars, QStringList({"Toolbar2: Vokeingeben/Vokabeln eingeben, Vokabfr/Vokabeln abfragen (D-F), Vokabfr2/Vokabelabfrage (F-D)",
                                "Toolbar3: KEing/Konjunktionsgruppeneingabe, KAbfr/Konjunktionsgruppenabfrage",
                                "Toolbar4: Hilfe/Hilfe, Info/Info, Ende/Ende"}));
    // Toolbar1 spans the top of the client, 690 twips high, right under the menu bar.
    QCOMPARE(m->Toolbar1->height(), twips::px(690));
    QCOMPARE(m->Toolbar1->width(), m->width());
    QCOMPARE(m->Toolbar1->mapTo(m, QPoint(0, 0)), QPoint(0, m->menuBar()->height()));
    // Toolbar2 to Toolbar4 sit inside Toolbar1 at y 0, 42 px high. With gaps of 24 and 23 px they
    // start at x 16, 184 and 304.
    QCOMPARE(m->Toolbar2->geometry(), QRect(16, 0, 144, 42));
    QCOMPARE(m->Toolbar3->geometry(), QRect(184, 0, 97, 42));
    QCOMPARE(m->Toolbar4->geometry(), QRect(304, 0, 153, 42));

    QCOMPARE(m->panelDateiname->text(), QStringLiteral("Dateiname"));
    // The clock panel shows hours and minutes as two digits each, such as "08:05".
    QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d$")).match(m->panelClock->text()).hasMatch());
    // The status bar keeps its caption whatever file is chosen, also after its next
    // update; the key panel follows Caps Lock as the window system reports it.
    CurrentTable = QStringLiteral("Beispiel_Lektion1");
    // Waits up to 2 s for one timeout of the StatusClock timer, so the panels have been refreshed
    // once after CurrentTable changed.
    QSignalSpy tick(m->findChild<QTimer *>(QStringLiteral("StatusClock")), &QTimer::timeout);
    QVERIFY(tick.wait(2000));
    QCOMPARE(m->panelDateiname->text(), QStringLiteral("Dateiname"));
    QCOMPARE(m->panelCaps->text(), capsLockOn() ? QStringLiteral("FEST") : QString());
}

// Registers Via as a metatype so it can be a data column for commands.
Q_DECLARE_METATYPE(Via)

void tst_Shell::commands_data()
{
    QTest::addColumn<Via>("via");
    // The table's rows: nullptr means that control does not exist for the target.
    QTest::addColumn<QString>("control"); // menu entry, "Toolbar:key" or panel button
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("panelCloses");

    // Each row gives up to three test rows. The first yields "menu mnuVEinItem", "toolbar
    // Toolbar2:Vokeingeben" and "panel Command1", all opening frmNamenEin.
    const QList<std::tuple<const char *, const char *, const char *, const char *, bool>> rows = {
        // menu, toolbar:key, panel button, target, toolbar closes panel
        {"mnuVEinItem", "Toolbar2:Vokeingeben", "Command1", "frmNamenEin", true},
        {"mnuVlernItem", "Toolbar2:Vokabfr", nullptr, "frmNamenAb", true},
        {"mnuVokabfr2", "Toolbar2:Vokabfr2", nullptr, "frmNamenAb2", true},
        {nullptr, nullptr, "Command2", "frmlernausw", false},
        {"mnuErstell", nullptr, "Command3", "frmErstell", false},
        {"mnuLösch", nullptr, "Command4", "frmLösch", false},
        {"mnuKEing", "Toolbar3:KEing", "Command5", "frmKNamEing", false},
        {"mnuKLern", "Toolbar3:KAbfr", "Command6", "frmKNamAb", false},
        {"mnuKErst", nullptr, "Command7", "frmKErst", false},
        {"mniKLösch", nullptr, "Command8", "frmKLösch", false},
        {"mnuLernt", nullptr, nullptr, "frmlernt", false},
        {nullptr, "Toolbar4:Info", nullptr, "frmInfo", false},
    };
    for (const auto &[menu, key, button, target, toolbarCloses] : rows) {
        if (menu)
            QTest::addRow("menu %s", menu) << Via::Menu << QString::fromUtf8(menu) << QString::fromUtf8(target) << false;
        if (key)
            QTest::addRow("toolbar %s", key) << Via::Toolbar << QString::fromUtf8(key) << QString::fromUtf8(target)
                                             << toolbarCloses;
        if (button)
            QTest::addRow("panel %s", button) << Via::Panel << QString::fromUtf8(button) << QString::fromUtf8(target)
                                              << true;
    }
}

void tst_Shell::commands()
{
    QFETCH(Via, via);
    QFETCH(QString, control);
    QFETCH(QString, target);
    QFETCH(bool, panelCloses);
    Main();
    frmMain *m = mainWindow();
    switch (via) {
    case Via::Menu: m->findChild<QAction *>(control)->trigger(); break;
    case Via::Toolbar: {
        const QStringList parts = control.split(QLatin1Char(':'));
        // "Toolbar2:Vokabfr" splits into the toolbar's object name and the key of its button.
        m->findChild<KeyedToolBar *>(parts[0])->button(parts[1])->trigger();
        break;
    }
    case Via::Panel: Forms::find<frmWill>()->findChild<QPushButton *>(control)->click(); break;
    }
    // Lets queued show and close steps run before the window and the panel are checked.
    QApplication::processEvents();
    Form *opened = Forms::find(target);
    QVERIFY(opened);
    QVERIFY(opened->isVisible());
    QCOMPARE(Target::loads.value(target), 1); // shown twice by the panel, loaded once
    QCOMPARE(Forms::isLoaded(QStringLiteral("frmWill")), !panelCloses);
    // No message box may appear on the way.
    QVERIFY(MessageBoxTesting::takeShown().isEmpty());
}

void tst_Shell::commandOfAnOpenWindowBringsItToFront()
{
    Main();
    frmMain *m = mainWindow();
    m->mnuErstell->trigger();
    Form *first = Forms::find(QStringLiteral("frmErstell"));
    m->mnuVEinItem->trigger();
    // Triggering the command of a window already open must reuse it: same object, still one load.
    m->mnuErstell->trigger();
    QCOMPARE(Forms::find(QStringLiteral("frmErstell")), first);
    QCOMPARE(Target::loads.value(QStringLiteral("frmErstell")), 1);
    // A toolbar command whose window fails still closes the welcome panel.
    Forms::registerWindow(QStringLiteral("frmNamenAb"), []() -> Form * { throw AppError(53, QStringLiteral("kaputt")); });
    m->Toolbar2->button(QStringLiteral("Vokabfr"))->trigger();
    QVERIFY(!Forms::isLoaded(QStringLiteral("frmWill")));
    QVERIFY(MessageBoxTesting::takeShown().isEmpty());
}

void tst_Shell::rightClickOpensNoMenu_data()
{
    QTest::addColumn<QString>("place");
    QTest::newRow("menu bar") << "menuBar";
    QTest::newRow("toolbar strip") << "Toolbar1";
    QTest::newRow("toolbar key") << "Vokabfr";
    QTest::newRow("status bar") << "StatusBar1";
}

void tst_Shell::rightClickOpensNoMenu()
{
    QFETCH(QString, place);
    Main();
    frmMain *m = mainWindow();
    // The menu bar is reached through menuBar(); the other places are found by object name, and
    // "Vokabfr" is a key's button.
    QWidget *target = place == QLatin1String("menuBar") ? m->menuBar() : m->findChild<QWidget *>(place);
    QVERIFY(target);
    // At the right edge of the widget, clear of any key or menu title.
    const QPoint at(target->width() - 2, target->height() / 2);
    // The event is sent straight to the widget, so only that widget's own handling decides whether
    // a menu opens.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &event);
    QVERIFY(!popupOpen());
}

void tst_Shell::windowsComeUpOverTheMainWindow()
{
    Main();
    frmMain *m = mainWindow();
    m->mnuErstell->trigger();
    Form *opened = Forms::find(QStringLiteral("frmErstell"));
    QVERIFY(opened && opened->isVisible());
    // The centres may differ by at most 2 px summed over x and y, which allows for rounding.
    QVERIFY((opened->frameGeometry().center() - m->frameGeometry().center()).manhattanLength() <= 2);
    // A window that places itself keeps its place, and so does a window shown again.
    opened->move(10, 20);
    m->mnuErstell->trigger();
    // Triggering the command again shows the open window without centring it again, so it stays
    // where it was moved.
    QCOMPARE(opened->pos(), QPoint(10, 20));
    // The main window and a window of the task bar speak as frames.
    QCOMPARE(QAccessible::queryAccessibleInterface(m)->role(), QAccessible::Window);
    QCOMPARE(QAccessible::queryAccessibleInterface(opened)->role(), QAccessible::Window);
}

// Windows with a place of their own stand at it inside the main window, below its menu
// bar and toolbars, belong to the main window (so that a click on it never buries
// them) and keep their task-bar entry.
void tst_Shell::placedWindowsLeaveMenuAndToolbarsInSight_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QPoint>("place"); // twips from the top left of the main window's inside
    QTest::newRow("conjugation entry") << "frmKEing" << QPoint(60, 345);
    QTest::newRow("conjugation quiz") << "frmKAbfr" << QPoint(60, 345);
    QTest::newRow("its evaluation") << "frmKAusw" << QPoint(60, 345);
    // The conjugator stands further right, at 8400 twips, on the same line of 345 twips.
    QTest::newRow("conjugator") << "Konjugationshilfe" << QPoint(8400, 345);
}

void tst_Shell::placedWindowsLeaveMenuAndToolbarsInSight()
{
    QFETCH(QString, window);
    QFETCH(QPoint, place);
    registerWindows(); // the real windows, not the stand-ins
    Main();
    frmMain *m = mainWindow();
    // The real conjugation windows need a verb file chosen before they open.
    CurrentTable = QStringLiteral("Beispiel_Verben");
    Forms::show(window);
    Form *w = Forms::find(window);
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->parentWidget(), m);
    QCOMPARE(w->windowType(), Qt::Window);
    // The window's position is the MDI area's origin on screen plus the place converted from twips
    // to pixels.
    QCOMPARE(w->pos(), m->findChild<QMdiArea *>()->mapToGlobal(QPoint(twips::px(place.x()), twips::px(place.y()))));
    QList<QWidget *> bars{m->menuBar()};
    for (const char *name : {"Toolbar2", "Toolbar3", "Toolbar4"}) {
        auto *bar = m->findChild<QToolBar *>(QString::fromUtf8(name));
        QVERIFY2(bar && bar->isVisible(), name);
        bars << bar;
    }
    // Each bar's rectangle is mapped to screen coordinates, so it can be compared with the
    // window's frame.
    for (QWidget *bar : bars)
        QVERIFY2(!w->frameGeometry().intersects(QRect(bar->mapToGlobal(QPoint()), bar->size())),
                 qPrintable(bar->objectName()));
    QVERIFY(MessageBoxTesting::takeShown().isEmpty());
}

void tst_Shell::infoIsModalOnlyFromTheMenu()
{
    Main();
    frmMain *m = mainWindow();
    Qt::WindowModality seen = Qt::NonModal;
    bool menuReturnedLate = false;
    // The timer fires 50 ms in, inside the wait that the menu command starts. It records the
    // modality and unloads frmInfo, which ends that wait, so menuReturnedLate is only true if
    // trigger() blocked.
    QTimer::singleShot(50, [&] {
        Form *info = Forms::find(QStringLiteral("frmInfo"));
        seen = info->windowModality();
        menuReturnedLate = true;
        Forms::unload(QStringLiteral("frmInfo"));
    });
    m->mnuInfoItem->trigger(); // waits until the window is closed
    QVERIFY(menuReturnedLate);
    QCOMPARE(seen, Qt::ApplicationModal);

    // From the toolbar the same window opens non-modal, and trigger() returns at once.
    m->Toolbar4->button(QStringLiteral("Info"))->trigger();
    Form *info = Forms::find(QStringLiteral("frmInfo"));
    QVERIFY(info && info->isVisible());
    QCOMPARE(info->windowModality(), Qt::NonModal);
}

void tst_Shell::helpShowsOurFileFromItsStart()
{
    Main();
    frmMain *m = mainWindow();
    m->mnuHelpItem->trigger();
    QWidget *viewer = HelpViewer::window();
    QVERIFY(viewer && viewer->isVisible());
    QCOMPARE(viewer->windowTitle(), QStringLiteral("Sprachwabe – Hilfe"));
    // Over the middle of the main window, as far as the screen leaves room.
    QVERIFY(viewer->frameGeometry().contains(m->frameGeometry().center()));
    QVERIFY(viewer->screen()->availableGeometry().contains(viewer->frameGeometry()));
    QCOMPARE(QAccessible::queryAccessibleInterface(viewer)->role(), QAccessible::Window);
    QCOMPARE(HelpViewer::displayedFile(), fx->folder() + QStringLiteral("/Sprachwabe.hlp"));
    auto *text = viewer->findChild<QTextBrowser *>();
    QVERIFY(text->toPlainText().contains(QStringLiteral("Vokabeln")));
    // Cursor position 0 means the file is shown from its beginning.
    QCOMPARE(text->textCursor().position(), 0);
    // The help names each toolbar key as its tool tip does.
    for (KeyedToolBar *tb : {m->Toolbar2, m->Toolbar3, m->Toolbar4})
        for (QAction *key : tb->actions())
            QVERIFY2(text->toPlainText().contains(key->toolTip()), qPrintable(key->toolTip()));
    // The toolbar key does the same and keeps the one viewer; the panel stays open.
    text->moveCursor(QTextCursor::End);
    m->Toolbar4->button(QStringLiteral("Hilfe"))->trigger();
    QCOMPARE(HelpViewer::window(), viewer);
    QVERIFY(Forms::isLoaded(QStringLiteral("frmWill")));
}

void tst_Shell::missingHelpFileIsSilent()
{
    // Without the help file, neither the menu entry nor the toolbar key opens a viewer or a
    // message box.
    QFile::remove(fx->folder() + QStringLiteral("/Sprachwabe.hlp"));
    Main();
    mainWindow()->mnuHelpItem->trigger();
    mainWindow()->Toolbar4->button(QStringLiteral("Hilfe"))->trigger();
    QVERIFY(!HelpViewer::window());
    QVERIFY(MessageBoxTesting::takeShown().isEmpty());
}

namespace {
// A window with a line edit bound to the F-Vok field of Beispiel_Lektion1, so an unsaved edit is
// pending when the program ends.
class EditForm : public Form {
public:
    static constexpr const char *Name = "EditForm";
    EditForm() : Form(QString::fromUtf8(Name))
    {
        box = new QLineEdit(this);
        Data1 = new RecordView(this, QStringLiteral("Data1"));
        Data1->bindText(box, QStringLiteral("F-Vok"));
    }
    void load() override
    {
        // The cursor needs the database path before its record source is set.
        Data1->cursor()->setDatabaseName(databasePath());
        Data1->cursor()->setRecordSource(QStringLiteral("Beispiel_Lektion1"));
    }
    bool unloading() override
    {
        // Counts each closing step; returning true lets the window close.
        ++closingSteps;
        return true;
    }
    static inline int closingSteps = 0;
    QLineEdit *box;
    RecordView *Data1;
};
} // namespace

void tst_Shell::endSavesPendingEditsFirst()
{
    Main();
    int exits = 0;
    // The hook stands in for leaving the process, so the test goes on running and can count exits.
    ProgramTesting::setExitHook([&] { ++exits; });
    auto *edit = Forms::show<EditForm>();
    // Counted only from here on, once the window is open.
    EditForm::closingSteps = 0;

    // Too long to be stored: the view says so and the program stays.
    edit->box->setText(QString(101, QLatin1Char('x')));
    mainWindow()->mnuEndItem->trigger();
    QCOMPARE(exits, 0);
    QCOMPARE(MessageBoxTesting::takeShown().size(), 1);

    edit->box->setText(QStringLiteral("bonsoir"));
    // With a valid edit, the toolbar key saves it before ending; the first cell of the first row
    // then holds the new word.
    mainWindow()->Toolbar4->button(QStringLiteral("Ende"))->trigger();
    QCOMPARE(exits, 1);
    QCOMPARE(fx->rows(QStringLiteral("Beispiel_Lektion1")).first().first(), QStringLiteral("bonsoir"));
    QCOMPARE(EditForm::closingSteps, 0); // no closing steps on the way out
}

// The day's copy that cannot be written is said once, in the status bar, and no
// message box stands between the pupil and the menus.
void tst_Shell::backupFolderProblemStaysOutOfTheWay()
{
    // The problem is told only once, so an earlier report is cleared first, or this one would
    // never appear.
    BackupTesting::resetReported();
    // A plain file at the backup folder's path keeps the folder from being created, whoever runs
    // the test.
    QFile blocker(backupFolder(fx->dbPath()));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Main();
    // Polls, since the status text may be set only after Main() returns.
    QTRY_VERIFY(!mainWindow()->panelStretch->text().isEmpty());
    // Runs pending events, so a message box queued by the report would be counted.
    QApplication::processEvents();
    QCOMPARE(MessageBoxTesting::takeShown().size(), 0);
    QVERIFY(!QApplication::activeModalWidget());
    const QString said = mainWindow()->panelStretch->text();
    QVERIFY2(said.contains(QStringLiteral("kann keine Sicherungskopie geschrieben werden")), qPrintable(said));
    // The same text is used as accessible name and tool tip, so it can be read in full even where
    // the panel cuts it short.
    QCOMPARE(mainWindow()->panelStretch->accessibleName(), said);
    QCOMPARE(mainWindow()->panelStretch->toolTip(), said);
    // The status bar's other panels stay, and the window is no wider for the text.
    QVERIFY(mainWindow()->panelDateiname->isVisible());
    // The long text must not raise the window's minimum width; 1000 px is the limit the test
    // allows.
    QVERIFY(mainWindow()->minimumSizeHint().width() < 1000);
    // Cleared again, so the next test starts without this report.
    BackupTesting::resetReported();
}

SPRACHWABE_TEST_MAIN(tst_Shell)
#include "tst_shell.moc"
