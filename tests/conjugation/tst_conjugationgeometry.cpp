/*
 * Checks that each control of the conjugation windows sits at its designed place and size. The
 * windows covered are the entry window, the two small dialogs frmKEingD and frmKAbDia, the quiz
 * and frmKFalsch. places_data hands one flat table to addControlRows, which makes one data row per
 * control. places then fetches each row in turn and leaves the check itself to checkControlRow.
 */
#include "support/controlrow.h"
#include "support/fixture.h"

#include <QTest>

// The conjugation windows' controls' places, in twips as their window tables give
// them; the windows themselves are rows of tests/windows/tst_geometry.cpp.
class tst_ConjugationGeometry : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs this once before the first data row.
    void initTestCase() { prepareTestApplication(); }
    void places_data();
    void places();
};

void tst_ConjugationGeometry::places_data()
{
    // Each entry names a window, a control, and its left, top, width and height in twips. Some
    // values are written as sums or differences. Command14's left is 600 plus fourteen steps of
    // 480, which is 7320, and Command33's ten steps give 5400. Line1 runs across from 360 to 8160,
    // so its width is 7800, and Line2 runs down from 2760 to 4920, so its height is 2160.
    // frmKEingD and frmKAbDia list the same three controls at the same places.
    addControlRows({
        {"frmKEing", "Command19", {360, 120, 375, 375}},
        {"frmKEing", "Command14", {600 + 14 * 480, 600, 375, 375}},
        {"frmKEing", "Image6", {240, 1080, 7800, 225}},
        {"frmKEing", "Label8", {360, 1680, 0, 0}},
        {"frmKEing", "Text1", {1800, 1560, 1695, 405}},
        {"frmKEing", "Label1", {4920, 1920, 615, 255}},
        {"frmKEing", "txtInf", {5880, 1920, 1695, 375}},
        {"frmKEing", "Label2", {960, 2760, 255, 255}},
        {"frmKEing", "txtje", {1800, 2760, 1695, 375}},
        {"frmKEing", "Label3", {960, 3480, 255, 255}},
        {"frmKEing", "txttu", {1800, 3360, 1695, 375}},
        {"frmKEing", "Label4", {840, 4080, 735, 255}},
        {"frmKEing", "txtil", {1800, 3960, 1695, 375}},
        {"frmKEing", "Label5", {5040, 2760, 375, 255}},
        {"frmKEing", "txtnous", {5880, 2760, 1695, 375}},
        {"frmKEing", "Label6", {5040, 3360, 375, 255}},
        {"frmKEing", "txtvous", {5880, 3360, 1695, 375}},
        {"frmKEing", "Label7", {5040, 4080, 615, 255}},
        {"frmKEing", "txtils", {5880, 3960, 1695, 375}},
        {"frmKEing", "Image5", {4080, 3240, 480, 480}},
        {"frmKEing", "cmdFertig", {120, 4680, 1815, 615}},
        {"frmKEing", "cmdLöschen", {3600, 4680, 1575, 615}},
        {"frmKEing", "cmdEinfügen", {6240, 4680, 1695, 615}},
        {"frmKEing", "datVokabel", {120, 5520, 7935, 375}},

        {"frmKEingD", "Label1", {120, 120, 2535, 495}},
        {"frmKEingD", "Combo1", {240, 600, 2415, 315}},
        {"frmKEingD", "Command1", {840, 1080, 1095, 495}},
        {"frmKAbDia", "Label1", {120, 120, 2535, 495}},
        {"frmKAbDia", "Combo1", {240, 600, 2415, 315}},
        {"frmKAbDia", "Command1", {840, 1080, 1095, 495}},

        {"frmKAbfr", "Command19", {360, 120, 375, 375}},
        {"frmKAbfr", "Command33", {600 + 10 * 480, 600, 375, 375}},
        {"frmKAbfr", "Image6", {120, 1080, 8280, 225}},
        {"frmKAbfr", "Label14", {480, 1560, 975, 255}},
        {"frmKAbfr", "Text8", {1800, 1560, 1695, 285}},
        {"frmKAbfr", "Shape1", {360, 2040, 7815, 2895}},
        {"frmKAbfr", "Line1", {360, 2760, 8160 - 360, 15}},
        {"frmKAbfr", "Line2", {4440, 2760, 15, 4920 - 2760}},
        {"frmKAbfr", "Label1", {4800, 2160, 0, 0}},
        {"frmKAbfr", "Text1", {6240, 2160, 1695, 405}},
        {"frmKAbfr", "Label15", {6480, 2280, 615, 135}},
        {"frmKAbfr", "Label2", {600, 3120, 495, 255}},
        {"frmKAbfr", "Text2", {1800, 3120, 1695, 375}},
        {"frmKAbfr", "Label3", {600, 3720, 255, 255}},
        {"frmKAbfr", "Text3", {1800, 3720, 1695, 375}},
        {"frmKAbfr", "Label4", {480, 4320, 975, 255}},
        {"frmKAbfr", "Text4", {1800, 4320, 1695, 375}},
        {"frmKAbfr", "Label5", {4920, 3120, 0, 0}},
        {"frmKAbfr", "Text5", {6240, 3120, 1695, 375}},
        {"frmKAbfr", "Label6", {4920, 3720, 495, 255}},
        {"frmKAbfr", "Text6", {6240, 3720, 1695, 375}},
        {"frmKAbfr", "Label7", {4920, 4320, 735, 255}},
        {"frmKAbfr", "Text7", {6240, 4320, 1695, 375}},
        {"frmKAbfr", "Data1", {3720, 5400, 1065, 345}},
        {"frmKAbfr", "Command29", {360, 5280, 1815, 495}},
        {"frmKAbfr", "Command30", {6360, 5280, 1815, 495}},
        {"frmKAbfr", "Image1", {120, 6000, 8280, 195}},
        {"frmKAbfr", "lblRichtig2", {120, 6240, 855, 375}},
        {"frmKAbfr", "lblrichtig", {960, 6240, 495, 375}},
        {"frmKAbfr", "lblFalsch2", {1680, 6240, 0, 0}},
        {"frmKAbfr", "lblfalsch", {2400, 6240, 0, 0}},
        {"frmKAbfr", "lblPr2", {3480, 6240, 0, 0}},
        {"frmKAbfr", "lblProzent", {4440, 6240, 0, 0}},
        {"frmKAbfr", "lblAnzahl2", {6240, 6240, 0, 0}},
        {"frmKAbfr", "lblAnzahl", {8040, 6240, 0, 0}},

        {"frmKFalsch", "AniGIF1", {240, 240, 750, 690}},
        {"frmKFalsch", "Label1", {1560, 240, 1695, 495}},
        {"frmKFalsch", "Image1", {3720, 240, 480, 480}},
        {"frmKFalsch", "Label2", {120, 1320, 4215, 735}},
        {"frmKFalsch", "Label3", {120, 2280, 4215, 855}},
        {"frmKFalsch", "Command1", {1560, 3360, 1575, 495}},
    });
}

void tst_ConjugationGeometry::places()
{
    // Fetches the entry that addControlRows stored under the column named row. A different column
    // name would make the fetch fail for every row.
    QFETCH(ControlRow, row);
    checkControlRow(row);
}

SPRACHWABE_TEST_MAIN(tst_ConjugationGeometry)
#include "tst_conjugationgeometry.moc"
