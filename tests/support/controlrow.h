#pragma once
#include "support/loadedwindow.h"

#include <QList>
#include <QMetaType>
#include <QRect>

// One control as a window table gives it. The place is in twips within the window:
// QRect() leaves it to a test of its own, a width or height of 0 marks a control sized
// by its text, whose size on that side is not checked. Text, tool tip and font
// are written as textOf(), toolTip() and fontText() give them; null: not checked, ""
// checks that there is none.
struct ControlRow {
    const char *window = nullptr;
    const char *control = nullptr;
    QRect place;
    const char *text = nullptr;
    const char *toolTip = nullptr;
    const char *font = nullptr;
};
Q_DECLARE_METATYPE(ControlRow)

// A window table as the rows of a data function: one column "row", one row named
// "<window> <control>" per control.
void addControlRows(const QList<ControlRow> &rows);

// Loads the row's window as the options say and checks its control against the row.
void checkControlRow(const ControlRow &row, LoadedWindow::Options options = {});
