#pragma once

#include "model/label_json.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QString>

// A code on a label: its symbology as the label names it ("code128", "qr_code", …), its text and its box in mm
// from the label's top-left corner, drawn without a caption.
struct LabelCode {
    const char *symbology;
    QString text;
    QRectF mm;
};

// Whether the symbology draws bars across one axis only: a barcode element's.
bool linearSymbology(const char *symbology);

// A code of every kind of symbol (linear, matrix, stacked) in its box, laid out within 30 × 30 mm: the narrow boxes
// give most codes one or two dots of a 203 dpi printer a module, the wide ones two to four; narrow, it is 22 mm wide.
QList<LabelCode> symbologySweep(bool wide);
// Blocks of the sweep over the whole label, as many as fit, the first at its top-left corner and the last at its
// bottom-right one: a picture laid a fraction off a printer's dots lands on them in some places and between them in
// others.
QList<LabelCode> symbologySweepsOver(const QSizeF &labelMm, bool wide);
// A label of `labelMm` showing the codes, in every one of its columns (2 mm apart).
Json labelOfCodes(const QSizeF &labelMm, const QList<LabelCode> &codes, int columns = 1);
// The element of one code (15 editor pixels a millimetre).
Json labelCodeElement(const QString &id, const LabelCode &code);

// A page of a PDF rendered by Poppler (pdftoppm) at `dpi`, in grey; null when it cannot be.
QImage renderedWithPoppler(const QString &pdf, int page, int dpi);
// Black where darker than mid-grey, else white: what a printhead prints of it.
QImage thresholded(QImage grey);

// Where a code of the box `codeMm` lies on a page of the label printed at `dpi`, in dots: on the label's own page, or
// on that page turned a quarter clockwise (a landscape job: the label's top edge runs down the page's right edge).
QRect codeRegionOnPage(const QRectF &codeMm, const QSizeF &labelMm, bool turned, int dpi);
// What is wrong with the code printed within `region` of a black-and-white page, `turned` as above: it does not read
// alone (with a white quiet zone round it), or it is not the encoder's modules laid on whole dots, every module the
// same square of dots; empty when nothing is. The dots `unjudged` prints (a page of its size: a raster filter's own
// dots, cups_raster.h) are not judged.
QString printedCodeFault(const QImage &page, const QRect &region, const LabelCode &code, bool turned,
                         const QImage &unjudged = {});
