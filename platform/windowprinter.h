#pragma once
#include <QString>

#include <functional>

class QPrinter;
class QWidget;

// Prints a document into the PDF file `target` (no printer needed). The file is
// written beside the target and put in its place only when whole, so a failed
// document never replaces a good one. False: the target could not be written and
// stays as it was. What `paint` throws is passed on, with nothing left behind.
bool printToPdf(const QString &target, const QString &documentName, const std::function<void(QPrinter *)> &paint);

// Prints an image of a window's inside, as it is shown right now, on the system's
// default printer: one page, the image scaled to fit the page's printable area and
// centred at its top. `documentName` names the job (a PDF queue names its file by it).
//
// Throws AppError: ErrorCode::NoPrinter when no default printer is set up (or the
// printer cannot be opened), ErrorCode::OutOfMemory when the image cannot be made.
void printWindowImage(QWidget *window, const QString &documentName);
