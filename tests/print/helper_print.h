#pragma once

#include "model/label_json.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSizeF>

inline constexpr double kPt = 72.0 / 25.4;

// Page sizes in points as Qt PDF reads them back.
QList<QSizeF> pdfPageSizes(const QByteArray &pdf);
// One page rendered at the given resolution.
QImage renderPdfPage(const QByteArray &pdf, int page, double dpi);
// Whole points as Qt writes them: within half a point of the size asked for.
bool sameWholePoints(const QSizeF &written, const QSizeF &asked);

// A 40 × 30 mm label (600 × 450 export pixels) whose only element is a black bar along its top edge,
// so a picture of it shows which way it was turned.
Json labelWithTopBar();
// The fraction of dark pixels in a part of a picture.
double darkShare(const QImage &picture, const QRect &area);
