/*
 * Builds the information window: banner and icons, two animated bees, the description, the rights
 * notice and the links to homepage and mail. Three buttons lead on: OK unloads the form, while the
 * other two open the address and credits windows modally with this window as owner. OK also
 * answers Enter and Esc.
 */
#include "about/frmInfo.h"
#include "about/addresses.h"
#include "about/frmAdresse.h"
#include "about/frmCredit.h"
#include "about/ownedmodal.h"
#include "about/layout.h"
#include "platform/fonts.h"
#include "platform/guard.h"
#include "platform/hyperlinklabel.h"
#include "platform/linecontrol.h"
#include "platform/picture.h"
#include "platform/twips.h"
#include "platform/typedlabel.h"
#include "views/controls.h"

#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>

namespace {
// The long run of blanks is part of the text and reaches typedLabel unchanged.
const QString description = QStringLiteral("Dieser Vokabeltrainer hat, was manchen Französischvokabeltrainern fehlt: Die französischen Sonderzeichen. Da dieser Vokabeltrainer für Schüler gedacht ist, kann man hier die Vokabeln die man lernen will selbst eingeben. Viel Spaß beim Lernen.                                                               Er liegt nun in der stark verbesserten Second Edition vor");

// Paragraphs are separated by empty lines; the text goes into the read-only box Text1.
const QString rightsNotice = QStringLiteral(
    "Sprachwabe Second Edition Alpha 5\n"
    "\n"
    "Copyright © die Autorinnen und Autoren von Sprachwabe. Alle Rechte vorbehalten.\n"
    "\n"
    "Du darfst Sprachwabe für dich, deine Klasse und deine Schule kostenlos benutzen, kopieren und "
    "weitergeben, solange das Programm unverändert bleibt und dieser Hinweis dabei ist. Verkaufen darf "
    "es niemand.\n"
    "\n"
    "Sprachwabe wird ohne jede Gewähr weitergegeben: Für Fehler im Programm, verlorene Vokabeln oder "
    "schlechte Noten haften die Autoren nicht. Sichere deine Datei db1.mdb ab und zu, indem du sie "
    "kopierst, während Sprachwabe nicht läuft.\n"
    "\n"
    "Bilder und Biene sind selbst gezeichnet. Die Schriften Comic Neue und Liberation stehen unter der "
    "SIL Open Font License.");
} // namespace

frmInfo::frmInfo() : Form(QString::fromUtf8(Name))
{
    setCaption(QStringLiteral("Info "));
    setFrame({Border::FixedSingle, true, false, false, false});
    setWindowIcon(QIcon(QStringLiteral(":/pictures/icon.svg")));
    setFont(sansFont(8.25));
    // Like all sizes and positions here, this is in twips.
    setClientSize(7485, 5535);

    using namespace controls;
    Image1 = picture(this, "Image1", QStringLiteral(":/pictures/banner.svg"), {600, 120, 6315, 840});
    Image1->setAccessibleName(QStringLiteral("Sprachwabe"));
    Image2 = picture(this, "Image2", QStringLiteral(":/pictures/icon.svg"), {0, 240, 480, 480});
    Image3 = picture(this, "Image3", QStringLiteral(":/pictures/icon.svg"), {6960, 360, 480, 480});
    Image5 = picture(this, "Image5", QStringLiteral(":/pictures/second_edition.svg"), {2160, 1080, 3420, 1140}, true);
    Image5->setAccessibleName(QStringLiteral("Second Edition"));

    AniGIF2 = new AnimatedPicture(this, QStringLiteral("AniGIF2"), QStringLiteral(":/pictures/welcome.gif"));
    AniGIF2->setGeometry(twips::rect(600, 1200, 900, 750));
    AniGIF1 = new AnimatedPicture(this, QStringLiteral("AniGIF1"), QStringLiteral(":/pictures/welcome.gif"));
    AniGIF1->setGeometry(twips::rect(6000, 1200, 900, 750));
    // Both bees are read out under the same name.
    for (AnimatedPicture *bee : {AniGIF2, AniGIF1})
        bee->setAccessibleName(QStringLiteral("Biene"));

    lblDescription = typedLabel(this, "lblDescription", description, {360, 2400, 6885, 810}, narrowSans());

    // separator gives back two line controls, stored together through std::tie; the position is
    // 120, 3360 with a length of 7440.
    std::tie(Line1, Line2) = separator(this, "Line1", "Line2", 120, 3360, 7440);

    Image4 = picture(this, "Image4", QStringLiteral(":/pictures/exercise_book.svg"), {120, 3480, 1635, 1530});
    Image4->setAccessibleName(QStringLiteral("Vokabelheft"));

    Text1 = new QPlainTextEdit(rightsNotice, this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    // The vertical scroll bar is always shown and the horizontal one never, so long lines wrap at
    // the box width.
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Text1->setAccessibleName(QStringLiteral("Nutzungsbedingungen"));
    Text1->setGeometry(twips::rect(1800, 3480, 4215, 1575));

    cmdOK = button(this, "cmdOK", QStringLiteral("OK"), {6120, 3480, 1260, 345}, comicFont(9.75),
                   {.toolTip = QStringLiteral("Hiermit gelangst Du zurück")});
    Command2 = button(this, "Command2", QStringLiteral("Credits"), {6120, 3960, 1260, 345}, comicFont(11.25),
                      {.toolTip = QStringLiteral("Die Credits von Sprachwabe Second Edition")});
    // The blank after the hyphen lets the caption break over the two rows of this taller button,
    // and spokenName gives screen readers the whole word.
    Command1 = button(this, "Command1", QStringLiteral("Autoren- adresse"), {6120, 4440, 1335, 615}, comicFont(9.75),
                      {.toolTip = QStringLiteral("Hiermit gelangst Du zu der meiner Adresse"),
                       .spokenName = QStringLiteral("Autorenadresse")});

    // A single horizontal line from x 120 to 7320 at y 5160, one unit wide, drawn in the palette's
    // Dark colour.
    Line3 = new LineControl(this, QStringLiteral("Line3"), 120, 5160, 7320, 5160, 1, QPalette::Dark);

    Label1 = label(this, "Label1", QStringLiteral("Homepage:"), {480, 5280, 855, 255}, sansFont(8.25));
    LinkLabel1 = new HyperlinkLabel(this, QStringLiteral("LinkLabel1"), Author::homepageCaption(), Author::homepage());
    LinkLabel1->setFont(sansFont(8.25));
    LinkLabel1->setGeometry(twips::rect(1440, 5280, 1695, 255));
    // The caption is tied as buddy to the link it names, and Label2 below is tied the same way.
    Label1->setBuddy(LinkLabel1);
    Label2 = label(this, "Label2", QStringLiteral("E-Mail:"), {4560, 5280, 615, 255}, sansFont(8.25));
    // Both captions stand on one line with the links beside them.
    for (QLabel *caption : {Label1, Label2})
        caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    LinkLabel2 = new HyperlinkLabel(this, QStringLiteral("LinkLabel2"), Author::mailAddress(), Author::mail());
    LinkLabel2->setFont(sansFont(8.25));
    LinkLabel2->setGeometry(twips::rect(5400, 5280, 1815, 255));
    Label2->setBuddy(LinkLabel2);

    // OK is the default and the cancel button: Enter and Esc press it.
    setDefaultButton(cmdOK);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Esc clicks OK, so it takes the same unload path as a mouse click.
    connect(escape, &QShortcut::activated, cmdOK, &QPushButton::click);

    onClick(cmdOK, [] { Forms::unload<frmInfo>(); });
    // The owned modal window blocks this one until it is closed.
    onClick(Command1, [this] { showModalOwnedBy<frmAdresse>(this); });
    onClick(Command2, [this] { showModalOwnedBy<frmCredit>(this); });
}

void frmInfo::load()
{
    // Its own place on the screen, whoever owns it.
    move(twips::px(2340), twips::px(1935));
    cmdOK->setFocus();
}
