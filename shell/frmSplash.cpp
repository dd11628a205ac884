/*
 * Builds a borderless splash window: a raised panel covering its whole client area, with a banner
 * and a picture laid out in twips. When it loads, it centres itself on the primary screen.
 */
#include "shell/frmSplash.h"
#include "platform/picture.h"
#include "platform/twips.h"

#include <QFrame>
#include <QGuiApplication>
#include <QScreen>

frmSplash::frmSplash() : Form(QString::fromUtf8(Name))
{
    setFrame({Border::None, false, false, false, false});
    setClientSize(7140, 3615);

    fraMainFrame = new QFrame(this);
    fraMainFrame->setObjectName(QStringLiteral("fraMainFrame"));
    fraMainFrame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    fraMainFrame->setLineWidth(2);
    fraMainFrame->setGeometry(twips::rect(0, 0, 7140, 3615));
    fraMainFrame->setAutoFillBackground(true);

    Image1 = new Picture(fraMainFrame, QStringLiteral("Image1"), QStringLiteral(":/pictures/banner.svg"), true);
    Image1->setGeometry(twips::rect(480, 240, 6315, 840));
    Image4 = new Picture(fraMainFrame, QStringLiteral("Image4"), QStringLiteral(":/pictures/splash.svg"), true, true);
    Image4->setGeometry(twips::rect(1080, 1200, 5085, 2295));
}

void frmSplash::load()
{
    // Centred on the screen.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        // A rectangle the window's size is centred on the screen's available area, and its
        // top-left corner becomes the window's position; with no primary screen the window stays
        // where it was.
        QRect r(QPoint(), size());
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
}
