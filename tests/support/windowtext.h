#pragma once
#include "platform/form.h"

#include <QFont>
#include <QString>
#include <QStringList>

// How the window tables of the tests write a window's frame and a control's font:
// "sizable close min max taskbar", "Comic Sans MS 9.75 bold".
inline QString frameText(const Form::Frame &f)
{
    static const char *const borders[] = {"none", "single", "dialog", "sizable"};
    QStringList parts{QString::fromLatin1(borders[int(f.border)])};
    if (f.controlBox)
        parts << QStringLiteral("close");
    if (f.minButton)
        parts << QStringLiteral("min");
    if (f.maxButton)
        parts << QStringLiteral("max");
    if (f.inTaskbar)
        parts << QStringLiteral("taskbar");
    return parts.join(QLatin1Char(' '));
}

inline QString fontText(const QFont &f)
{
    return QStringLiteral("%1 %2%3%4")
        .arg(f.family())
        .arg(f.pointSizeF())
        .arg(f.bold() ? QStringLiteral(" bold") : QString())
        .arg(f.underline() ? QStringLiteral(" underlined") : QString());
}
