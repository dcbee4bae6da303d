#pragma once

#include "print/printing_service.h"

#include <QByteArray>
#include <QList>
#include <QSizeF>
#include <QString>

#include <optional>

// The job's pages (those of `pages`, in that order; all where none are named) each rendered at `dpi`, in bands that
// are deflated as they come (a page never exists whole at the printer's dots), and laid one pixel a dot
// (pagePictureOnDots) from the corner of a page of `medium` (the medium a printer lays them on), or of its own size
// where none is given, exact to a millionth of a point (Qt's PDF writer gives whole points, which a printing system
// then lays off the dots of the medium it prints on). A page that repeats the picture of the page before it (a run of
// copies, a picture printed again: PdfPrintJob::repeatsPreviousPage) is not rendered again, and the picture is
// stored once. Empty when there was no page; raises PrintingServiceError for a job that cannot be read and
// LabelExportError when writing failed.
QByteArray pdfPagesOnDots(double dpi, const PdfPrintJob &job, const std::optional<QList<int>> &pages = std::nullopt,
                          const std::optional<QSizeF> &medium = std::nullopt);

// Prints the job into a PDF file as a printer of `dpi` takes it (pdfPagesOnDots). False when the job's PDF cannot
// be read or the file cannot be written.
bool printPdfPagesToFile(const QString &path, double dpi, const PdfPrintJob &job);
