#include "conjugation/frmKFalsch.h"
#include "platform/fonts.h"
#include "platform/guard.h"
#include "platform/picture.h"
#include "platform/twips.h"
#include "views/controls.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace {
// A screen reader hears the correction as a dialog, with both lists as its text.
QAccessibleInterface *dialogRole(const QString &, QObject *object)
{
    if (auto *w = qobject_cast<frmKFalsch *>(object))
        return new QAccessibleWidget(w, QAccessible::Dialog, w->accessibleName());
    return nullptr;
}
} // namespace

frmKFalsch::frmKFalsch() : Form(QString::fromUtf8(Name))
{
    static const bool roleInstalled = [] {
        QAccessible::installFactory(dialogRole);
        return true;
    }();
    Q_UNUSED(roleInstalled);
    setCaption(QString());
    setFrame({Border::FixedDialog, false, false, false, false});
    setClientSize(4500, 3930);
    setAccessibleName(QStringLiteral("FALSCH!!"));

    AniGIF1 = new AnimatedPicture(this, QStringLiteral("AniGIF1"), QStringLiteral(":/pictures/conjugation_wrong.gif"));
    AniGIF1->setGeometry(twips::rect(240, 240, 750, 690));
    AniGIF1->setAccessibleName(QStringLiteral("Falsch"));

    Label1 = controls::label(this, "Label1", QStringLiteral("FALSCH!!"), {1560, 240, 1695, 495}, sansFont(18, true));
    Label1->setStyleSheet(QStringLiteral("color: #FF0000;"));

    Image1 = new Picture(this, QStringLiteral("Image1"), QStringLiteral(":/pictures/conjugation_wrong.svg"), true);
    Image1->setGeometry(twips::rect(3720, 240, 480, 480));

    const QFont textFont = sansFont(8.25);
    const controls::Extras wrapped{.wordWrap = true};
    Label2 = controls::label(this, "Label2", QStringLiteral("Du hast geschrieben:"), {120, 1320, 4215, 735}, textFont,
                             wrapped);
    Label3 = controls::label(this, "Label3", QStringLiteral("Richtig wäre gewesen:"), {120, 2280, 4215, 855}, textFont,
                             wrapped);

    Command1 = controls::button(this, "Command1", QStringLiteral("OK"), {1560, 3360, 1575, 495}, comicFont(9.75),
                                controls::pressedOnEnter());
    setDefaultButton(Command1);
    onClick(Command1, [this] { Forms::unload(name()); });
}

void frmKFalsch::load()
{
    // Without a caption and without a control box the window has no title bar at
    // all; it draws its dialog border itself, and "OK" is the way out.
    setWindowFlags((windowFlags() & Qt::WindowType_Mask) | Qt::FramelessWindowHint);
}

void frmKFalsch::keyPressEvent(QKeyEvent *event)
{
    // Escape closes it as "OK" does; there is nothing to cancel.
    if (event->key() == Qt::Key_Escape && !event->isAutoRepeat()) {
        Command1->click();
        return;
    }
    Form::keyPressEvent(event);
}

void frmKFalsch::paintEvent(QPaintEvent *event)
{
    Form::paintEvent(event);
    QPainter p(this);
    p.setPen(palette().color(QPalette::Dark));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setPen(palette().color(QPalette::Light));
    p.drawRect(rect().adjusted(1, 1, -2, -2));
}

void frmKFalsch::showInFront()
{
    show();
    raise();
    activateWindow();
    Command1->setFocus(Qt::ActiveWindowFocusReason);
}

void frmKFalsch::showResult(const drill::CheckResult &result)
{
    // The persons only; the infinitive (the first field) is not shown, typed or right.
    const QString separator = QStringLiteral(", ");
    Label2->setText(QStringLiteral("Du hast geschrieben: ") + result.typed.mid(1).join(separator));
    Label3->setText(QStringLiteral("Richtig wäre gewesen: ") + result.expected.mid(1).join(separator));
    setAccessibleDescription(Label2->text() + QLatin1Char('\n') + Label3->text());
}
