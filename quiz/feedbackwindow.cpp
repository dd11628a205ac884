/*
 * A frameless feedback window that the pupil leaves through its "Weiter" button. The constructor
 * sizes it in twips. addContinueButton adds the default button, which sets m_continued and unloads
 * the window. showEvent focuses that button and tells screen readers that a dialog has started,
 * and announce puts the message into both the accessible name and the description.
 */
#include "quiz/feedbackwindow.h"
#include "views/controls.h"
#include "platform/fonts.h"
#include "platform/guard.h"

#include <QAccessible>
#include <QPainter>
#include <QPushButton>

FeedbackWindow::FeedbackWindow(const char *name, int widthTwips, int heightTwips, Border border)
    : Form(QString::fromUtf8(name))
{
    controls::announceAsDialog(this);
    setFrame({border, false, false, false, false});
    setClientSize(widthTwips, heightTwips);
}

void FeedbackWindow::addContinueButton(const QRect &twipsPlace)
{
    Command1 = controls::button(this, "Command1", QStringLiteral("Weiter"), twipsPlace, comicFont(9.75));
    setDefaultButton(Command1);
    onClick(Command1, [this] {
        // The flag is set before the unload, so it already reads true while the window is being
        // unloaded.
        m_continued = true;
        Forms::unload(name());
    });
}

void FeedbackWindow::announce(const QString &message)
{
    setAccessibleName(message);
    setAccessibleDescription(message);
}

void FeedbackWindow::load()
{
    // No title bar at all: the window manager gets nothing to close it by, so the
    // pupil leaves it through "Weiter". The window draws its own thin border.
    setWindowFlags((windowFlags() & Qt::WindowType_Mask) | Qt::FramelessWindowHint);
}

void FeedbackWindow::paintEvent(QPaintEvent *event)
{
    Form::paintEvent(event);
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    // Shrinking by one pixel keeps the right and bottom lines of the one-pixel pen inside the
    // widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void FeedbackWindow::showEvent(QShowEvent *event)
{
    Form::showEvent(event);
    if (Command1)
        Command1->setFocus(Qt::ActiveWindowFocusReason);
    QAccessibleEvent shown(this, QAccessible::DialogStart);
    QAccessible::updateAccessibility(&shown);
}
