#pragma once
#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include <initializer_list>

class AnimatedPicture;
class Picture;
class QBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TypedLabel;

// The one way the windows build their controls from their tables: one call per
// control, with its designed name as object name and its place in twips. A place 0
// twips wide and 0 high sizes the control to its text at that top left corner.
namespace controls {

// What a control may carry beyond its name, text, place and font.
struct Extras {
    QString toolTip{};
    // What a screen reader calls the control, where its text does not say it.
    QString spokenName{};
    // For a button: Enter presses it while it has the focus (elsewhere Enter presses
    // the window's default button).
    bool enterWhenFocused = false;
    // For a label: its text breaks into lines.
    bool wordWrap = false;
};

// A button that Enter presses while it has the focus, with its tool tip.
inline Extras pressedOnEnter(const QString &toolTip = {}) { return {.toolTip = toolTip, .enterWhenFocused = true}; }

// A label shows its text as it is, never as markup, at the top of its box.
QLabel *label(QWidget *parent, const char *name, const QString &text, const QRect &twipsPlace, const QFont &font,
              const Extras &extras = {});
// A label for a text typed with runs of blanks as line breaks.
TypedLabel *typedLabel(QWidget *parent, const char *name, const QString &text, const QRect &twipsPlace,
                       const QFont &font);
QLineEdit *textBox(QWidget *parent, const char *name, const QRect &twipsPlace, const QFont &font,
                   const Extras &extras = {});
// A text box named after the label that captions it; the label's access key leads into it.
QLineEdit *textBox(QWidget *parent, const char *name, QLabel *caption, const QRect &twipsPlace, const QFont &font);
QPushButton *button(QWidget *parent, const char *name, const QString &text, const QRect &twipsPlace, const QFont &font,
                    const Extras &extras = {});
// A picture stretched to its place, with a single border if asked.
Picture *picture(QWidget *parent, const char *name, const QString &resource, const QRect &twipsPlace,
                 bool border = false);
AnimatedPicture *animation(QWidget *parent, const char *name, const QString &resource, const QRect &twipsPlace);

// The windows of our own are arranged by Qt's layouts, so their controls take no
// place and keep the style's font. A button is heard by its caption without the
// access key; a window that changes the caption names it anew.
QPushButton *laidOutButton(QWidget *parent, const char *name, const QString &text, const Extras &extras = {});
// Shows its text as it is, never as markup.
QLabel *laidOutLabel(QWidget *parent, const char *name, const QString &text = {}, const Extras &extras = {});
// The row of buttons at the foot of a laid-out window, at its right end.
void addButtonRow(QBoxLayout *layout, std::initializer_list<QPushButton *> buttons);

void setTextColor(QWidget *widget, const QColor &color);
void setBorder(QLabel *label);

// A screen reader hears this top-level window as a dialog, named by its accessible
// name (or its caption).
void announceAsDialog(QWidget *window);

// A label that grows with its text: never narrower than designed, wider when its
// text needs it. A right-aligned label keeps its right edge, any other its left.
void setGrowingText(QLabel *label, const QString &text);

} // namespace controls
