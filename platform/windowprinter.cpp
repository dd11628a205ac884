/*
 * Prints in two ways. printWindowImage grabs a window's picture and puts it on one page of the
 * default printer, turning each failure into an AppError. printToPdf lets the caller paint into a
 * PDF printer that writes a side file ending in ".part", which then takes the target's place.
 */
#include "platform/windowprinter.h"
#include "platform/apperror.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

void printWindowImage(QWidget *window, const QString &documentName)
{
    // Without a default printer the toolkit would quietly write a PDF file somewhere
    // instead; the pupil must hear that nothing was printed.
    const QPrinterInfo target = QPrinterInfo::defaultPrinter();
    if (target.isNull())
        throw AppError(ErrorCode::NoPrinter, QStringLiteral("Es ist kein Standarddrucker eingerichtet."));

    // Hidden controls are not drawn, so the caller decides what the paper shows.
    const QImage image = window->grab().toImage();
    if (image.isNull())
        throw AppError(ErrorCode::OutOfMemory, QStringLiteral("Das Bild des Fensters kann nicht erstellt werden."));

    QPrinter printer(target, QPrinter::HighResolution);
    printer.setDocName(documentName);
    printer.setCreator(QStringLiteral("Sprachwabe"));
    QPainter painter;
    if (!painter.begin(&printer))
        throw AppError(ErrorCode::NoPrinter,
                       QStringLiteral("Der Drucker „%1“ lässt sich nicht öffnen.").arg(target.printerName()));
    const QRect page = painter.viewport();
    QSize size = image.size();
    // The image is scaled to fit the page with its proportions kept. For example, 600 × 400 on a
    // 4800 × 6000 page becomes 4800 × 3200 with no left margin; a tall image gets equal side
    // margins and stays at the top.
    size.scale(page.size(), Qt::KeepAspectRatio);
    const QRect place(page.left() + (page.width() - size.width()) / 2, page.top(), size.width(), size.height());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(place, image);
    // end() finishes the job, so a printer that refuses it surfaces here.
    if (!painter.end())
        throw AppError(ErrorCode::NoPrinter,
                       QStringLiteral("Der Druckauftrag für „%1“ ließ sich nicht abschließen.").arg(target.printerName()));
}

bool printToPdf(const QString &target, const QString &documentName, const std::function<void(QPrinter *)> &paint)
{
    const QString part = target + QStringLiteral(".part");
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(part);
        printer.setDocName(documentName);
        try {
            paint(&printer);
        } catch (...) {
            QFile::remove(part);
            throw;
        }
    }
    // An empty or missing side file counts as a failure. An existing target is removed before the
    // rename; the three checks run in this order and stop at the first failure.
    if (QFileInfo(part).size() == 0 || (QFile::exists(target) && !QFile::remove(target)) || !QFile::rename(part, target)) {
        QFile::remove(part);
        return false;
    }
    return true;
}
