#pragma once

#include "image_print/picked_image.h"
#include "print/pdf_page_format.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

#include <optional>

// One page of an image print: the picture file's bytes (never empty) and how it is laid on the page.
struct ImagePrintPage {
    QByteArray bytes;
    bool scaleEqual = true;
};

// Raster pixels per point of a page (288 dpi), and the longest raster side.
inline constexpr double imagePrintRasterPerPoint = 4;
inline constexpr int imagePrintRasterMaxSide = 8192;

// The whole file at `path`; none when it cannot be read or is empty.
std::optional<QByteArray> readImageFileBytes(const QString &path);
// The readable pictures of slots `start`..`end` (counted from 1, already limited to the list), in order.
QList<ImagePrintPage> collectImagePrintPages(const QList<PickedSlot> &slots, int start, int end);
// A page format of w × h millimetres with no margins.
PdfPageFormat imagePrintPdfFormatMm(double widthMm, double heightMm);
// One format per page: on a roll the picture's own height at the page width (`heightMm` when unknown), on
// sheets the sheet.
QList<PdfPageFormat> imagePrintPageFormats(const QString &paperKind, double widthMm, double heightMm,
                                           const QList<ImagePrintPage> &pages);
// The page raster on white, 4 pixels per point (at most 8192 a side): the picture kept in proportion and
// centred, or across the full width from the top; none when the picture does not decode.
std::optional<QImage> rasterImageForPage(const QByteArray &picture, bool scaleEqual, double heightPt, double widthPt);
// The PDF, one page per page with a non-empty picture, in the format of the same place in `formats`. Raises
// LabelExportError("pdf") when the document cannot be built.
QByteArray buildImagePrintPdfBytes(const QList<PdfPageFormat> &formats, const QList<ImagePrintPage> &pages);
// The PDF of the pages on a paper kind and size, with each page's format, and by page whether it shows the very
// picture of the page before it (the same file's bytes, laid the same way on a page of the same size).
struct ImagePrintDocument {
    QByteArray pdf;
    QList<PdfPageFormat> formats;
    QList<bool> repeatsPageBefore;
};
// Raises LabelExportError("pdf") when the document cannot be built.
ImagePrintDocument buildImagePrintDocument(const QString &paperKind, const QString &sizeId,
                                           const QList<ImagePrintPage> &pages);
// The job's file name: the first slot of the range's name without its extension (else "image_print"), ".pdf".
QString imagePrintJobName(const QList<PickedSlot> &slots, int start);
