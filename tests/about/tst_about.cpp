/*
 * Qt Test checks for the information, address, learning-tips and credits windows. Data functions
 * feed each check one row at a time: control places and texts through addControlRows and
 * checkControlRow, and separator lines given in twips and compared in pixels after twips::px.
 * Other checks cover label sizing, line breaks made from runs of blanks, and which window is modal
 * over which. A call that blocks until a modal window closes is preceded by a QTimer::singleShot,
 * whose lambda inspects the open window and then closes it so the call can return. Link labels are
 * tested through a replaceable opener that records each address instead of starting a program.
 */
#include "support/controlrow.h"
#include "support/fixture.h"
#include "support/loadedwindow.h"

#include "about/frmAdresse.h"
#include "about/frmCredit.h"
#include "about/frmInfo.h"
#include "about/frmlernt.h"
#include "platform/form.h"
#include "platform/hyperlinklabel.h"
#include "platform/keyedtoolbar.h"
#include "platform/linecontrol.h"
#include "platform/messagebox.h"
#include "platform/picture.h"
#include "platform/twips.h"
#include "platform/typedlabel.h"
#include "shell/frmMain.h"
#include "shell/startup.h"
#include "shell/mainform.h"
#include "store/sharedvariables.h"

#include <QAccessible>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

// The information, address and learning-tips windows and the credits window as
// tabled, and how they open, close and hand addresses to the desktop.
class tst_About : public QObject {
    Q_OBJECT
private slots:
    // Runs once, before the first test function.
    void initTestCase() { prepareTestApplication(); }
    // Qt Test calls this after each test function and data row. The opener from
    // linksHandTheirAddressToTheDesktop captures that test's local list, so it is reset here
    // before the list is gone and cannot be called by a later test.
    void cleanup() { HyperlinkTesting::setOpener({}); }

    void controls_data();
    void controls();
    void lines_data();
    void lines();
    void sizedToText();
    void blanksBreakTheLines_data();
    void blanksBreakTheLines();

    void okEnterAndEscCloseInfo_data();
    void okEnterAndEscCloseInfo();
    void infoIsModalFromTheMenuOnly();
    void addressAndCreditsAreModalOverInfo_data();
    void addressAndCreditsAreModalOverInfo();
    void lerntipsOpensWithoutBlockingAndCloses();

    void linksHandTheirAddressToTheDesktop_data();
    void linksHandTheirAddressToTheDesktop();
};

namespace {
// The long runs of blanks inside this text and the tips below are where blanksBreakTheLines
// expects TypedLabel::laidOut to start a new line. The text must stay exactly as written for those
// checks and for the lblDescription and tip rows of controls_data.
const char *const lblDescriptionText = "Dieser Vokabeltrainer hat, was manchen Französischvokabeltrainern fehlt: Die französischen Sonderzeichen. Da dieser Vokabeltrainer für Schüler gedacht ist, kann man hier die Vokabeln die man lernen will selbst eingeben. Viel Spaß beim Lernen.                                                               Er liegt nun in der stark verbesserten Second Edition vor";
const char *const tip1 = "1.   Nehmt euch Zeit zum Lernen! Eine halbe Stunde oder sogar 10 Minuten reichen nicht aus!";
const char *const tip2 = "2.   Lernt nicht nur einmal! Am ersten Tag um die Vokabeln kennenzulernen, da dürfen auch        schon mal ein paar Fehler passieren.                                                                                          Am zweiten Tag dann um die Vokabeln zu vertiefen und um herauszufinden wo man                noch etwas lernen muss.";
const char *const tip3 = "3.   Wenn euch die Fehlerzahl am ersten Tag zu hoch ist, dann startet den Vokabeltrainer doch       einfach noch einmal und die vielen Fehler sind wieder weg. (Macht das aber nicht dauernd,       ihr betrügt euch nämlich sonst selbst!!!)";
const char *const tip4 = "4.   Setzt euch eine Vokabelmenge die ihr lernen wollt, z.B. 50 oder 100. Lernt dann bis dahin,         wenn ihr eure Kenntnisse dann auch unter Druck testen wollt, gebt euch \"Strafpunkte\" für          jeden Fehler, z.B. pro Fehler zehn Vokabeln mehr (Diese Vorgehensweise ist eher am                 zweiten Tag anzuwenden, denn wenn ihr die Vokabeln noch nicht wißt dann sitzt ihr ja              noch Ewigkeiten da)";
const char *const tip5 = "5.   Wenn ihr auch am zweiten Tag eure Vokabelmenge gelernt habt, dann druckt die                      Vokabeln bei denen es noch hapert aus (oder schreibt sie euch auf). Schreibt die Vokabeln       dann dreimal hintereinander und in der Regel sitzen die Vokabeln dann, so dass ihr sie beim       Vokabeltest wissen müsstet!";

// qobject_cast yields nullptr when MainForm holds no frmMain, so callers only use it after Main().
frmMain *mainWindow() { return qobject_cast<frmMain *>(MainForm.data()); }
} // namespace

// ---- the controls as tabled; the windows themselves are rows of tests/windows/tst_geometry.cpp

void tst_About::controls_data()
{
    // The two labels without a place ({}) are sized to their text; sizedToText checks them.
    const char *comic975 = "Comic Sans MS 9.75 bold", *comic1125 = "Comic Sans MS 11.25 bold",
               *link = "MS Sans Serif 8.25 underlined";
    // Each row gives the window, the control name and its place in twips as left, top, width,
    // height. Optional fields follow: the text, a second text (nullptr leaves it out) and the
    // font.
    addControlRows({
        {"frmInfo", "Image1", {600, 120, 6315, 840}},
        {"frmInfo", "Image2", {0, 240, 480, 480}},
        {"frmInfo", "Image3", {6960, 360, 480, 480}},
        {"frmInfo", "Image5", {2160, 1080, 3420, 1140}},
        {"frmInfo", "AniGIF2", {600, 1200, 900, 750}},
        {"frmInfo", "AniGIF1", {6000, 1200, 900, 750}},
        {"frmInfo", "lblDescription", {360, 2400, 6885, 810}, lblDescriptionText},
        {"frmInfo", "Image4", {120, 3480, 1635, 1530}},
        {"frmInfo", "Text1", {1800, 3480, 4215, 1575}},
        {"frmInfo", "cmdOK", {6120, 3480, 1260, 345}, "OK", "Hiermit gelangst Du zurück", comic975},
        {"frmInfo", "Command2", {6120, 3960, 1260, 345}, "Credits", "Die Credits von Sprachwabe Second Edition", comic1125},
        {"frmInfo", "Command1", {6120, 4440, 1335, 615}, "Autoren- adresse", "Hiermit gelangst Du zu der meiner Adresse", comic975},
        {"frmInfo", "Label1", {480, 5280, 855, 255}, "Homepage:"},
        {"frmInfo", "LinkLabel1", {1440, 5280, 1695, 255}, "www.example.org", nullptr, link},
        {"frmInfo", "Label2", {4560, 5280, 615, 255}, "E-Mail:"},
        {"frmInfo", "LinkLabel2", {5400, 5280, 1815, 255}, "autor@example.org", nullptr, link},
        {"frmAdresse", "Text1", {120, 120, 5175, 1215}, "Max Mustermann\nMusterstraße 1\n12345 Musterstadt", "Das ist meine Adresse", "Comic Sans MS 12"},
        {"frmAdresse", "LinkLabel1", {120, 1440, 2415, 255}, "Visit : www.example.org"},
        {"frmAdresse", "LinkLabel2", {3120, 1440, 2175, 255}, "Mail me: autor@example.org"},
        {"frmAdresse", "Command1", {2160, 1920, 1335, 375}, "Zurück", "Hiermit gelangst Du zurück zur Info", comic975},
        {"frmAdresse", "Image1", {120, 1800, 480, 480}},
        {"frmAdresse", "Image2", {4800, 1800, 480, 480}},
        {"frmlernt", "Label1", {}, "Lerntips", nullptr, "Comic Sans MS 20.25 bold"},
        {"frmlernt", "Label2", {}, tip1},
        {"frmlernt", "Label3", {120, 1200, 6615, 795}, tip2},
        {"frmlernt", "Label6", {120, 2040, 6735, 615}, tip3},
        {"frmlernt", "Label4", {120, 2760, 6735, 975}, tip4},
        {"frmlernt", "Label5", {120, 3840, 6735, 855}, tip5},
        {"frmlernt", "Command1", {2880, 5040, 1095, 375}, "Zurück", nullptr, comic1125},
        {"frmCredit", "picCredits", {0, 0, 3090, 2100}},
        {"frmCredit", "Command1", {960, 2160, 1215, 315}, "Beenden"},
    });
}

void tst_About::controls()
{
    // The row comes from the column that addControlRows sets up; checkControlRow compares it with
    // the loaded control.
    QFETCH(ControlRow, row);
    checkControlRow(row);
}

void tst_About::lines_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QLine>("ends"); // twips
    QTest::addColumn<int>("width");  // pixels
    // A non-empty name marks a white line that must lie over the named dark line, as in the second
    // row of each pair below.
    QTest::addColumn<QString>("under"); // the line it lies on, or empty

    QTest::newRow("frmInfo Line1") << "frmInfo" << "Line1" << QLine(120, 3360, 7440, 3360) << 3 << "";
    // It has the same ends as Line1 but is one pixel wide; the two together draw the sunken
    // separator.
    QTest::newRow("frmInfo Line2") << "frmInfo" << "Line2" << QLine(120, 3360, 7440, 3360) << 1 << "Line1";
    QTest::newRow("frmInfo Line3") << "frmInfo" << "Line3" << QLine(120, 5160, 7320, 5160) << 1 << "";
    QTest::newRow("frmlernt Line1") << "frmlernt" << "Line1" << QLine(120, 720, 6960, 720) << 3 << "";
    QTest::newRow("frmlernt Line2") << "frmlernt" << "Line2" << QLine(120, 720, 6960, 720) << 1 << "Line1";
    QTest::newRow("frmlernt Line3") << "frmlernt" << "Line3" << QLine(120, 4800, 6960, 4800) << 3 << "";
    QTest::newRow("frmlernt Line4") << "frmlernt" << "Line4" << QLine(120, 4800, 6960, 4800) << 1 << "Line3";
}

void tst_About::lines()
{
    QFETCH(QString, window);
    QFETCH(QString, line);
    QFETCH(QLine, ends);
    QFETCH(int, width);
    QFETCH(QString, under);
    LoadedWindow loaded(window);
    Form *form = loaded.form;
    QVERIFY(form);
    auto *l = form->findChild<LineControl *>(line);
    QVERIFY2(l, qPrintable(line));
    // Each end is converted from twips to pixels separately, so the comparison is in pixels.
    QCOMPARE(l->line(), QLine(twips::px(ends.x1()), twips::px(ends.y1()), twips::px(ends.x2()), twips::px(ends.y2())));
    QCOMPARE(l->lineWidth(), width);
    // A separator is a dark line with a white one on top of it.
    QCOMPARE(l->colour() == QColor(Qt::white), !under.isEmpty());
    // The test requires the white line to come after its dark line among the form's children,
    // which puts it on top of that sibling.
    if (!under.isEmpty())
        QVERIFY(form->children().indexOf(l) > form->children().indexOf(form->findChild<LineControl *>(under)));
}

void tst_About::sizedToText()
{
    LoadedWindow loaded(QString::fromUtf8(frmlernt::Name));
    auto *lernt = dynamic_cast<frmlernt *>(loaded.form);
    QVERIFY(lernt);
    // The heading keeps the middle of its designed place and is as large as its text.
    const QRect designed = twips::rect(2640, 120, 1605, 570);
    QCOMPARE(lernt->Label1->size(), lernt->Label1->sizeHint());
    QVERIFY(qAbs(lernt->Label1->geometry().center().x() - designed.center().x()) <= 1);
    QCOMPARE(lernt->Label1->y(), designed.y());
    // The first tip keeps its designed width and is one line high.
    QCOMPARE(lernt->Label2->pos(), twips::rect(120, 960, 6660, 195).topLeft());
    QCOMPARE(lernt->Label2->width(), twips::px(6660));
    QVERIFY(lernt->Label2->height() >= lernt->Label2->fontMetrics().height());
    QVERIFY(lernt->Label2->height() < 2 * lernt->Label2->fontMetrics().lineSpacing());
}

void tst_About::blanksBreakTheLines_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QStringList>("lines"); // how the lines the blanks make begin

    QTest::newRow("lblDescription") << "frmInfo" << "lblDescription"
                                    << QStringList{"Dieser Vokabeltrainer", "Er liegt nun in der stark verbesserten"};
    QTest::newRow("Label3") << "frmlernt" << "Label3"
                            << QStringList{"2.   Lernt nicht nur einmal!", "schon mal ein paar Fehler passieren.",
                                           "Am zweiten Tag", "noch etwas lernen muss."};
    QTest::newRow("Label6") << "frmlernt" << "Label6"
                            << QStringList{"3.   Wenn euch", "einfach noch einmal", "ihr betrügt euch"};
    QTest::newRow("Label4") << "frmlernt" << "Label4"
                            << QStringList{"4.   Setzt euch", "wenn ihr eure", "jeden Fehler", "zweiten Tag anzuwenden",
                                           "noch Ewigkeiten da)"};
    QTest::newRow("Label5") << "frmlernt" << "Label5"
                            << QStringList{"5.   Wenn ihr", "Vokabeln bei denen", "dann dreimal", "Vokabeltest wissen"};
}

void tst_About::blanksBreakTheLines()
{
    QFETCH(QString, window);
    QFETCH(QString, label);
    QFETCH(QStringList, lines);
    LoadedWindow loaded(window);
    Form *form = loaded.form;
    QVERIFY(form);
    auto *l = form->findChild<TypedLabel *>(label);
    QVERIFY(l);
    // laidOut gives the text as it is shown; splitting at '\n' yields one part per displayed line.
    // The count must match, and each part must begin as listed.
    const QStringList parts = TypedLabel::laidOut(l->text()).split(QLatin1Char('\n'));
    QCOMPARE(parts.size(), lines.size());
    for (int i = 0; i < parts.size(); ++i)
        QVERIFY2(parts[i].startsWith(lines[i]), qPrintable(parts[i]));
    // The tips' lines each fit the label's width, and the whole text its height.
    if (window == QLatin1String("frmlernt"))
        for (const QString &part : parts)
            QVERIFY2(l->fontMetrics().horizontalAdvance(part) <= l->width(), qPrintable(part));
    // The height needed for the text at the label's own width must fit within the label, so no
    // line is cut off.
    QVERIFY(l->heightForWidth(l->width()) <= l->height());
}

// ---- opening and closing ---------------------------------------------------------

void tst_About::okEnterAndEscCloseInfo_data()
{
    // 0 stands for a click on OK rather than a key.
    QTest::addColumn<int>("key"); // 0: a click on OK
    QTest::newRow("OK") << 0;
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Esc") << int(Qt::Key_Escape);
}

void tst_About::okEnterAndEscCloseInfo()
{
    QFETCH(int, key);
    Fixture fx;
    // Forms::show returns while the window stays open; the test waits until it is active before
    // sending input.
    auto *info = Forms::show<frmInfo>();
    QVERIFY(QTest::qWaitForWindowActive(info));
    // Wherever the focus is: in the rights notice too.
    info->Text1->setFocus();
    if (key)
        QTest::keyClick(info->Text1, Qt::Key(key));
    else // as the window system brings the click, the way it is blocked under a modal window
        QTest::mouseClick(info->windowHandle(), Qt::LeftButton, {}, info->cmdOK->geometry().center());
    QVERIFY(!Forms::isLoaded(QStringLiteral("frmInfo")));
}

void tst_About::infoIsModalFromTheMenuOnly()
{
    Fixture fx;
    Main();
    frmMain *m = mainWindow();
    QString modalSeen;
    QWidget *owner = nullptr;
    // The menu item does not return until frmInfo closes, so the checks run in this timer during
    // the modal wait. The lambda records the active modal widget and the owner, then clicks OK so
    // the trigger can return.
    QTimer::singleShot(100, [&] {
        auto *info = Forms::find<frmInfo>();
        if (QWidget *modal = QApplication::activeModalWidget())
            modalSeen = modal->objectName();
        owner = info->parentWidget();
        info->cmdOK->click();
    });
    m->mnuInfoItem->trigger(); // waits until the window is closed
    QCOMPARE(modalSeen, QStringLiteral("frmInfo"));
    QCOMPARE(owner, m);
    QVERIFY(!Forms::isLoaded(QStringLiteral("frmInfo")));

    // The toolbar button opens the same window without modality: it stays open and no modal widget
    // is active.
    m->Toolbar4->button(QStringLiteral("Info"))->trigger(); // returns at once
    auto *info = Forms::find<frmInfo>();
    QVERIFY(info && info->isVisible());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    // Deletes the main window reached through MainForm so it does not outlive this test.
    delete MainForm;
}

void tst_About::addressAndCreditsAreModalOverInfo_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("window");
    // Credits has no leaving button in its row, so it is closed through close(), as its close box
    // would do.
    QTest::addColumn<QString>("leave"); // the button that leaves it; empty: the close box
    QTest::newRow("Autoren- adresse") << "Command1" << "frmAdresse" << "Command1";
    QTest::newRow("Credits") << "Command2" << "frmCredit" << "";
}

void tst_About::addressAndCreditsAreModalOverInfo()
{
    QFETCH(QString, button);
    QFETCH(QString, window);
    QFETCH(QString, leave);
    Fixture fx;
    auto *info = Forms::show<frmInfo>();
    QString modal;
    QWidget *owner = nullptr;
    bool closeBox = false, infoStayed = false, closeRefused = false;
    // Clicking the Info or Credits button blocks until the opened window is closed, so this lambda
    // does the inspecting and the closing.
    QTimer::singleShot(100, [&] {
        Form *opened = Forms::find(window);
        if (QWidget *m = QApplication::activeModalWidget())
            modal = m->objectName();
        owner = opened->parentWidget();
        closeBox = opened->windowFlags().testFlag(Qt::WindowCloseButtonHint);
        // frmInfo takes no input meanwhile (a click as the window system brings it).
        QTest::mouseClick(info->windowHandle(), Qt::LeftButton, {}, info->cmdOK->geometry().center());
        // The OK click on frmInfo just before this must have had no effect while the other window
        // is modal.
        infoStayed = Forms::isLoaded(QStringLiteral("frmInfo"));
        if (leave.isEmpty()) {
            opened->close();
        } else {
            // Only its button leaves it, whatever close button a window manager adds.
            opened->close();
            closeRefused = Forms::isLoaded(window);
            opened->findChild<QPushButton *>(leave)->click();
        }
    });
    // Returns only after the timer's lambda has closed the opened window.
    info->findChild<QPushButton *>(button)->click();
    QCOMPARE(modal, window);
    QCOMPARE(owner, info);
    QVERIFY(infoStayed);
    // Only the credits window may carry a close button hint.
    QCOMPARE(closeBox, window == QLatin1String("frmCredit")); // the address window has none
    QCOMPARE(closeRefused, !leave.isEmpty());
    QVERIFY(!Forms::isLoaded(window));
    QVERIFY(Forms::isLoaded(QStringLiteral("frmInfo")) && info->isVisible());
}

void tst_About::lerntipsOpensWithoutBlockingAndCloses()
{
    Fixture fx;
    Main();
    // The learning tips open without a modal loop, so the trigger returns and the window can be
    // checked directly.
    mainWindow()->mnuLernt->trigger();
    auto *lernt = Forms::find<frmlernt>();
    QVERIFY(lernt && lernt->isVisible());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    // Its Zurück button must unload the window, not just hide it.
    lernt->Command1->click();
    QVERIFY(!Forms::isLoaded(QStringLiteral("frmlernt")));
    delete MainForm;
}

// ---- hyperlinks -------------------------------------------------------------------

void tst_About::linksHandTheirAddressToTheDesktop_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("desktopOpensIt");

    // The labels show a bare host and a mail address, but the opener must receive these full URLs
    // as url.toString() gives them.
    const QString web = QStringLiteral("https://www.example.org/"), mail = QStringLiteral("mailto:autor@example.org");
    QTest::newRow("frmInfo homepage") << "frmInfo" << "LinkLabel1" << web << true;
    QTest::newRow("frmInfo mail") << "frmInfo" << "LinkLabel2" << mail << true;
    QTest::newRow("frmAdresse homepage") << "frmAdresse" << "LinkLabel1" << web << true;
    QTest::newRow("frmAdresse mail") << "frmAdresse" << "LinkLabel2" << mail << true;
    // The opener reports failure, as when no program takes the address. The check expects the same
    // outcome: no message box, and the window stays.
    QTest::newRow("no mail program") << "frmInfo" << "LinkLabel2" << mail << false;
}

void tst_About::linksHandTheirAddressToTheDesktop()
{
    QFETCH(QString, window);
    QFETCH(QString, label);
    QFETCH(QString, address);
    QFETCH(bool, desktopOpensIt);
    QStringList handed;
    // Records each URL handed over and answers with the row's result. cleanup removes this opener
    // afterwards.
    HyperlinkTesting::setOpener([&](const QUrl &url) {
        handed << url.toString();
        return desktopOpensIt;
    });
    LoadedWindow loaded(window);
    Form *form = loaded.form;
    QVERIFY(form);
    form->show();
    auto *link = form->findChild<HyperlinkLabel *>(label);
    QVERIFY(link);
    // A click, the keyboard, and a screen reader's press.
    QTest::mouseClick(link, Qt::LeftButton);
    QTest::keyClick(link, Qt::Key_Space);
    QAccessibleInterface *a11y = QAccessible::queryAccessibleInterface(link);
    QVERIFY(a11y);
    // Screen readers must see a link, and its action interface must offer the press action used
    // next.
    QCOMPARE(a11y->role(), QAccessible::Link);
    a11y->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(handed, QStringList({address, address, address}));
    // Whatever the desktop made of it: no message box, and the window stays as it was.
    QVERIFY(MessageBoxTesting::takeShown().isEmpty());
    QVERIFY(form->isVisible());
}

SPRACHWABE_TEST_MAIN(tst_About)
#include "tst_about.moc"
