/*
 * Builds the windows' controls from their designed tables. Each factory creates the widget under
 * its parent and sets its object name and font. It then runs setExtras before setPlace, so word
 * wrap and similar settings are in force before a control sized by its text is measured. Places
 * arrive in twips and twips turns them into pixels. Labels made by label remember their pixel
 * width in a widget property, which setGrowingText later uses as the least width. announceAsDialog
 * installs one process-wide accessibility factory that answers only for windows it has marked.
 */
#include "views/controls.h"
#include "platform/commandbutton.h"
#include "platform/picture.h"
#include "platform/twips.h"
#include "platform/typedlabel.h"
#include "platform/valuelabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QBoxLayout>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>

namespace controls {

namespace {
bool sizedByText(const QRect &t) { return t.width() == 0 && t.height() == 0; }

// A rect 0 wide and 0 high counts as sized by text; one 0 wide but 10 high does not. For a
// text-sized control only the corner is converted, and adjustSize then takes the size hint, which
// depends on the font and extras already set.
void setPlace(QWidget *w, const QRect &t)
{
    if (sizedByText(t)) {
        w->move(twips::px(t.x()), twips::px(t.y()));
        w->adjustSize();
    } else {
        w->setGeometry(twips::rect(t));
    }
}

// Empty strings and false flags leave the widget's current tool tip, accessible name and
// auto-default alone. Word wrap is written either way on any label, so a false value turns it off.
void setExtras(QWidget *w, const Extras &extras)
{
    if (!extras.toolTip.isEmpty())
        w->setToolTip(extras.toolTip);
    if (!extras.spokenName.isEmpty())
        w->setAccessibleName(extras.spokenName);
    if (auto *l = qobject_cast<QLabel *>(w))
        l->setWordWrap(extras.wordWrap);
    if (auto *b = qobject_cast<QPushButton *>(w); b && extras.enterWhenFocused)
        b->setAutoDefault(true);
}

const char *DesignWidth = "designWidth";
const char *DialogRole = "announcedAsDialog";

// Returning nullptr for every object without the mark leaves that object to Qt's other
// accessibility factories.
QAccessibleInterface *dialogRole(const QString &, QObject *object)
{
    if (!object->isWidgetType() || !object->property(DialogRole).toBool())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Dialog);
}
} // namespace

void announceAsDialog(QWidget *window)
{
    // The static's initialiser runs once per process, so the factory is installed on the first
    // call only; later calls only mark their window.
    static const bool installed = [] {
        QAccessible::installFactory(dialogRole);
        return true;
    }();
    Q_UNUSED(installed);
    window->setProperty(DialogRole, true);
}

QLabel *label(QWidget *parent, const char *name, const QString &text, const QRect &twipsPlace, const QFont &font,
              const Extras &extras)
{
    auto *l = new QLabel(parent);
    // What the pupil typed or stored is shown as it is, never read as markup.
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    // Label texts stand at the top of their box.
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setObjectName(QString::fromUtf8(name));
    l->setFont(font);
    // Word wrap first: a control sized by its text takes the size it wraps to.
    setExtras(l, extras);
    setPlace(l, twipsPlace);
    // Stored after setPlace, so it holds the pixel width the label ended up with, whether
    // text-sized or designed.
    l->setProperty(DesignWidth, l->width());
    return l;
}

TypedLabel *typedLabel(QWidget *parent, const char *name, const QString &text, const QRect &twipsPlace,
                       const QFont &font)
{
    auto *l = new TypedLabel(text, parent);
    l->setObjectName(QString::fromUtf8(name));
    l->setFont(font);
    setPlace(l, twipsPlace);
    return l;
}

QLineEdit *textBox(QWidget *parent, const char *name, const QRect &twipsPlace, const QFont &font, const Extras &extras)
{
    auto *b = new QLineEdit(parent);
    b->setObjectName(QString::fromUtf8(name));
    b->setFont(font);
    setExtras(b, extras);
    setPlace(b, twipsPlace);
    return b;
}

QLineEdit *textBox(QWidget *parent, const char *name, QLabel *caption, const QRect &twipsPlace, const QFont &font)
{
    // The caption's text without its access key becomes the box's spoken name; setBuddy then makes
    // the caption's access key move the focus into the box.
    QLineEdit *b = textBox(parent, name, twipsPlace, font, {.spokenName = withoutAccessKey(caption->text())});
    caption->setBuddy(b);
    return b;
}

QPushButton *button(QWidget *parent, const char *name, const QString &text, const QRect &twipsPlace, const QFont &font,
                    const Extras &extras)
{
    auto *b = new CommandButton(text, parent);
    b->setObjectName(QString::fromUtf8(name));
    b->setFont(font);
    setExtras(b, extras);
    setPlace(b, twipsPlace);
    return b;
}

Picture *picture(QWidget *parent, const char *name, const QString &resource, const QRect &twipsPlace, bool border)
{
    auto *p = new Picture(parent, QString::fromUtf8(name), resource, true, border);
    setPlace(p, twipsPlace);
    return p;
}

AnimatedPicture *animation(QWidget *parent, const char *name, const QString &resource, const QRect &twipsPlace)
{
    auto *a = new AnimatedPicture(parent, QString::fromUtf8(name), resource);
    setPlace(a, twipsPlace);
    a->setScaledContents(true);
    return a;
}

QPushButton *laidOutButton(QWidget *parent, const char *name, const QString &text, const Extras &extras)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromUtf8(name));
    // The access key is for the keyboard; a screen reader hears the words alone.
    b->setAccessibleName(withoutAccessKey(text).trimmed());
    // Extras come after the accessible name, so a non-empty spokenName replaces the one taken from
    // the caption.
    setExtras(b, extras);
    return b;
}

QLabel *laidOutLabel(QWidget *parent, const char *name, const QString &text, const Extras &extras)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromUtf8(name));
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    setExtras(l, extras);
    return l;
}

void addButtonRow(QBoxLayout *layout, std::initializer_list<QPushButton *> buttons)
{
    auto *row = new QHBoxLayout;
    // The stretch before the buttons pushes them to the right end; they keep the order given.
    row->addStretch();
    for (QPushButton *b : buttons)
        row->addWidget(b);
    layout->addLayout(row);
}

void setTextColor(QWidget *widget, const QColor &color)
{
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, color);
    widget->setPalette(p);
}

void setBorder(QLabel *label) { label->setFrameStyle(QFrame::Box | QFrame::Plain); }

void setGrowingText(QLabel *label, const QString &text)
{
    label->setText(text);
    refreshValueName(label);
    // A label not made by label has no design width; the property then reads as 0, and only the
    // text's need counts.
    const int design = label->property(DesignWidth).toInt();
    // Both sides of frame and margin plus two pixels. Example: a bordered label with frameWidth 1
    // and margin 0 gives 4; a text 100 pixels wide then needs 104, and with a design width of 80
    // the label becomes 104 wide. A later shorter text shrinks it again, but never below 80.
    const int frame = 2 * label->frameWidth() + 2 * label->margin() + 2;
    const int needed = QFontMetrics(label->font()).horizontalAdvance(text) + frame;
    const int width = std::max(design, needed);
    if (width == label->width())
        return;
    QRect g = label->geometry();
    // QRect's right is left plus width minus one. Example: left 200 and width 80 give right 279; a
    // new width of 104 puts left at 280 - 104 = 176, so the right edge stays at 279.
    if (label->alignment() & Qt::AlignRight)
        g.setLeft(g.right() + 1 - width);
    else
        g.setWidth(width);
    label->setGeometry(g);
}

} // namespace controls
