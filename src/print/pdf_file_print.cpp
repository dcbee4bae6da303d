#include "print/pdf_file_print.h"

#include "print/label_export_error.h"
#include "print/pdf_rasteriser.h"
#include "print/picture_pdf_writer.h"

#include <QSaveFile>
#include <QTransform>

bool printPdfPagesToFile(const QString &path, double dpi, const PdfPrintJob &job)
{
    try {
        const QList<QSizeF> sizes = pdfPagePointSizes(job.pdf);
        PicturePdfDocument document;
        int handle = -1;
        qint64 pictureKey = 0;
        // A picture handed on again (a run of copies) is stored once.
        const PdfRasterSink addPage = [&](const QImage &picture) {
            if (handle < 0 || picture.cacheKey() != pictureKey) {
                handle = document.addPicture(pdfPictureOf(picture));
                pictureKey = picture.cacheKey();
            }
            const QSizeF size = sizes.value(document.pageCount());
            const QRectF box = pagePictureOnDots(picture.size(), dpi);
            document.addPage({size.width(), size.height(), {}},
                             QTransform::fromScale(box.width() / picture.width(), box.height() / picture.height())
                                 * QTransform::fromTranslate(box.left(), box.top()),
                             handle);
            return true;
        };
        if (job.identicalPages)
            rasteriseIdenticalPdfPages(job.pdf, dpi, addPage);
        else
            rasterisePdfPages(job.pdf, dpi, std::nullopt, shareRepeatedPictures(addPage));
        if (document.pageCount() == 0)
            return false;
        const QByteArray pdf = document.finish();
        QSaveFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(pdf) == pdf.size() && file.commit();
    } catch (const PrintingServiceError &) {
        return false;
    } catch (const LabelExportError &) {
        return false;
    }
}
