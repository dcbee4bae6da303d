/*
 * Turns a print job's PDF into a new PDF whose pages are pictures at a printer's dots, and can
 * save it to a file. The page order is settled first, then thinned to the pages that need
 * rendering. The rasteriser's bands feed one deflating writer, and when a page is done its picture
 * is stored and laid on that page and on the repeats that follow it.
 */
#include "print/pdf_file_print.h"

#include "print/label_export_error.h"
#include "print/pdf_rasteriser.h"
#include "print/picture_pdf_writer.h"

#include <QSaveFile>
#include <QSize>
#include <QTransform>

#include <memory>

namespace {

// A page's picture deflated as its bands arrive, so that the page never exists whole at the printer's dots.
class BandedPagePicture {
public:
    explicit BandedPagePicture(PictureDeflate deflate) : _deflate(deflate) {}

    void take(const QImage &band, int top, const QSize &pixels)
    {
        // The band at row 0 opens a fresh writer sized for the whole page, so a page's bands must
        // arrive from the top down.
        if (top == 0)
            _writer = std::make_unique<PicturePdfWriter>(pixels.width(), pixels.height(), _deflate);
        _writer->addRows(band);
    }
    PdfPicture finish()
    {
        PdfPicture picture = _writer->finishPicture();
        _writer.reset();
        return picture;
    }

private:
    PictureDeflate _deflate;
    std::unique_ptr<PicturePdfWriter> _writer;
};

} // namespace

QByteArray pdfPagesOnDots(double dpi, const PdfPrintJob &job, const std::optional<QList<int>> &pages,
                          const std::optional<QSizeF> &medium)
{
    const QList<QSizeF> sizes = pdfPagePointSizes(job.pdf);
    QList<int> order = pages.value_or(QList<int>());
    if (!pages) {
        for (int page = 0; page < sizes.size(); ++page)
            order.append(page);
    }
    // What remains indexes `sizes` safely and matches what the rasteriser will accept, which keeps
    // `next` in step with the rendered pages.
    order.removeIf([&sizes](int page) { return page < 0 || page >= sizes.size(); });
    // Only a page that does not show the picture of the page just before it is rendered; the pages after it that
    // repeat it (a run of copies, a picture printed again) show its picture, stored once.
    QList<int> rendered;
    // With order 0, 1, 2, 5 and pages 1 and 2 repeating, only 0 and 5 are rendered; with order 0,
    // 2, page 2 is rendered too, as page 1 is not before it.
    for (qsizetype at = 0; at < order.size(); ++at)
        if (at == 0 || order[at] != order[at - 1] + 1 || !job.repeatsPreviousPage(order[at]))
            rendered.append(order[at]);
    PicturePdfDocument document;
    qsizetype next = 0; // in `order`
    const auto addPages = [&](const PdfPicture &picture) {
        const int handle = document.addPicture(picture);
        const QSize pixels(picture.width, picture.height);
        const QRectF box = pagePictureOnDots(pixels, dpi);
        // At 72 dpi a 100-pixel width scales by 0.9995 and starts at 0.02 points.
        const QTransform onDots = QTransform::fromScale(box.width() / pixels.width(), box.height() / pixels.height())
                                  * QTransform::fromTranslate(box.left(), box.top());
        // The loop condition is the opposite of the test that filled `rendered`, so it stops at
        // the next rendered page.
        do {
            const QSizeF size = medium.value_or(sizes.value(order[next]));
            document.addPage({size.width(), size.height(), {}}, onDots, handle);
            ++next;
        } while (next < order.size() && order[next] == order[next - 1] + 1 && job.repeatsPreviousPage(order[next]));
    };
    BandedPagePicture drawn(job.photographs ? PictureDeflate::photograph : PictureDeflate::fastest);
    rasterisePdfPagesInBands(
        job.pdf, dpi, rendered,
        [&drawn](const QImage &band, int top, const QSize &pixels) { drawn.take(band, top, pixels); },
        [&](int) {
            addPages(drawn.finish());
            return true;
        });
    return document.pageCount() == 0 ? QByteArray() : document.finish();
}

bool printPdfPagesToFile(const QString &path, double dpi, const PdfPrintJob &job)
{
    try {
        const QByteArray pdf = pdfPagesOnDots(dpi, job);
        // QSaveFile replaces the target only on commit, so a failed write leaves an existing file
        // as it was.
        QSaveFile file(path);
        return !pdf.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(pdf) == pdf.size() && file.commit();
    } catch (const PrintingServiceError &) {
        return false;
    } catch (const LabelExportError &) {
        return false;
    }
}
