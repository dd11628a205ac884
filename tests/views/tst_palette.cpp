/*
 * Checks the special character palette in the windows that carry it: each window's button names,
 * places in twips, captions, tool tips and font. A direct press appends its character at the end
 * of the bound box and gives that box the focus. A press in chooser mode only stores the character
 * in SpecialChar and calls back. The help file must list exactly the palette's characters.
 */
#include "support/fixture.h"
#include "support/loadedwindow.h"

#include "platform/twips.h"
#include "store/sharedvariables.h"
#include "views/palette.h"

#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QPushButton>
#include <QTest>


class tst_Palette : public QObject {
    Q_OBJECT
private slots:
    void placesAndNames_data();
    void placesAndNames();
    void directPressAppendsAtTheEnd_data();
    void directPressAppendsAtTheEnd();
    void chooserPressOnlyRemembers();
    void helpListsExactlyThePalettesLetters();
};

void tst_Palette::placesAndNames_data()
{
    // A few buttons per window, each with its name and place in twips: each window
    // lays out the palette and names its buttons itself.
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("character");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<bool>("toolTip");
    // Every button is 375 by 375 twips, and neighbouring columns lie 480 twips apart. So "VokEin ê
    // last top" sits at 120 + 15 * 480 = 7320 in the top row (120), and bottom-row buttons sit at
    // 600.
    const auto row = [](const char *tag, const char *window, char16_t c, const char *name, int left, int top, bool tip) {
        QTest::newRow(tag) << QString::fromUtf8(window) << QString(QChar(c)) << QString::fromUtf8(name)
                           << QRect(left, top, 375, 375) << tip;
    };
    // The bool says whether the button carries a tool tip. Only some do, and placesAndNames checks
    // both kinds.
    row("VokEin Â first", "frmVokEin", 0x00C2, "Command19", 120, 120, true);
    row("VokEin ê last top", "frmVokEin", 0x00EA, "Command6", 120 + 15 * 480, 120, true);
    row("VokEin ë first bottom", "frmVokEin", 0x00EB, "Command32", 360, 600, false);
    row("VokEin œ ninth", "frmVokEin", 0x0153, "Command31", 360 + 8 * 480, 600, false);
    row("VokEin ù last", "frmVokEin", 0x00F9, "Command14", 360 + 14 * 480, 600, true);
    row("VokAb é", "frmVokAb", 0x00E9, "Command2", 360 + 14 * 480, 120, true);
    row("VokAb Ú tenth", "frmVokAb", 0x00DA, "Command24", 600 + 9 * 480, 600, true);
    row("Tabueber Â", "frmTabüber", 0x00C2, "Command19", 1080, 120, true);
    row("Tabueber î", "frmTabüber", 0x00EE, "Command30", 1320 + 480, 600, false);
    row("KEing ë", "frmKEing", 0x00EB, "Command31", 600, 600, false);
    row("KEing î", "frmKEing", 0x00EE, "Command29", 600 + 480, 600, false);
    row("KEing œ eleventh", "frmKEing", 0x0153, "Command30", 600 + 10 * 480, 600, false);
    row("KEing Ú ninth", "frmKEing", 0x00DA, "Command24", 600 + 8 * 480, 600, true);
    row("KAbfr î", "frmKAbfr", 0x00EE, "Command31", 600 + 480, 600, false);
    row("KAbfr œ", "frmKAbfr", 0x0153, "Command33", 600 + 10 * 480, 600, false);
    row("KAbfr ë", "frmKAbfr", 0x00EB, "Command32", 600, 600, false);
}

void tst_Palette::placesAndNames()
{
    QFETCH(QString, window);
    QFETCH(QString, character);
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QFETCH(bool, toolTip);
    LoadedWindow loaded(window);
    QVERIFY(loaded.form);
    auto *palette = loaded.form->findChild<SpecialCharPalette *>();
    QVERIFY(palette);
    // Each window's palette has 31 buttons, whatever its layout.
    QCOMPARE(palette->buttons().size(), 31);
    auto *button = loaded.form->findChild<QPushButton *>(name);
    QVERIFY(button);
    QCOMPARE(button->text(), character);
    // The expected place is converted from twips with the same function the program uses, so the
    // check does not hang on the screen's resolution.
    QCOMPARE(button->geometry(), twips::rect(place.x(), place.y(), place.width(), place.height()));
    QCOMPARE(button->toolTip().isEmpty(), !toolTip);
    QCOMPARE(button->accessibleName(), character + QStringLiteral(" einfügen"));
    QCOMPARE(button->font().pointSizeF(), 9.75);
    QVERIFY(button->font().bold());
    // No two buttons of one window share a name or a place.
    QSet<QString> names;
    QSet<QPair<int, int>> places;
    for (QPushButton *b : palette->buttons()) {
        names.insert(b->objectName());
        places.insert({b->x(), b->y()});
    }
    QCOMPARE(names.size(), 31);
    QCOMPARE(places.size(), 31);
}

void tst_Palette::directPressAppendsAtTheEnd_data()
{
    // However the caret or selection stands, the character goes after the last one and replaces
    // nothing.
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("selectionLength");
    QTest::newRow("caret at the start") << 0 << 0;
    QTest::newRow("caret in the middle") << 2 << 0;
    QTest::newRow("text selected") << 1 << 3;
}

void tst_Palette::directPressAppendsAtTheEnd()
{
    QFETCH(int, caret);
    QFETCH(int, selectionLength);
    QWidget window;
    auto *french = new QLineEdit(QStringLiteral("cafe"), &window);
    auto *german = new QLineEdit(&window);
    // Only the French box is bound. The German box gets the focus, so the test shows the press
    // goes to the bound box and not to the one that has the focus.
    SpecialCharPalette palette(&window, {120, 360});
    palette.appendTo(french);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    german->setFocus();
    if (selectionLength)
        french->setSelection(caret, selectionLength);
    else
        french->setCursorPosition(caret);
    palette.button(QChar(0x00E9))->click();
    // "cafeé" has five characters, so the caret stands at the end after the press.
    QCOMPARE(french->text(), QStringLiteral("cafeé"));
    QCOMPARE(french->cursorPosition(), 5);
    QVERIFY(!french->hasSelectedText());
    QVERIFY(french->hasFocus());
    QCOMPARE(german->text(), QString());
}

void tst_Palette::chooserPressOnlyRemembers()
{
    // SpecialChar is shared between tests, so it starts from a known value here.
    resetSharedVariables();
    QWidget window;
    auto *box = new QLineEdit(&window);
    int shown = 0;
    // In chooser mode a press calls the given function instead of inserting. The box is never
    // bound, so it must stay empty.
    SpecialCharPalette palette(&window, {360, 600, SpecialCharPalette::ConjugationBottomRow});
    palette.chooseWith([&] { ++shown; });
    palette.button(QChar(0x00E8))->click();
    palette.button(QChar(0x00EA))->click();
    // Only the last press is kept in SpecialChar, while the callback runs once for each press.
    QCOMPARE(SpecialChar, QStringLiteral("ê"));
    QCOMPARE(shown, 2);
    QCOMPARE(box->text(), QString());
}

// The help file shows the palette's letters, and only those.
void tst_Palette::helpListsExactlyThePalettesLetters()
{
    QFile help(QStringLiteral(HELP_FILE));
    QVERIFY(help.open(QIODevice::ReadOnly));
    // Takes the bold text of each paragraph of class "zeichen"; spaces between the letters are
    // removed before comparing.
    static const QRegularExpression shown(QStringLiteral("<p class=\"zeichen\"[^>]*><b>([^<]*)</b>"));
    QString inHelp;
    for (const auto &m : shown.globalMatch(QString::fromUtf8(help.readAll())))
        inHelp += m.captured(1).remove(u' ');
    QString onPalette;
    for (const SpecialCharPalette::Key &key : SpecialCharPalette::keys())
        onPalette += key.character;
    // Sorting makes the comparison ignore order but not counts: a letter that appears twice on one
    // side and once on the other still fails.
    std::sort(inHelp.begin(), inHelp.end());
    std::sort(onPalette.begin(), onPalette.end());
    QCOMPARE(inHelp, onPalette);
}

SPRACHWABE_TEST_MAIN(tst_Palette)
#include "tst_palette.moc"
