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
    void take(const QImage &band, int top, const QSize &pixels)
    {
        if (top == 0)
            _writer = std::make_unique<PicturePdfWriter>(pixels.width(), pixels.height());
        // Opaque rows go to the writer as three channels without a conversion there.
        _writer->addRows(band.convertToFormat(QImage::Format_RGB888));
    }
    PdfPicture finish()
    {
        PdfPicture picture = _writer->finishPicture();
        _writer.reset();
        return picture;
    }

private:
    std::unique_ptr<PicturePdfWriter> _writer;
};

bool samePicture(const PdfPicture &a, const PdfPicture &b)
{
    return a.width == b.width && a.height == b.height && a.coloured == b.coloured && a.opaque == b.opaque
           && a.colour == b.colour && a.alpha == b.alpha;
}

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
    order.removeIf([&sizes](int page) { return page < 0 || page >= sizes.size(); });
    PicturePdfDocument document;
    int handle = -1;
    PdfPicture previous;
    const auto addPage = [&](const PdfPicture &picture) {
        // A picture the same as the one before (a run of copies) is stored once.
        if (handle < 0 || !samePicture(picture, previous)) {
            handle = document.addPicture(picture);
            previous = picture;
        }
        const QSizeF size = medium.value_or(sizes.value(order.value(document.pageCount())));
        const QSize pixels(picture.width, picture.height);
        const QRectF box = pagePictureOnDots(pixels, dpi);
        document.addPage({size.width(), size.height(), {}},
                         QTransform::fromScale(box.width() / pixels.width(), box.height() / pixels.height())
                             * QTransform::fromTranslate(box.left(), box.top()),
                         handle);
    };
    BandedPagePicture drawn;
    const PdfBandSink take = [&drawn](const QImage &band, int top, const QSize &pixels) {
        drawn.take(band, top, pixels);
    };
    if (job.identicalPages && !order.isEmpty()) {
        // A job whose pages are all the same is rendered once, however many pages it has.
        rasterisePdfPagesInBands(job.pdf, dpi, QList<int>{order.first()}, take, [&](int) {
            const PdfPicture picture = drawn.finish();
            for (qsizetype page = 0; page < order.size(); ++page)
                addPage(picture);
            return true;
        });
    } else {
        rasterisePdfPagesInBands(job.pdf, dpi, order, take, [&](int) {
            addPage(drawn.finish());
            return true;
        });
    }
    return document.pageCount() == 0 ? QByteArray() : document.finish();
}

bool printPdfPagesToFile(const QString &path, double dpi, const PdfPrintJob &job)
{
    try {
        const QByteArray pdf = pdfPagesOnDots(dpi, job);
        QSaveFile file(path);
        return !pdf.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(pdf) == pdf.size() && file.commit();
    } catch (const PrintingServiceError &) {
        return false;
    } catch (const LabelExportError &) {
        return false;
    }
}
