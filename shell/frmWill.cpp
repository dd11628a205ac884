/*
 * Builds the welcome panel as a fixed-single-bordered form: a banner, a framed box, an animated
 * picture, and eight buttons that share one font. The buttons are created in the order that sets
 * their tab order. Each button is tied to the command that its own object name leads to, and gives
 * that command as coming from the panel. Clicks therefore go through the same command lookup that
 * the menus and toolbars use, not through code in this window.
 */
#include "shell/frmWill.h"
#include "shell/commands.h"
#include "platform/fonts.h"
#include "platform/guard.h"
#include "platform/picture.h"
#include "platform/twips.h"
#include "views/controls.h"

#include <QPushButton>

frmWill::frmWill() : Form(QString::fromUtf8(Name))
{
    setCaption(QStringLiteral("Willkommen bei Sprachwabe"));
    setFrame({Border::FixedSingle, false, false, false, false});
    setClientSize(6660, 4080);
    setMdiChild(4485, 2925);

    Image1 = new Picture(this, QStringLiteral("Image1"), QStringLiteral(":/pictures/banner.svg"), true);
    Image1->setGeometry(twips::rect(120, 120, 6435, 960));

    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Shape1->setLineWidth(2);
    Shape1->setGeometry(twips::rect(120, 1200, 6495, 2775));

    AniGIF1 = new AnimatedPicture(this, QStringLiteral("AniGIF1"), QStringLiteral(":/pictures/welcome.gif"));
    AniGIF1->setGeometry(twips::rect(2880, 2040, 975, 855));
    AniGIF1->setAccessibleName(QStringLiteral("Sprachwabe"));

    // Tab order follows the order of creation, which is the numbering: the two
    // vocabulary buttons on the left, the two on the right, then the conjugation
    // buttons likewise, left pair before right pair.
    using controls::button;
    const QFont buttonFont = comicFont(9.75);
    // The left column starts at 240 and the right at 4320. The vocabulary rows sit at 1320 and
    // 1920, 600 apart and 495 high. The conjugation rows below sit at 2520 and 3240, 720 apart and
    // 615 high.
    Command1 = button(this, "Command1", QStringLiteral("Vokabeln eingeben"), {240, 1320, 2415, 495}, buttonFont);
    Command2 = button(this, "Command2", QStringLiteral("Vokabeln lernen"), {240, 1920, 2415, 495}, buttonFont);
    Command3 = button(this, "Command3", QStringLiteral("Neue Vokabeldatei"), {4320, 1320, 2175, 495}, buttonFont);
    Command4 = button(this, "Command4", QStringLiteral("Vokabeldatei löschen"), {4320, 1920, 2175, 495}, buttonFont);
    Command5 = button(this, "Command5", QStringLiteral("Konjugationsgruppe eingeben"), {240, 2520, 2415, 615}, buttonFont);
    Command6 = button(this, "Command6", QStringLiteral("Konjugationsgruppe lernen"), {240, 3240, 2415, 615}, buttonFont);
    Command7 = button(this, "Command7", QStringLiteral("Konjugationsgruppe erstellen"), {4320, 2520, 2175, 615}, buttonFont);
    Command8 = button(this, "Command8", QStringLiteral("Konjugationsgruppe löschen"), {4320, 3240, 2175, 615}, buttonFont);
    // Each button gives the command the toolbar and the menu give too.
    for (QPushButton *b : {Command1, Command2, Command3, Command4, Command5, Command6, Command7, Command8})
        onClick(b, [name = b->objectName().toUtf8()] {
            // A name that has no command gives null, and the click then does nothing.
            if (const Command *c = commandForPanelButton(name.constData()))
                giveCommand(*c, Via::Panel);
        });
}
