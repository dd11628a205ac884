#include "vocabulary/frmVokEin.h"
#include "vocabulary/frmNameTab.h"
#include "vocabulary/frmlernausw.h"
#include "store/names.h"
#include "platform/fonts.h"
#include "platform/guard.h"
#include "platform/messagebox.h"
#include "platform/picture.h"
#include "platform/twips.h"
#include "platform/traps.h"
#include "store/database.h"
#include "store/sharedvariables.h"
#include "views/controls.h"
#include "views/palette.h"
#include "views/classlists.h"
#include "views/recordview.h"

#include <QIcon>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString NavigationCaption = QStringLiteral("< vorige Vokabel") + QString(33, QLatin1Char(' '))
                                  + QStringLiteral("DIE VOKABELN") + QString(27, QLatin1Char(' '))
                                  + QStringLiteral("nächste Vokabel >");
} // namespace

frmVokEin::frmVokEin() : Form(QString::fromUtf8(Name))
{
    setCaption(QStringLiteral("Neue Vokabeln eingeben"));
    setWindowIcon(QIcon(QStringLiteral(":/pictures/toolbar/vokeingeben.svg")));
    // A child window lives inside the main window, never in the task bar.
    setFrame({Border::FixedSingle, true, false, false, false});
    setClientSize(7860, 4935);
    setMdiChild(4110, 2745);

    using namespace controls;
    const QFont boxFont = tableFont(QStringLiteral("Arial"), 8.25);
    const QFont buttonFont = comicFont(9.75);
    // Enter on a focused button presses that button.

    palette = new SpecialCharPalette(this, {120, 360});
    Image6 = new Picture(this, QStringLiteral("Image6"), QStringLiteral(":/pictures/vocabulary/bar.svg"), true);
    Image6->setGeometry(twips::rect(120, 1080, 7560, 225));
    Image1 = new Picture(this, QStringLiteral("Image1"), QStringLiteral(":/pictures/vocabulary/flag_fr.svg"), true, true);
    Image1->setGeometry(twips::rect(120, 1440, 2760, 855));
    txtFranzösisch = textBox(this, "txtFranzösisch", {3000, 1680, 4695, 375}, boxFont,
                             {.toolTip = QStringLiteral("Hier kommt die französische Vokabel rein"),
                              .spokenName = QStringLiteral("Französische Bedeutung")});
    Image5 = new Picture(this, QStringLiteral("Image5"), QStringLiteral(":/pictures/icon.svg"), true);
    Image5->setGeometry(twips::rect(5160, 2160, 480, 480));
    Image2 = new Picture(this, QStringLiteral("Image2"), QStringLiteral(":/pictures/vocabulary/flag_de.svg"), false, true);
    Image2->setGeometry(twips::rect(120, 2400, 2790, 930));
    txtDeutsch = textBox(this, "txtDeutsch", {3000, 2760, 4695, 375}, boxFont,
                         {.toolTip = QStringLiteral("Hier kommt die deutsche Vokabel rein"),
                          .spokenName = QStringLiteral("Deutsche Bedeutung")});
    cmdFertig = button(this, "cmdFertig", QStringLiteral("Fertig"), {120, 3600, 1815, 615}, buttonFont,
                       pressedOnEnter(QStringLiteral("Hiermit gelangst Du zur Vokabelabfrage")));
    cmdLöschen = button(this, "cmdLöschen", QStringLiteral("Löschen"), {2160, 3600, 1575, 615}, buttonFont,
                        pressedOnEnter(QStringLiteral("Hiermit kannst Du einen Vokabel-Datensatz löschen")));
    Command29 = button(this, "Command29", QStringLiteral("Vokabelübersicht    u. Suchen"), {3960, 3600, 1815, 615},
                       buttonFont, pressedOnEnter());
    cmdEinfügen = button(this, "cmdEinfügen", QStringLiteral("Einfügen"), {6120, 3600, 1695, 615}, buttonFont,
                         pressedOnEnter(QStringLiteral("Hiermit fügst Du einen neue Vokabel-Datensatz ein. Falls  es "
                                                       "sich um die erste Vokabel handelt, musst du ZUERST \"Einfügen\" "
                                                       "drücken")));
    datVokabel = new RecordView(this, QStringLiteral("datVokabel"));
    datVokabel->setGeometry(twips::rect(120, 4440, 7695, 375));
    datVokabel->setCaption(NavigationCaption);
    // The caption's long runs of blanks need the bar's own small font, drawn a little
    // narrower, to fit between the four arrows in one piece.
    QFont barFont = sansFont(8.25);
    barFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.4);
    datVokabel->setFont(barFont);

    Command29->setAccessibleName(QStringLiteral("Vokabelübersicht und Suchen"));
    setDefaultButton(cmdEinfügen);
    palette->appendTo(txtFranzösisch);
    for (QPushButton *b : palette->buttons())
        b->setAutoDefault(true);
    datVokabel->bindText(txtFranzösisch, names::French);
    datVokabel->bindText(txtDeutsch, names::German);
    // A word typed into a file that has no current row yet starts a row of its own,
    // so that it is kept even when "Einfügen" was not pressed first.
    datVokabel->setStartsRowOnTyping(true);

    // Tab order: the two boxes, "Fertig", the palette but ë, î and œ, the other three
    // buttons, then î, œ, ë; the arrows of the navigation bar come last.
    QList<QWidget *> order{txtFranzösisch, txtDeutsch, cmdFertig};
    const QList<QChar> late{QChar(0x00EE), QChar(0x0153), QChar(0x00EB)};
    for (QPushButton *b : palette->buttonsInPlaceOrder())
        if (!late.contains(b->text().at(0)))
            order.append(b);
    order << cmdEinfügen << cmdLöschen << Command29;
    for (QChar c : late)
        order.append(palette->button(c));
    for (QWidget *w : datVokabel->findChildren<QWidget *>())
        if (w->focusPolicy() & Qt::TabFocus)
            order.append(w);
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    onClick(cmdEinfügen, [this] { insertPair(); });
    onClick(cmdLöschen, [this] { deletePair(); });
    onClick(cmdFertig, [this] { finish(); });
    onClick(Command29, [] { Forms::show<frmNameTab>(); });
}

void frmVokEin::load()
{
    withTrap(Trap::VokEinOpening, [this] {
        datVokabel->cursor()->setRecordSource(CurrentTable);
        // A class's list is read here, never changed.
        protectClassList(CurrentTable, datVokabel, {txtFranzösisch, txtDeutsch, cmdEinfügen, cmdLöschen});
        datVokabel->cursor()->setDatabaseName(databasePath());
        datVokabel->openInOpeningStep();
    });
    txtFranzösisch->setFocus();
}

void frmVokEin::insertPair()
{
    withTrap(Trap::VokEinInsert, [this] {
        txtFranzösisch->setFocus();
        // Writes the pair in the boxes first; a pair that cannot be written stays
        // in the boxes and the view has said why.
        datVokabel->addNew();
    });
}

void frmVokEin::deletePair()
{
    if (!datVokabel->cursor()->hasCurrentRow())
        return;
    if (messageBox(QStringLiteral("Wollen Sie diese Vokabel WIRKLICH löschen?"), MsgButtons::OkCancel, MsgIcon::None,
                   QStringLiteral("Datensatz löschen"))
        != MsgResult::Ok)
        return;
    datVokabel->deleteCurrent();
    datVokabel->moveNext();
    // Past the end after deleting the last pair: show the pair that is last now.
    if (datVokabel->cursor()->eof() && datVokabel->cursor()->recordCount() > 0)
        datVokabel->moveLast();
}

void frmVokEin::finish()
{
    // A pair that cannot be written keeps the window open, with the pair in it.
    if (!Forms::unload(name()))
        return;
    Forms::show<frmlernausw>();
}
