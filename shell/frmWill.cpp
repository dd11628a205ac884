#include "shell/frmWill.h"
#include "shell/commands.h"
#include "platform/commandbutton.h"
#include "platform/fonts.h"
#include "platform/guard.h"
#include "platform/picture.h"
#include "platform/twips.h"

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

    auto button = [this](const char *name, const QString &caption, QRect place) {
        auto *b = new CommandButton(caption, this);
        b->setObjectName(QString::fromUtf8(name));
        b->setFont(comicFont(9.75));
        b->setGeometry(place);
        onClick(b, [name] {
            if (const Command *c = commandForPanelButton(name))
                giveCommand(*c, Via::Panel);
        });
        return b;
    };
    // Tab order follows the order of creation, which is the numbering: the two
    // vocabulary buttons on the left, the two on the right, then the conjugation
    // buttons likewise, left pair before right pair.
    Command1 = button("Command1", QStringLiteral("Vokabeln eingeben"), twips::rect(240, 1320, 2415, 495));
    Command2 = button("Command2", QStringLiteral("Vokabeln lernen"), twips::rect(240, 1920, 2415, 495));
    Command3 = button("Command3", QStringLiteral("Neue Vokabeldatei"), twips::rect(4320, 1320, 2175, 495));
    Command4 = button("Command4", QStringLiteral("Vokabeldatei löschen"), twips::rect(4320, 1920, 2175, 495));
    Command5 = button("Command5", QStringLiteral("Konjugationsgruppe eingeben"), twips::rect(240, 2520, 2415, 615));
    Command6 = button("Command6", QStringLiteral("Konjugationsgruppe lernen"), twips::rect(240, 3240, 2415, 615));
    Command7 = button("Command7", QStringLiteral("Konjugationsgruppe erstellen"), twips::rect(4320, 2520, 2175, 615));
    Command8 = button("Command8", QStringLiteral("Konjugationsgruppe löschen"), twips::rect(4320, 3240, 2175, 615));
}
