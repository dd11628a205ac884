/*
 * Drives the conjugation entry window frmKEing the way a pupil does and checks both the boxes and
 * the stored file. Each test builds a fresh Fixture, and open writes a conjugation file from a
 * list of groups, points CurrentTable at it and shows the window. The eight boxes are always read
 * and typed in the file's column order, so a Group compares directly with what is shown and with
 * fx.rows. Message boxes are recorded rather than shown. A test queues the answer before the click
 * and takes the list afterwards, which also proves that no other box appeared.
 */
#include "conjugation/conjugationfiles.h"
#include "support/fixture.h"

#include "conjugation/frmKAbfr.h"
#include "conjugation/frmKEing.h"
#include "platform/messagebox.h"
#include "platform/twips.h"
#include "store/sharedvariables.h"
#include "views/palette.h"
#include "views/recordview.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

// Lets MsgResult be a column of the deletion data table, since QTest::addColumn and QFETCH need a
// registered metatype.
Q_DECLARE_METATYPE(MsgResult)

namespace {
const QString File = QStringLiteral("Verben");

// Each person form is the infinitive with a suffix, so any one box tells which group is shown:
// deletion checks the nous box this way, where group b gives b-nous.
Group row(const QString &inf, const QString &uebers)
{
    return {inf, uebers, inf + QStringLiteral("-je"), inf + QStringLiteral("-tu"), inf + QStringLiteral("-il"),
            inf + QStringLiteral("-nous"), inf + QStringLiteral("-vous"), inf + QStringLiteral("-ils")};
}

// The window is shown only after the file exists and CurrentTable names it. An empty groups list
// gives a file with only its table and its entry in TabName2. A window that never becomes active
// only warns, so the focus checks that follow report the failure.
frmKEing *open(const Fixture &fx, const QList<Group> &groups)
{
    makeConjugationFile(fx, File, groups);
    CurrentTable = File;
    frmKEing *w = Forms::show<frmKEing>();
    if (!QTest::qWaitForWindowActive(w))
        qWarning("the entry window did not become active");
    return w;
}

QList<QLineEdit *> boxesInColumnOrder(frmKEing *w)
{
    // Text1 holds the translation, the Uebers column; this order is what lets shown and typeGroup
    // line up with a Group.
    return {w->txtInf, w->Text1, w->txtje, w->txttu, w->txtil, w->txtnous, w->txtvous, w->txtils};
}

QStringList shown(frmKEing *w)
{
    QStringList texts;
    for (QLineEdit *box : boxesInColumnOrder(w))
        texts.append(box->text());
    return texts;
}

// Types a group into the eight boxes the way a pupil does.
void typeGroup(frmKEing *w, const Group &g)
{
    // keyClicks sends one key press per character, so the text goes through each box's own key
    // handling rather than being set directly.
    const auto boxes = boxesInColumnOrder(w);
    for (int i = 0; i < boxes.size(); ++i)
        QTest::keyClicks(boxes[i], g[i]);
}
} // namespace

class tst_ConjugationEntry : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this once before the first test, not before each one.
    void initTestCase() { prepareTestApplication(); }
    void windowAsDesigned();
    void newFileOpensEmpty();
    void enterPressesTheFocusedButton();
    void twoInsertsInARow();
    void typingWithoutInsertKeepsTheGroup();
    void tooLongValueIsRefusedAndKept();
    void deletion_data();
    void deletion();
    void finishStoresThePendingGroup();
};

void tst_ConjugationEntry::windowAsDesigned()
{
    Fixture fx;
    frmKEing *w = open(fx, {row(QStringLiteral("aimer"), QStringLiteral("lieben"))});
    QVERIFY(w->isWindow());
    QVERIFY(!w->windowIcon().isNull());
    // The place is given in twips from the main window's client area, 60 across and 345 down,
    // converted to pixels.
    QCOMPARE(w->pos(), Forms::mainClientOrigin() + QPoint(twips::px(60), twips::px(345)));

    // The first group stands in the boxes, and the cursor waits in the last person.
    QCOMPARE(shown(w), row(QStringLiteral("aimer"), QStringLiteral("lieben")));
    QCOMPARE(QApplication::focusWidget(), w->txtils);

    // The navigator's caption is padded with exactly 24 and then 17 spaces, and the comparison is
    // character for character.
    const QString caption = QStringLiteral("< vorige Konjugation") + QString(24, QLatin1Char(' '))
                            + QStringLiteral("DIE KONJUGATIONEN") + QString(17, QLatin1Char(' '))
                            + QStringLiteral("nächste Konjugation >");
    QCOMPARE(w->datVokabel->caption(), caption);
    QVERIFY(w->datVokabel->isVisible());

    // Enter in a box depends on cmdEinfügen being the default button; enterPressesTheFocusedButton
    // checks that behaviour.
    QCOMPARE(w->defaultButton(), w->cmdEinfügen);
    QCOMPARE(w->cmdFertig->toolTip(), QStringLiteral("Hiermit gelangst Du zur Vokabelabfrage"));
    QCOMPARE(w->cmdLöschen->toolTip(), QStringLiteral("Hiermit kannst Du einen Vokabel-Datensatz löschen"));
    QCOMPARE(w->cmdEinfügen->toolTip(),
             QStringLiteral("Hiermit fügst Du einen neue Vokabel-Datensatz ein. Falls  es sich um die erste Vokabel "
                            "handelt, müssen Sie ZUERST \"Einfügen\" drücken"));
    for (QLineEdit *box : boxesInColumnOrder(w)) {
        QCOMPARE(box->font().family(), QStringLiteral("Arial"));
        QCOMPARE(box->font().pointSizeF(), 8.25);
        QVERIFY(!box->isReadOnly());
        QVERIFY(!box->accessibleName().isEmpty());
    }
    for (QPushButton *b : {w->cmdFertig, w->cmdLöschen, w->cmdEinfügen}) {
        QCOMPARE(b->font().family(), QStringLiteral("Comic Sans MS"));
        QVERIFY(b->font().bold());
    }

    // Tab walks the persons upwards, the buttons, the palette, the translation last.
    QList<QWidget *> expected{w->txtvous, w->txtnous, w->txtil, w->txttu, w->txtje, w->txtInf,
                              w->cmdLöschen, w->cmdEinfügen, w->cmdFertig};
    for (QPushButton *b : w->palette->buttonsInPlaceOrder())
        expected.append(b);
    expected.append(w->Text1);
    // Each Tab is sent to whatever holds focus at that moment, so the test stops at the first
    // widget that is out of order.
    for (QWidget *next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
}

void tst_ConjugationEntry::newFileOpensEmpty()
{
    Fixture fx;
    frmKEing *w = open(fx, {});
    // QStringList(8) is eight empty strings, one for each box.
    QCOMPARE(shown(w), QStringList(8));
    QVERIFY(!w->datVokabel->cursor()->hasCurrentRow());
    // "Löschen" has nothing to ask about.
    w->cmdLöschen->click();
    QVERIFY(MessageBoxTesting::takeShown().isEmpty());
}

void tst_ConjugationEntry::enterPressesTheFocusedButton()
{
    Fixture fx;
    frmKEing *w = open(fx, {row(QStringLiteral("a"), QStringLiteral("A"))});
    // On a button, Enter presses that button ...
    w->cmdLöschen->setFocus();
    // Cancel is queued so that the deletion question gets an answer without removing the only
    // group.
    MessageBoxTesting::queueAnswer(MsgResult::Cancel);
    QTest::keyClick(w->cmdLöschen, Qt::Key_Return);
    QCOMPARE(MessageBoxTesting::takeShown().size(), 1);
    // U+00E9 is é. Its palette button opens frmKEingD and leaves the letter in SpecialChar, and
    // the dialog is then unloaded so it does not stay open for the rest of the test.
    QPushButton *e = w->palette->button(QChar(0x00E9));
    e->setFocus();
    QTest::keyClick(e, Qt::Key_Return);
    QVERIFY(Forms::isLoaded(QStringLiteral("frmKEingD")));
    QCOMPARE(SpecialChar, QStringLiteral("é"));
    QVERIFY(Forms::unload(QStringLiteral("frmKEingD")));
    // ... in a box it presses "Einfügen".
    QTest::keyClick(w->txtje, Qt::Key_Return);
    // The new row stays pending, and the cursor goes back to the infinitive box.
    QVERIFY(w->datVokabel->cursor()->isNewRow());
    QCOMPARE(w->focusWidget(), w->txtInf);
}

void tst_ConjugationEntry::twoInsertsInARow()
{
    Fixture fx;
    frmKEing *w = open(fx, {});
    const Group first = row(QStringLiteral("parler"), QStringLiteral("sprechen"));
    const Group second = row(QStringLiteral("finir"), QStringLiteral("beenden"));

    // With an empty file, the first Einfügen only opens a new row. Nothing is stored until the
    // group is typed and Einfügen is pressed again.
    QTest::keyClick(w->txtils, Qt::Key_Return); // Enter presses "Einfügen"
    QCOMPARE(QApplication::focusWidget(), w->txtInf);
    typeGroup(w, first);
    QVERIFY(fx.rows(File).isEmpty()); // still pending

    w->cmdEinfügen->click();
    QCOMPARE(fx.rows(File), QList<QStringList>{first});
    QCOMPARE(shown(w), QStringList(8));
    QCOMPARE(QApplication::focusWidget(), w->txtInf);

    typeGroup(w, second);
    // Back to the first group: the second is written on the way.
    QToolButton *firstArrow = nullptr;
    // The navigator's arrows are found by their accessible name; the test has no other handle on
    // them.
    for (QToolButton *b : w->datVokabel->findChildren<QToolButton *>())
        if (b->accessibleName() == QStringLiteral("Erster Datensatz"))
            firstArrow = b;
    QVERIFY(firstArrow);
    firstArrow->click();
    QCOMPARE(shown(w), first);
    QCOMPARE(fx.rows(File), (QList<QStringList>{first, second}));
    QVERIFY(MessageBoxTesting::takeShown().isEmpty());
}

void tst_ConjugationEntry::typingWithoutInsertKeepsTheGroup()
{
    Fixture fx;
    frmKEing *w = open(fx, {});
    // Only the infinitive and the last person are typed. The six untouched columns read back as
    // <null>, so an empty box is stored as null and not as an empty string.
    QTest::keyClicks(w->txtils, QStringLiteral("vont"));
    QTest::keyClicks(w->txtInf, QStringLiteral("aller"));
    // Unloading succeeds here, and the window writes the pending group as it closes.
    QVERIFY(Forms::unload<frmKEing>());
    QCOMPARE(fx.rows(File), (QList<QStringList>{{QStringLiteral("aller"), QStringLiteral("<null>"),
                                                 QStringLiteral("<null>"), QStringLiteral("<null>"),
                                                 QStringLiteral("<null>"), QStringLiteral("<null>"),
                                                 QStringLiteral("<null>"), QStringLiteral("vont")}}));
}

void tst_ConjugationEntry::tooLongValueIsRefusedAndKept()
{
    Fixture fx;
    frmKEing *w = open(fx, {});
    w->cmdEinfügen->click();
    // 51 characters is one more than the Text(50) columns that makeConjugationFile creates.
    const QString tooLong(51, QLatin1Char('x'));
    QTest::keyClicks(w->txtInf, QStringLiteral("dire"));
    QTest::keyClicks(w->txtje, tooLong);

    w->cmdEinfügen->click();
    const auto shownBoxes = MessageBoxTesting::takeShown();
    QCOMPARE(shownBoxes.size(), 1);
    // The message only has to mention the limit of 50; if it doesn't, its full text is printed.
    QVERIFY2(shownBoxes[0].text.contains(QStringLiteral("50")), qPrintable(shownBoxes[0].text));
    QCOMPARE(w->txtje->text(), tooLong);
    QCOMPARE(w->txtInf->text(), QStringLiteral("dire"));
    QVERIFY(fx.rows(File).isEmpty());

    // Closing the window does not lose it either: the window stays.
    QVERIFY(!Forms::unload<frmKEing>());
    // The refused unload shows exactly one more message.
    QCOMPARE(MessageBoxTesting::takeShown().size(), 1);

    w->txtje->setText(QStringLiteral("dis"));
    w->cmdEinfügen->click();
    QCOMPARE(fx.rows(File).size(), 1);
    // Only the first three columns are compared: the infinitive, the translation, which was never
    // typed and so is null, and the shortened je form.
    QCOMPARE(fx.rows(File)[0].mid(0, 3), (QStringList{QStringLiteral("dire"), QStringLiteral("<null>"), QStringLiteral("dis")}));
}

void tst_ConjugationEntry::deletion_data()
{
    QTest::addColumn<int>("at");            // the group shown when "Löschen" is pressed
    QTest::addColumn<MsgResult>("answer");
    QTest::addColumn<QStringList>("left");  // the infinitives left in the file
    QTest::addColumn<QString>("shownAfter");

    // at counts moves from the first group, so 1 is b. After Ok the window shows the group that
    // followed, or the new last group when the last one was deleted.
    QTest::newRow("cancel") << 1 << MsgResult::Cancel << QStringList{"a", "b", "c"} << "b";
    QTest::newRow("ok in the middle shows the next") << 1 << MsgResult::Ok << QStringList{"a", "c"} << "c";
    QTest::newRow("ok on the first") << 0 << MsgResult::Ok << QStringList{"b", "c"} << "b";
    QTest::newRow("ok on the last shows the new last") << 2 << MsgResult::Ok << QStringList{"a", "b"} << "b";
}

void tst_ConjugationEntry::deletion()
{
    QFETCH(int, at);
    QFETCH(MsgResult, answer);
    QFETCH(QStringList, left);
    QFETCH(QString, shownAfter);
    Fixture fx;
    frmKEing *w = open(fx, {row(QStringLiteral("a"), QStringLiteral("A")), row(QStringLiteral("b"), QStringLiteral("B")),
                            row(QStringLiteral("c"), QStringLiteral("C"))});
    // moveBy steps forward from the first group, which open leaves shown.
    w->datVokabel->moveBy(at);

    MessageBoxTesting::queueAnswer(answer);
    w->cmdLöschen->click();
    const auto asked = MessageBoxTesting::takeShown();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].text, QStringLiteral("Wollen Sie diese Konjugationsgruppe WIRKLICH löschen?"));
    QCOMPARE(asked[0].title, QStringLiteral("Datensatz löschen"));
    // The question has no icon and offers Ok and Cancel; the queued answer decides the outcome.
    QCOMPARE(asked[0].icon, MsgIcon::None);
    QCOMPARE(asked[0].buttons, MsgButtons::OkCancel);

    QStringList infinitives;
    for (const QStringList &r : fx.rows(File))
        infinitives.append(r[0]);
    QCOMPARE(infinitives, left);
    QCOMPARE(w->txtInf->text(), shownAfter);
    // The nous box shows that the whole group changed, not just the infinitive.
    QCOMPARE(w->txtnous->text(), shownAfter + QStringLiteral("-nous"));
}

void tst_ConjugationEntry::finishStoresThePendingGroup()
{
    Fixture fx;
    frmKEing *w = open(fx, {row(QStringLiteral("a"), QStringLiteral("A"))});
    // Einfügen first opens a new row for the typed group, which Fertig must then store.
    w->cmdEinfügen->click();
    const Group g = row(QStringLiteral("venir"), QStringLiteral("kommen"));
    typeGroup(w, g);
    w->cmdFertig->click();
    // Fertig unloads the entry window and leaves the quiz window frmKAbfr open in its place.
    QVERIFY(!Forms::isLoaded(QStringLiteral("frmKEing")));
    QCOMPARE(fx.rows(File).last(), g);
    // The quiz drills the same file, the new group with it.
    auto *quiz = Forms::find<frmKAbfr>();
    QVERIFY(quiz);
    QVERIFY(quiz->isVisible());
    QCOMPARE(quiz->Data1->cursor()->recordSource(), File);
    // Two records: the group the file started with and the one that Fertig stored.
    QCOMPARE(quiz->Data1->cursor()->recordCount(), 2);
}

SPRACHWABE_TEST_MAIN(tst_ConjugationEntry)
#include "tst_conjugationentry.moc"
