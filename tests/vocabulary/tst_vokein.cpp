/*
 * Tests the entry window frmVokEin, where pupils type French–German pairs into table T. openOn
 * builds T from a "fr|de,fr|de" string, sets CurrentTable, and shows and activates the window so
 * focus and keys behave as they do for a pupil. entryFlows runs a script of steps against whatever
 * widget has the focus at each step. It then compares the two boxes, the rows read back through
 * joined, and the titles of the message boxes shown. Other cases cover the 100-character limit,
 * opening failures, the tab order, the path from creating a file, and a Lernkartei card surviving
 * a change of letter case.
 */
#include "support/fixture.h"
#include "support/keyboard.h"

#include "files/creationdialogs.h"
#include "vocabulary/frmErstell.h"
#include "platform/form.h"
#include "platform/messagebox.h"
#include "store/lernkarteistore.h"
#include "store/sharedvariables.h"
#include "views/palette.h"
#include "views/recordview.h"
#include "vocabulary/frmVokEin.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {
// Joins fields with '|' and rows with ',', so two rows a/1 and b/2 give "a|1,b|2". The expected
// strings show null values as "<null>".
QString joined(const QList<QStringList> &rows)
{
    QStringList out;
    for (const QStringList &r : rows)
        out.append(r.join(QLatin1Char('|')));
    return out.join(QLatin1Char(','));
}

// Opens the entry window on table T, shown inside a window of its own as the
// main window's child area would, so that focus and keys behave as for the pupil.
frmVokEin *openOn(const Fixture &fx, const QString &rows)
{
    // A row count of 0 creates T empty, so only the pairs in `rows` are in it.
    fx.makeVocabulary(QStringLiteral("T"), 0);
    // SkipEmptyParts turns "" into no rows at all. Section 0 is the French word and section 1 the
    // German word; a pair without '|' gets an empty German word.
    for (const QString &row : rows.split(QLatin1Char(','), Qt::SkipEmptyParts))
        fx.exec(QStringLiteral("INSERT INTO T VALUES (?, ?)"), {row.section(QLatin1Char('|'), 0, 0), row.section(QLatin1Char('|'), 1, 1)});
    CurrentTable = QStringLiteral("T");
    auto *w = Forms::show<frmVokEin>();
    QApplication::setActiveWindow(w);
    (void)QTest::qWaitForWindowActive(w);
    return w;
}

// The record view's arrow buttons are found by their accessible names. The result is nullptr when
// no button matches.
QToolButton *arrow(frmVokEin *w, const char *spoken)
{
    for (QToolButton *b : w->datVokabel->findChildren<QToolButton *>())
        if (b->accessibleName() == QString::fromUtf8(spoken))
            return b;
    return nullptr;
}
} // namespace

class tst_VokEin : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { prepareTestApplication(); }
    void opensOnTheFirstPairWithTheFocusInTheFrenchBox();
    void entryFlows_data();
    void entryFlows();
    void tooLongValueIsRefusedAndKept();
    void overviewLeavesThePendingPairAlone();
    void openingFailures_data();
    void openingFailures();
    void tabOrder();
    void aNewFileLeadsHere();
    void correctedLetterCaseKeepsTheCard();
};

// Opening loads the first pair, puts the focus in the French box and makes cmdEinfügen the default
// button. Showing the window again returns the same window with the unsaved edit and ignores the
// new CurrentTable. Unloading then writes "Kater" without any message.
void tst_VokEin::opensOnTheFirstPairWithTheFocusInTheFrenchBox()
{
    Fixture fx;
    auto *w = openOn(fx, QStringLiteral("chat|Katze,chien|Hund"));
    QCOMPARE(w->txtFranzösisch->text(), QStringLiteral("chat"));
    QCOMPARE(w->txtDeutsch->text(), QStringLiteral("Katze"));
    QCOMPARE(QApplication::focusWidget(), w->txtFranzösisch);
    QVERIFY(w->cmdEinfügen->isDefault());
    QCOMPARE(w->datVokabel->caption().size(), 105);
    QVERIFY(w->datVokabel->isVisible());
    // Showing it again brings it to the front without opening it again.
    w->txtDeutsch->setText(QStringLiteral("Kater"));
    CurrentTable = QStringLiteral("Beispiel_Lektion1");
    QCOMPARE(Forms::show<frmVokEin>(), w);
    QCOMPARE(w->txtDeutsch->text(), QStringLiteral("Kater"));
    QVERIFY(Forms::unload<frmVokEin>());
    QCOMPARE(joined(fx.rows(QStringLiteral("T"))), QStringLiteral("chat|Kater,chien|Hund"));
    QVERIFY(MessageBoxTesting::takeShown().isEmpty());
}

void tst_VokEin::entryFlows_data()
{
    // Pairs use openOn's format, so "" means an empty file.
    QTest::addColumn<QString>("before");   // the file's pairs
    // Steps separated by ';': Tab, Enter, [F], the button names, the arrow names, é for the
    // palette, and "Löschen" with an optional "=Cancel" or "=OK". Any other step is typed into the
    // focused widget.
    QTest::addColumn<QString>("script");   // what the pupil does
    QTest::addColumn<QString>("boxes");    // French|German at the end; "closed" when the window is gone
    QTest::addColumn<QString>("after");    // the file's pairs, read back
    // Each title must belong to the delete confirmation, which entryFlows checks text by text.
    QTest::addColumn<QStringList>("asked"); // titles of the message boxes shown

    const QStringList none;
    const QStringList asked{QStringLiteral("Datensatz löschen")};
    const QString abc = QStringLiteral("a|1,b|2,c|3");
    QTest::newRow("two pairs by Tab and Enter, then Fertig")
        << "" << "Einfügen;chat;Tab;Katze;Enter;chien;Tab;Hund;Fertig" << "closed" << "chat|Katze,chien|Hund" << none;
    QTest::newRow("Enter twice writes no empty pair")
        << "a|1" << "Enter;Enter;Einfügen;Fertig" << "closed" << "a|1" << none;
    // Enter on the pair a|1 opens an empty pair. x|y is written when the next Enter starts another
    // pair, which leaves both boxes empty.
    QTest::newRow("a pair is written when Enter starts the next")
        << "a|1" << "Enter;x;Tab;y;Enter" << "|" << "a|1,x|y" << none;
    QTest::newRow("the first word counts without Einfügen")
        << "" << "chat;Tab;Katze;Fertig" << "closed" << "chat|Katze" << none;
    // A pair with only a German word is written with a null French word.
    QTest::newRow("a German word alone also counts")
        << "" << "Tab;Katze;Enter" << "|" << "<null>|Katze" << none;
    QTest::newRow("Löschen, Cancel") << abc << "next;Löschen=Cancel" << "b|2" << abc << asked;
    QTest::newRow("Löschen, OK on a middle pair shows the next")
        << abc << "next;Löschen=OK" << "c|3" << "a|1,c|3" << asked;
    QTest::newRow("Löschen, OK on the last pair shows the new last")
        << abc << "last;Löschen=OK" << "b|2" << "a|1,b|2" << asked;
    QTest::newRow("Löschen the only pair, then type a new one")
        << "a|1" << "Löschen=OK;[F];neu;Tab;new;Fertig" << "closed" << "neu|new" << asked;
    QTest::newRow("Löschen without a pair does nothing") << "" << "Löschen" << "|" << "" << none;
    // Deleting a pair that was never written shows the confirmation, discards the typed word and
    // returns to a|1.
    QTest::newRow("Löschen an unwritten pair forgets it")
        << "a|1" << "Einfügen;x;Löschen=OK" << "a|1" << "a|1" << asked;
    QTest::newRow("an edit is written when the arrows move on")
        << abc << "next;Tab;zwei;next;first" << "a|1" << "a|1,b|zwei,c|3" << none;
    QTest::newRow("the arrows stop at both ends") << abc << "last;next;next;first;previous" << "a|1" << abc << none;
    // "x" is appended after the loaded "a", so the French word becomes "ax". Two Tabs reach
    // cmdFertig, and Enter there presses it.
    QTest::newRow("Enter on the focused Fertig presses Fertig, not Einfügen")
        << "a|1" << "x;Tab;Tab;Enter" << "closed" << "ax|1" << none;
    // The palette button appends to the French box even while the focus is in the German box.
    QTest::newRow("palette from the German box appends to the French word")
        << "" << "caf;Tab;Kaffee;é;Enter" << "|" << "café|Kaffee" << none;
}

void tst_VokEin::entryFlows()
{
    QFETCH(QString, before);
    QFETCH(QString, script);
    QFETCH(QString, boxes);
    QFETCH(QString, after);
    QFETCH(QStringList, asked);
    Fixture fx;
    auto *w = openOn(fx, before);
    // Every step acts on the focus the previous step left behind, so the scripts depend on focus
    // moving correctly.
    for (const QString &step : script.split(QLatin1Char(';'))) {
        QWidget *focus = QApplication::focusWidget();
        // Failing with the step's own text shows where the focus was lost.
        QVERIFY2(focus, qPrintable(step));
        if (step == QLatin1String("Tab"))
            QTest::keyClick(focus, Qt::Key_Tab);
        else if (step == QLatin1String("Enter"))
            QTest::keyClick(focus, Qt::Key_Return);
        else if (step == QLatin1String("[F]"))
            QTest::mouseClick(w->txtFranzösisch, Qt::LeftButton);
        else if (step == QStringLiteral("Einfügen"))
            QTest::mouseClick(w->cmdEinfügen, Qt::LeftButton);
        else if (step == QLatin1String("Fertig"))
            QTest::mouseClick(w->cmdFertig, Qt::LeftButton);
        else if (step.startsWith(QStringLiteral("Löschen"))) {
            // Only "=Cancel" queues an answer. "=OK" and a bare "Löschen" leave the answer to the
            // message box helper's default, which the OK rows expect to delete.
            if (step.endsWith(QLatin1String("=Cancel")))
                MessageBoxTesting::queueAnswer(MsgResult::Cancel);
            QTest::mouseClick(w->cmdLöschen, Qt::LeftButton);
        } else if (step == QLatin1String("next") || step == QLatin1String("previous") || step == QLatin1String("first")
                   || step == QLatin1String("last")) {
            const char *spoken = step == QLatin1String("next")       ? "Nächster Datensatz"
                                 : step == QLatin1String("previous") ? "Vorheriger Datensatz"
                                 : step == QLatin1String("first")    ? "Erster Datensatz"
                                                                     : "Letzter Datensatz";
            QTest::mouseClick(arrow(w, spoken), Qt::LeftButton);
        } else if (step == QStringLiteral("é"))
            QTest::mouseClick(w->palette->button(step.at(0)), Qt::LeftButton);
        else
            type(focus, step);
    }
    // The window may have closed during the script. Unloading it here writes any pending pair
    // before the rows are read back.
    if (Forms::isLoaded(QString::fromUtf8(frmVokEin::Name))) {
        QCOMPARE(w->txtFranzösisch->text() + QLatin1Char('|') + w->txtDeutsch->text(), boxes);
        QVERIFY(Forms::unload<frmVokEin>());
    } else {
        QCOMPARE(QStringLiteral("closed"), boxes);
    }
    QCOMPARE(joined(fx.rows(QStringLiteral("T"))), after);
    QStringList titles;
    // takeShown also empties the record, so each row starts with none shown.
    for (const auto &shown : MessageBoxTesting::takeShown()) {
        titles.append(shown.title);
        QCOMPARE(shown.text, QStringLiteral("Wollen Sie diese Vokabel WIRKLICH löschen?"));
        QCOMPARE(shown.buttons, MsgButtons::OkCancel);
        QCOMPARE(shown.icon, MsgIcon::None);
    }
    QCOMPARE(titles, asked);
}

// 100 'e' plus 'é' is 101 characters, one more than the "höchstens 100" in the message. The
// refusal keeps both boxes as typed and writes nothing.
void tst_VokEin::tooLongValueIsRefusedAndKept()
{
    Fixture fx;
    auto *w = openOn(fx, QStringLiteral("a|1"));
    QTest::mouseClick(w->cmdEinfügen, Qt::LeftButton);
    const QString tooLong = QString(100, QLatin1Char('e')) + QStringLiteral("é");
    type(w->txtFranzösisch, tooLong);
    QTest::keyClick(w->txtFranzösisch, Qt::Key_Tab);
    type(w->txtDeutsch, QStringLiteral("lang"));
    QTest::keyClick(w->txtDeutsch, Qt::Key_Return);

    // One clear German message; both words stay where they were typed, nothing is written.
    const auto shown = MessageBoxTesting::takeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].text.contains(QStringLiteral("höchstens 100")), qPrintable(shown[0].text));
    QCOMPARE(w->txtFranzösisch->text(), tooLong);
    QCOMPARE(w->txtDeutsch->text(), QStringLiteral("lang"));
    QCOMPARE(joined(fx.rows(QStringLiteral("T"))), QStringLiteral("a|1"));

    // "Fertig" keeps the window too, rather than losing the pair.
    QTest::mouseClick(w->cmdFertig, Qt::LeftButton);
    QVERIFY(Forms::isLoaded(QString::fromUtf8(frmVokEin::Name)));
    // cmdFertig meets the same refusal and shows the message once more instead of closing.
    QCOMPARE(MessageBoxTesting::takeShown().size(), 1);

    // Shortened by one character, the pair goes in.
    w->txtFranzösisch->setFocus();
    // Backspace removes the 'é', leaving exactly 100 characters, and Enter then writes the pair
    // and clears the boxes.
    QTest::keyClick(w->txtFranzösisch, Qt::Key_Backspace);
    QTest::keyClick(w->txtFranzösisch, Qt::Key_Return);
    QCOMPARE(joined(fx.rows(QStringLiteral("T"))), QStringLiteral("a|1,") + QString(100, QLatin1Char('e')) + QStringLiteral("|lang"));
    QCOMPARE(w->txtFranzösisch->text(), QString());
    QVERIFY(MessageBoxTesting::takeShown().isEmpty());
}

void tst_VokEin::overviewLeavesThePendingPairAlone()
{
    Fixture fx;
    // A plain Form registered under frmlernausw gives cmdFertig a window to open.
    Forms::registerWindow(QStringLiteral("frmlernausw"), [] { return new Form(QStringLiteral("frmlernausw")); });
    auto *w = openOn(fx, QStringLiteral("a|1"));
    QTest::keyClick(w->txtFranzösisch, Qt::Key_Return);
    type(w->txtFranzösisch, QStringLiteral("chat"));
    // Command29 opens frmNameTab while the entry window and its unwritten "chat" stay as they are.
    QTest::mouseClick(w->Command29, Qt::LeftButton);
    QVERIFY(Forms::isLoaded(QStringLiteral("frmNameTab")));
    QVERIFY(Forms::isLoaded(QString::fromUtf8(frmVokEin::Name)));
    QCOMPARE(w->txtFranzösisch->text(), QStringLiteral("chat"));
    QCOMPARE(joined(fx.rows(QStringLiteral("T"))), QStringLiteral("a|1"));

    // "Fertig" writes it and leads on to the choice of the quiz direction.
    QTest::mouseClick(w->cmdFertig, Qt::LeftButton);
    QVERIFY(Forms::isLoaded(QStringLiteral("frmlernausw")));
    QVERIFY(!Forms::isLoaded(QString::fromUtf8(frmVokEin::Name)));
    QCOMPARE(joined(fx.rows(QStringLiteral("T"))), QStringLiteral("a|1,chat|<null>"));
    QVERIFY(MessageBoxTesting::takeShown().isEmpty());
}

void tst_VokEin::openingFailures_data()
{
    QTest::addColumn<bool>("withDatabase");
    QTest::addColumn<QString>("message");
    QTest::addColumn<MsgIcon>("icon");
    // Without the database file, the message has the Exclamation icon.
    QTest::newRow("no db1.mdb") << false
                                << "Datei nicht gefunden. Installieren Sie Sprachwabe neu oder wenden Sie sich an den Autor"
                                << MsgIcon::Exclamation;
    // The general message, with the code and the description of the failure.
    QTest::newRow("the file's table is gone") << true << "Fehlernummer: 3078; Beschreibung: " << MsgIcon::Information;
}

void tst_VokEin::openingFailures()
{
    QFETCH(bool, withDatabase);
    QFETCH(QString, message);
    QFETCH(MsgIcon, icon);
    Fixture fx(withDatabase);
    // No table with this name exists in either case.
    CurrentTable = QStringLiteral("Weg");
    auto *w = Forms::show<frmVokEin>();
    const auto shown = MessageBoxTesting::takeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].text.startsWith(message), qPrintable(shown[0].text));
    QCOMPARE(shown[0].icon, icon);
    QCOMPARE(shown[0].title, QStringLiteral("FEHLER!!"));

    // The window stays, empty; typing, the buttons and the arrows do no harm.
    QVERIFY(Forms::isLoaded(QString::fromUtf8(frmVokEin::Name)));
    type(w->txtFranzösisch, QStringLiteral("chat"));
    // With nothing open, Löschen stays silent; it asks for no confirmation.
    w->cmdLöschen->click();
    QVERIFY(MessageBoxTesting::takeShown().isEmpty());
    // "Einfügen" and the arrows say why they cannot work.
    for (QAbstractButton *b : {static_cast<QAbstractButton *>(w->cmdEinfügen),
                               static_cast<QAbstractButton *>(w->datVokabel->findChild<QToolButton *>())}) {
        b->click();
        const auto told = MessageBoxTesting::takeShown();
        QCOMPARE(told.size(), 1);
        QVERIFY2(told[0].text.contains(QStringLiteral("nicht geöffnet")), qPrintable(told[0].text));
    }
    QVERIFY(Forms::unload<frmVokEin>());
}

// Follows nextInFocusChain from the French box and keeps only visible widgets that accept Tab.
// Each is named by its object name, or by its accessible name when it has none. The walk stops
// when it meets the first name again or after 60 names.
void tst_VokEin::tabOrder()
{
    Fixture fx;
    auto *w = openOn(fx, QStringLiteral("a|1"));
    QStringList seen;
    for (QWidget *at = w->txtFranzösisch; seen.size() < 60; at = at->nextInFocusChain()) {
        if (!(at->focusPolicy() & Qt::TabFocus) || !at->isVisible())
            continue;
        const QString name = at->objectName().isEmpty() ? at->accessibleName() : at->objectName();
        if (!seen.isEmpty() && name == seen.first())
            break;
        seen.append(name);
    }
    QCOMPARE(seen.mid(0, 4), QStringList({"txtFranzösisch", "txtDeutsch", "cmdFertig", "Command19"}));
    // The top row, then the bottom row without ë, î and œ.
    QCOMPARE(seen.mid(18, 3), QStringList({"Command6", "Command21", "Command22"}));
    // Everything from position 31 on follows the palette, ending with the four arrows by their
    // accessible names.
    QCOMPARE(seen.mid(31), QStringList({"cmdEinfügen", "cmdLöschen", "Command29", "Command30", "Command31", "Command32",
                                        "Erster Datensatz", "Vorheriger Datensatz", "Nächster Datensatz",
                                        "Letzter Datensatz"}));
}

void tst_VokEin::aNewFileLeadsHere()
{
    // The pupil's first steps: create a file, go on from the success window, type
    // the first pair without pressing "Einfügen" first.
    Fixture fx;
    // frmErstell creates "Lektion_2". Command1 on the success window frmKErEr then leads on to the
    // entry window, which opens on that empty table with no current row.
    Forms::show<frmErstell>();
    CreationDialog *creation = Forms::find<frmErstell>();
    QVERIFY(creation);
    type(creation->txtName, QStringLiteral("Lektion_2"));
    QTest::mouseClick(creation->Command1, Qt::LeftButton);
    auto *success = dynamic_cast<CreatedDialog *>(Forms::find(QStringLiteral("frmKErEr")));
    QVERIFY(success);
    QTest::mouseClick(success->Command1, Qt::LeftButton);

    auto *w = Forms::find<frmVokEin>();
    QVERIFY(w);
    QCOMPARE(w->txtFranzösisch->text(), QString());
    QVERIFY(!w->datVokabel->cursor()->hasCurrentRow());
    type(w->txtFranzösisch, QStringLiteral("l'élève"));
    QTest::keyClick(w->txtFranzösisch, Qt::Key_Tab);
    type(w->txtDeutsch, QStringLiteral("der Schüler"));
    // Enter writes the first pair, even though cmdEinfügen was never pressed.
    QTest::keyClick(w->txtDeutsch, Qt::Key_Return);
    QCOMPARE(joined(fx.rows(QStringLiteral("Lektion_2"))), QStringLiteral("l'élève|der Schüler"));
    QVERIFY(MessageBoxTesting::takeShown().isEmpty());
}

// "guten Tag" corrected to "Guten Tag" in the window keeps its Lernkartei card.
void tst_VokEin::correctedLetterCaseKeepsTheCard()
{
    // A card is stored for bonjour/"guten Tag" with box 3, right 4 and a due date. Correcting only
    // the first letter and unloading must move the card to the new pair's key with all three
    // values unchanged.
    Fixture fx;
    lernkartei::Card card;
    card.key = lernkartei::keyOf({QStringLiteral("bonjour"), QStringLiteral("guten Tag")});
    card.box = 3;
    card.right = 4;
    card.due = QDate(2026, 12, 20);
    lernkartei::Store(fx.dbPath()).writeAll(QStringLiteral("T"), Direction::GermanToFrench, {card});
    auto *w = openOn(fx, QStringLiteral("bonjour|guten Tag"));
    w->txtDeutsch->setFocus();
    // Home then Delete removes the leading "g", and typing "G" puts the capital in its place.
    QTest::keyClick(w->txtDeutsch, Qt::Key_Home);
    QTest::keyClick(w->txtDeutsch, Qt::Key_Delete);
    type(w->txtDeutsch, QStringLiteral("G"));
    QVERIFY(Forms::unload<frmVokEin>());
    QCOMPARE(joined(fx.rows(QStringLiteral("T"))), QStringLiteral("bonjour|Guten Tag"));
    const auto cards = lernkartei::Store(fx.dbPath()).cards(QStringLiteral("T"), Direction::GermanToFrench);
    const QString key = lernkartei::keyOf({QStringLiteral("bonjour"), QStringLiteral("Guten Tag")});
    // The old key must be gone, leaving only the corrected pair's key.
    QCOMPARE(cards.keys(), QStringList{key});
    QCOMPARE(cards[key].box, 3);
    QCOMPARE(cards[key].right, 4);
    QCOMPARE(cards[key].due, QDate(2026, 12, 20));
}

SPRACHWABE_TEST_MAIN(tst_VokEin)
#include "tst_vokein.moc"
