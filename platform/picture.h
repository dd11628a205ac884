#pragma once
#include <QLabel>
#include <QMovie>

// A picture control: shows an image from the program's resources, stretched to its
// size or at its own size, with or without a single border.
class Picture : public QLabel {
    Q_OBJECT
public:
    Picture(QWidget *parent, const QString &name, const QString &resource, bool stretch = true,
            bool border = false);
    void setImage(const QString &resource);
    QString image() const { return m_resource; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_resource;
    bool m_stretch;
    // Drawn on first paint at the size then in force, and kept until the size changes:
    // nothing is rendered for a window that is built but not yet shown.
    QPixmap m_cache;
};

// A picture button: a picture that acts on a click. It takes the focus and Space or
// Enter like a button does, and carries an accessible name for screen readers.
class PictureButton : public Picture {
    Q_OBJECT
public:
    PictureButton(QWidget *parent, const QString &name, const QString &resource, const QString &accessibleName);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

// An animated picture that plays its animation in a loop while it is shown.
class AnimatedPicture : public QLabel {
    Q_OBJECT
public:
    AnimatedPicture(QWidget *parent, const QString &name, const QString &resource);

private:
    QMovie *m_movie;
};
