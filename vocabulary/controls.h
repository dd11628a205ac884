#pragma once
#include <QColor>
#include <QFont>
#include <QLabel>
#include <QRect>
#include <QString>

class QPushButton;
class QWidget;
class Picture;
class AnimatedPicture;

// Small helpers that build the controls of the training windows from their tables:
// one call per control, places in twips.
namespace controls {

QLabel *label(QWidget *parent, const char *name, const QString &text, const QRect &twipsPlace, const QFont &font);
QPushButton *button(QWidget *parent, const char *name, const QString &text, const QRect &twipsPlace, const QFont &font);
Picture *picture(QWidget *parent, const char *name, const QString &resource, const QRect &twipsPlace);
AnimatedPicture *animation(QWidget *parent, const char *name, const QString &resource, const QRect &twipsPlace);

void setTextColor(QWidget *widget, const QColor &color);
void setBorder(QLabel *label);

// A label that grows with its text: never narrower than designed, wider when its
// text needs it. A right-aligned label keeps its right edge, any other its left.
void setGrowingText(QLabel *label, const QString &text);

} // namespace controls
