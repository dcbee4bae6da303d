#include "image_print/image_print_pdf.h"

#include "image_print/image_print_paper.h"
#include "print/label_export_error.h"
#include "print/pdf_document_writer.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include <cmath>

namespace {

std::optional<int> rasterSide(double points)
{
    const double pixels = std::round(points * imagePrintRasterPerPoint);
    if (!std::isfinite(pixels))
        return std::nullopt;
    return int(std::clamp(pixels, 1.0, double(imagePrintRasterMaxSide)));
}

// Where the whole picture goes on a d × e raster: kept in proportion and centred, or across the full width.
QRectF pictureTarget(QSizeF picture, int d, int e, bool scaleEqual)
{
    const double iw = picture.width(), ih = picture.height();
    if (scaleEqual) {
        const double o = std::min(d / iw, e / ih);
        return QRectF((d - iw * o) / 2, (e - ih * o) / 2, iw * o, ih * o);
    }
    return QRectF(0, 0, d, ih * (d / iw));
}

} // namespace

std::optional<QByteArray> readImageFileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (bytes.isEmpty() || file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

QList<ImagePrintPage> collectImagePrintPages(const QList<PickedSlot> &slots, int start, int end)
{
    QList<ImagePrintPage> pages;
    for (int i = std::max(start, 1) - 1; i < std::min<int>(end, int(slots.size())); ++i)
        if (std::optional<QByteArray> bytes = readImageFileBytes(slots[i].ref.filePath))
            pages.append({std::move(*bytes), slots[i].scaleEqual});
    return pages;
}

PdfPageFormat imagePrintPdfFormatMm(double widthMm, double heightMm)
{
    return {widthMm * kPointsPerMm, heightMm * kPointsPerMm, {}};
}

QList<PdfPageFormat> imagePrintPageFormats(const QString &paperKind, double widthMm, double heightMm,
                                           const QList<ImagePrintPage> &pages)
{
    QList<PdfPageFormat> formats;
    for (const ImagePrintPage &page : pages) {
        const double pageHeight = paperKind == rollPaperKind
                                      ? rollPageHeightMm(widthMm, imageBytesPixelSize(page.bytes)).value_or(heightMm)
                                      : heightMm;
        formats.append(imagePrintPdfFormatMm(widthMm, pageHeight));
    }
    return formats;
}

std::optional<QImage> rasterImageForPage(const QByteArray &picture, bool scaleEqual, double heightPt, double widthPt)
{
    const std::optional<int> d = rasterSide(widthPt), e = rasterSide(heightPt);
    if (!d || !e)
        return std::nullopt;
    QBuffer buffer;
    buffer.setData(picture);
    QImageReader reader(&buffer);
    // A camera picture is decoded straight at the size it takes on the raster (JPEG scales while decoding).
    const QSize full = reader.size();
    if (full.isValid() && !full.isEmpty()) {
        const QSize needed = pictureTarget(full, *d, *e, scaleEqual).size().toSize().expandedTo({1, 1});
        if (needed.width() < full.width() && needed.height() < full.height())
            reader.setScaledSize(needed);
    }
    const QImage frame = reader.read();
    if (frame.isNull() || frame.width() <= 0 || frame.height() <= 0)
        return std::nullopt;
    // Opaque: transparent parts of the picture end up on the white ground.
    QImage raster(*d, *e, QImage::Format_RGB32);
    if (raster.isNull())
        return std::nullopt;
    raster.fill(Qt::white);
    {
        QPainter painter(&raster);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(pictureTarget(full.isValid() ? QSizeF(full) : QSizeF(frame.size()), *d, *e, scaleEqual),
                          frame);
    }
    return raster;
}

QByteArray buildImagePrintPdfBytes(const QList<PdfPageFormat> &formats, const QList<ImagePrintPage> &pages)
{
    PdfDocumentWriter writer;
    for (int i = 0; i < pages.size() && i < formats.size(); ++i) {
        const QByteArray &picture = pages[i].bytes;
        if (picture.isEmpty())
            continue;
        const PdfPageFormat &format = formats[i];
        const QRectF page(0, 0, format.width, format.height);
        const std::optional<QImage> raster =
            rasterImageForPage(picture, pages[i].scaleEqual, format.height, format.width);
        QPainter &painter = writer.addPage(format);
        if (raster) {
            painter.drawImage(page, *raster);
            continue;
        }
        // A picture Qt's reader refused: the writer gets the bytes as they are, or the build fails.
        const QImage own = QImage::fromData(picture);
        if (own.isNull())
            throw LabelExportError("pdf");
        painter.drawImage(fitPictureTopLeft(own.size(), page), own);
    }
    return writer.finish();
}

ImagePrintDocument buildImagePrintDocument(const QString &paperKind, const QString &sizeId,
                                           const QList<ImagePrintPage> &pages)
{
    ImagePrintDocument document;
    document.formats = imagePrintPageFormats(paperKind, imagePrintPageWidthMm(paperKind, sizeId),
                                             imagePrintPageHeightMm(paperKind, sizeId), pages);
    document.pdf = buildImagePrintPdfBytes(document.formats, pages);
    return document;
}

QString imagePrintJobName(const QList<PickedSlot> &slots, int start)
{
    const int index = start - 1;
    QString name = index >= 0 && index < slots.size() ? slots[index].ref.displayName : QString();
    const QString base = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    const int dot = base.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        name.chop(base.size() - dot);
    if (name.isEmpty())
        name = QStringLiteral("image_print");
    return name + QStringLiteral(".pdf");
}
