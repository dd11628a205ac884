/*
 * Checks the layout of the vocabulary windows against fixed figures: where each control sits in
 * twips, its text, tool tip and font, and the order Tab moves through them. controls_data fills
 * rows through addControlRows, and controls passes each one to checkControlRow. tabOrder follows
 * the focus chain the way Tab does. entryAndOverview_data lists the entry and overview controls by
 * hand and generates the palette keys of both windows from their row origins, and entryAndOverview
 * converts each place from twips and compares it with the widget. Every check loads its window
 * with the emptyFile option and expects no message box.
 */
#include "support/controlrow.h"
#include "support/fixture.h"
#include "support/loadedwindow.h"
#include "support/windowtext.h"

#include "platform/form.h"
#include "platform/messagebox.h"
#include "platform/twips.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

// The vocabulary windows' controls: places in twips, texts, tool tips, fonts and tab
// order, in the shape of the program's geometry table; the windows themselves are rows
// of tests/windows/tst_geometry.cpp.
class tst_VocabGeometry : public QObject {
    Q_OBJECT
private slots:
    // Runs once before any data function or test.
    void initTestCase() { prepareTestApplication(); }
    void controls_data();
    void controls();
    void tabOrder_data();
    void tabOrder();
    void entryAndOverview_data();
    void entryAndOverview();
};

// Gives one data row per control, so a failure names the window and control it concerns.
void tst_VocabGeometry::controls_data()
{
    // The evaluations' figures are checked where they are filled; a null font is one
    // the window's table leaves open.
    const char *weiterTip = "Hiermit wird die Vokabel überprüft und Du gelangst zu nächsten Vokabel";
    // Both quiz windows use the same two tool tips, so each tip is written out once.
    const char *fertigTip = "Wenn Du fertig bist mit lernen gelangst Du hiermit zur Auswertung";
    // Each row gives the window, the control, its place as left, top, width and height in twips,
    // and then, where they are checked, its text, tool tip and font.
    addControlRows({
        {"frmVokAb", "Label1", {3000, 1680, 5055, 375}, "", "", "Arial 9.75"},
        {"frmVokAb", "lblüber", {4680, 3480, 1215, 375}},
        {"frmVokAb", "txtFranzösisch", {3000, 2760, 5055, 375}, "", "Hier kommt die französische Vokabel rein", "Arial 9.75"},
        {"frmVokAb", "cmdWeiter", {6120, 3600, 1935, 375}, "Prüfen u. Weiter", weiterTip, "Comic Sans MS 9.75 bold"},
        {"frmVokAb", "Command29", {120, 3600, 1815, 375}, "Fertig mit Lernen", fertigTip, "Comic Sans MS 9.75 bold"},
        {"frmVokAb", "Data1", {3000, 3480, 1065, 345}},
        {"frmVokAb", "lblRichtig2", {120, 4440, 855, 375}, "Richtig: ", "Anzahl der richtigen Vokabeln", "Comic Sans MS 9.75 bold"},
        {"frmVokAb", "lblrichtig", {960, 4440, 495, 375}, "0", "", "Comic Sans MS 9.75 bold"},
        {"frmVokAb", "lblFalsch2", {2160, 4440, 690, 285}, "Falsch:", "", "Comic Sans MS 9.75 bold"},
        {"frmVokAb", "lblfalsch", {2880, 4440, 120, 285}, "0", "", "Comic Sans MS 9.75 bold"},
        {"frmVokAb", "lblPr2", {3720, 4440, 885, 285}, "Das sind:", "So viel Prozent war richtig", "Comic Sans MS 9.75 bold"},
        {"frmVokAb", "lblProzent", {4680, 4440, 525, 285}, "100%", "", "Comic Sans MS 9.75 bold"},
        {"frmVokAb", "lblAnzahl2", {5880, 4440, 1815, 285}, "Gelernte Vokabeln:", "Anzahl der bis jetzt gelernten Vokabeln", "Comic Sans MS 9.75 bold"},
        {"frmVokAb", "lblAnzahl", {7920, 4440, 120, 285}, "0", "", "Comic Sans MS 9.75 bold"},
        {"frmVokabfr2", "lblFranzösisch", {3120, 480, 5175, 375}, "", "", "Times New Roman 12"},
        {"frmVokabfr2", "lblüber", {4680, 1680, 1215, 375}},
        {"frmVokabfr2", "txtDeutsch", {3120, 1680, 5175, 375}, "", "Hier kommt die deutsche Vokabel rein"},
        {"frmVokabfr2", "cmdWeiter", {6120, 2760, 1935, 375}, "Prüfen u. Weiter", weiterTip, "Comic Sans MS 9.75 bold"},
        {"frmVokabfr2", "Command29", {240, 2760, 1815, 375}, "Fertig mit Lernen", fertigTip, "Comic Sans MS 9.75 bold"},
        {"frmVokabfr2", "Data1", {4800, 2760, 1065, 345}},
        {"frmVokabfr2", "lblRichtig2", {360, 3720, 0, 285}, "Richtig: ", "Anzahl der richtigen Vokabeln", "Comic Sans MS 9.75 bold"},
        {"frmVokabfr2", "lblrichtig", {1200, 3720, 0, 285}, "0", "", "Comic Sans MS 9.75 bold"},
        {"frmVokabfr2", "Label1", {1800, 3720, 0, 285}, "Falsch:", "", "Comic Sans MS 9.75 bold"},
        {"frmVokabfr2", "lblfalsch", {2640, 3720, 0, 285}, "0", "", "Comic Sans MS 9.75 bold"},
        {"frmVokabfr2", "Label4", {3480, 3720, 0, 285}, "Das sind:", "So viel Prozent war richtig", "Comic Sans MS 9.75 bold"},
        {"frmVokabfr2", "lblProzent", {4440, 3720, 855, 375}, "100%", "", "Comic Sans MS 9.75 bold"},
        {"frmVokabfr2", "lblAnzahl2", {5640, 3720, 0, 285}, "Anzahl der Vokabeln:", "Anzahl der bis jetzt gelernten Vokabeln", "Comic Sans MS 9.75 bold"},
        {"frmVokabfr2", "lblAnzahl", {7800, 3720, 0, 285}, "0", "", "Comic Sans MS 9.75 bold"},
        {"frmlernausw", "Command1", {840, 360, 1335, 615}, " Deutsch - Französich", "", "Comic Sans MS 9.75 bold"},
        {"frmlernausw", "Command2", {840, 1320, 1335, 615}, "Französich -   Deutsch", "", "Comic Sans MS 9.75 bold"},
        {"frmlernausw", "Image1", {0, 0, 480, 480}},
        {"frmlernausw", "Command3", {840, 2280, 1335, 615}, "Lernkartei",
         "Fragt, was heute fällig ist, und merkt sich, was du schon kannst", "Comic Sans MS 9.75 bold"},
        {"frmlernausw", "Image4", {2535, 2940, 480, 480}},
        {"frmRichtig", "Label1", {1200, 240, 1575, 615}, "Richtig!", "", "Comic Sans MS 20.25 bold"},
        {"frmRichtig", "Command1", {1320, 1560, 975, 375}, "Weiter", "", "Comic Sans MS 9.75 bold"},
        {"frmRichtig", "AniGIF1", {120, 240, 750, 690}},
        {"frmRichtig", "Image1", {3000, 240, 480, 480}},
        {"frmRichtig", "Image2", {1560, 960, 480, 480}},
        {"frmFalsch", "Label1", {2160, 240, 1695, 495}, "FALSCH!!", "", "MS Sans Serif 18 bold"},
        {"frmFalsch", "Label2", {120, 1080, 1695, 255}, "Richtig wäre gewesen:", ""},
        {"frmFalsch", "Label3", {1800, 1080, 0, 255}},
        {"frmFalsch", "Label4", {120, 1680, 1935, 255}, "Du hast aber geschrieben:", ""},
        {"frmFalsch", "Label5", {2040, 1680, 0, 255}},
        {"frmFalsch", "Label6", {120, 2160, 975, 255}, "Auf deutsch:", ""},
        {"frmFalsch", "Label7", {1080, 2160, 0, 255}},
        {"frmFalsch", "Command1", {2160, 3000, 1215, 375}, "Weiter", "", "Comic Sans MS 9.75 bold"},
        {"frmFalsch", "AniGIF1", {4320, 2760, 735, 735}},
        {"frmFalsch", "AniGIF2", {240, 120, 735, 735}},
        {"frmFalsch", "Image1", {4440, 240, 480, 480}},
        {"frmFalsch", "Image2", {2520, 2400, 480, 480}},
        {"frmFalsch", "Image3", {120, 2880, 480, 480}},
        {"frmFalsch2", "Label1", {1440, 120, 1695, 495}, "FALSCH!!", "", "MS Sans Serif 18 bold"},
        {"frmFalsch2", "Label2", {120, 960, 1695, 255}, "Richtig wäre gewesen:", ""},
        {"frmFalsch2", "Label3", {120, 1320, 0, 255}},
        {"frmFalsch2", "Label4", {120, 1800, 1935, 255}, "Du hast aber geschrieben:", ""},
        {"frmFalsch2", "Label5", {240, 2280, 0, 255}},
        {"frmFalsch2", "Command1", {1560, 3240, 1215, 375}, "Weiter", "", "Comic Sans MS 9.75 bold"},
        {"frmFalsch2", "AniGIF1", {120, 120, 855, 735}},
        {"frmFalsch2", "Image1", {3600, 0, 480, 480}},
        {"frmFalsch2", "Image2", {1920, 2640, 480, 480}},
        {"frmAusw", "Label1", {1935, 0, 3285, 390}, "Trainingsauswertung", "", "Times New Roman 18 bold underlined"},
        {"frmAusw", "Label8", {1680, 480, 345, 315}, "von", "", "Comic Sans MS 11.25 bold"},
        {"frmAusw", "Image1", {2160, 480, 3075, 480}},
        {"frmAusw", "Image4", {120, 1320, 7080, 225}},
        {"frmAusw", "Label6", {120, 1560, 0, 345}, nullptr, "", "Comic Sans MS 12 bold"},
        {"frmAusw", "Label7", {6120, 1560, 0, 345}},
        {"frmAusw", "lblinsgesammt", {1440, 1920, 0, 375}, nullptr, "", "Comic Sans MS 11.25 bold"},
        {"frmAusw", "lblrichtig", {2160, 2640, 0, 330}, nullptr, "", "Comic Sans MS 9.75"},
        {"frmAusw", "lblfalsch", {1560, 3240, 0, 330}, nullptr, "", "Comic Sans MS 9.75"},
        {"frmAusw", "lblProzent", {3000, 3720, 0, 375}, nullptr, "", "Comic Sans MS 11.25 bold"},
        {"frmAusw", "Image2", {240, 2040, 810, 1470}},
        {"frmAusw", "Image3", {5880, 2160, 1440, 1440}},
        {"frmAusw", "Image6", {120, 4320, 7260, 1110}},
        {"frmAusw", "Image5", {120, 5520, 7200, 225}},
        {"frmAusw", "Command1", {120, 5880, 1335, 345}, "Ausdrucken", "", "Comic Sans MS 9.75 bold"},
        {"frmAusw", "Command2", {6000, 5880, 1215, 345}, "OK", "", "Comic Sans MS 9.75 bold"},
        {"frmAusw2", "Label1", {2040, 0, 3285, 390}},
        {"frmAusw2", "Label8", {1800, 600, 345, 315}},
        {"frmAusw2", "Image1", {2280, 480, 3075, 480}},
        {"frmAusw2", "Image4", {120, 1080, 7080, 225}},
        {"frmAusw2", "Label6", {120, 1440, 0, 345}},
        {"frmAusw2", "Label7", {6120, 1440, 0, 345}},
        {"frmAusw2", "lblinsgesammt", {1440, 1800, 0, 375}},
        {"frmAusw2", "lblrichtig", {2040, 2520, 0, 330}},
        {"frmAusw2", "lblfalsch", {1560, 3240, 0, 330}},
        {"frmAusw2", "lblProzent", {2760, 3720, 0, 375}},
        {"frmAusw2", "Image2", {240, 2160, 810, 1470}},
        {"frmAusw2", "Image3", {5880, 2040, 1440, 1440}},
        {"frmAusw2", "Image5", {120, 5640, 7200, 225}},
        {"frmAusw2", "Command1", {120, 6000, 1335, 345}},
        {"frmAusw2", "Command2", {6120, 6000, 1215, 345}},
        {"frmKAusw", "Label1", {1935, 120, 3285, 390}},
        {"frmKAusw", "Label8", {1680, 720, 345, 315}},
        {"frmKAusw", "Image1", {2160, 600, 3075, 480}},
        {"frmKAusw", "Image4", {120, 1200, 7080, 225}},
        {"frmKAusw", "Label6", {120, 1560, 0, 345}},
        {"frmKAusw", "Label7", {6120, 1560, 0, 345}},
        {"frmKAusw", "lblinsgesammt", {1440, 1920, 0, 375}},
        {"frmKAusw", "lblrichtig", {2040, 2640, 0, 330}},
        {"frmKAusw", "lblfalsch", {1560, 3240, 0, 330}},
        {"frmKAusw", "lblProzent", {2880, 3720, 0, 375}},
        {"frmKAusw", "Image2", {240, 2280, 810, 1470}},
        {"frmKAusw", "Image3", {5880, 2280, 1440, 1440}},
        {"frmKAusw", "Image5", {120, 5640, 7200, 225}},
        {"frmKAusw", "Command1", {120, 6000, 1335, 345}},
        {"frmKAusw", "Command2", {6120, 6000, 1215, 345}},
    });
}

void tst_VocabGeometry::controls()
{
    QFETCH(ControlRow, row);
    // Every row is checked on a window loaded with an empty vocabulary file, the same option the
    // other tests here pass to LoadedWindow.
    checkControlRow(row, {.emptyFile = true});
}

// Each row names a window and the controls Tab should reach in turn, starting from the first one.
void tst_VocabGeometry::tabOrder_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("order");
    // frmVokAb: the answer box, the two buttons, then the palette from its top left.
    QTest::newRow("frmVokAb") << "frmVokAb"
                              << QStringList{"txtFranzösisch", "cmdWeiter", "Command29", "Command19", "Command20"};
    // Here Tab goes from the buttons to the answer box, so the order is not the order the controls
    // appear on screen.
    QTest::newRow("frmVokabfr2") << "frmVokabfr2" << QStringList{"Command29", "cmdWeiter", "txtDeutsch"};
    QTest::newRow("frmAusw") << "frmAusw" << QStringList{"Command1", "Command2"};
}

void tst_VocabGeometry::tabOrder()
{
    QFETCH(QString, window);
    QFETCH(QStringList, order);
    LoadedWindow loaded(window, {.emptyFile = true});
    QVERIFY(loaded.form);
    // The first control is looked up by name, so the test checks only the stops that follow it,
    // not where Tab starts.
    QWidget *w = loaded.form->findChild<QWidget *>(order.first());
    QStringList seen{w->objectName()};
    for (int i = 1; i < order.size(); ++i) {
        // The do-while always steps at least once and then skips widgets that Tab would pass over:
        // those without TabFocus in their policy (labels, for example) and those hidden
        // themselves.
        do
            w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus) || w->isHidden());
        seen << w->objectName();
    }
    // A control that is missing or out of place makes the lists differ at that position.
    QCOMPARE(seen, order);
}

// The vocabulary entry and overview windows' controls: place (twips), text, tool tip
// and font of each, the 31 palette buttons of each window included.
void tst_VocabGeometry::entryAndOverview_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("place");   // twips in the window; no size: sized by its text
    QTest::addColumn<QString>("text");  // null: not checked
    QTest::addColumn<QString>("toolTip"); // null: not checked
    QTest::addColumn<QString>("font");  // empty: not checked

    // A null QString leaves the field unchecked, while QString("") demands that it be empty; text
    // and tool tip are tested with isNull, but the font with isEmpty.
    const QString none;
    const QString comic = QStringLiteral("Comic Sans MS 9.75 bold");
    // Hand-written rows for the entry window frmVokEin and the overview frmTabüber; a width of
    // zero, as for Label1, means that only the position is compared.
    const QList<std::tuple<const char *, const char *, QRect, QString, QString, QString>> rows = {
        {"frmVokEin", "Image6", {120, 1080, 7560, 225}, none, none, none},
        {"frmVokEin", "Image1", {120, 1440, 2760, 855}, none, none, none},
        {"frmVokEin", "txtFranzösisch", {3000, 1680, 4695, 375}, QString(""),
         QStringLiteral("Hier kommt die französische Vokabel rein"), QStringLiteral("Arial 8.25")},
        {"frmVokEin", "Image5", {5160, 2160, 480, 480}, none, none, none},
        {"frmVokEin", "Image2", {120, 2400, 2790, 930}, none, none, none},
        {"frmVokEin", "txtDeutsch", {3000, 2760, 4695, 375}, QString(""),
         QStringLiteral("Hier kommt die deutsche Vokabel rein"), QStringLiteral("Arial 8.25")},
        {"frmVokEin", "cmdFertig", {120, 3600, 1815, 615}, QStringLiteral("Fertig"),
         QStringLiteral("Hiermit gelangst Du zur Vokabelabfrage"), comic},
        {"frmVokEin", "cmdLöschen", {2160, 3600, 1575, 615}, QStringLiteral("Löschen"),
         QStringLiteral("Hiermit kannst Du einen Vokabel-Datensatz löschen"), comic},
        {"frmVokEin", "Command29", {3960, 3600, 1815, 615}, QStringLiteral("Vokabelübersicht    u. Suchen"), QString(""), comic},
        {"frmVokEin", "cmdEinfügen", {6120, 3600, 1695, 615}, QStringLiteral("Einfügen"),
         QStringLiteral("Hiermit fügst Du einen neue Vokabel-Datensatz ein. Falls  es sich um die erste Vokabel handelt, "
                        "musst du ZUERST \"Einfügen\" drücken"),
         comic},
        {"frmVokEin", "datVokabel", {120, 4440, 7695, 375},
         QStringLiteral("< vorige Vokabel                                 DIE VOKABELN                           "
                        "nächste Vokabel >"),
         none, none},

        {"frmTabüber", "Image1(0)", {120, 120, 795, 960}, none, none, none},
        {"frmTabüber", "Image1(1)", {8760, 120, 795, 960}, none, none, none},
        {"frmTabüber", "Line1", {120, 1200, 9360, 15}, none, none, none},
        {"frmTabüber", "Line2", {120, 1215, 9360, 15}, none, none, none},
        {"frmTabüber", "MSFlexGrid1", {120, 1320, 9420, 3495}, none, none, QStringLiteral("MS Sans Serif 8.25")},
        {"frmTabüber", "cmdTxtSuche", {120, 4920, 1455, 375}, QStringLiteral("Vokabelsuche"),
         QStringLiteral("Drück hier wenn du Vokabelnsuchen willst"), comic},
        {"frmTabüber", "txtFranzösisch", {2880, 4920, 4335, 375}, QString(""), QString(""), QStringLiteral("Arial 9.75")},
        {"frmTabüber", "cmdSchließen", {8520, 4920, 975, 375}, QStringLiteral("Zurück"), none, comic},
        {"frmTabüber", "Label1", {2040, 5520, 0, 0}, QStringLiteral("Fortschritt:"), none, none},
        {"frmTabüber", "ProgressBar1", {2880, 5520, 4335, 255}, none, none, none},
        {"frmTabüber", "Data1", {7440, 5040, 912, 345}, none, none, none},
    };
    // Each row is named after its window and control, for example "frmTabüber cmdSchließen".
    for (const auto &[window, name, place, text, tip, font] : rows)
        QTest::addRow("%s %s", window, name) << QString::fromUtf8(window) << QString::fromUtf8(name) << place << text << tip
                                             << font;

    // The palette: the top row at top 120, the bottom row at top 600, 480 apart; œ is
    // ninth in the bottom row. Tool tips on all but ë, î and œ.
    struct Key {
        // Object name of the palette button.
        const char *name;
        // UTF-8 text the button carries, and the character it inserts.
        const char *character;
    };
    // 16 keys in the top row and 15 in the bottom row make the 31 palette buttons of each window.
    const QList<Key> top = {{"Command19", "Â"}, {"Command20", "À"}, {"Command18", "Á"}, {"Command10", "Æ"},
                            {"Command4", "à"},  {"Command15", "á"}, {"Command3", "â"},  {"Command9", "æ"},
                            {"Command1", "Ç"},  {"Command5", "ç"},  {"Command8", "É"},  {"Command28", "È"},
                            {"Command27", "Ê"}, {"Command7", "è"},  {"Command2", "é"},  {"Command6", "ê"}};
    const QList<Key> bottom = {{"Command32", "ë"}, {"Command30", "î"}, {"Command21", "Ó"}, {"Command22", "Ô"},
                               {"Command23", "Ò"}, {"Command11", "ô"}, {"Command12", "ò"}, {"Command16", "ó"},
                               {"Command31", "œ"}, {"Command24", "Ú"}, {"Command25", "Û"}, {"Command26", "Ù"},
                               {"Command13", "û"}, {"Command17", "ú"}, {"Command14", "ù"}};
    const QString tip = QStringLiteral("Das sind die Sonderzeichen, einfach drücken!");
    // Every palette button, with or without a tool tip, is expected in this font.
    const QString arial = QStringLiteral("Arial 9.75 bold");
    // Left edge of the first key in each row: on frmVokEin the top row starts at 120 and the
    // bottom at 360, on frmTabüber at 1080 and 1320, so in both windows the bottom row starts 240
    // twips further right.
    for (const auto &[window, topLeft, bottomLeft] : {std::tuple{"frmVokEin", 120, 360}, std::tuple{"frmTabüber", 1080, 1320}}) {
        // The top row sits at 120 twips from the top and the bottom row at 600.
        for (const auto &[keys, first, at] : {std::tuple{top, topLeft, 120}, std::tuple{bottom, bottomLeft, 600}}) {
            // Each key's left edge is its row's start plus 480 times its index; on frmTabüber œ is
            // index 8 in the bottom row, so it is at 1320 + 3840 = 5160, 600, and is 375 twips
            // square.
            for (int i = 0; i < keys.size(); ++i) {
                const QString character = QString::fromUtf8(keys[i].character);
                // ë, î and œ are expected to have an empty tool tip rather than an unchecked one,
                // because the empty string is not null.
                const bool silent = QStringLiteral("ëîœ").contains(character);
                // The character is added to the row name so that palette rows can be read without
                // the table of names.
                QTest::addRow("%s %s %s", window, keys[i].name, keys[i].character)
                    << QString::fromUtf8(window) << QString::fromUtf8(keys[i].name) << QRect(first + 480 * i, at, 375, 375)
                    << character << (silent ? QString("") : tip) << arial;
            }
        }
    }
}

void tst_VocabGeometry::entryAndOverview()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QRect, place);
    QFETCH(QString, text);
    QFETCH(QString, toolTip);
    QFETCH(QString, font);
    // LoadedWindow loads the window by name; a null form means it failed to load.
    LoadedWindow loaded(window, {.emptyFile = true});
    Form *form = loaded.form;
    QVERIFY(form);
    QWidget *w = form->findChild<QWidget *>(control);
    // The control must be a direct child of the window, not placed inside some other container.
    QVERIFY2(w && w->parentWidget() == form, qPrintable(control));
    // Converts the twips figures into the coordinates that geometry() uses.
    const QRect expected = twips::rect(place.x(), place.y(), place.width(), place.height());
    // With a width given, position and size are compared; with width zero the size is left to the
    // text and only the top-left corner is compared.
    if (place.width() > 0)
        QCOMPARE(w->geometry(), expected);
    else
        QCOMPARE(w->pos(), expected.topLeft());
    if (!text.isNull())
        QCOMPARE(textOf(w), text);
    if (!toolTip.isNull())
        QCOMPARE(w->toolTip(), toolTip);
    // fontText gives the font in the form "family size [bold]", the same form the table uses.
    if (!font.isEmpty())
        QCOMPARE(fontText(w->font()), font);
    // Every button needs an accessible name, palette buttons with a single letter on them
    // included.
    if (qobject_cast<QAbstractButton *>(w))
        QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(control));
    // Loading and checking the window must not have shown any message box.
    QVERIFY(MessageBoxTesting::takeShown().isEmpty());
}

SPRACHWABE_TEST_MAIN(tst_VocabGeometry)
#include "tst_vocabgeometry.moc"
