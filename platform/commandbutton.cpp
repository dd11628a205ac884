/*
 * Draws a push button in two passes: the style paints the button with its caption removed, then
 * the caption is drawn centred in the style's contents rectangle with word wrap and an underlined
 * access key.
 */
#include "platform/commandbutton.h"
#include "platform/valuelabel.h"

#include <QStyleOptionButton>
#include <QStylePainter>

CommandButton::CommandButton(const QString &caption, QWidget *parent) : QPushButton(caption, parent)
{
    // The access key is for the keyboard; a screen reader hears the word alone.
    setAccessibleName(withoutAccessKey(caption).trimmed());
}

void CommandButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    // Without clearing, the style would also draw the caption on one line beneath the wrapped one.
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    QRect inside = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    // A pressed button shifts its caption by the style's own offsets, as a plain push button does.
    if (isDown())
        inside.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                         style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    painter.drawItemText(inside, Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, palette(), isEnabled(),
                         caption, QPalette::ButtonText);
}
