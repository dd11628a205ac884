#pragma once
#include "platform/surface.h"

#include <QFrame>
#include <QImage>

// A picture box that keeps an off-screen image, measured in pixels: whatever is
// drawn into its surface goes to the image, and the box shows the image whenever
// it is repainted. A hidden box can still be copied from, since its picture lives
// in the image.
class PictureBox : public QFrame {
    Q_OBJECT
public:
    PictureBox(QWidget *parent, const QString &name, bool border);

    // Colour of an empty image and of clear().
    void setBackColour(ColourRef colour);
    // The box's picture, drawn at the top left corner of the image. With autoSize
    // the box takes the picture's size (and its border around it).
    void setPicture(const QImage &picture);
    const QImage &picture() const { return m_picture; }
    void setAutoSize(bool on);
    // The outer size, border included.
    void setOuterSize(int width, int height);

    // The drawing surface of the off-screen image; its bitmap is the image. (A box
    // that has not been shown yet gets no resize events: the image follows its size
    // here.)
    Surface &surface();
    const QImage &image();
    // The inner drawing area in pixels.
    int scaleWidth() const { return contentsRect().width(); }
    int scaleHeight() const { return contentsRect().height(); }
    // Fills the off-screen image with the background colour.
    void clear();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitImage();

    Bitmap m_bitmap;
    Surface m_surface;
    ColourRef m_back;
    QImage m_picture;
    bool m_autoSize = false;
};
