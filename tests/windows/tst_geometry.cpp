/*
 * Table-driven Qt tests check each window loaded from the catalogue against its designed
 * properties, then child placement and icons, then the controls of the first windows. Each _data
 * slot builds rows that QTest feeds one at a time to its matching slot, which loads the window
 * through LoadedWindow and compares. Sizes and places are written in twips and turned into pixels
 * by the twips helpers before comparing, so a table value is the design value, not a screen value.
 * Control rows are built and checked by the shared controlrow helpers, here without a database.
 */
#include "support/controlrow.h"
#include "support/fixture.h"
#include "support/loadedwindow.h"
#include "support/windowtext.h"

#include "platform/form.h"
#include "platform/messagebox.h"
#include "platform/picture.h"
#include "platform/twips.h"

#include <QAccessible>
#include <QFile>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

// Every window as its table gives it: caption, frame, inside size, default button
// and what it tells a screen reader it is. Then the controls of the start, welcome and
// file windows; the other windows' controls have their tables beside their own tests.
namespace {

// Non-window widgets read "child" without asking the accessibility layer; for a top-level window
// the role of its interface picks "dialog" for Dialog, "frame" for Window and "other" for any
// other role, and this text is compared against the role column.
QString roleText(QWidget *w)
{
    if (!w->isWindow())
        return QStringLiteral("child");
    switch (QAccessible::queryAccessibleInterface(w)->role()) {
    case QAccessible::Dialog: return QStringLiteral("dialog");
    case QAccessible::Window: return QStringLiteral("frame");
    default: return QStringLiteral("other");
    }
}

// A window's class carries its designed name spelt in ASCII.
QString asciiName(QString name)
{
    // The parameter is a copy, so the caller's name stays as it is; only ö and ü are replaced,
    // e.g. "frmLösch" becomes "frmLoesch" and "frmTabüber" becomes "frmTabueber", while a name
    // without them, like "Klasse", comes back unchanged.
    return name.replace(QStringLiteral("ö"), QStringLiteral("oe")).replace(QStringLiteral("ü"), QStringLiteral("ue"));
}
} // namespace

class tst_Geometry : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs this once before the data slots and tests, so every row finds the application
    // prepared.
    void initTestCase() { prepareTestApplication(); }
    void windows_data();
    void windows();
    void placesAndIcons_data();
    void placesAndIcons();
    void controls_data();
    void controls();
};

void tst_Geometry::windows_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QSize>("size"); // twips, the inside
    QTest::addColumn<QString>("defaultButton");
    QTest::addColumn<QString>("role");

    // Frame descriptions as frameText writes them for form->frame(); they are compared as whole
    // strings, so the words and their order must match exactly, and rows that differ from these
    // four spell their own string.
    const QString fixed = QStringLiteral("single close"), dialog = QStringLiteral("dialog close"),
                  sizable = QStringLiteral("sizable close min max taskbar"), single = QStringLiteral("single");
    // One tuple per window: object name, caption, frame, inside size in twips, object name of the
    // default button ("" for none) and role text. Captions are compared exactly, so every space
    // counts, including the two in "Vokabeldatei  löschen" and the trailing one in "Info ".
    const QList<std::tuple<const char *, const char *, QString, QSize, const char *, const char *>> rows = {
        {"frmSplash", "", QStringLiteral("none"), {7140, 3615}, "", "frame"},
        {"frmWill", "Willkommen bei Sprachwabe", single, {6660, 4080}, "", "child"},
        {"frmNamenEin", "Vokabeldateiname", fixed, {2715, 1740}, "Command1", "dialog"},
        {"frmNamenAb", "Vokabeldateiname", dialog, {2925, 1590}, "Command1", "dialog"},
        {"frmNamenAb2", "Vokabeldateiname", fixed, {2925, 1620}, "Command1", "dialog"},
        {"frmNameTab", "Vokabeldateiname", fixed, {2925, 1485}, "Command1", "dialog"},
        {"frmKNamEing", "Konjugationsdateiname auswählen", sizable, {3105, 1680}, "Command1", "frame"},
        {"frmKNamAb", "Konjungtionsname eingaben", sizable, {3330, 1665}, "Command1", "frame"},
        {"frmErstell", "Neue Datei erstellen", fixed, {5685, 2400}, "Command1", "dialog"},
        {"frmKErst", "Neue Konjugationsdatei erstellen", sizable, {5430, 2235}, "Command1", "frame"},
        {"frmKErEr", "Erfolgreich!", sizable, {6300, 3045}, "Command1", "frame"},
        {"frmErstOK", "Konjugationsdatei erfolgreich erstellt", fixed, {6150, 3000}, "Command1", "dialog"},
        {"frmLösch", "Vokabeldatei  löschen", dialog, {5475, 1920}, "Command1", "dialog"},
        {"frmKLösch", "Konjugationsdatei löschen", sizable, {5295, 1995}, "Command1", "frame"},
        {"frmNamLösch", "Namen löschen", single, {3330, 1995}, "", "dialog"},
        {"frmKLöschNam", "Namen löschen", sizable, {3180, 2070}, "", "frame"},
        {"frmLöschOK", "Vokabeldatei erfolgreich gelöscht", fixed, {5880, 2400}, "Command1", "dialog"},
        {"frmLöschEr", "Erfolgreich", sizable, {5760, 2355}, "Command1", "frame"},
        // Vocabulary entry, overview and training; their controls have tables of their own
        // beside their windows' tests.
        {"frmVokEin", "Neue Vokabeln eingeben", fixed, {7860, 4935}, "cmdEinfügen", "child"},
        {"frmTabüber", "Vokabelübersicht", sizable, {9720, 5895}, "", "frame"},
        {"frmVokAb", "Vokabelabfrage (D-F)", fixed, {8085, 4815}, "cmdWeiter", "child"},
        {"frmVokabfr2", "Vokabelabfrage (F-D)", fixed, {8445, 4110}, "cmdWeiter", "child"},
        {"frmlernausw", "Lernmodus", fixed, {3015, 3420}, "", "dialog"},
        {"frmRichtig", "", QStringLiteral("single"), {3585, 2085}, "Command1", "dialog"},
        {"frmFalsch", "", QStringLiteral("dialog"), {5055, 3510}, "Command1", "dialog"},
        {"frmFalsch2", "", QStringLiteral("dialog"), {4545, 3735}, "Command1", "dialog"},
        {"frmAusw", "Trainingsauswertung", fixed, {7440, 6315}, "Command2", "dialog"},
        {"frmAusw2", "Trainingsauswertung", fixed, {7365, 6390}, "Command2", "dialog"},
        // A screen reader hears every evaluation as a dialog, also the one in the task bar.
        {"frmKAusw", "Trainingsauswertung", sizable, {7425, 6480}, "Command2", "dialog"},
        // Conjugation groups.
        {"frmKEing", "Konjugations-Eingabe", sizable, {8175, 6015}, "cmdEinfügen", "frame"},
        {"frmKEingD", "Sonderzeichen", sizable, {2760, 1665}, "", "frame"},
        {"frmKAbDia", "Sonderzeichen", sizable, {2745, 1620}, "", "frame"},
        {"frmKAbfr", "Konjugations-Abfrage", sizable, {8475, 6765}, "Command30", "frame"},
        {"frmKFalsch", "", QStringLiteral("dialog"), {4500, 3930}, "Command1", "dialog"},
        // Information and credits.
        {"frmInfo", "Info ", fixed, {7485, 5535}, "cmdOK", "dialog"},
        {"frmAdresse", "Autorenadresse", single, {5430, 2400}, "", "dialog"},
        {"frmlernt", "Lerntips", sizable, {7035, 5550}, "", "frame"},
        {"frmCredit", "Credits", sizable, {3120, 2520}, "", "frame"},
        // Our own windows.
        {"Sicherungen", "Sicherungen", QStringLiteral("sizable close taskbar"), {8400, 6900}, "cmdWiederherstellen", "frame"},
        {"Konjugationshilfe", "Konjugationshilfe", QStringLiteral("single close min taskbar"), {6735, 7395}, "", "frame"},
        {"Klasse", "Klasse", QStringLiteral("dialog close taskbar"), {8400, 4950}, "cmdAbgleichen", "dialog"},
        {"KlasseAusteilen", "Liste austeilen", QStringLiteral("dialog close"), {6900, 3000}, "cmdAusteilen", "dialog"},
        {"KlassenStand", "Klasse", sizable, {13500, 9600}, "", "frame"},
    };
    // The window name doubles as the row tag; the values are streamed in the tuple's order, which
    // must follow the addColumn order above, since QTest checks each value's type against its
    // column in turn.
    for (const auto &[window, caption, frame, size, defaultButton, role] : rows)
        QTest::newRow(window) << QString::fromUtf8(window) << QString::fromUtf8(caption) << frame << size
                              << QString::fromUtf8(defaultButton) << QString::fromUtf8(role);
}

void tst_Geometry::windows()
{
    // Each QFETCH name and type must match a column declared in windows_data.
    QFETCH(QString, window);
    QFETCH(QString, caption);
    QFETCH(QString, frame);
    QFETCH(QSize, size);
    QFETCH(QString, defaultButton);
    QFETCH(QString, role);
    LoadedWindow loaded(window);
    Form *form = loaded.form;
    // A null form means the catalogue has no window of that name, and the row stops here.
    QVERIFY2(form, "the catalog does not know the window");
    QCOMPARE(form->windowTitle(), caption);
    QCOMPARE(frameText(form->frame()), frame);
    // The table's inside size in twips is converted with twips::size before comparing, so the
    // splash's 7140 × 3615 twips is checked against the pixel size that conversion gives.
    QCOMPARE(form->size(), twips::size(size.width(), size.height()));
    // An empty string stands for "no default button", matching the "" rows; the objectName is read
    // only when a button exists.
    QCOMPARE(form->defaultButton() ? form->defaultButton()->objectName() : QString(), defaultButton);
    // Naming the button is not enough: it must also carry Qt's default flag, the button that Enter
    // presses in a dialog.
    if (form->defaultButton())
        QVERIFY(form->defaultButton()->isDefault());
    // This show must come before the role check: until it is placed, an MDI child is still a
    // top-level widget and roleText would ask its accessible role instead of answering "child".
    if (form->isMdiChild())
        Forms::show(window); // a child window is a window only until it is placed in the main window
    QCOMPARE(roleText(form), role);
    // A window with a frame tells a screen reader its name (the splash is only a picture).
    if (form->isWindow() && frame != QLatin1String("none"))
        QVERIFY(!QAccessible::queryAccessibleInterface(form)->text(QAccessible::Name).isEmpty());
    // The class is the window.
    QCOMPARE(QString::fromUtf8(form->metaObject()->className()), asciiName(window));
    // Every button speaks its name to a screen reader, and every picture is there.
    for (QAbstractButton *b : form->findChildren<QAbstractButton *>())
        if (!b->objectName().isEmpty())
            QVERIFY2(!b->accessibleName().isEmpty(), qPrintable(b->objectName()));
    // Pictures are found among the labels, so each Picture is a QLabel; each must name an image
    // file that exists, and one that is also a PictureButton must have an accessible name.
    for (QLabel *label : form->findChildren<QLabel *>()) {
        if (auto *p = qobject_cast<Picture *>(label)) {
            QVERIFY2(QFile::exists(p->image()), qPrintable(p->image()));
            QVERIFY(!qobject_cast<PictureButton *>(p) || !p->accessibleName().isEmpty());
        }
    }
    // Loading the window must have recorded no message box; a box raised during the load would
    // show up here as a non-empty list.
    QVERIFY(MessageBoxTesting::takeShown().isEmpty());
}

// A child window's place in the main window, and the windows with an icon of their own.
void tst_Geometry::placesAndIcons_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QPoint>("place"); // twips inside the main window; null: a top-level window
    QTest::addColumn<bool>("ownIcon");
    // The vocabulary entry window sits at 4110, 2745 twips inside the main window; the overview
    // has a null place and so is expected as a top-level window. Since QPoint() and QPoint(0, 0)
    // are both null, a child placed at the very corner cannot be listed this way.
    QTest::newRow("frmVokEin") << "frmVokEin" << QPoint(4110, 2745) << true;
    QTest::newRow("frmTabüber") << "frmTabüber" << QPoint() << true;
}

void tst_Geometry::placesAndIcons()
{
    QFETCH(QString, window);
    QFETCH(QPoint, place);
    QFETCH(bool, ownIcon);
    LoadedWindow loaded(window);
    // The main window gets a fixed size of 1200 × 900 pixels and is shown before the form, so a
    // child form has a visible main window to be placed in when Forms::show runs.
    loaded.main->resize(1200, 900);
    loaded.main->show();
    Forms::show(window);
    Form *form = loaded.form;
    QVERIFY(form);
    // ownIcon true means the form's windowIcon is not null.
    QCOMPARE(!form->windowIcon().isNull(), ownIcon);
    // A form must be an MDI child exactly when its row gives a place.
    QCOMPARE(form->isMdiChild(), !place.isNull());
    // Each axis is converted on its own with twips::px, e.g. 4110 and 2745 twips, and compared
    // with the position of the sub-window around the form.
    if (form->isMdiChild())
        QCOMPARE(form->subWindow()->pos(), QPoint(twips::px(place.x()), twips::px(place.y())));
    else
        QVERIFY(form->isWindow());
}

// Each row names a window, a control and its rectangle in twips as x, y, width, height, then
// optionally its text, a further field left null here, and its font as family, point size and
// weight.
void tst_Geometry::controls_data()
{
    // The two labels without a place ({}) are sized by their text.
    const char *label = "Comic Sans MS 8.25 bold", *button = "Comic Sans MS 9.75 bold", *big = "Comic Sans MS 10.5 bold",
               *sans = "MS Sans Serif 8.25 bold";
    // Texts shared by several rows: vokAuswahl, with its colon, is the labels' text; the combo
    // rows give either vokBox or their own name dbCombo.
    const char *vokAuswahl = "Vokabeldateiname auswählen:", *vokBox = "Vokabeldateiname auswählen",
               *dbCombo = "DBCombo1", *weiter = "Weiter";
    // Controls inside a frame add the frame's origin to their inner offset: frmLösch's DBCombo1 at
    // 120, 360 in Frame1 at 2160, 120 sits at 2280, 480 in the window.
    addControlRows({
        {"frmSplash", "fraMainFrame", {0, 0, 7140, 3615}},
        {"frmSplash", "Image1", {480, 240, 6315, 840}},
        {"frmSplash", "Image4", {1080, 1200, 5085, 2295}},
        {"frmWill", "Image1", {120, 120, 6435, 960}},
        {"frmWill", "Shape1", {120, 1200, 6495, 2775}},
        {"frmWill", "AniGIF1", {2880, 2040, 975, 855}},
        {"frmWill", "Command1", {240, 1320, 2415, 495}, "Vokabeln eingeben", nullptr, button},
        {"frmWill", "Command2", {240, 1920, 2415, 495}, "Vokabeln lernen", nullptr, button},
        {"frmWill", "Command3", {4320, 1320, 2175, 495}, "Neue Vokabeldatei", nullptr, button},
        {"frmWill", "Command4", {4320, 1920, 2175, 495}, "Vokabeldatei löschen", nullptr, button},
        {"frmWill", "Command5", {240, 2520, 2415, 615}, "Konjugationsgruppe eingeben", nullptr, button},
        {"frmWill", "Command6", {240, 3240, 2415, 615}, "Konjugationsgruppe lernen", nullptr, button},
        {"frmWill", "Command7", {4320, 2520, 2175, 615}, "Konjugationsgruppe erstellen", nullptr, button},
        {"frmWill", "Command8", {4320, 3240, 2175, 615}, "Konjugationsgruppe löschen", nullptr, button},

        {"frmNamenEin", "Label1", {240, 120, 2370, 240}, vokAuswahl, nullptr, label},
        {"frmNamenEin", "DBCombo1", {120, 480, 2412, 288}, dbCombo},
        {"frmNamenEin", "Command1", {720, 1080, 1095, 435}, weiter, nullptr, button},
        {"frmNamenAb", "Label1", {240, 120, 2445, 240}, vokAuswahl, nullptr, label},
        {"frmNamenAb", "DBCombo1", {120, 480, 2772, 288}, vokBox},
        {"frmNamenAb", "Command1", {840, 1080, 1095, 435}, weiter, nullptr, button},
        {"frmNamenAb2", "Label1", {360, 120, 2370, 240}, vokAuswahl, nullptr, label},
        {"frmNamenAb2", "DBCombo1", {120, 480, 2772, 288}, vokBox},
        {"frmNamenAb2", "Command1", {840, 1080, 1095, 435}, weiter, nullptr, button},
        {"frmNameTab", "Label1", {120, 120, 2610, 240}, vokAuswahl, nullptr, label},
        {"frmNameTab", "DBCombo1", {120, 480, 2652, 288}, dbCombo},
        {"frmNameTab", "Command1", {840, 960, 1095, 435}, weiter, nullptr, button},
        {"frmKNamEing", "Label1", {240, 120, 2805, 240}, "Konjungtionsdateiname auswählen:", nullptr, label},
        {"frmKNamEing", "DBCombo1", {240, 480, 2775, 285}, vokBox},
        {"frmKNamEing", "Command1", {960, 1080, 1095, 435}, weiter, nullptr, button},
        {"frmKNamAb", "Label1", {360, 120, 2805, 240}, "Konjugationsdateiname auswählen:", nullptr, label},
        {"frmKNamAb", "DBCombo1", {360, 480, 2775, 285}, vokBox},
        {"frmKNamAb", "Command1", {1080, 1080, 1095, 435}, weiter, nullptr, button},

        {"frmErstell", "Frame1", {2520, 120, 2895, 975}, "Name für Datei", nullptr, button},
        {"frmErstell", "txtName", {2760, 480, 2415, 375}},
        {"frmErstell", "Command1", {4080, 1680, 1335, 495}, "Erstellen", nullptr, button},
        {"frmErstell", "Image1", {120, 240, 2175, 1920}},
        {"frmErstell", "Text1", {3120, 1320, 372, 288}},
        {"frmErstell", "Data1", {2760, 1680, 852, 324}},
        {"frmKErst", "Frame1", {2400, 0, 2895, 975}, "Name für Datei", nullptr, button},
        {"frmKErst", "txtName", {2640, 360, 2415, 375}},
        {"frmKErst", "Command1", {3960, 1560, 1335, 495}, "Erstellen", nullptr, button},
        {"frmKErst", "Image1", {0, 120, 2175, 1920}},
        {"frmKErst", "Text1", {3000, 1200, 372, 288}},
        {"frmKErst", "Data1", {2640, 1560, 852, 345}},
        {"frmKErEr", "Label1", {2760, 120, 3015, 615},
         "Die Vokabeldatei Lektion_7 wurde erfolgreich erstellt.", nullptr, button},
        {"frmKErEr", "Label2", {2280, 960, 3495, 1095},
         "Bei neuen Vokabeldateien ist es besonders wichtig, dass ZUERST der \"Einfügen\"-Button "
         "gedrückt werden muss, bevor man Vokabeln eingeben kann!",
         nullptr, sans},
        {"frmKErEr", "Command1", {4320, 2160, 1695, 735}, "      Zur Vokabeleingabe", nullptr, button},
        {"frmKErEr", "Image1", {240, 360, 2010, 2055}},
        {"frmKErEr", "Image2", {5400, 1080, 960, 960}},
        {"frmErstOK", "Label1", {2520, 120, 3015, 615},
         "Die Konjugationsdatei Lektion_7 wurde erfolgreich erstellt.", nullptr, button},
        {"frmErstOK", "Label2", {2040, 960, 3495, 1095},
         "Bei neuen Konjugationsdateien ist es besonders wichtig, dass ZUERST der \"Einfügen\"-Button "
         "gedrückt werden muss, bevor man die Konjunktions- gruppe eingeben kann!",
         nullptr, sans},
        {"frmErstOK", "Command1", {3720, 2160, 2055, 735}, "Zur Konjugationseingabe", nullptr, button},
        {"frmErstOK", "Image1", {0, 360, 2010, 2055}},
        {"frmErstOK", "Image2", {5160, 1080, 960, 960}},

        {"frmLösch", "Frame1", {2160, 120, 3135, 852}, "Vokabeldateinamen auswählen", nullptr, label},
        {"frmLösch", "DBCombo1", {2160 + 120, 120 + 360, 2892, 288}, dbCombo}, // in Frame1
        {"frmLösch", "Command1", {3720, 1320, 1575, 495}, weiter, nullptr, button},
        {"frmLösch", "Image1", {240, 120, 1428, 1572}},
        {"frmKLösch", "Frame1", {2040, 120, 3135, 852}, "Konjugationsdateinamen auswählen", nullptr, label},
        {"frmKLösch", "DBCombo1", {2040 + 120, 120 + 360, 2892, 288}, dbCombo}, // in Frame1
        {"frmKLösch", "Command1", {3600, 1320, 1575, 495}, weiter, nullptr, button},
        {"frmKLösch", "Image1", {120, 120, 1425, 1575}},
        {"frmNamLösch", "Label2", {240, 120, 2895, 495},
         "Bitte nochmals die zu löschende Vokabeldatei auswählen!", nullptr, sans},
        {"frmNamLösch", "Image1", {120, 720, 750, 750}},
        {"frmNamLösch", "Label1", {}, nullptr, nullptr, big},
        {"frmNamLösch", "Image2", {2520, 720, 750, 750}},
        {"frmNamLösch", "Command1", {1080, 1560, 1212, 372}, "Löschen", nullptr, big},
        {"frmKLöschNam", "Label2", {240, 120, 2895, 495},
         "Bitte nochmals die zu löschende Konjugationsdatei auswählen!", nullptr, sans},
        {"frmKLöschNam", "Image1", {120, 720, 750, 750}},
        {"frmKLöschNam", "Label1", {}, nullptr, nullptr, big},
        {"frmKLöschNam", "Image2", {2520, 720, 750, 750}},
        {"frmKLöschNam", "Command1", {1080, 1560, 1212, 372}, "Löschen", nullptr, big},
        {"frmLöschOK", "Label1", {2280, 240, 3255, 615},
         "Die Vokabeldatei Lektion_7 wurde erfolgreich gelöscht.", nullptr, button},
        {"frmLöschOK", "Command1", {4200, 1560, 1335, 615}, "Zurück", nullptr, button},
        {"frmLöschOK", "Image1", {120, 120, 2010, 2055}},
        {"frmLöschEr", "Label1", {2280, 240, 3255, 615},
         "Die Konjungtionsdatei Lektion_7 wurde erfolgreich gelöscht.", nullptr, button},
        {"frmLöschEr", "Command1", {4200, 1560, 1335, 615}, "Zurück", nullptr, button},
        {"frmLöschEr", "Image1", {120, 120, 2010, 2175}},
    });
}

// Each QTest row carries one ControlRow built by addControlRows; checkControlRow does the
// comparing, called here with withDatabase set to false.
void tst_Geometry::controls()
{
    QFETCH(ControlRow, row);
    checkControlRow(row, {.withDatabase = false});
}

SPRACHWABE_TEST_MAIN(tst_Geometry)
#include "tst_geometry.moc"
