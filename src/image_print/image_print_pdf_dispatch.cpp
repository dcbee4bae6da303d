#include "image_print/image_print_pdf_dispatch.h"

#include "print/label_pdf_copies.h"
#include "print/pdf_document_writer.h"
#include "print/print_route.h"
#include "print/roll_cut.h"
#include "services/label_file_name.h"

#include <QPainter>

#include <algorithm>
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
        const QRectF area = paper.printableArea();
        if (!area.isValid())
            return pdf;
        const double aw = area.width(), ah = area.height();
        PdfDocumentWriter writer;
        service.rasterisePdf(pdf, kPrintRasterDpi, std::nullopt, [&](const QImage &raster) {
            const double rw = raster.width(), rh = raster.height();
            const double pw = rw / pixelsPerPoint, ph = rh / pixelsPerPoint;
            // A page as wide as a roll cut at any length keeps its own length, whatever the paper's length; on a
            // roll of fixed length only a short page is cut after the picture.
            if (rollCutsPageAtItsLength(paper, pw, matchTolerance)
                || (std::abs(aw - pw) <= matchTolerance && ph < 0.48 * ah)) {
                const double height = aw * rh / rw;
                writer.addPage(paperCutAt(paper, height)).drawImage(QRectF(m.left(), m.top(), aw, height), raster);
                return true;
            }
            const bool turned = std::abs(aw - ph) <= matchTolerance && std::abs(ah - pw) <= matchTolerance;
            QPainter &painter = writer.addPage({paper.width, paper.height, m});
            if (turned) {
                // A quarter turn counter-clockwise: the picture's top edge runs along the left side.
                painter.save();
                painter.translate(m.left(), m.top() + ah);
                painter.rotate(-90);
                painter.drawImage(QRectF(0, 0, ah, aw), raster);
                painter.restore();
            } else {
                painter.drawImage(fitPictureTopLeft(raster.size(), area), raster);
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
    const PdfLayoutCallback layout = [&service, pdf](const PdfPageFormat &paper) {
        return PdfPrintJob(composeImagePdfOntoSystemPaper(service, pdf, paper));
    };
    // The document holds one copy: more copies are more jobs. A direct job that fails leaves the rest to the
    // system print dialog.
    copies = std::clamp(copies, 1, 999);
    switch (choosePrintRoute(selected, printers, service.capabilities(), false, copies)) {
    case PrintRoute::shareVirtual: service.sharePdf(pdf, labelFileBaseName(jobName)); return;
    case PrintRoute::wpsToMicrosoft:
        if (service.directPrintPdf(*microsoftPrintToPdfPrinter(printers), firstFormat, jobName, layout))
            return;
        break;
    case PrintRoute::multiCopy:
    case PrintRoute::single: {
        bool printed = true;
        for (int copy = 0; copy < copies && printed; ++copy)
            printed = service.directPrintPdf(*selected, firstFormat, jobName, layout).taken();
        if (printed)
            return;
        break;
    }
    case PrintRoute::layoutOnly:
    case PrintRoute::wpsFallback:
    case PrintRoute::notDirect:
    case PrintRoute::noPrinter: break;
    }
    service.layoutPdf(firstFormat, jobName, layout);
}
