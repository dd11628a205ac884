/*
 * Checks the dialog that asks which box a pressed special character goes into, for the two host
 * windows frmKEing and frmKAbfr. Each test builds a one-group conjugation file through Fixture and
 * opens the host with every box holding "x". It then presses a palette character so that the
 * chooser named in the host's table entry opens, and drives that chooser with the keyboard or its
 * button. The helpers share the HostWindow table, so a host's boxes are addressed by the chooser
 * list's index. When texts are compared, the translation box is appended as the eighth string.
 */
#include "conjugation/conjugationfiles.h"
#include "support/fixture.h"

#include "conjugation/fieldchooser.h"
#include "platform/form.h"
#include "platform/messagebox.h"
#include "store/sharedvariables.h"
#include "views/palette.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {
// Names of one host window, its chooser form and its line edits; boxes[i] is the box that list
// entry i of the chooser stands for.
struct HostWindow {
    const char *name;
    const char *chooser;
    QStringList boxes; // by list index
    const char *translation;
};

// Any name other than "frmKEing" yields the quiz entry, so a misspelled host name quietly tests
// frmKAbfr.
const HostWindow &host(const QString &name)
{
    static const HostWindow entry{"frmKEing", "frmKEingD",
                                  {"txtInf", "txtje", "txttu", "txtil", "txtnous", "txtvous", "txtils"}, "Text1"};
    static const HostWindow quiz{"frmKAbfr", "frmKAbDia",
                                 {"Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Text7"}, "Text8"};
    return name == QLatin1String(entry.name) ? entry : quiz;
}

// The host window open on a file of one group, every French box and the
// translation box holding "x".
Form *openHost(const Fixture &fx, const HostWindow &h)
{
    // One group whose eight fields are all "x", so a stored row can later be compared with
    // QStringList(8, "x").
    makeConjugationFile(fx, QStringLiteral("Verben"), {{"x", "x", "x", "x", "x", "x", "x", "x"}});
    CurrentTable = QStringLiteral("Verben");
    const QString name = QString::fromUtf8(h.name);
    Forms::show(name);
    Form *w = Forms::find(name);
    for (const QString &box : h.boxes)
        w->findChild<QLineEdit *>(box)->setText(QStringLiteral("x"));
    return w;
}

void press(Form *w, char16_t character)
{
    // Clicks the palette button for the given character; findChild takes the first
    // SpecialCharPalette it finds under the window.
    w->findChild<SpecialCharPalette *>()->button(QChar(character))->click();
}

// dynamic_cast yields null both when no form is found and when the found form is not a
// FieldChooser, so callers can QVERIFY the result.
FieldChooser *chooser(const HostWindow &h) { return dynamic_cast<FieldChooser *>(Forms::find(QString::fromUtf8(h.chooser))); }

// Picks a list entry with the keyboard, as a pupil does.
void choose(FieldChooser *c, int index)
{
    // Only one of the two loops runs; from the fresh state, index -1, reaching index 2 takes three
    // Down presses (-1→0→1→2).
    c->Combo1->setFocus();
    for (int i = c->Combo1->currentIndex(); i < index; ++i)
        QTest::keyClick(c->Combo1, Qt::Key_Down);
    for (int i = c->Combo1->currentIndex(); i > index; --i)
        QTest::keyClick(c->Combo1, Qt::Key_Up);
}

// Seven French boxes in list order, then the translation box: eight strings, in the same order as
// the eight "x" fields openHost writes.
QStringList texts(Form *w, const HostWindow &h)
{
    QStringList out;
    for (const QString &box : h.boxes)
        out.append(w->findChild<QLineEdit *>(box)->text());
    out.append(w->findChild<QLineEdit *>(QString::fromUtf8(h.translation))->text());
    return out;
}
} // namespace

class tst_FieldChoosers : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { prepareTestApplication(); }
    void chooserAsDesigned_data();
    void chooserAsDesigned();
    void insertsTheLastPressIntoTheChosenBox_data();
    void insertsTheLastPressIntoTheChosenBox();
    void nothingChosenInsertsNothing_data();
    void nothingChosenInsertsNothing();
    void reopenedChooserStartsWithoutChoice();
    void closedHostInsertsNothing();
};

void tst_FieldChoosers::chooserAsDesigned_data()
{
    QTest::addColumn<QString>("hostName");
    QTest::addColumn<bool>("buttonFirst");
    // The row is named after the chooser and carries its host; buttonFirst tells which of the two
    // controls holds the focus first.
    QTest::newRow("frmKEingD") << "frmKEing" << true;
    QTest::newRow("frmKAbDia") << "frmKAbfr" << false;
}

void tst_FieldChoosers::chooserAsDesigned()
{
    QFETCH(QString, hostName);
    QFETCH(bool, buttonFirst);
    Fixture fx;
    const HostWindow &h = host(hostName);
    Form *w = openHost(fx, h);
    press(w, 0x00E9);
    FieldChooser *c = chooser(h);
    QVERIFY(c);
    QVERIFY(QTest::qWaitForWindowActive(c));
    QVERIFY(c->isWindow());
    QCOMPARE(c->Label1->text(), QStringLiteral("In welches Feld soll das Sonderzeichen eingefügt werden?"));
    QVERIFY(c->Label1->wordWrap());
    QCOMPARE(c->Command1->text(), QStringLiteral("Einfügen"));
    QCOMPARE(c->defaultButton(), nullptr); // Enter in the list does not insert
    QVERIFY(c->Combo1->isEditable());
    QStringList entries;
    for (int i = 0; i < c->Combo1->count(); ++i)
        entries.append(c->Combo1->itemText(i));
    QCOMPARE(entries, (QStringList{"Infinitiv", "Ich - je/j'", "Du - tu", "Er/Sie - il/elle/on", "Wir - nous",
                                   "Ihr - vous", "Sie - Ils/Elles"}));
    // Nothing is preselected: no index, no text, and chosenIndex agrees with the list.
    QCOMPARE(c->Combo1->currentIndex(), -1);
    QCOMPARE(c->Combo1->currentText(), QString());
    QCOMPARE(c->chosenIndex(), -1);

    // The focus starts on the button in one chooser and in the list in the other.
    QWidget *first = buttonFirst ? static_cast<QWidget *>(c->Command1) : c->Combo1;
    QWidget *second = buttonFirst ? static_cast<QWidget *>(c->Combo1) : c->Command1;
    QCOMPARE(QApplication::focusWidget(), first);
    // One Tab moves the focus from the first control to the other.
    QTest::keyClick(first, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), second);
}

void tst_FieldChoosers::insertsTheLastPressIntoTheChosenBox_data()
{
    QTest::addColumn<QString>("hostName");
    QTest::addColumn<int>("index");
    // Fourteen rows: each of the two hosts with each of its seven list entries.
    for (const QString &host : {QStringLiteral("frmKEing"), QStringLiteral("frmKAbfr")})
        for (int i = 0; i < 7; ++i)
            QTest::addRow("%s entry %d", qPrintable(host), i) << host << i;
}

void tst_FieldChoosers::insertsTheLastPressIntoTheChosenBox()
{
    QFETCH(QString, hostName);
    QFETCH(int, index);
    Fixture fx;
    const HostWindow &h = host(hostName);
    Form *w = openHost(fx, h);

    press(w, 0x00E8); // è
    FieldChooser *c = chooser(h);
    choose(c, index);
    // A further press only changes the character; the chooser keeps its choice.
    press(w, 0x00EA); // ê
    // The same pointer: the second press reused the open chooser instead of opening a new one, and
    // nothing has been inserted yet.
    QCOMPARE(chooser(h), c);
    QCOMPARE(c->chosenIndex(), index);
    QCOMPARE(SpecialChar, QStringLiteral("ê"));
    QCOMPARE(texts(w, h), QStringList(8, QStringLiteral("x")));

    c->Command1->click();
    QStringList expected(8, QStringLiteral("x"));
    // Only the chosen box changes; for index 3 the fourth string becomes "xê" and the translation,
    // string 7, stays "x".
    expected[index] = QStringLiteral("xê");
    QCOMPARE(texts(w, h), expected);
    auto *box = w->findChild<QLineEdit *>(h.boxes[index]);
    // The cursor stands after the inserted character: "x" plus "ê" is two characters, so position
    // 2, with nothing selected.
    QCOMPARE(box->cursorPosition(), 2);
    QVERIFY(!box->hasSelectedText());
    QCOMPARE(w->focusWidget(), box);
    // Inserting closes the chooser, while SpecialChar keeps the last character pressed.
    QVERIFY(!Forms::isLoaded(QString::fromUtf8(h.chooser)));
    QCOMPARE(SpecialChar, QStringLiteral("ê"));
}

void tst_FieldChoosers::nothingChosenInsertsNothing_data()
{
    QTest::addColumn<QString>("hostName");
    QTest::addColumn<QString>("how");
    for (const char *h : {"frmKEing", "frmKAbfr"}) {
        // Three ways to end without a choice: no entry at all, an entry's text typed and Return
        // pressed, or a real choice whose text is then edited.
        QTest::addRow("%s no entry", h) << QString::fromUtf8(h) << "none";
        QTest::addRow("%s entry typed and Enter", h) << QString::fromUtf8(h) << "typed";
        QTest::addRow("%s choice typed over", h) << QString::fromUtf8(h) << "typed over";
    }
}

void tst_FieldChoosers::nothingChosenInsertsNothing()
{
    QFETCH(QString, hostName);
    QFETCH(QString, how);
    Fixture fx;
    const HostWindow &h = host(hostName);
    Form *w = openHost(fx, h);
    press(w, 0x00E7); // ç
    FieldChooser *c = chooser(h);
    if (how == QLatin1String("typed")) {
        QTest::keyClicks(c->Combo1, QStringLiteral("Infinitiv"));
        QTest::keyClick(c->Combo1, Qt::Key_Return);
    } else if (how == QLatin1String("typed over")) {
        choose(c, 2);
        QTest::keyClick(c->Combo1, Qt::Key_End);
        QTest::keyClicks(c->Combo1, QStringLiteral("!"));
    }
    // Typed text never counts as a choice, even when it equals an entry, and Return leaves the
    // chooser open.
    QCOMPARE(c->chosenIndex(), -1);
    QVERIFY(Forms::isLoaded(QString::fromUtf8(h.chooser)));
    c->Command1->click();
    // Without a choice, the button closes the chooser, changes no box and shows no message.
    QCOMPARE(texts(w, h), QStringList(8, QStringLiteral("x")));
    QVERIFY(!Forms::isLoaded(QString::fromUtf8(h.chooser)));
    QVERIFY(MessageBoxTesting::takeShown().isEmpty());
}

void tst_FieldChoosers::reopenedChooserStartsWithoutChoice()
{
    Fixture fx;
    const HostWindow &h = host(QStringLiteral("frmKEing"));
    Form *w = openHost(fx, h);
    press(w, 0x00EE); // î
    choose(chooser(h), 3);
    chooser(h)->close(); // by its title bar: nothing is inserted
    QVERIFY(!Forms::isLoaded(QString::fromUtf8(h.chooser)));
    QCOMPARE(texts(w, h), QStringList(8, QStringLiteral("x")));

    // Pressing the same character again opens a fresh chooser that does not remember the earlier
    // entry 3.
    press(w, 0x00EE);
    FieldChooser *c = chooser(h);
    QCOMPARE(c->Combo1->currentIndex(), -1);
    QCOMPARE(c->Combo1->currentText(), QString());
    QCOMPARE(c->chosenIndex(), -1);
}

void tst_FieldChoosers::closedHostInsertsNothing()
{
    Fixture fx;
    const HostWindow &h = host(QStringLiteral("frmKEing"));
    Form *w = openHost(fx, h);
    press(w, 0x00E9);
    // The host goes while its chooser stays open.
    QVERIFY(Forms::unload(QString::fromUtf8(h.name)));
    FieldChooser *c = chooser(h);
    choose(c, 1);
    c->Command1->click();
    QVERIFY(!Forms::isLoaded(QString::fromUtf8(h.chooser)));
    QVERIFY(MessageBoxTesting::takeShown().isEmpty());
    // The file still holds its single untouched row, so the late click inserted nothing into what
    // is stored.
    QCOMPARE(fx.rows(QStringLiteral("Verben")).first(), QStringList(8, QStringLiteral("x")));
}

SPRACHWABE_TEST_MAIN(tst_FieldChoosers)
#include "tst_fieldchoosers.moc"
