#include "print/label_pdf_copies.h"

#include "print/label_export_canvas.h"
#include "print/label_pdf_capture.h"
#include "print/pdf_document_writer.h"
#include "print/pdf_rasteriser.h"
#include "print/print_log.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMaxCopies = 999;
constexpr double kPassthroughTolerancePt = 1.5;

QString length(const QByteArray &bytes)
{
    return QString::number(bytes.size());
}

// Rasterises pages in order and hands each on, repeated pages as one picture.
void forEachRaster(PrintingService &service, const QByteArray &pdf, const std::optional<QList<int>> &pages,
                   const std::function<void(const QImage &)> &onPage)
{
    service.rasterisePdf(pdf, kPrintRasterDpi, pages, shareRepeatedPictures([&](const QImage &raster) {
                             onPage(raster);
                             return true;
                         }));
}

// Rasterises every page, or, when the input holds `identicalPages` pages known to be equal, the first
// one once, handed on for each of them.
void forEachPageRaster(PrintingService &service, const QByteArray &pdf, std::optional<int> identicalPages,
                       const std::function<void(const QImage &)> &onPage)
{
    if (!identicalPages) {
        forEachRaster(service, pdf, std::nullopt, onPage);
        return;
    }
    forEachRaster(service, pdf, QList<int>{0}, [&](const QImage &raster) {
        for (int page = 0; page < *identicalPages; ++page)
            onPage(raster);
    });
}

// The landscape step; `identicalPages` as for forEachPageRaster.
QByteArray landscape(PrintingService &service, const QByteArray &pdf, const Json &labelData, bool landscape,
                     std::optional<int> identicalPages)
{
    if (!landscape) {
        printLogLine(QStringLiteral("[applyLandscape] skip inLen=") + length(pdf));
        return pdf;
    }
    try {
        if (!service.capabilities().canRaster) {
            printLogLine(QStringLiteral("[applyLandscape] skip canRaster=false inLen=") + length(pdf));
            return pdf;
        }
        const PdfPageFormat expanded = LabelExportCanvas::pdfPageFormatWithPrintOffset(labelData);
        const double ew = expanded.width, eh = expanded.height;
        printLogLine(QStringLiteral("[applyLandscape] inLen=%1 ew=%2 eh=%3 pageW=%3 pageH=%2")
                         .arg(length(pdf), logReal(ew), logReal(eh)));

        PdfDocumentWriter writer;
        const auto addTurnedPage = [&](const QImage &raster) {
            QPainter &painter = writer.addPage({eh, ew, {}});
            painter.fillRect(QRectF(0, 0, eh, ew), Qt::white);
            const QSizeF size = QSizeF(raster.size()).scaled(QSizeF(ew, eh), Qt::KeepAspectRatio);
            painter.translate(eh / 2, ew / 2);
            painter.rotate(90);
            painter.drawImage(QRectF(QPointF(-size.width() / 2, -size.height() / 2), size), raster);
        };
        forEachPageRaster(service, pdf, identicalPages, addTurnedPage);
        if (writer.pageCount() == 0) {
            printLogLine(QStringLiteral("[applyLandscape] skip pageCount=0"));
            return pdf;
        }
        const int pages = writer.pageCount();
        const QByteArray out = writer.finish();
        printLogLine(QStringLiteral("[applyLandscape] outLen=%1 pages=%2").arg(length(out)).arg(pages));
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
    const QByteArray base = buildLabelPdfBytes(labelData);
    printLogLine(QStringLiteral("[buildLabelPrintJobPdf] landscape=%1 copies=%2 baseLen=%3")
                     .arg(logBool(landscape))
                     .arg(copies)
                     .arg(length(base)));
    const LabelPrintJob withCopies = buildLabelPdfWithCopies(service, base, labelData, copies);
    printLogLine(QStringLiteral("[buildLabelPrintJobPdf] afterCopies mergedOk=%1 pdfOutLen=%2")
                     .arg(logBool(withCopies.mergedOk), length(withCopies.pdf)));
    // Merged copies are pages of one and the same picture: turning the first stands for all of them,
    // and the turned pages are again all the same.
    const QByteArray final = ::landscape(service, withCopies.pdf, labelData, landscape, withCopies.identicalPages);
    printLogLine(QStringLiteral("[buildLabelPrintJobPdf] finalLen=") + length(final));
    return {final, withCopies.mergedOk, withCopies.identicalPages};
}

LabelPrintJob buildLabelPdfWithCopies(PrintingService &service, const QByteArray &pdf, const Json &labelData,
                                      int copies)
{
    copies = std::clamp(copies, 1, kMaxCopies);
    if (copies == 1)
        return {pdf, true, 1};
    try {
        if (!service.capabilities().canRaster)
            return {pdf, false, std::nullopt};
        QImage picture;
        service.rasterisePdf(pdf, kPrintRasterDpi, QList<int>{0}, [&](const QImage &raster) {
            picture = raster;
            return false;
        });
        if (picture.isNull())
            return {pdf, false, std::nullopt};
        const PdfPageFormat expanded = LabelExportCanvas::pdfPageFormatWithPrintOffset(labelData);
        const QRectF target = fitPictureTopLeft(picture.size(), QRectF(0, 0, expanded.width, expanded.height));
        PdfDocumentWriter writer;
        for (int copy = 0; copy < copies; ++copy)
            writer.addPage(expanded).drawImage(target, picture);
        return {writer.finish(), true, copies};
    } catch (const std::exception &) {
        return {pdf, false, std::nullopt};
    }
}

QByteArray applyLandscapeLeft90Pdf(PrintingService &service, const QByteArray &pdf, const Json &labelData,
                                   bool landscape)
{
    return ::landscape(service, pdf, labelData, landscape, std::nullopt);
}

QByteArray composeLabelPdfOntoSystemPaper(PrintingService &service, const QByteArray &pdf, const Json &labelData,
                                          const PdfPageFormat &paper, std::optional<int> identicalPages)
{
    try {
        const bool canRaster = service.capabilities().canRaster;
        printLogLine(
            QStringLiteral("[composeLabel] enter labelLen=%1 canRaster=%2").arg(length(pdf), logBool(canRaster)));
        if (!canRaster) {
            printLogLine(QStringLiteral("[composeLabel] return rawPdf: canRaster=false"));
            return pdf;
        }
        const QMarginsF &m = paper.margins;
        const double aw = paper.width - m.left() - m.right();
        const double ah = paper.height - m.top() - m.bottom();
        printLogLine(QStringLiteral("[composeLabel] paper w=%1 h=%2 mLTRB=%3,%4,%5,%6 aw=%7 ah=%8")
                         .arg(logReal(paper.width), logReal(paper.height), logReal(m.left()), logReal(m.top()),
                              logReal(m.right()), logReal(m.bottom()), logReal(aw), logReal(ah)));
        if (!(aw > 0) || !(ah > 0)) {
            printLogLine(QStringLiteral("[composeLabel] return rawPdf: aw/ah invalid"));
            return pdf;
        }
        // Compared with the unturned label page even when the job was turned for landscape.
        const PdfPageFormat expanded = LabelExportCanvas::pdfPageFormatWithPrintOffset(labelData);
        const double dw = std::abs(aw - expanded.width);
        const double dh = std::abs(ah - expanded.height);
        printLogLine(QStringLiteral("[composeLabel] labelFmt w=%1 h=%2 dw=%3 dh=%4 tol=%5")
                         .arg(logReal(expanded.width), logReal(expanded.height), logReal(dw), logReal(dh),
                              logReal(kPassthroughTolerancePt)));
        if (dw <= kPassthroughTolerancePt && dh <= kPassthroughTolerancePt) {
            printLogLine(QStringLiteral("[composeLabel] return rawPdf: passthrough printable~labelFmt"));
            return pdf;
        }

        PdfDocumentWriter writer;
        const PdfPageFormat page{paper.width, paper.height, {}};
        forEachPageRaster(service, pdf, identicalPages, [&](const QImage &raster) {
            printLogLine(QStringLiteral("[composeLabel] raster n=%1 size=%2x%3")
                             .arg(writer.pageCount() + 1)
                             .arg(raster.width())
                             .arg(raster.height()));
            writer.addPage(page).drawImage(fitPictureTopLeft(raster.size(), QRectF(m.left(), m.top(), aw, ah)), raster);
        });
        if (writer.pageCount() == 0) {
            printLogLine(QStringLiteral("[composeLabel] return rawPdf: rasterCount=0"));
            return pdf;
        }
        const int pages = writer.pageCount();
        const QByteArray out = writer.finish();
        printLogLine(QStringLiteral("[composeLabel] composed n=%1 outLen=%2").arg(pages).arg(length(out)));
        return out;
    } catch (const std::exception &error) {
        printNoticeLine(QStringLiteral("[composeLabel] catch e=%1 st=composeLabelPdfOntoSystemPaper")
                            .arg(QString::fromUtf8(error.what())));
        return pdf;
    }
}
