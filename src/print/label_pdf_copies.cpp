#include "print/label_pdf_copies.h"

#include "print/label_capture_bands.h"
#include "print/label_export_canvas.h"
#include "print/label_export_error.h"
#include "print/label_on_paper.h"
#include "print/label_pdf_capture.h"
#include "print/print_log.h"

#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMaxCopies = 999;

QString length(const QByteArray &bytes)
{
    return QString::number(bytes.size());
}

// Pixels per export pixel that give `dpi` on a page of the label's own size.
double ratioForDpi(double dpi)
{
    return dpi / 25.4 / LabelExportCanvas::kPixelsPerMm;
}

bool sameResolution(double a, double b)
{
    return std::abs(a - b) <= b * 1e-3;
}

// A page seen as the printer's dots: the dots a raster of the page at its resolution puts across it (the last one
// partly on the page), the page's length divided among them.
QSizeF pageDot(const QSizeF &page, double dpi)
{
    const double dots = dpi / 72.0;
    return {page.width() / std::max(1.0, std::ceil(page.width() * dots - 1e-3)),
            page.height() / std::max(1.0, std::ceil(page.height() * dots - 1e-3))};
}

// A picture drawn at `dpi` laid where `place` lays it on `page`, but with each pixel exactly one of the page's
// dots and its corner on a dot: the printer then prints every pixel as one dot, and code modules of whole
// pixels stay whole dots. Fitting the picture to its box instead would stretch it by a fraction of a dot.
QTransform pictureOnWholeDots(const QTransform &place, const QSize &picture, const QSizeF &page, double dpi)
{
    // A raster of the page takes the pixels an image touches, in single-precision arithmetic: the picture's
    // pixels are a hair under a dot and its corner a hair past one, so that it never touches one pixel more than
    // it has and is stretched.
    const QSizeF dot = pageDot(page, dpi);
    const QSizeF pixel = dot * (1 - 1e-5);
    // Each axis of the picture runs along one edge of the page (the picture is upright or turned a quarter).
    const auto along = [&](double x, double y) {
        return std::abs(x) >= std::abs(y) ? pixel.width() / std::abs(x) : pixel.height() / std::abs(y);
    };
    const QTransform linear = QTransform::fromScale(along(place.m11(), place.m12()), along(place.m21(), place.m22()))
                              * QTransform(place.m11(), place.m12(), place.m21(), place.m22(), 0, 0);
    const QRectF pixels(0, 0, picture.width(), picture.height());
    const QPointF corner = place.mapRect(pixels).topLeft();
    const QPointF onDot((std::round(corner.x() / dot.width()) + 1e-3) * dot.width(),
                        (std::round(corner.y() / dot.height()) + 1e-3) * dot.height());
    const QPointF at = linear.mapRect(pixels).topLeft();
    return linear * QTransform::fromTranslate(onDot.x() - at.x(), onDot.y() - at.y());
}

// From picture pixels to points on a job page: the label's page, or that page turned a quarter clockwise
// so that its top edge runs along the turned page's right edge.
QTransform pictureToJobPage(const Json &labelData, bool turned, const QSize &picture)
{
    const QTransform onLabelPage = labelPictureOnPage(labelData, picture);
    if (!turned)
        return onLabelPage;
    const PdfPageFormat expanded = LabelExportCanvas::pdfPageFormatWithPrintOffset(labelData);
    return onLabelPage * QTransform::fromTranslate(-expanded.width / 2, -expanded.height / 2) * QTransform().rotate(90)
           * QTransform::fromTranslate(expanded.height / 2, expanded.width / 2);
}

PdfPicture drawJobPicture(const Json &labelData, double ratio)
{
    return drawLabelPdfPicture(labelData, ratio, SymbolModuleGrid::WholeDevicePixels);
}

// The resolution a label's picture is drawn at for a printer of `dpi`: that, one pixel a dot, or for a label whose
// picture would be past the largest drawn (a strip of metres on a fine printer), the printer's divided by the smallest
// whole number of at least kWholeDotsEnlargement that brings it within, each pixel a square of whole dots. Raises
// LabelExportError for a label no resolution of a dot an inch or more brings within.
double pictureDpiFor(const Json &labelData, double dpi)
{
    for (int dotsAPixel = 1;; dotsAPixel = std::max(dotsAPixel + 1, kWholeDotsEnlargement)) {
        try {
            labelPictureSize(labelData, ratioForDpi(dpi / dotsAPixel));
            return dpi / dotsAPixel;
        } catch (const LabelExportError &) {
            if (dpi / dotsAPixel < 1)
                throw;
        }
    }
}

// The pages' picture drawn anew for a printer of `dpi`.
void drawPagesAt(LabelJobPages &pages, double dpi)
{
    pages.dpi = pictureDpiFor(pages.labelData, dpi);
    pages.ratio = ratioForDpi(pages.dpi);
    pages.picture = drawJobPicture(pages.labelData, pages.ratio);
}

// How the label lies on the paper: at its own size where the paper's printable area is the label's size
// (or, for a landscape job, the label's unturned size: it is then printed upright) or a roll cut at its length,
// else as large as fits; always at its print offsets from the printable area's top-left corner, which never scale.
struct LabelOnPaper {
    Json labelData;
    bool turned = false;
    double scale = 1;
    QPointF at;

    QTransform pictureToPaper(const QSize &picture) const
    {
        const QTransform onJobPage = pictureToJobPage(labelData, turned, picture);
        const QPointF offset = onJobPage.mapRect(QRectF(QPointF(), QSizeF(picture))).topLeft();
        return onJobPage * QTransform::fromTranslate(-offset.x(), -offset.y()) * QTransform::fromScale(scale, scale)
               * QTransform::fromTranslate(at.x() + offset.x(), at.y() + offset.y());
    }
};

LabelOnPaper placeLabelOnPaper(const LabelJobPages &pages, const QRectF &area, bool cutAtLabel)
{
    const bool turned = labelLiesTurnedOnPaper(pages.labelData, pages.turned, area);
    const PdfPageFormat label = LabelExportCanvas::pdfPageFormat(pages.labelData);
    const QSizeF onPaper = turned ? label.transposed().size() : label.size();
    if (cutAtLabel || samePageSize(onPaper, area.size()))
        return {pages.labelData, turned, 1, area.topLeft()};
    const double fit = std::min(area.width() / onPaper.width(), area.height() / onPaper.height());
    return {pages.labelData, turned, fit, area.topLeft()};
}

QSize pictureSize(const PdfPicture &picture)
{
    return {picture.width, picture.height};
}

QByteArray jobPdf(const LabelJobPages &pages)
{
    const QSize size = pictureSize(pages.picture);
    return writePicturePdf(pages.picture, pages.page,
                           pictureOnWholeDots(pictureToJobPage(pages.labelData, pages.turned, size), size,
                                              pages.page.size(), pages.dpi),
                           pages.count);
}

bool canRaster(PrintingService &service)
{
    return service.capabilities().canRaster;
}

// The landscape step: the pages turned, or handed on as they are.
QByteArray turnForLandscape(PrintingService &service, LabelJobPages &pages, const QByteArray &pdf, bool landscape)
{
    if (!landscape) {
        printLogLine(QStringLiteral("[applyLandscape] skip inLen=") + length(pdf));
        return pdf;
    }
    try {
        if (!canRaster(service)) {
            printLogLine(QStringLiteral("[applyLandscape] skip canRaster=false inLen=") + length(pdf));
            return pdf;
        }
        const PdfPageFormat expanded = LabelExportCanvas::pdfPageFormatWithPrintOffset(pages.labelData);
        printLogLine(QStringLiteral("[applyLandscape] inLen=%1 ew=%2 eh=%3 pageW=%3 pageH=%2")
                         .arg(length(pdf), logReal(expanded.width), logReal(expanded.height)));
        LabelJobPages turned = pages;
        turned.turned = true;
        turned.page = {expanded.height, expanded.width, {}};
        const QByteArray out = jobPdf(turned);
        printLogLine(QStringLiteral("[applyLandscape] outLen=%1 pages=%2").arg(length(out)).arg(turned.count));
        pages = std::move(turned);
        return out;
    } catch (const std::exception &error) {
        printNoticeLine(QStringLiteral("[applyLandscape] catch e=%1 st=applyLandscapeLeft90Pdf")
                            .arg(QString::fromUtf8(error.what())));
        return pdf;
    }
}

} // namespace

bool labelDrawnOnePixelADot(const Json &labelData, double dpi)
{
    return sameResolution(pictureDpiFor(labelData, dpi), dpi);
}

LabelPrintJob buildLabelPrintJobPdf(PrintingService &service, const Json &labelData, bool landscape, int copies,
                                    double dpi)
{
    copies = std::clamp(copies, 1, kMaxCopies);
    auto pages = std::make_shared<LabelJobPages>();
    pages->labelData = labelData;
    drawPagesAt(*pages, dpi);
    pages->page = LabelExportCanvas::pdfPageFormatWithPrintOffset(labelData);
    const QByteArray base = jobPdf(*pages);
    printLogLine(QStringLiteral("[buildLabelPrintJobPdf] landscape=%1 copies=%2 baseLen=%3")
                     .arg(logBool(landscape))
                     .arg(copies)
                     .arg(length(base)));

    // Copies are pages that show the one picture.
    bool mergedOk = copies == 1;
    QByteArray pdf = base;
    if (copies > 1) {
        try {
            if (canRaster(service)) {
                pages->count = copies;
                pdf = jobPdf(*pages);
                mergedOk = true;
            }
        } catch (const std::exception &) {
            pages->count = 1;
        }
    }
    printLogLine(QStringLiteral("[buildLabelPrintJobPdf] afterCopies mergedOk=%1 pdfOutLen=%2")
                     .arg(logBool(mergedOk), length(pdf)));

    const QByteArray final = turnForLandscape(service, *pages, pdf, landscape);
    printLogLine(QStringLiteral("[buildLabelPrintJobPdf] finalLen=") + length(final));
    return {final, mergedOk, pages->count, std::move(pages)};
}

std::optional<LabelStripOnPaper> labelStripOnPaper(const Json &labelData, bool landscape, const PdfPageFormat &reported)
{
    const LabelPageOnPaper onPaper = labelPageOnPaper(labelData, landscape, reported);
    if (onPaper.passesThrough)
        return std::nullopt;
    LabelJobPages pages;
    pages.labelData = labelData;
    pages.turned = landscape;
    const LabelOnPaper placed = placeLabelOnPaper(pages, onPaper.paper.printableArea(), onPaper.cutAtLabel);
    // The strip's box through the mapping that lays the label's picture: a picture of the strip's own proportions.
    const QSize picture = labelCaptureSize(labelData);
    return LabelStripOnPaper{onPaper.paper.size(),
                             placed.pictureToPaper(picture).mapRect(QRectF(QPointF(), QSizeF(picture))), placed.turned};
}

QByteArray composeLabelPdfOntoSystemPaper(PrintingService &service, const LabelPrintJob &job, const Json &labelData,
                                          const PdfPageFormat &reported)
{
    const QByteArray &pdf = job.pdf;
    try {
        // A roll cut at any length gives each page the label's own length.
        const LabelPaperCut cut = labelPaperCut(labelData, job.pages && job.pages->turned, reported);
        const PdfPageFormat &paper = cut.paper;
        const bool rasters = canRaster(service);
        printLogLine(
            QStringLiteral("[composeLabel] enter labelLen=%1 canRaster=%2").arg(length(pdf), logBool(rasters)));
        if (!rasters) {
            printLogLine(QStringLiteral("[composeLabel] return rawPdf: canRaster=false"));
            return pdf;
        }
        const QMarginsF &m = paper.margins;
        const QRectF area = paper.printableArea();
        const double aw = area.width();
        const double ah = area.height();
        printLogLine(QStringLiteral("[composeLabel] paper w=%1 h=%2 mLTRB=%3,%4,%5,%6 aw=%7 ah=%8")
                         .arg(logReal(paper.width), logReal(paper.height), logReal(m.left()), logReal(m.top()),
                              logReal(m.right()), logReal(m.bottom()), logReal(aw), logReal(ah)));
        if (!area.isValid()) {
            printLogLine(QStringLiteral("[composeLabel] return rawPdf: aw/ah invalid"));
            return pdf;
        }
        // The job's pages as they are, turned for landscape or not.
        const PdfPageFormat expanded = LabelExportCanvas::pdfPageFormatWithPrintOffset(labelData);
        const QSizeF jobPage = job.pages ? job.pages->page.size() : expanded.size();
        const double dw = std::abs(aw - jobPage.width());
        const double dh = std::abs(ah - jobPage.height());
        printLogLine(QStringLiteral("[composeLabel] labelFmt w=%1 h=%2 dw=%3 dh=%4 tol=%5")
                         .arg(logReal(expanded.width), logReal(expanded.height), logReal(dw), logReal(dh),
                              logReal(kSamePageSizePt)));
        // The dots of the paper's printer; a paper that does not say keeps the job's.
        const double dpi = paper.dotsPerInch > 0 ? paper.dotsPerInch : job.pages ? job.pages->dpi : kLabelPrintDpi;
        if (samePageSize(jobPage, area.size())) {
            if (!job.pages || sameResolution(job.pages->dpi, pictureDpiFor(labelData, dpi))) {
                printLogLine(QStringLiteral("[composeLabel] return rawPdf: passthrough printable~labelFmt"));
                return pdf;
            }
            LabelJobPages redrawn = *job.pages;
            drawPagesAt(redrawn, dpi);
            printLogLine(QStringLiteral("[composeLabel] passthrough redrawn dpi=") + logReal(dpi));
            return jobPdf(redrawn);
        }
        if (!job.pages) {
            printLogLine(QStringLiteral("[composeLabel] return rawPdf: rasterCount=0"));
            return pdf;
        }

        const LabelJobPages &pages = *job.pages;
        const LabelOnPaper placed = placeLabelOnPaper(pages, area, cut.cutAtLabel);
        // Each pixel one dot of the paper at the size the label prints: drawn anew where the job's is not.
        const double needed = ratioForDpi(dpi * placed.scale);
        const PdfPicture picture =
            sameResolution(pages.ratio, needed) ? pages.picture : drawJobPicture(pages.labelData, needed);
        for (int n = 1; n <= pages.count; ++n)
            printLogLine(QStringLiteral("[composeLabel] raster n=%1 size=%2x%3").arg(n).arg(picture.width).arg(picture.height));
        const QSize size = pictureSize(picture);
        const QByteArray out = writePicturePdf(picture, {paper.width, paper.height, {}},
                                               pictureOnWholeDots(placed.pictureToPaper(size), size, paper.size(), dpi),
                                               pages.count);
        printLogLine(QStringLiteral("[composeLabel] composed n=%1 outLen=%2").arg(pages.count).arg(length(out)));
        return out;
    } catch (const std::exception &error) {
        printNoticeLine(QStringLiteral("[composeLabel] catch e=%1 st=composeLabelPdfOntoSystemPaper")
                            .arg(QString::fromUtf8(error.what())));
        return pdf;
    }
}
