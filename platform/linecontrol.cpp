/*
 * Draws a straight line between two points given in twips. The widget is placed over the line's
 * bounding box and lets mouse events pass through to what lies beneath. Horizontal and vertical
 * lines are filled as rectangles, and a slanted line is drawn with a square-capped pen.
 */
#include "platform/linecontrol.h"
#include "platform/twips.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>

namespace {
QAccessibleInterface *accessibleFor(const QString &className, QObject *object)
{
    // Screen readers are told the line is a separator.
    if (className == QLatin1String("LineControl") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Separator);
    return nullptr;
}
} // namespace

LineControl::LineControl(QWidget *parent, const QString &name, int x1, int y1, int x2, int y2, int width,
                         QPalette::ColorRole role)
    : QWidget(parent), m_line(twips::px(x1), twips::px(y1), twips::px(x2), twips::px(y2)), m_width(width), m_role(role)
{
    setObjectName(name);
    place();
}

LineControl::LineControl(QWidget *parent, const QString &name, int x1, int y1, int x2, int y2, int width,
                         const QColor &colour)
    : QWidget(parent), m_line(twips::px(x1), twips::px(y1), twips::px(x2), twips::px(y2)), m_width(width),
      m_colour(colour)
{
    setObjectName(name);
    place();
}

// With NoRole the fixed colour is used; with a role the colour is read from the current palette
// each time, so it follows palette changes.
QColor LineControl::colour() const { return m_role == QPalette::NoRole ? m_colour : palette().color(m_role); }

void LineControl::place()
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(accessibleFor);
        return true;
    }();
    Q_UNUSED(factoryInstalled);

    // Clicks go through the line to the controls beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // A line of width w covers w pixels across it, centred on the line.
    const int before = (m_width - 1) / 2, after = m_width / 2;
    // Normalized, so a line given right to left or bottom to top still gives a box with positive
    // size.
    const QRect box = QRect(m_line.p1(), m_line.p2()).normalized();
    setGeometry(box.adjusted(-before, -before, after, after));
}

void LineControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The line is stored in the parent's coordinates, so it is moved by the widget's position into
    // its own coordinates.
    const QPoint origin = pos();
    const QRect box = QRect(m_line.p1() - origin, m_line.p2() - origin).normalized();
    const int before = (m_width - 1) / 2;
    if (m_line.dy() == 0) {
        // A rectangle built from two points includes both ends. A line from x 10 to x 20 therefore
        // fills 11 pixels, the same span that place() gave the widget.
        painter.fillRect(QRect(box.left(), box.top() - before, box.width(), m_width), colour());
    } else if (m_line.dx() == 0) {
        painter.fillRect(QRect(box.left() - before, box.top(), m_width, box.height()), colour());
    } else {
        QPen pen(colour(), m_width, Qt::SolidLine, Qt::SquareCap);
        painter.setPen(pen);
        painter.drawLine(m_line.translated(-origin));
    }
}
