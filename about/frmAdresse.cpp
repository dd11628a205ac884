/*
 * Builds the address window: the postal address in a read-only red text box, links to the homepage
 * and the mail address, two icons and a "Zurück" button that unloads the form. closeEvent refuses
 * every close that does not come from that unload.
 */
#include "about/frmAdresse.h"
#include "about/addresses.h"
#include "platform/fonts.h"
#include "platform/guard.h"
#include "platform/hyperlinklabel.h"
#include "platform/picture.h"
#include "platform/twips.h"
#include "views/controls.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QTextEdit>

frmAdresse::frmAdresse() : Form(QString::fromUtf8(Name))
{
    setCaption(QStringLiteral("Autorenadresse"));
    setFrame({Border::FixedSingle, false, false, false, false});
    setFont(sansFont(8.25));
    // Sizes and positions here are in twips; twips::rect turns them into pixels.
    setClientSize(5430, 2400);

    Text1 = new QTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setFont(comicFont(12, false));
    Text1->setPlainText(Author::postalAddress());
    Text1->setReadOnly(true);
    // Read-only but still selectable, so the address can be copied with mouse or keyboard.
    Text1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette red = Text1->palette();
    red.setColor(QPalette::Text, QColor(255, 0, 0));
    Text1->setPalette(red);
    // Centre every line of the address.
    QTextCursor all(Text1->document());
    all.select(QTextCursor::Document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    all.mergeBlockFormat(centred);
    Text1->setToolTip(QStringLiteral("Das ist meine Adresse"));
    Text1->setAccessibleName(QStringLiteral("Adresse"));
    Text1->setGeometry(twips::rect(120, 120, 5175, 1215));

    LinkLabel1 = new HyperlinkLabel(this, QStringLiteral("LinkLabel1"),
                                    QStringLiteral("Visit : ") + Author::homepageCaption(), Author::homepage());
    LinkLabel1->setGeometry(twips::rect(120, 1440, 2415, 255));
    LinkLabel2 = new HyperlinkLabel(this, QStringLiteral("LinkLabel2"),
                                    QStringLiteral("Mail me: ") + Author::mailAddress(), Author::mail());
    LinkLabel2->setGeometry(twips::rect(3120, 1440, 2175, 255));

    Command1 = controls::button(this, "Command1", QStringLiteral("Zurück"), {2160, 1920, 1335, 375}, comicFont(9.75),
                                {.toolTip = QStringLiteral("Hiermit gelangst Du zurück zur Info")});

    Image1 = new Picture(this, QStringLiteral("Image1"), QStringLiteral(":/pictures/icon.svg"), true);
    Image1->setGeometry(twips::rect(120, 1800, 480, 480));
    Image2 = new Picture(this, QStringLiteral("Image2"), QStringLiteral(":/pictures/icon.svg"), true);
    Image2->setGeometry(twips::rect(4800, 1800, 480, 480));

    // Unloading through Forms marks the form as unloading, which is the one case in which
    // closeEvent lets the close through.
    onClick(Command1, [] { Forms::unload<frmAdresse>(); });
}

// With the focus on the button, the keyboard presses "Zurück" at once.
void frmAdresse::load() { Command1->setFocus(); }

void frmAdresse::closeEvent(QCloseEvent *event)
{
    // Without a close box the window is left by "Zurück" only, also where a window
    // manager draws a close button of its own.
    if (!isUnloading()) {
        // Ignoring the event keeps the window open.
        event->ignore();
        return;
    }
    Form::closeEvent(event);
}
