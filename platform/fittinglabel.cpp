/*
 * Shows a plain text label that grows within a given room and then shrinks its font until the
 * wrapped text fits. setPlaces gives the designed rectangle and the room, and refit, run on each
 * show, widens or lengthens the label within that room. At paint time fontFitting picks the
 * largest point size, in quarter-point steps, whose layout fits the present contents rectangle.
 * Both measuring and drawing use the same wrapping option and the same line-by-line layout, so a
 * size measured as fitting is drawn exactly as measured.
 */
#include "platform/fittinglabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QTextLayout>
#include <QToolTip>
#include <algorithm>
#include <climits>

namespace {
QTextOption wrapping(Qt::Alignment alignment)
{
    QTextOption option(alignment & Qt::AlignHorizontal_Mask);
    // A word longer than the width breaks mid-word; otherwise its lines would be wider than the
    // width given and never fit.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

// Lays the text out in lines of `width`; returns the height of all lines and the
// width of the widest.
QSizeF layOut(QTextLayout &layout, qreal width)
{
    qreal y = 0, widest = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
        widest = std::max(widest, line.naturalTextWidth());
    }
    layout.endLayout();
    return {widest, y};
}
} // namespace

FittingLabel::FittingLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
}

void FittingLabel::setPlaces(const QRect &designed, const QRect &room)
{
    m_designed = designed;
    // The room always contains the designed place, so the growth limits computed in refit are
    // never smaller than the designed size.
    m_room = room.united(designed);
    setGeometry(designed);
}

QSize FittingLabel::laidOut(const QFont &font, int width) const
{
    QTextLayout layout(text(), font);
    layout.setTextOption(wrapping(alignment()));
    const QSizeF s = layOut(layout, width);
    return {qCeil(s.width()), qCeil(s.height())};
}

QFont FittingLabel::fontFitting(const QSize &box) const
{
    QFont f = font();
    // pointSizeF is not positive when the font was set in pixels; the search then starts at 9
    // points.
    const qreal designed = f.pointSizeF() > 0 ? f.pointSizeF() : 9.0;
    // From 9 points down to 6 that is at most 13 layouts; when none fits, the smallest size is
    // used anyway and the text may be clipped.
    for (qreal size = designed; size >= m_smallest; size -= 0.25) {
        f.setPointSizeF(size);
        const QSize need = laidOut(f, box.width());
        if (need.height() <= box.height() && need.width() <= box.width())
            return f;
    }
    f.setPointSizeF(m_smallest);
    return f;
}

QFont FittingLabel::fittingFont() const { return fontFitting(contentsRect().size()); }

void FittingLabel::refit()
{
    // Until setPlaces has run there is no designed place, and the label keeps whatever geometry it
    // was given.
    if (m_designed.isNull())
        return;
    const QSize frame = size() - contentsRect().size(); // border and margins

    QRect box = m_designed;
    if (alignment() & Qt::AlignHCenter) {
        // Even growth around the designed centre, as far as the room allows on both sides.
        const QPoint c = m_designed.center();
        // The right and bottom edges of a QRect are inclusive, hence the +1: a centre at x 100
        // with room from 40 to 200 gives 2 * min(60, 100) + 1 = 121 pixels.
        const int maxWidth = 2 * std::min(c.x() - m_room.left(), m_room.right() - c.x()) + 1;
        const int maxHeight = 2 * std::min(c.y() - m_room.top(), m_room.bottom() - c.y()) + 1;
        // A width no text reaches gives the width of the text on a single line.
        const int oneLine = laidOut(font(), INT_MAX / 4).width() + frame.width();
        // The upper bound never falls below the lower one, which std::clamp requires; so the label
        // is never narrower than designed.
        const int width = std::clamp(oneLine, m_designed.width(), std::max(maxWidth, m_designed.width()));
        const int lines = laidOut(font(), width - frame.width()).height() + frame.height();
        const int height = std::clamp(lines, m_designed.height(), std::max(maxHeight, m_designed.height()));
        box = QRect(0, 0, width, height);
        box.moveCenter(c);
    } else {
        // A label that is not centred keeps its designed width and left and top edges and only
        // grows downwards, as far as the bottom of the room.
        const int lines = laidOut(font(), m_designed.width() - frame.width()).height() + frame.height();
        const int maxHeight = m_room.bottom() - m_designed.top() + 1;
        box.setHeight(std::clamp(lines, m_designed.height(), std::max(maxHeight, m_designed.height())));
    }
    setGeometry(box);
    update();
}

bool FittingLabel::event(QEvent *event)
{
    // The tool tip is always the whole text, whatever has been fitted.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        // Only when no tool tip was set explicitly; an explicit one is left to QLabel.
        auto *help = static_cast<QHelpEvent *>(event);
        if (text().isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text(), this);
        // Consuming the event keeps QLabel from showing its own, empty, tool tip.
        return true;
    }
    return QLabel::event(event);
}

void FittingLabel::showEvent(QShowEvent *event)
{
    refit();
    QLabel::showEvent(event);
}

void FittingLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawFrame(&painter);
    const QRect inside = contentsRect();
    // The font is chosen anew on every paint, so a label resized from outside still shrinks its
    // text to fit.
    QTextLayout layout(text(), fontFitting(inside.size()));
    layout.setTextOption(wrapping(alignment()));
    const QSizeF size = layOut(layout, inside.width());
    qreal top = inside.top();
    if (alignment() & Qt::AlignVCenter)
        top += (inside.height() - size.height()) / 2;
    else if (alignment() & Qt::AlignBottom)
        top += inside.height() - size.height();
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    painter.setClipRect(inside);
    // When even the smallest font overflows, the text starts at the top rather than above it, and
    // the clip cuts off the lines below.
    layout.draw(&painter, QPointF(inside.left(), std::max<qreal>(top, inside.top())));
}
