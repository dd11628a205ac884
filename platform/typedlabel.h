#pragma once
#include <QLabel>

// A word-wrapping label for texts that were typed with runs of blanks to push the
// following words onto a new line. How far a run of blanks reaches depends on the
// font, so here every run of four or more blanks ends the line, in any font;
// shorter runs (the indent after "1.") stay as they are. text() and the accessible
// name keep the text exactly as given.
class TypedLabel : public QLabel {
    Q_OBJECT
public:
    TypedLabel(const QString &text, QWidget *parent);

    // The text as it is drawn: long runs of blanks turned into line ends.
    static QString laidOut(const QString &text);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int flags() const;
};
