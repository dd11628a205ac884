/*
 * Draws a plain-text, word-wrapped label through laidOut, so text() keeps the typed blanks while
 * measuring and painting both see line ends. heightForWidth and paintEvent use the same flags and
 * the same laid-out text, so the measured height matches what is drawn.
 */
#include "platform/typedlabel.h"

#include <QPainter>
#include <QRegularExpression>
#include <QStyle>

TypedLabel::TypedLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

QString TypedLabel::laidOut(const QString &text)
{
    // "1.  Haus     Maus" keeps its two-blank indent, while the five-blank run becomes one line
    // end.
    static const QRegularExpression longRun(QStringLiteral(" {4,}"));
    QString out = text;
    out.replace(longRun, QStringLiteral("\n"));
    return out;
}

int TypedLabel::flags() const { return int(alignment()) | Qt::TextWordWrap; }

int TypedLabel::heightForWidth(int width) const
{
    const QMargins m = contentsMargins();
    // The width is kept at one pixel or more so a narrow label never gives an empty rectangle. The
    // 1 << 20 height leaves the text unclipped while it is measured.
    const int inner = qMax(1, width - m.left() - m.right());
    return fontMetrics().boundingRect(QRect(0, 0, inner, 1 << 20), flags(), laidOut(text())).height() + m.top()
           + m.bottom();
}

QSize TypedLabel::sizeHint() const
{
    // Before the label has a width of its own, it is measured at 400 pixels.
    const int w = width() > 0 ? width() : 400;
    return {w, heightForWidth(w)};
}

void TypedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    drawFrame(&painter);
    style()->drawItemText(&painter, contentsRect(), flags(), palette(), isEnabled(), laidOut(text()), foregroundRole());
}
