/*
 * Checks the vocabulary entry and overview windows against their tables. windows() shows each
 * window inside a QMainWindow with an MDI area set as MainForm. It checks the caption, frame,
 * twips size, icon, and whether the window is an MDI child at a given place. controls() loads a
 * window over an emptied table and checks one control per row: geometry, text, tool tip and font,
 * plus a non-empty accessible name for buttons. The palette rows are generated from two key lists.
 */
#include "support/fixture.h"
#include "support/windowtext.h"

#include "platform/form.h"
#include "platform/messagebox.h"
#include "platform/twips.h"
#include "shell/mainform.h"
#include "store/sharedvariables.h"
#include "views/recordview.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

// The vocabulary entry and overview windows as their tables give them: each window's
// caption, frame and inside size, and every control's place (twips), text, tool tip
// and font, the 31 palette buttons of each window included.
namespace {


// Other widget types yield an empty string, so a row expecting a non-empty text for them would
// fail.
QString textOf(QWidget *w)
{
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        return b->text();
    if (auto *l = qobject_cast<QLineEdit *>(w))
        return l->text();
    if (auto *l = qobject_cast<QLabel *>(w))
        return l->text();
    if (auto *v = qobject_cast<RecordView *>(w))
        return v->caption();
    return {};
}
} // namespace

class tst_GeometryVocabulary : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { prepareTestApplication(); }
    void windows_data();
    void windows();
    void controls_data();
    void controls();
};

void tst_GeometryVocabulary::windows_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QSize>("size");   // twips, the inside
    // A null point means the window is a top-level window, not an MDI child.
    QTest::addColumn<QPoint>("place"); // twips inside the main window; null: placed by the system

    QTest::newRow("frmVokEin") << "frmVokEin" << "Neue Vokabeln eingeben" << "single close" << QSize(7860, 4935)
                               << QPoint(4110, 2745);
    QTest::newRow("frmTabüber") << "frmTabüber" << "Vokabelübersicht" << "sizable close min max taskbar"
                                << QSize(9720, 5895) << QPoint();
}

void tst_GeometryVocabulary::windows()
{
    QFETCH(QString, window);
    QFETCH(QString, caption);
    QFETCH(QString, frame);
    QFETCH(QSize, size);
    QFETCH(QPoint, place);
    Fixture fx;
    // The windows read this table when they load.
    CurrentTable = QStringLiteral("Beispiel_Lektion1");
    QMainWindow main;
    auto *area = new QMdiArea(&main);
    main.setCentralWidget(area);
    main.resize(1200, 900);
    main.show();
    // MainForm points to a local window, so it is reset after the windows are discarded, before
    // main is destroyed.
    MainForm = &main;
    Forms::show(window);
    Form *form = Forms::find(window);
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), caption);
    QCOMPARE(frameText(form->frame()), frame);
    QCOMPARE(form->size(), twips::size(size.width(), size.height()));
    QVERIFY(!form->windowIcon().isNull());
    QCOMPARE(form->isMdiChild(), !place.isNull());
    if (!place.isNull()) {
        QVERIFY(form->subWindow());
        QCOMPARE(form->subWindow()->mdiArea(), area);
        QCOMPARE(form->subWindow()->pos(), QPoint(twips::px(place.x()), twips::px(place.y())));
    } else {
        QVERIFY(form->isWindow());
    }
    Forms::discardAll();
    MainForm = nullptr;
}

void tst_GeometryVocabulary::controls_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    // A width of 0 means only the position is checked, as for Label1 at (2040, 5520).
    QTest::addColumn<QRect>("place");   // twips in the window; no size: sized by its text
    QTest::addColumn<QString>("text");  // null: not checked
    QTest::addColumn<QString>("toolTip"); // null: not checked
    QTest::addColumn<QString>("font");  // empty: not checked

    // A null string, so "not checked"; QString("") is empty but not null and checks for an empty
    // text. The font column uses isEmpty, so both skip it.
    const QString none;
    const QString comic = QStringLiteral("Comic Sans MS 9.75 bold");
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
    // Rows are named "<window> <control>".
    for (const auto &[window, name, place, text, tip, font] : rows)
        QTest::addRow("%s %s", window, name) << QString::fromUtf8(window) << QString::fromUtf8(name) << place << text << tip
                                             << font;

    // The palette: the top row at top 120, the bottom row at top 600, 480 apart; œ is
    // ninth in the bottom row. Tool tips on all but ë, î and œ.
    struct Key {
        const char *name;
        const char *character;
    };
    const QList<Key> top = {{"Command19", "Â"}, {"Command20", "À"}, {"Command18", "Á"}, {"Command10", "Æ"},
                            {"Command4", "à"},  {"Command15", "á"}, {"Command3", "â"},  {"Command9", "æ"},
                            {"Command1", "Ç"},  {"Command5", "ç"},  {"Command8", "É"},  {"Command28", "È"},
                            {"Command27", "Ê"}, {"Command7", "è"},  {"Command2", "é"},  {"Command6", "ê"}};
    const QList<Key> bottom = {{"Command32", "ë"}, {"Command30", "î"}, {"Command21", "Ó"}, {"Command22", "Ô"},
                               {"Command23", "Ò"}, {"Command11", "ô"}, {"Command12", "ò"}, {"Command16", "ó"},
                               {"Command31", "œ"}, {"Command24", "Ú"}, {"Command25", "Û"}, {"Command26", "Ù"},
                               {"Command13", "û"}, {"Command17", "ú"}, {"Command14", "ù"}};
    const QString tip = QStringLiteral("Das sind die Sonderzeichen, einfach drücken!");
    const QString arial = QStringLiteral("Arial 9.75 bold");
    // Left edges of the top and bottom rows per window. For example, Command31 (œ), ninth in the
    // bottom row, is at 360 + 480 × 8 = 4200, top 600, in frmVokEin, and is 375 twips square.
    for (const auto &[window, topLeft, bottomLeft] : {std::tuple{"frmVokEin", 120, 360}, std::tuple{"frmTabüber", 1080, 1320}}) {
        for (const auto &[keys, first, at] : {std::tuple{top, topLeft, 120}, std::tuple{bottom, bottomLeft, 600}}) {
            for (int i = 0; i < keys.size(); ++i) {
                const QString character = QString::fromUtf8(keys[i].character);
                // These keys expect an empty tool tip rather than a null one, so their tool tip is
                // checked to be empty.
                const bool silent = QStringLiteral("ëîœ").contains(character);
                QTest::addRow("%s %s %s", window, keys[i].name, keys[i].character)
                    << QString::fromUtf8(window) << QString::fromUtf8(keys[i].name) << QRect(first + 480 * i, at, 375, 375)
                    << character << (silent ? QString("") : tip) << arial;
            }
        }
    }
}

void tst_GeometryVocabulary::controls()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QRect, place);
    QFETCH(QString, text);
    QFETCH(QString, toolTip);
    QFETCH(QString, font);
    Fixture fx;
    CurrentTable = QStringLiteral("Beispiel_Lektion1");
    // An empty table keeps the text boxes empty, matching the "" texts expected.
    fx.exec(QStringLiteral("DELETE FROM Beispiel_Lektion1")); // boxes stay empty
    Form *form = Forms::load(window);
    QVERIFY(form);
    QWidget *w = form->findChild<QWidget *>(control);
    // The control must be a direct child of the window, not nested in another widget.
    QVERIFY2(w && w->parentWidget() == form, qPrintable(control));
    const QRect expected = twips::rect(place.x(), place.y(), place.width(), place.height());
    if (place.width() > 0)
        QCOMPARE(w->geometry(), expected);
    else
        QCOMPARE(w->pos(), expected.topLeft());
    if (!text.isNull())
        QCOMPARE(textOf(w), text);
    if (!toolTip.isNull())
        QCOMPARE(w->toolTip(), toolTip);
    if (!font.isEmpty())
        QCOMPARE(fontText(w->font()), font);
    if (qobject_cast<QAbstractButton *>(w))
        QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(control));
    // Loading a window must not raise any message box.
    QVERIFY(MessageBoxTesting::takeShown().isEmpty());
}

SPRACHWABE_TEST_MAIN(tst_GeometryVocabulary)
#include "tst_geometry_vocabulary.moc"
