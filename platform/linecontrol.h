#pragma once
#include <QColor>
#include <QLine>
#include <QPalette>
#include <QWidget>

// A line between two points, as the windows draw their separators: so many pixels
// wide, in a colour of the palette or a fixed one. The control covers the line and
// nothing else, lets the mouse through, and tells assistive technology that it is
// a separator.
class LineControl : public QWidget {
    Q_OBJECT
public:
    // Points in twips, in the parent's coordinates.
    LineControl(QWidget *parent, const QString &name, int x1, int y1, int x2, int y2, int width,
                QPalette::ColorRole role);
    LineControl(QWidget *parent, const QString &name, int x1, int y1, int x2, int y2, int width, const QColor &colour);

    // The line in the parent, in pixels.
    QLine line() const { return m_line; }
    int lineWidth() const { return m_width; }
    QColor colour() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void place();

    QLine m_line;
    int m_width;
    QPalette::ColorRole m_role = QPalette::NoRole;
    QColor m_colour;
};
