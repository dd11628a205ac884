/*
 * Drives the program by key presses after Main() in each test, with the program's exit replaced by
 * a counter so leaving can be checked without ending the test run. The tests check that access
 * keys are not shared within a menu, and that Alt+letter followed by an entry letter opens the
 * right window or ends the program. Others check that Escape and Enter act through the focused
 * control, and that F1 opens the help scrolled to the chapter of the active window. Every window
 * must map to a chapter the help file contains.
 */
#include "support/fixture.h"

#include "files/frmKLoesch.h"
#include "files/frmLoesch.h"
#include "lernkartei/lernfortschritt.h"
#include "platform/form.h"
#include "platform/helpviewer.h"
#include "platform/messagebox.h"
#include "platform/program.h"
#include "shell/frmMain.h"
#include "shell/helptopics.h"
#include "shell/mainform.h"
#include "shell/startup.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>

// The program from the keyboard: the menus' access keys, Escape, Enter and F1.
namespace {
frmMain *mainWindow() { return qobject_cast<frmMain *>(MainForm); }

// The letter after a caption's "&", lower case; none for a caption without one.
QChar accessKey(const QString &caption)
{
    // A doubled "&&" is skipped as a literal ampersand, so "A&&B&c" gives 'c'; a trailing "&"
    // gives nothing.
    for (int i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != QLatin1Char('&'))
            continue;
        if (caption.at(i + 1) != QLatin1Char('&'))
            return caption.at(i + 1).toLower();
        ++i;
    }
    return {};
}

// Brings a window to the front as the pupil's click would.
void activate(QWidget *window)
{
    window->show();
    window->raise();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    // The wait matters because key clicks are delivered to the active window, and a test that
    // sends keys too early would go astray.
    QVERIFY(QTest::qWaitForWindowActive(window));
}

// The help's heading of a chapter, as the help file writes it at the chapter's anchor.
QString headingOf(const QString &chapter)
{
    QFile help(QStringLiteral(HELP_FILE));
    if (!help.open(QIODevice::ReadOnly))
        return {};
    // The anchor's own text is the chapter's heading. The result is empty when the file cannot be
    // read or has no such anchor.
    const QRegularExpression anchor(QStringLiteral("<a name=\"%1\">([^<]+)</a>").arg(chapter));
    return anchor.match(QString::fromUtf8(help.readAll())).captured(1).simplified();
}
} // namespace

class tst_Keyboard : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { prepareTestApplication(); }
    void init()
    {
        fx = new Fixture;
        exits = 0;
        // The hook counts calls to the program's exit instead of ending the process.
        ProgramTesting::setExitHook([this] { ++exits; });
    }
    void cleanup()
    {
        HelpViewer::closeWindow();
        Forms::discardAll();
        delete MainForm;
        MessageBoxTesting::takeShown();
        // Resetting to an empty function keeps the counter, which belongs to this test object, out
        // of later use.
        ProgramTesting::setExitHook({});
        delete fx;
    }

    void accessKeysAreUniquePerMenu();
    void menusFromTheKeyboard_data();
    void menusFromTheKeyboard();
    void escapeCloses_data();
    void escapeCloses();
    void progressWindowOpensOnItsButton();
    void enterPressesTheFocusedButtonInTheNameDeletion_data();
    void enterPressesTheFocusedButtonInTheNameDeletion();
    void everyWindowHasAHelpChapter();
    void f1OpensTheChapterOfTheActiveWindow_data();
    void f1OpensTheChapterOfTheActiveWindow();

private:
    Fixture *fx = nullptr;
    int exits = 0;
};

void tst_Keyboard::accessKeysAreUniquePerMenu()
{
    Main();
    QMenuBar *bar = mainWindow()->menuBar();
    // The menu bar's own entries form the first group, since their Alt letters compete with each
    // other too.
    QList<QPair<QString, QList<QAction *>>> menus{{QStringLiteral("Menüleiste"), bar->actions()}};
    for (QAction *a : bar->actions())
        if (a->menu())
            menus.append({a->text(), a->menu()->actions()});
    for (const auto &[menu, entries] : menus) {
        QHash<QChar, QString> taken;
        for (QAction *e : entries) {
            const QChar key = accessKey(e->text());
            if (key.isNull())
                continue;
            // A clash fails with the menu and both captions that share the key.
            QVERIFY2(!taken.contains(key), qPrintable(QStringLiteral("%1: „%2“ and „%3“ share the key %4")
                                                          .arg(menu, taken.value(key), e->text(), key)));
            taken.insert(key, e->text());
        }
    }
}

void tst_Keyboard::menusFromTheKeyboard_data()
{
    QTest::addColumn<int>("menuKey");
    QTest::addColumn<int>("entryKey");
    QTest::addColumn<QString>("opens"); // the window, or "" for the program's end

    // Where a German program keeps its settings: Alt+X, E.
    QTest::newRow("Alt+X, E: Einstellungen") << int(Qt::Key_X) << int(Qt::Key_E) << "Einstellungen";
    QTest::newRow("Alt+D, S: Sicherungen") << int(Qt::Key_D) << int(Qt::Key_S) << "Sicherungen";
    // The designed "B&enden" keeps its letter.
    QTest::newRow("Alt+D, E: Beenden") << int(Qt::Key_D) << int(Qt::Key_E) << "";
}

void tst_Keyboard::menusFromTheKeyboard()
{
    QFETCH(int, menuKey);
    QFETCH(int, entryKey);
    QFETCH(QString, opens);
    Main();
    activate(mainWindow());
    // Alt with the menu's letter must open that menu's drop-down as the active popup.
    QTest::keyClick(mainWindow(), Qt::Key(menuKey), Qt::AltModifier);
    QWidget *popup = QApplication::activePopupWidget();
    QVERIFY(popup);
    QTest::keyClick(popup, Qt::Key(entryKey));
    // Choosing the entry closes the popup. QTRY_VERIFY waits for that, since the closing may
    // happen on a later pass of the event loop.
    QTRY_VERIFY(!QApplication::activePopupWidget());
    if (opens.isEmpty()) {
        // An empty "opens" means the entry ends the program, so the exit hook must have run
        // exactly once.
        QCOMPARE(exits, 1);
    } else {
        QCOMPARE(exits, 0);
        QVERIFY(Forms::isLoaded(opens));
    }
}

void tst_Keyboard::escapeCloses_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("the Lernkartei's chooser") << "Lernkartei_Vokabeln";
    QTest::newRow("the progress chooser") << "Lernfortschritt_Konjugation";
    QTest::newRow("the Lernkartei's summary") << "LernkarteiErgebnis";
    QTest::newRow("Lernfortschritt") << "Lernfortschritt";
    QTest::newRow("Vokabelliste drucken") << "Listendruck";
}

void tst_Keyboard::escapeCloses()
{
    QFETCH(QString, window);
    Main();
    // Lernfortschritt needs a direction and a lesson, so it is opened through its own open instead
    // of Forms::show.
    if (window == QLatin1String("Lernfortschritt"))
        QVERIFY(Lernfortschritt::open(Direction::GermanToFrench, QStringLiteral("Beispiel_Lektion1")));
    else
        Forms::show(window);
    Form *form = Forms::find(window);
    QVERIFY(form && form->isVisible());
    activate(form);
    // The key goes where the pupil is, a drop-down box or a button, and reaches the window.
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus && focus->window() == form);
    QTest::keyClick(focus, Qt::Key_Escape);
    // Escape unloads the window, which QTRY_VERIFY may have to wait for, and must not reach the
    // program's exit.
    QTRY_VERIFY(!Forms::isLoaded(window));
    QCOMPARE(exits, 0);
}

void tst_Keyboard::progressWindowOpensOnItsButton()
{
    Main();
    Lernfortschritt *w = Lernfortschritt::open(Direction::FrenchToGerman, QStringLiteral("Beispiel_Lektion1"));
    QVERIFY(w);
    activate(w);
    // The window opens with the focus on its close button.
    QCOMPARE(QApplication::focusWidget(), w->cmdSchließen);
    QVERIFY(w->cmdSchließen->hasFocus());
    // Tab leads on to the other buttons.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != w->cmdSchließen);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), w->cmdSchließen);
    // Return on the focused close button unloads the window.
    QTest::keyClick(w->cmdSchließen, Qt::Key_Return);
    QTRY_VERIFY(!Forms::isLoaded(QString::fromUtf8(Lernfortschritt::Name)));
}

void tst_Keyboard::enterPressesTheFocusedButtonInTheNameDeletion_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("registry");
    QTest::addColumn<QString>("confirmation");
    // Each row names the first window, the name list it leads to, the registry key holding the
    // names, and the window that confirms the deletion.
    QTest::newRow("vocabulary") << "frmLösch" << "frmNamLösch" << "TabName" << "frmLöschOK";
    QTest::newRow("conjugation") << "frmKLösch" << "frmKLöschNam" << "TabName2" << "frmLöschEr";
}

void tst_Keyboard::enterPressesTheFocusedButtonInTheNameDeletion()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, registry);
    QFETCH(QString, confirmation);
    Main();
    const QStringList before = fx->registry(registry);
    // The fixture's registry must start with exactly one name, so that a single deletion leaves it
    // empty.
    QCOMPARE(before.size(), 1);
    Forms::show(first);
    auto *combo = Forms::find(first)->findChild<QComboBox *>(QStringLiteral("DBCombo1"));
    QVERIFY(combo);
    // Return in the drop-down box opens the second window.
    QTest::keyClick(combo, Qt::Key_Return);
    Form *names = Forms::find(second);
    QVERIFY(names);
    activate(names);
    auto *button = names->findChild<QPushButton *>(QStringLiteral("Command1"));
    // The focus is set explicitly so that Return presses Command1 and not some other button.
    button->setFocus();
    QVERIFY(button->hasFocus());
    QTest::keyClick(button, Qt::Key_Return);
    // The deletion removes the only name, and the confirmation window is loaded.
    QCOMPARE(fx->registry(registry), QStringList());
    QVERIFY(Forms::isLoaded(confirmation));
}

void tst_Keyboard::everyWindowHasAHelpChapter()
{
    QFile help(QStringLiteral(HELP_FILE));
    QVERIFY(help.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(help.readAll());
    QStringList windows = Forms::registeredNames();
    // The main window's name is added to the registered names so that it is checked too.
    windows << QString::fromUtf8(frmMain::Name);
    for (const QString &window : std::as_const(windows)) {
        if (window == QLatin1String("frmSplash"))
            continue; // gone before any key can be pressed
        // helpChapterFor gives the anchor name, which must be non-empty and present in the help as
        // <a name="...">.
        const QString chapter = helpChapterFor(window);
        QVERIFY2(!chapter.isEmpty(), qPrintable(window + QStringLiteral(" has no chapter")));
        QVERIFY2(text.contains(QStringLiteral("<a name=\"%1\">").arg(chapter)),
                 qPrintable(QStringLiteral("the help has no chapter „%1“ for %2").arg(chapter, window)));
    }
}

void tst_Keyboard::f1OpensTheChapterOfTheActiveWindow_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("chapter");
    QTest::newRow("the main window") << "frmMain" << "menues";
    QTest::newRow("the welcome panel inside it") << "frmWill" << "start";
    QTest::newRow("a chooser") << "frmNamenAb" << "auswaehlen";
    QTest::newRow("Vokabelliste drucken") << "Listendruck" << "drucken";
    QTest::newRow("the conjugation help") << "Konjugationshilfe" << "konjugationshilfe";
    QTest::newRow("Lernfortschritt") << "Lernfortschritt" << "lernkartei";
    QTest::newRow("the backups, near the end") << "Sicherungen" << "sicherungen";
}

void tst_Keyboard::f1OpensTheChapterOfTheActiveWindow()
{
    QFETCH(QString, window);
    QFETCH(QString, chapter);
    Main();
    QWidget *target = mainWindow();
    if (window == QLatin1String("frmMain")) {
        // For "frmMain" the welcome panel is unloaded so the main window is active under its own
        // name. The "frmWill" row keeps the panel, so the active name is frmWill while the target
        // stays the main window.
        Forms::unload(QStringLiteral("frmWill"));
    } else if (window == QLatin1String("Lernfortschritt")) {
        target = Lernfortschritt::open(Direction::GermanToFrench, QStringLiteral("Beispiel_Lektion1"));
    } else if (window != QLatin1String("frmWill")) {
        Forms::show(window);
        target = Forms::find(window);
    }
    QVERIFY(target);
    activate(target);
    // activeWindowName must already name the row's window before F1 is pressed, or the wrong
    // chapter would be expected.
    QCOMPARE(activeWindowName(), window);

    // F1 goes to the focused widget when there is one, as a real key press would, and otherwise to
    // the window.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : target, Qt::Key_F1);
    QWidget *viewer = HelpViewer::window();
    QVERIFY(viewer && viewer->isVisible());
    auto *text = viewer->findChild<QTextBrowser *>(QStringLiteral("HelpText"));
    QVERIFY(text);
    // The document must be laid out before positions in it mean anything.
    QTRY_VERIFY(text->document()->pageCount() > 0);
    // The chapter's heading stands in the viewer's visible part.
    const QString heading = headingOf(chapter);
    QVERIFY(!heading.isEmpty());
    const QTextCursor at = text->document()->find(heading);
    QVERIFY(!at.isNull());
    // QTRY_VERIFY2 allows time for the viewer to scroll to the chapter after layout.
    QTRY_VERIFY2(text->viewport()->rect().contains(text->cursorRect(at).center()),
                 qPrintable(QStringLiteral("„%1“ is not in sight").arg(heading)));
    // Away from the start, except for the chapters the first page shows anyway.
    if (chapter != QLatin1String("start") && chapter != QLatin1String("menues"))
        QVERIFY(text->verticalScrollBar()->value() > 0);
}

SPRACHWABE_TEST_MAIN(tst_Keyboard)
#include "tst_keyboard.moc"
