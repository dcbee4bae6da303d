#include "image_print/image_print_pdf_dispatch.h"

#include "print/label_pdf_copies.h"
#include "print/pdf_document_writer.h"
#include "print/pdf_rasteriser.h"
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
// How near a page must come to the paper to go on it as it is: Qt gives a printer's papers in whole points.
constexpr double asItIsTolerance = 1;

// How a page of `page` points lies on the paper: cut from the paper at its own length (as wide as a roll cut at any
// length, or a short page as wide as a long roll), turned a quarter (the turned page matches the printable area), or
// fitted into the printable area.
enum class PageOnPaper { cutAtItsLength, turned, fitted };

PageOnPaper pageOnPaper(const PdfPageFormat &paper, const QSizeF &page)
{
    const QRectF area = paper.printableArea();
    const double aw = area.width(), ah = area.height();
    if (rollCutsPageAtItsLength(paper, page.width(), matchTolerance)
        || (std::abs(aw - page.width()) <= matchTolerance && page.height() < 0.48 * ah))
        return PageOnPaper::cutAtItsLength;
    if (std::abs(aw - page.height()) <= matchTolerance && std::abs(ah - page.width()) <= matchTolerance)
        return PageOnPaper::turned;
    return PageOnPaper::fitted;
}

// Whether the paper takes every page as it is, as the composition would lay it anyway: the paper has no margins and
// each page is as wide as the paper, cut at its own length or as long as the paper, upright. Each page then goes to
// the printer as built, rendered once at its dots, instead of rendered, written and rendered again.
bool paperTakesPagesAsTheyAre(const QByteArray &pdf, const PdfPageFormat &paper)
{
    if (!paper.margins.isNull())
        return false;
    const QList<QSizeF> pages = pdfPagePointSizes(pdf);
    return !pages.isEmpty() && std::all_of(pages.begin(), pages.end(), [&paper](const QSizeF &page) {
        const PageOnPaper lies = pageOnPaper(paper, page);
        return lies != PageOnPaper::turned && std::abs(page.width() - paper.width) <= asItIsTolerance
               && (lies == PageOnPaper::cutAtItsLength || std::abs(page.height() - paper.height) <= asItIsTolerance);
    });
}

} // namespace

QByteArray composeImagePdfOntoSystemPaper(PrintingService &service, const QByteArray &pdf, const PdfPageFormat &paper)
{
    try {
        if (!service.capabilities().canRaster)
            return pdf;
        const QMarginsF &m = paper.margins;
        const QRectF area = paper.printableArea();
        if (!area.isValid() || paperTakesPagesAsTheyAre(pdf, paper))
            return pdf;
        const double aw = area.width(), ah = area.height();
        PdfDocumentWriter writer;
        service.rasterisePdf(pdf, kPrintRasterDpi, std::nullopt, [&](const QImage &raster) {
            const double rw = raster.width(), rh = raster.height();
            switch (pageOnPaper(paper, QSizeF(rw, rh) / pixelsPerPoint)) {
            case PageOnPaper::cutAtItsLength: {
                // A page as wide as a roll cut at any length keeps its own length, whatever the paper's length; on a
                // roll of fixed length only a short page is cut after the picture.
                const double height = aw * rh / rw;
                writer.addPage(paperCutAt(paper, height)).drawImage(QRectF(m.left(), m.top(), aw, height), raster);
                break;
            }
            case PageOnPaper::turned: {
                // A quarter turn counter-clockwise: the picture's top edge runs along the left side.
                QPainter &painter = writer.addPage({paper.width, paper.height, m});
                painter.translate(m.left(), m.top() + ah);
                painter.rotate(-90);
                painter.drawImage(QRectF(0, 0, ah, aw), raster);
                break;
            }
            case PageOnPaper::fitted:
                writer.addPage({paper.width, paper.height, m}).drawImage(fitPictureTopLeft(raster.size(), area), raster);
                break;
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

QString runImagePrintDispatch(PrintingService &service, const QList<PrinterRecord> &printers, int copies,
                              QString jobName, const QByteArray &pdf, const std::optional<PrinterRecord> &selected,
                              const PdfPageFormat &firstFormat, const QList<bool> &repeatsPageBefore)
{
    if (!jobName.toLower().endsWith(QLatin1String(".pdf")))
        jobName += QStringLiteral(".pdf");
    // The composition lays each page on a page of its own, so a page that repeats the one before still does.
    const PdfLayoutCallback layout = [&service, pdf, repeatsPageBefore](const PdfPageFormat &paper) {
        PdfPrintJob job(composeImagePdfOntoSystemPaper(service, pdf, paper));
        job.repeatsPageBefore = repeatsPageBefore;
        job.photographs = true;
        return job;
    };
    // The document holds one copy: more copies are more jobs. A direct job that fails leaves the rest to the
    // system print dialog.
    copies = std::clamp(copies, 1, 999);
    switch (choosePrintRoute(selected, printers, service.capabilities(), false, copies)) {
    case PrintRoute::shareVirtual: service.sharePdf(pdf, labelFileBaseName(jobName)); return {};
    case PrintRoute::wpsToMicrosoft:
        if (const PrintOutcome printed =
                service.directPrintPdf(*microsoftPrintToPdfPrinter(printers), firstFormat, jobName, layout))
            return printed.reason;
        break;
    case PrintRoute::multiCopy:
    case PrintRoute::single: {
        PrintOutcome printed = PrintOutcome::succeeded();
        QString waits;
        for (int copy = 0; copy < copies && printed; ++copy) {
            printed = service.directPrintPdf(*selected, firstFormat, jobName, layout);
            if (printed.state == PrintOutcome::State::held)
                waits = printed.reason;
        }
        if (printed)
            return waits;
        break;
    }
    case PrintRoute::layoutOnly:
    case PrintRoute::wpsFallback:
    case PrintRoute::notDirect:
    case PrintRoute::noPrinter: break;
    }
    const PrintOutcome printed = service.layoutPdf(firstFormat, jobName, layout);
    return printed.taken() ? printed.reason : QString();
}
