#pragma once
#include <QString>

class QWidget;

// Prints an image of a window's inside, as it is shown right now, on the system's
// default printer: one page, the image scaled to fit the page's printable area and
// centred at its top. `documentName` names the job (a PDF queue names its file by it).
//
// Throws AppError: ErrorCode::NoPrinter when no default printer is set up (or the
// printer cannot be opened), ErrorCode::OutOfMemory when the image cannot be made.
void printWindowImage(QWidget *window, const QString &documentName);
