#pragma once
#include <QToolBar>

// A toolbar of picture buttons, each identified by a key. A click reports the key
// of the clicked button; the owner compares keys.
class KeyedToolBar : public QToolBar {
    Q_OBJECT
public:
    KeyedToolBar(QWidget *parent, const QString &name);
    QAction *addButton(const QString &key, const QString &toolTip, const QString &pictureResource);
    QAction *button(const QString &key) const;
    QStringList keys() const;

signals:
    void buttonClick(const QString &key);
};
