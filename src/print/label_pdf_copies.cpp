#include "print/label_pdf_copies.h"

#include "print/label_export_canvas.h"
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

// How the label lies on the paper: at its own size where the paper's printable area is the label's size
// (or, for a landscape job, the label's unturned size: it is then printed upright), else as large as fits;
// always at its print offsets from the printable area's top-left corner, which never scale.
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

LabelOnPaper placeLabelOnPaper(const LabelJobPages &pages, const QRectF &area)
{
    const bool turned = labelLiesTurnedOnPaper(pages.labelData, pages.turned, area);
    const PdfPageFormat label = LabelExportCanvas::pdfPageFormat(pages.labelData);
    const QSizeF onPaper = turned ? label.transposed().size() : label.size();
    if (samePageSize(onPaper, area.size()))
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
    return writePicturePdf(pages.picture, pages.page,
                           pictureToJobPage(pages.labelData, pages.turned, pictureSize(pages.picture)), pages.count);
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

LabelPrintJob buildLabelPrintJobPdf(PrintingService &service, const Json &labelData, bool landscape, int copies)
{
    copies = std::clamp(copies, 1, kMaxCopies);
    auto pages = std::make_shared<LabelJobPages>();
    pages->labelData = labelData;
    pages->ratio = ratioForDpi(kLabelPrintDpi);
    pages->picture = drawLabelPdfPicture(labelData, pages->ratio);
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

QByteArray composeLabelPdfOntoSystemPaper(PrintingService &service, const LabelPrintJob &job, const Json &labelData,
                                          const PdfPageFormat &paper)
{
    const QByteArray &pdf = job.pdf;
    try {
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
        if (samePageSize(jobPage, area.size())) {
            printLogLine(QStringLiteral("[composeLabel] return rawPdf: passthrough printable~labelFmt"));
            return pdf;
        }
        if (!job.pages) {
            printLogLine(QStringLiteral("[composeLabel] return rawPdf: rasterCount=0"));
            return pdf;
        }

        const LabelJobPages &pages = *job.pages;
        const LabelOnPaper placed = placeLabelOnPaper(pages, area);
        // A label enlarged past its picture's resolution is drawn anew at the size it prints.
        const double needed = ratioForDpi(kLabelPrintDpi * placed.scale);
        const PdfPicture picture =
            pages.ratio < needed * 0.999 ? drawLabelPdfPicture(pages.labelData, needed) : pages.picture;
        for (int n = 1; n <= pages.count; ++n)
            printLogLine(QStringLiteral("[composeLabel] raster n=%1 size=%2x%3").arg(n).arg(picture.width).arg(picture.height));
        const QByteArray out = writePicturePdf(picture, {paper.width, paper.height, {}},
                                               placed.pictureToPaper(pictureSize(picture)), pages.count);
        printLogLine(QStringLiteral("[composeLabel] composed n=%1 outLen=%2").arg(pages.count).arg(length(out)));
        return out;
    } catch (const std::exception &error) {
        printNoticeLine(QStringLiteral("[composeLabel] catch e=%1 st=composeLabelPdfOntoSystemPaper")
                            .arg(QString::fromUtf8(error.what())));
        return pdf;
    }
}
