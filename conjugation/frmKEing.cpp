#include "conjugation/frmKEing.h"
#include "conjugation/frmKAbfr.h"
#include "store/names.h"
#include "conjugation/frmKEingD.h"
#include "platform/fonts.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/picture.h"
#include "platform/twips.h"
#include "platform/traps.h"
#include "store/database.h"
#include "store/sharedvariables.h"
#include "views/palette.h"
#include "views/controls.h"
#include "views/classlists.h"
#include "views/recordview.h"

#include <iterator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmKEing::frmKEing() : Form(QString::fromUtf8(Name))
{
    setCaption(QStringLiteral("Konjugations-Eingabe"));
    setFrame({Border::Sizable, true, true, true, true});
    setClientSize(8175, 6015);
    setWindowIcon(QIcon(QStringLiteral(":/pictures/toolbar/keing.svg")));
    setPlace(60, 345);

    palette = new SpecialCharPalette(
        this, {360, 600, SpecialCharPalette::ConjugationBottomRow, {{u'ë', "Command31"}, {u'î', "Command29"}, {u'œ', "Command30"}}});
    palette->chooseWith([] { Forms::show<frmKEingD>(); });

    Image6 = new Picture(this, QStringLiteral("Image6"), QStringLiteral(":/pictures/conjugation_bar.svg"), true);
    Image6->setGeometry(twips::rect(240, 1080, 7800, 225));
    Image5 = new Picture(this, QStringLiteral("Image5"), QStringLiteral(":/pictures/conjugation_persons.svg"), true);
    Image5->setGeometry(twips::rect(4080, 3240, 480, 480));

    using namespace controls;
    const QFont labelFont = sansFont(8.25);
    const QFont boxFont = tableFont(QStringLiteral("Arial"), 8.25);
    Label8 = label(this, "Label8", QStringLiteral("Übersetzung"), {360, 1680, 0, 0}, labelFont);
    Text1 = textBox(this, "Text1", Label8, {1800, 1560, 1695, 405}, boxFont);
    Label1 = label(this, "Label1", QStringLiteral("Infinitiv"), {4920, 1920, 615, 255}, labelFont);
    txtInf = textBox(this, "txtInf", Label1, {5880, 1920, 1695, 375}, boxFont);
    Label2 = label(this, "Label2", QStringLiteral("je/j'"), {960, 2760, 255, 255}, labelFont);
    txtje = textBox(this, "txtje", Label2, {1800, 2760, 1695, 375}, boxFont);
    Label3 = label(this, "Label3", QStringLiteral("tu"), {960, 3480, 255, 255}, labelFont);
    txttu = textBox(this, "txttu", Label3, {1800, 3360, 1695, 375}, boxFont);
    Label4 = label(this, "Label4", QStringLiteral("il/elle/on"), {840, 4080, 735, 255}, labelFont);
    txtil = textBox(this, "txtil", Label4, {1800, 3960, 1695, 375}, boxFont);
    Label5 = label(this, "Label5", QStringLiteral("nous"), {5040, 2760, 375, 255}, labelFont);
    txtnous = textBox(this, "txtnous", Label5, {5880, 2760, 1695, 375}, boxFont);
    Label6 = label(this, "Label6", QStringLiteral("vous"), {5040, 3360, 375, 255}, labelFont);
    txtvous = textBox(this, "txtvous", Label6, {5880, 3360, 1695, 375}, boxFont);
    Label7 = label(this, "Label7", QStringLiteral("ils/elles"), {5040, 4080, 615, 255}, labelFont);
    txtils = textBox(this, "txtils", Label7, {5880, 3960, 1695, 375}, boxFont);

    // Enter presses the button that has the focus; elsewhere it presses the window's
    // default button.
    const QFont buttonFont = comicFont(9.75);
    cmdFertig = button(this, "cmdFertig", QStringLiteral("Fertig"), {120, 4680, 1815, 615}, buttonFont,
                       pressedOnEnter(QStringLiteral("Hiermit gelangst Du zur Vokabelabfrage")));
    cmdLöschen = button(this, "cmdLöschen", QStringLiteral("Löschen"), {3600, 4680, 1575, 615}, buttonFont,
                        pressedOnEnter(QStringLiteral("Hiermit kannst Du einen Vokabel-Datensatz löschen")));
    cmdEinfügen = button(this, "cmdEinfügen", QStringLiteral("Einfügen"), {6240, 4680, 1695, 615}, buttonFont,
                         pressedOnEnter(QStringLiteral("Hiermit fügst Du einen neue Vokabel-Datensatz ein. Falls  es "
                                                       "sich um die erste Vokabel handelt, müssen Sie ZUERST "
                                                       "\"Einfügen\" drücken")));
    setDefaultButton(cmdEinfügen);

    datVokabel = new RecordView(this, QStringLiteral("datVokabel"));
    datVokabel->setGeometry(twips::rect(120, 5520, 7935, 375));
    datVokabel->setCaption(QStringLiteral("< vorige Konjugation                        DIE KONJUGATIONEN                 "
                                          "nächste Konjugation >"));
    datVokabel->setAccessibleName(QStringLiteral("Konjugationsgruppen blättern"));
    // The bar's long caption was laid out for the small dialog font.
    datVokabel->setFont(sansFont(7.5));
    // What the pupil types before the first "Einfügen" is kept in a row of its own.
    datVokabel->setStartsRowOnTyping(true);
    datVokabel->bindText(Text1, names::Translation);
    datVokabel->bindText(txtInf, names::Infinitive);
    const QList<QLineEdit *> persons{txtje, txttu, txtil, txtnous, txtvous, txtils};
    for (int p = 0; p < persons.size(); ++p)
        datVokabel->bindText(persons[p], names::Persons[p]);

    // The persons from the bottom right upwards, then the buttons, the palette and
    // the translation last; the arrows of the navigation bar follow for the keyboard.
    QList<QWidget *> order{txtils, txtvous, txtnous, txtil, txttu, txtje, txtInf, cmdLöschen, cmdEinfügen, cmdFertig};
    for (QPushButton *b : palette->buttonsInPlaceOrder()) {
        b->setAutoDefault(true); // Enter on a focused palette button presses it
        order.append(b);
    }
    order.append(Text1);
    for (QWidget *w : datVokabel->findChildren<QWidget *>())
        if (w->focusPolicy() & Qt::TabFocus)
            order.append(w);
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    onClick(cmdEinfügen, [this] { insertGroup(); });
    onClick(cmdLöschen, [this] { deleteGroup(); });
    onClick(cmdFertig, [this] { finish(); });
}

void frmKEing::load()
{
    withTrap(Trap::KEingOpening, [this] {
        datVokabel->cursor()->setRecordSource(CurrentTable);
        // A class's list is read here, never changed.
        protectClassList(CurrentTable, datVokabel, {Text1, txtInf, txtje, txttu, txtil, txtnous, txtvous, txtils, cmdEinfügen, cmdLöschen});
        datVokabel->cursor()->setDatabaseName(databasePath());
    });
    txtils->setFocus();
}

void frmKEing::insertGroup()
{
    withTrap(Trap::KEingInsert, [this] {
        txtInf->setFocus();
        datVokabel->addNew();
    });
}

void frmKEing::deleteGroup()
{
    // Without a group there is nothing to ask about.
    if (!datVokabel->cursor()->hasCurrentRow())
        return;
    if (messageBox(QStringLiteral("Wollen Sie diese Konjugationsgruppe WIRKLICH löschen?"), MsgButtons::OkCancel,
                   MsgIcon::None, QStringLiteral("Datensatz löschen"))
        != MsgResult::Ok)
        return;
    datVokabel->deleteCurrent();
    datVokabel->moveNext();
    // Past the last group: show the group that is now the last one, if any.
    if (!datVokabel->cursor()->hasCurrentRow() && datVokabel->cursor()->recordCount() > 0)
        datVokabel->moveLast();
}

void frmKEing::finish()
{
    // The pending group is written as the window goes; if it cannot be (too long for
    // its field), the view has said so and the window stays with the text in it.
    if (!Forms::unload(name()))
        return;
    Forms::show<frmKAbfr>();
}

ConjugationGroup frmKEing::group() const
{
    ConjugationGroup group;
    group.infinitive = txtInf->text();
    for (int p = 0; p < PersonCount; ++p)
        group.forms[size_t(p)] = personBox(p)->text();
    return group;
}

int frmKEing::fillEmpty(const ConjugationGroup &offered, const QString &translation)
{
    int filled = 0;
    auto fill = [&](QLineEdit *box, const QString &text) {
        if (box->text().isEmpty() && !text.isEmpty()) {
            box->setText(text);
            ++filled;
        }
    };
    // The infinitive first: in an empty file it is the first box typed into, which
    // starts the new row that the other boxes then join.
    fill(txtInf, offered.infinitive);
    fill(Text1, translation);
    for (int p = 0; p < PersonCount; ++p)
        fill(personBox(p), offered.forms[size_t(p)]);
    return filled;
}

QLineEdit *frmKEing::personBox(int person) const
{
    QLineEdit *const boxes[] = {txtje, txttu, txtil, txtnous, txtvous, txtils};
    return person >= 0 && person < int(std::size(boxes)) ? boxes[person] : nullptr;
}
