#include "image_print/image_print_pdf_dispatch.h"

#include "print/label_pdf_copies.h"
#include "print/label_print_confirm.h"
#include "print/pdf_document_writer.h"
#include "print/qb_printer_list_hint.h"
#include "services/label_file_name.h"

#include <QPainter>

#include <cmath>

namespace {

constexpr double pixelsPerPoint = kPrintRasterDpi / 72;
// How near a page must come to the printable area to count as matching it, in points.
constexpr double matchTolerance = 3;

} // namespace

QByteArray composeImagePdfOntoSystemPaper(PrintingService &service, const QByteArray &pdf, const PdfPageFormat &paper)
{
    try {
        if (!service.capabilities().canRaster)
            return pdf;
        const QMarginsF &m = paper.margins;
        const double aw = paper.width - m.left() - m.right();
        const double ah = paper.height - m.top() - m.bottom();
        if (!(aw > 0) || !(ah > 0))
            return pdf;
        PdfDocumentWriter writer;
        service.rasterisePdf(pdf, kPrintRasterDpi, std::nullopt, [&](const QImage &raster) {
            const double rw = raster.width(), rh = raster.height();
            const double pw = rw / pixelsPerPoint, ph = rh / pixelsPerPoint;
            const bool turned = std::abs(aw - ph) <= matchTolerance && std::abs(ah - pw) <= matchTolerance;
            if (!turned && std::abs(aw - pw) <= matchTolerance && ph < 0.48 * ah) {
                // A short page on a long roll: the paper is cut after the picture.
                const double height = aw * rh / rw;
                writer.addPage({paper.width, height + m.top() + m.bottom(), m})
                    .drawImage(QRectF(m.left(), m.top(), aw, height), raster);
                return true;
            }
            QPainter &painter = writer.addPage({paper.width, paper.height, m});
            if (turned) {
                // A quarter turn counter-clockwise: the picture's top edge runs along the left side.
                painter.save();
                painter.translate(m.left(), m.top() + ah);
                painter.rotate(-90);
                painter.drawImage(QRectF(0, 0, ah, aw), raster);
                painter.restore();
            } else {
                painter.drawImage(fitPictureTopLeft(raster.size(), QRectF(m.left(), m.top(), aw, ah)), raster);
            }
            return true;
        });
        if (writer.pageCount() == 0)
            return pdf;
        return writer.finish();
    } catch (const std::exception &) {
        return pdf;
    }
}

void runImagePrintDispatch(PrintingService &service, const QList<PrinterRecord> &printers, int copies,
                           QString jobName, const QByteArray &pdf, const std::optional<PrinterRecord> &selected,
                           const PdfPageFormat &firstFormat)
{
    if (!jobName.toLower().endsWith(QLatin1String(".pdf")))
        jobName += QStringLiteral(".pdf");
    const PrintingCapabilities can = service.capabilities();
    const PdfLayoutCallback layout = [&service, pdf](const PdfPageFormat &paper) {
        return PdfPrintJob(composeImagePdfOntoSystemPaper(service, pdf, paper));
    };
    const bool layoutOnly = QbPrinterListHint::isLayoutOnly(selected);
    if (selected && !layoutOnly && isVirtualPdfSinkPrinter(*selected) && can.canShare) {
        service.sharePdf(pdf, labelFileBaseName(jobName));
        return;
    }
    if (selected && !layoutOnly) {
        if (isWpsPdfPrinter(*selected)) {
            const std::optional<PrinterRecord> microsoft = microsoftPrintToPdfPrinter(printers);
            if (microsoft && can.directPrint && service.directPrintPdf(*microsoft, firstFormat, jobName, layout))
                return;
        } else if (can.directPrint) {
            bool printed = true;
            for (int copy = 0; copy < std::clamp(copies, 1, 999) && printed; ++copy)
                printed = service.directPrintPdf(*selected, firstFormat, jobName, layout);
            if (printed)
                return;
        }
    }
    service.layoutPdf(firstFormat, jobName, layout);
}
