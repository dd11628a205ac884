#pragma once
#include "platform/fonts.h"
#include "platform/linecontrol.h"

#include <utility>

// The engraved separator of these windows: a dark line 3 pixels wide with a white
// line 1 pixel wide on the same place. Points in twips.
inline std::pair<LineControl *, LineControl *> separator(QWidget *parent, const char *dark, const char *light, int x1,
                                                         int y, int x2)
{
    auto *back = new LineControl(parent, QString::fromUtf8(dark), x1, y, x2, y, 3, QPalette::Dark);
    auto *front = new LineControl(parent, QString::fromUtf8(light), x1, y, x2, y, 1, QColor(Qt::white));
    return {back, front};
}

// The windows' own MS Sans Serif 8.25, a little narrower: its stand-in runs wider,
// and the long texts that break their lines with runs of blanks were written
// against lines of the original width.
inline QFont narrowSans()
{
    QFont f = sansFont(8.25);
    f.setStretch(95);
    return f;
}
