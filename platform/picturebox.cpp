/*
 * Keeps the box's content in m_bitmap, an RGB32 image that fitImage matches to the contents rect.
 * Each accessor and every resize calls fitImage before the image is used. Drawing through
 * m_surface writes into that bitmap, and its change handler schedules a repaint. paintEvent only
 * copies the image inside the frame.
 */
#include "platform/picturebox.h"

#include <QPainter>
#include <QPalette>

PictureBox::PictureBox(QWidget *parent, const QString &name, bool border)
    : QFrame(parent), m_surface(&m_bitmap), m_back(fromQRgb(palette().color(QPalette::Button).rgb()))
{
    setObjectName(name);
    if (border) {
        setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
        setLineWidth(2);
    }
    m_surface.setChangedHandler([this] { update(); });
    fitImage();
}

void PictureBox::setBackColour(ColourRef colour)
{
    // Only the RGB part is kept; the top byte is dropped.
    m_back = colour & 0x00FFFFFF;
    update();
}

void PictureBox::setPicture(const QImage &picture)
{
    // RGB32 makes every pixel opaque.
    m_picture = picture.convertToFormat(QImage::Format_RGB32);
    if (m_autoSize) {
        // The border lies on both sides: a 2-pixel frame makes a 100×80 picture a 104×84 box.
        const int frame = 2 * frameWidth();
        resize(m_picture.width() + frame, m_picture.height() + frame);
    }
    fitImage();
    // The picture is drawn over whatever the image already holds, at the size fitImage has just
    // set.
    QPainter painter(&m_bitmap.image());
    painter.drawImage(0, 0, m_picture);
    painter.end();
    update();
}

void PictureBox::setAutoSize(bool on)
{
    m_autoSize = on;
    // Sets the picture again so the box takes its size.
    if (on && !m_picture.isNull())
        setPicture(m_picture);
}

void PictureBox::setOuterSize(int width, int height)
{
    resize(width, height);
    fitImage();
}

Surface &PictureBox::surface()
{
    fitImage();
    return m_surface;
}

const QImage &PictureBox::image()
{
    fitImage();
    return m_bitmap.image();
}

void PictureBox::clear()
{
    fitImage();
    m_bitmap.image().fill(toQRgb(m_back));
    update();
}

void PictureBox::fitImage()
{
    // expandedTo keeps the size from going negative when the frame is larger than the widget.
    const QSize inner = contentsRect().size().expandedTo(QSize(0, 0));
    if (inner == m_bitmap.image().size() && !m_bitmap.image().isNull())
        return;
    // A new image of the new size: the background colour, then the picture and
    // what was drawn so far, as far as they fit.
    QImage image(inner, QImage::Format_RGB32);
    image.fill(toQRgb(m_back));
    // Once an image exists, its content (the picture included) is carried over. m_picture is drawn
    // only when there was no image before.
    if (!m_bitmap.image().isNull()) {
        QPainter painter(&image);
        painter.drawImage(0, 0, m_bitmap.image());
    } else if (!m_picture.isNull()) {
        QPainter painter(&image);
        painter.drawImage(0, 0, m_picture);
    }
    m_bitmap.setImage(image);
}

void PictureBox::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    fitImage();
}

void PictureBox::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    // The image is drawn at the top-left corner of the contents rect, inside the border.
    painter.drawImage(contentsRect().topLeft(), m_bitmap.image());
}
