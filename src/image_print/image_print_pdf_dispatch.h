#pragma once

#include "print/printing_service.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The image print PDF laid onto the paper the print system reports: each page re-rasterised at 288 dpi, as
// long as its picture when it is as wide as a roll that takes any length or a short page on a long roll, else
// turned when the turned page matches the printable area or fitted into it at its top-left corner. The input
// when the paper takes every page as it is (no margins, each page as wide as the paper, cut at its length or as long
// as the paper, upright), the service cannot rasterise, the printable area is empty or anything fails.
QByteArray composeImagePdfOntoSystemPaper(PrintingService &service, const QByteArray &pdf, const PdfPageFormat &paper);

// Sends the PDF on its road to paper: shared for a virtual PDF printer, one direct job to "Microsoft Print to
// PDF" in place of a WPS PDF printer, one direct job per copy to any other printer, and the system print dialog
// for the pseudo printer or when a direct job fails. The printer gets the pages as photographs, and those that
// `repeatsPageBefore` marks (by page) as showing the picture of the page before as that picture again. Why a job the
// print system took waits (a paused printer, a held job), to be said; empty otherwise. Raises what the service
// raises.
QString runImagePrintDispatch(PrintingService &service, const QList<PrinterRecord> &printers, int copies,
                              QString jobName, const QByteArray &pdf, const std::optional<PrinterRecord> &selected,
                              const PdfPageFormat &firstFormat, const QList<bool> &repeatsPageBefore = {});
