#include "print/pdf_file_print.h"

#include "print/label_export_error.h"
#include "print/pdf_rasteriser.h"
#include "print/picture_pdf_writer.h"

#include <QSaveFile>
#include <QTransform>

QByteArray pdfPagesOnDots(double dpi, const PdfPrintJob &job, const std::optional<QList<int>> &pages,
                          const std::optional<QSizeF> &medium)
{
    const QList<QSizeF> sizes = pdfPagePointSizes(job.pdf);
    QList<int> order = pages.value_or(QList<int>());
    if (!pages) {
        for (int page = 0; page < sizes.size(); ++page)
            order.append(page);
    }
    PicturePdfDocument document;
    int handle = -1;
    qint64 pictureKey = 0;
    const PdfRasterSink addPage = [&](const QImage &picture) {
        if (handle < 0 || picture.cacheKey() != pictureKey) {
            handle = document.addPicture(pdfPictureOf(picture));
            pictureKey = picture.cacheKey();
        }
        const QSizeF size = medium.value_or(sizes.value(order.value(document.pageCount())));
        const QRectF box = pagePictureOnDots(picture.size(), dpi);
        document.addPage({size.width(), size.height(), {}},
                         QTransform::fromScale(box.width() / picture.width(), box.height() / picture.height())
                             * QTransform::fromTranslate(box.left(), box.top()),
                         handle);
        return document.pageCount() < order.size();
    };
    // A job whose pages are all the same is rendered once, however many pages it has.
    if (job.identicalPages)
        rasteriseIdenticalPdfPages(job.pdf, dpi, addPage);
    else
        rasterisePdfPages(job.pdf, dpi, order, shareRepeatedPictures(addPage));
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
