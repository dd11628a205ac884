/*
 * Turns window tables into Qt Test data rows and checks one row by loading its window, then
 * comparing the named control's place, text, tool tip and font with the row.
 */
#include "controlrow.h"

#include "support/windowtext.h"

#include <QTest>

namespace {
QString checked(const char *s)
{
    // "" stays an empty, non-null text: the control must show none.
    return s ? QString::fromUtf8(s) : QString();
}
} // namespace

// Each row tag joins window and control names, so a failing row names the control.
void addControlRows(const QList<ControlRow> &rows)
{
    QTest::addColumn<ControlRow>("row");
    for (const ControlRow &row : rows)
        QTest::addRow("%s %s", row.window, row.control) << row;
}

void checkControlRow(const ControlRow &row, LoadedWindow::Options options)
{
    LoadedWindow loaded(QString::fromUtf8(row.window), options);
    checkControl(loaded.form, QString::fromUtf8(row.control), row.place, checked(row.text), checked(row.toolTip),
                 checked(row.font));
}
