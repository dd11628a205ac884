/*
 * Builds the learning tips window: a centred heading, two pairs of separator lines and five tips
 * in typed labels with fixed twips boxes. A "Zurück" button unloads the form.
 */
#include "about/frmlernt.h"
#include "about/layout.h"
#include "platform/fonts.h"
#include "platform/guard.h"
#include "platform/linecontrol.h"
#include "platform/twips.h"
#include "platform/typedlabel.h"
#include "views/controls.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>

namespace {
// The tips are written as they were typed: runs of blanks push the next words
// onto a new line.
const QString tip1 = QStringLiteral("1.   Nehmt euch Zeit zum Lernen! Eine halbe Stunde oder sogar 10 Minuten reichen nicht aus!");
const QString tip2 = QStringLiteral("2.   Lernt nicht nur einmal! Am ersten Tag um die Vokabeln kennenzulernen, da dürfen auch        schon mal ein paar Fehler passieren.                                                                                          Am zweiten Tag dann um die Vokabeln zu vertiefen und um herauszufinden wo man                noch etwas lernen muss.");
const QString tip3 = QStringLiteral("3.   Wenn euch die Fehlerzahl am ersten Tag zu hoch ist, dann startet den Vokabeltrainer doch       einfach noch einmal und die vielen Fehler sind wieder weg. (Macht das aber nicht dauernd,       ihr betrügt euch nämlich sonst selbst!!!)");
const QString tip4 = QStringLiteral("4.   Setzt euch eine Vokabelmenge die ihr lernen wollt, z.B. 50 oder 100. Lernt dann bis dahin,         wenn ihr eure Kenntnisse dann auch unter Druck testen wollt, gebt euch \"Strafpunkte\" für          jeden Fehler, z.B. pro Fehler zehn Vokabeln mehr (Diese Vorgehensweise ist eher am                 zweiten Tag anzuwenden, denn wenn ihr die Vokabeln noch nicht wißt dann sitzt ihr ja              noch Ewigkeiten da)");
const QString tip5 = QStringLiteral("5.   Wenn ihr auch am zweiten Tag eure Vokabelmenge gelernt habt, dann druckt die                      Vokabeln bei denen es noch hapert aus (oder schreibt sie euch auf). Schreibt die Vokabeln       dann dreimal hintereinander und in der Regel sitzen die Vokabeln dann, so dass ihr sie beim       Vokabeltest wissen müsstet!");
} // namespace

frmlernt::frmlernt() : Form(QString::fromUtf8(Name))
{
    setCaption(QStringLiteral("Lerntips"));
    setFrame({Border::Sizable, true, true, true, true});
    setWindowIcon(QIcon(QStringLiteral(":/pictures/icon.svg")));
    setFont(sansFont(8.25));
    setClientSize(7035, 5550);

    // The heading keeps the middle of its designed place, whatever width its text takes.
    Label1 = new QLabel(QStringLiteral("Lerntips"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(comicFont(20.25));
    Label1->setAlignment(Qt::AlignCenter);
    // The label has to take its text's size first, because the next line centres it by its width.
    Label1->adjustSize();
    // The centre of the designed box in pixels minus half the label's width, plus one. For
    // example, a box whose pixels run from 176 to 282 has centre() 229, so a 100-pixel label goes
    // to 229 − 50 + 1 = 180. The top stays at the designed 120 twips.
    Label1->move(twips::rect(2640, 120, 1605, 570).center().x() - Label1->width() / 2 + 1, twips::px(120));

    std::tie(Line1, Line2) = separator(this, "Line1", "Line2", 120, 720, 6960);

    using controls::typedLabel;
    const QFont tipFont = narrowSans();
    Label2 = typedLabel(this, "Label2", tip1, {120, 960, 6660, 195}, tipFont);
    // Only this label takes the height it reports for its width instead of its designed 195 twips;
    // the other four keep the heights given.
    Label2->resize(Label2->width(), Label2->heightForWidth(Label2->width())); // sized to its text
    Label3 = typedLabel(this, "Label3", tip2, {120, 1200, 6615, 795}, tipFont);
    // Label6 holds the third tip: the names do not follow the order, and only the y positions set
    // it.
    Label6 = typedLabel(this, "Label6", tip3, {120, 2040, 6735, 615}, tipFont);
    Label4 = typedLabel(this, "Label4", tip4, {120, 2760, 6735, 975}, tipFont);
    Label5 = typedLabel(this, "Label5", tip5, {120, 3840, 6735, 855}, tipFont);

    std::tie(Line3, Line4) = separator(this, "Line3", "Line4", 120, 4800, 6960);

    Command1 = controls::button(this, "Command1", QStringLiteral("Zurück"), {2880, 5040, 1095, 375}, comicFont(11.25));
    // The button is the way back; unloading closes the window.
    onClick(Command1, [] { Forms::unload<frmlernt>(); });
}
