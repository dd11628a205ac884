/*
 * Shows images drawn lazily into a pixmap cache at the screen's device pixel ratio. SVG files are
 * rendered through one renderer per resource path, shared by all pictures; other files load as a
 * QPixmap. PictureButton turns a mouse release inside it, or Space or Enter, into clicked().
 * AnimatedPicture hands a QMovie to the label and keeps every decoded frame.
 */
#include "platform/picture.h"

#include <QApplication>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>
#include <QKeyEvent>
#include <QMouseEvent>

Picture::Picture(QWidget *parent, const QString &name, const QString &resource, bool stretch, bool border)
    : QLabel(parent), m_stretch(stretch)
{
    setObjectName(name);
    setAlignment(Qt::AlignCenter);
    if (border)
        setFrameStyle(QFrame::Box | QFrame::Plain);
    // Nothing is loaded here; the first paint reads the file.
    m_resource = resource;
}

void Picture::setImage(const QString &resource)
{
    m_resource = resource;
    // An empty cache makes the next paint render the new image.
    m_cache = QPixmap();
    update();
}

namespace {
// Each picture file is read once, however many windows show it at whatever size.
QSvgRenderer *svgRenderer(const QString &resource)
{
    static QHash<QString, QSvgRenderer *> renderers;
    auto it = renderers.find(resource);
    if (it == renderers.end())
        it = renderers.insert(resource, new QSvgRenderer(resource, qApp));
    return it.value();
}
} // namespace

void Picture::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event); // the border
    if (m_resource.isEmpty())
        return;
    const QRect inside = contentsRect();
    const qreal ratio = devicePixelRatioF();
    // Rendered anew when there is no cache yet, or when a stretched picture's size no longer
    // matches the contents rect. An unstretched picture keeps its cache through every resize.
    if (m_cache.isNull() || (m_stretch && m_cache.deviceIndependentSize().toSize() != inside.size())) {
        if (m_resource.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
            QSvgRenderer *svg = svgRenderer(m_resource);
            const QSize target = m_stretch ? inside.size() : svg->defaultSize();
            // Rendered in device pixels. 100×50 at ratio 2 gives 200×100 pixels, which
            // setDevicePixelRatio below reports as 100×50 again.
            QImage image(target * ratio, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter p(&image);
            svg->render(&p);
            p.end();
            m_cache = QPixmap::fromImage(image);
        } else {
            QPixmap raw(m_resource);
            // A stretched bitmap fills the rect and ignores its aspect ratio; an unstretched one
            // keeps its own pixels.
            m_cache = m_stretch ? raw.scaled(inside.size() * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation) : raw;
        }
        m_cache.setDevicePixelRatio(ratio);
    }
    QPainter painter(this);
    QRect place(QPoint(), m_cache.deviceIndependentSize().toSize());
    // Centred in the contents rect. A picture larger than the rect overflows evenly on both sides.
    place.moveCenter(inside.center());
    painter.drawPixmap(place.topLeft(), m_cache);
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
    // Only a release inside the button counts, so pressing and dragging off cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    Picture::mouseReleaseEvent(event);
}

void PictureButton::keyPressEvent(QKeyEvent *event)
{
    // These keys are consumed, so the base class never sees them.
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
    // CacheAll keeps every decoded frame, so later loops do not decode the file again.
    m_movie->setCacheMode(QMovie::CacheAll);
    setMovie(m_movie);
    m_movie->start();
}
