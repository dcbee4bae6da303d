#pragma once

#include "print/printing_service.h"

#include <QString>

// Prints the job into a PDF file as a printer of `dpi` takes it: each page rendered at `dpi` and laid one pixel a dot
// (pagePictureOnDots) on a page of its own size, exact to a millionth of a point (Qt's PDF writer gives whole points).
// False when the job's PDF cannot be read or the file cannot be written.
bool printPdfPagesToFile(const QString &path, double dpi, const PdfPrintJob &job);
