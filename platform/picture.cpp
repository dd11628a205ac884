#include "platform/picture.h"

#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>

Picture::Picture(QWidget *parent, const QString &name, const QString &resource, bool stretch, bool border)
    : QLabel(parent), m_stretch(stretch)
{
    setObjectName(name);
    setAlignment(Qt::AlignCenter);
    if (border)
        setFrameStyle(QFrame::Box | QFrame::Plain);
    setImage(resource);
}

void Picture::setImage(const QString &resource)
{
    m_resource = resource;
    render();
}

void Picture::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    render();
}

void Picture::render()
{
    if (m_resource.isEmpty()) {
        clear();
        return;
    }
    const QSize inner = contentsRect().size();
    QIcon icon(m_resource);
    const QSize natural = icon.availableSizes().value(0, inner);
    const QSize target = m_stretch ? inner : natural;
    if (target.isEmpty())
        return;
    // Render at the device's pixel ratio so the vector pictures stay sharp.
    setPixmap(icon.pixmap(target, devicePixelRatioF()).scaled(target * devicePixelRatioF(), Qt::IgnoreAspectRatio,
                                                             Qt::SmoothTransformation));
}

PictureButton::PictureButton(QWidget *parent, const QString &name, const QString &resource,
                             const QString &accessibleName)
    : Picture(parent, name, resource, true, false)
{
    setAccessibleName(accessibleName);
    setToolTip(accessibleName);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void PictureButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    Picture::mouseReleaseEvent(event);
}

void PictureButton::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit clicked();
        return;
    }
    Picture::keyPressEvent(event);
}

AnimatedPicture::AnimatedPicture(QWidget *parent, const QString &name, const QString &resource)
    : QLabel(parent), m_movie(new QMovie(resource, QByteArray(), this))
{
    setObjectName(name);
    setAlignment(Qt::AlignCenter);
    m_movie->setCacheMode(QMovie::CacheAll);
    setMovie(m_movie);
    m_movie->start();
}
