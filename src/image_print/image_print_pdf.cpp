#include "image_print/image_print_pdf.h"

#include "image_print/image_print_paper.h"
#include "print/label_export_error.h"
#include "print/pdf_document_writer.h"
#include "print/picture_pdf_writer.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>
#include <deque>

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

// The picture's channels deflated on workers, a band of rows at a time, without a copy of the picture.
PdfPicture pdfPicture(const QImage &picture)
{
    const bool premultiplied =
        picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32_Premultiplied;
    const QImage pixels = premultiplied ? picture : picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    PicturePdfWriter writer(pixels.width(), pixels.height());
    constexpr int bandRows = 128;
    for (int y = 0; y < pixels.height(); y += bandRows) {
        // An opaque picture's pixels read the same as premultiplied ones.
        const QImage band(pixels.constScanLine(y), pixels.width(), std::min(bandRows, pixels.height() - y),
                          pixels.bytesPerLine(), QImage::Format_ARGB32_Premultiplied);
        writer.addRows(band);
    }
    return writer.finishPicture();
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
        const QRectF target =
            pictureTarget(full.isValid() ? QSizeF(full) : QSizeF(frame.size()), *d, *e, scaleEqual);
        // A frame decoded at its target's size is copied onto whole pixels (at most half a pixel, 0.04 mm, off)
        // instead of being resampled.
        if (frame.size() == target.size().toSize())
            painter.drawImage(target.topLeft().toPoint(), frame);
        else
            painter.drawImage(target, frame);
    }
    return raster;
}

QByteArray buildImagePrintPdfBytes(const QList<PdfPageFormat> &formats, const QList<ImagePrintPage> &pages)
{
    const int count = int(std::min(pages.size(), formats.size()));
    // The next pages are decoded and rasterised on workers while this thread writes the current one, whose
    // rows are deflated on workers in turn; a few pages ahead at most, so that the memory stays bounded.
    constexpr int pagesAhead = 2;
    std::deque<QFuture<std::optional<QImage>>> rasters;
    int next = 0;
    const auto startRasters = [&] {
        for (; next < count && int(rasters.size()) <= pagesAhead; ++next) {
            const PdfPageFormat format = formats[next];
            rasters.push_back(QtConcurrent::run(rasterImageForPage, pages[next].bytes, pages[next].scaleEqual,
                                                format.height, format.width));
        }
    };
    PicturePdfDocument document;
    for (int i = 0; i < count; ++i) {
        startRasters();
        const std::optional<QImage> raster = rasters.front().result();
        rasters.pop_front();
        const QByteArray &picture = pages[i].bytes;
        if (picture.isEmpty())
            continue;
        const QRectF page(0, 0, formats[i].width, formats[i].height);
        if (raster) {
            document.addPage(formats[i], page, pdfPicture(*raster));
            continue;
        }
        // A picture Qt's reader refused: the writer gets the bytes as they are, or the build fails.
        const QImage own = QImage::fromData(picture);
        if (own.isNull())
            throw LabelExportError("pdf");
        document.addPage(formats[i], fitPictureTopLeft(own.size(), page), pdfPicture(own));
    }
    return document.finish();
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
