#pragma once
#include <QWidget>

class QLabel;
class QToolButton;

// The visible face of a record view: arrows for first, previous, next and last row
// around a caption.
class NavigationBar : public QWidget {
    Q_OBJECT
public:
    explicit NavigationBar(QWidget *parent);
    void setCaption(const QString &caption);
    QString caption() const;

signals:
    void first();
    void previous();
    void next();
    void last();

private:
    QLabel *m_caption;
};
