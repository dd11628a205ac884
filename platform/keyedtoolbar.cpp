/*
 * Builds a fixed toolbar of icon-only buttons, each one holding its key in its action's data.
 * Every trigger on the toolbar becomes a single buttonClick signal carrying that key. button() and
 * keys() find buttons by the same data.
 */
#include "platform/keyedtoolbar.h"
#include "platform/guard.h"

#include <QIcon>
#include <QToolButton>

KeyedToolBar::KeyedToolBar(QWidget *parent, const QString &name) : QToolBar(parent)
{
    setObjectName(name);
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setIconSize(QSize(32, 32));
    setContentsMargins(0, 0, 0, 0);
    // This fires for every action on the toolbar. An action added without addButton has empty data
    // and so reports an empty key.
    connectGuarded(this, &QToolBar::actionTriggered, [this](QAction *action) { emit buttonClick(action->data().toString()); });
}

QAction *KeyedToolBar::addButton(const QString &key, const QString &toolTip, const QString &pictureResource)
{
    QAction *action = addAction(QIcon(pictureResource), toolTip);
    action->setData(key);
    action->setObjectName(key);
    action->setToolTip(toolTip);
    // The tool button gets the key as its object name and the tooltip as its accessible name, so
    // it can be found by key and read aloud.
    if (QWidget *w = widgetForAction(action)) {
        w->setObjectName(key);
        w->setAccessibleName(toolTip);
    }
    return action;
}

QAction *KeyedToolBar::button(const QString &key) const
{
    // With duplicate keys, the earliest added button wins.
    for (QAction *a : actions())
        if (a->data().toString() == key)
            return a;
    return nullptr;
}

QStringList KeyedToolBar::keys() const
{
    QStringList out;
    for (QAction *a : actions())
        out.append(a->data().toString());
    return out;
}
