#pragma once
#include <QLabel>

// A label that shows a long text whole: lines break between words and, inside a
// word wider than the label (a long file name), anywhere; when the lines still do
// not fit, the font gets smaller, down to a smallest size. The full text is its
// tool tip; a screen reader reads it as the label's name.
//
// The label keeps its designed place while the text fits it in the designed font.
// Given room around that place, a longer text first takes as much of the room as it
// needs: a centred label grows evenly around its centre, any other label to the
// right and downwards. The label fits itself when it is shown; refit() does it
// again after the text changed while it is on the screen.
class FittingLabel : public QLabel {
    Q_OBJECT
public:
    FittingLabel(const QString &text, QWidget *parent);

    // Places in the parent's pixels.
    void setPlaces(const QRect &designed, const QRect &room);
    void refit();

    // The font the text is drawn in at the label's present size.
    QFont fittingFont() const;

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // The text laid out in lines no wider than `width`: its size.
    QSize laidOut(const QFont &font, int width) const;
    QFont fontFitting(const QSize &box) const;

    QRect m_designed;
    QRect m_room;
    qreal m_smallest = 6.0;
};
