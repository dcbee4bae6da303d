#include "image_print/image_print_pdf.h"

#include "image_print/image_print_paper.h"
#include "platform/work_pools.h"
#include "print/label_export_error.h"
#include "print/pdf_document_writer.h"
#include "print/picture_pdf_writer.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QUnhandledException>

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

// The picture decoded for a page raster of `raster` pixels, and the rectangle it is drawn into there.
struct PageDrawing {
    QImage frame;
    QRectF target;
    QSize raster;
};

std::optional<PageDrawing> decodeForPage(const QByteArray &picture, bool scaleEqual, double heightPt, double widthPt)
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
    PageDrawing drawing{reader.read(), {}, QSize(*d, *e)};
    if (drawing.frame.isNull() || drawing.frame.width() <= 0 || drawing.frame.height() <= 0)
        return std::nullopt;
    drawing.target =
        pictureTarget(full.isValid() ? QSizeF(full) : QSizeF(drawing.frame.size()), *d, *e, scaleEqual);
    return drawing;
}

// The rows of the page raster from `top` down, as many as `band` holds: white, then the picture over it.
void paintPageRows(QImage &band, int top, const PageDrawing &drawing)
{
    band.fill(Qt::white);
    const QRectF rows(0, top, band.width(), band.height());
    if (!rows.intersects(drawing.target))
        return;
    QPainter painter(&band);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(0, -top);
    // A frame decoded at its target's size is copied onto whole pixels (at most half a pixel, 0.04 mm, off)
    // instead of being resampled.
    if (drawing.frame.size() == drawing.target.size().toSize())
        painter.drawImage(drawing.target.topLeft().toPoint(), drawing.frame);
    else
        painter.drawImage(drawing.target, drawing.frame);
}

// The page raster deflated a band of rows at a time, so that the whole raster never exists; none when the
// picture does not decode.
std::optional<PdfPicture> pagePdfPicture(const QByteArray &picture, bool scaleEqual, double heightPt, double widthPt)
{
    const std::optional<PageDrawing> drawing = decodeForPage(picture, scaleEqual, heightPt, widthPt);
    if (!drawing)
        return std::nullopt;
    const QSize raster = drawing->raster;
    PicturePdfWriter writer(raster.width(), raster.height());
    constexpr int bandRows = 128;
    // Opaque rows in the PDF's own channel order: the writer takes them without converting a pixel.
    QImage band(raster.width(), std::min(bandRows, raster.height()), QImage::Format_RGB888);
    if (band.isNull())
        return std::nullopt;
    for (int top = 0; top < raster.height(); top += bandRows) {
        if (raster.height() - top < band.height())
            band = QImage(raster.width(), raster.height() - top, QImage::Format_RGB888);
        paintPageRows(band, top, *drawing);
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
    const std::optional<PageDrawing> drawing = decodeForPage(picture, scaleEqual, heightPt, widthPt);
    if (!drawing)
        return std::nullopt;
    // Opaque: transparent parts of the picture end up on the white ground.
    QImage raster(drawing->raster, QImage::Format_RGB32);
    if (raster.isNull())
        return std::nullopt;
    paintPageRows(raster, 0, *drawing);
    return raster;
}

QByteArray buildImagePrintPdfBytes(const QList<PdfPageFormat> &formats, const QList<ImagePrintPage> &pages)
{
    const int count = int(std::min(pages.size(), formats.size()));
    // Pages are decoded, rasterised and written on workers, a few at a time so that the memory stays bounded,
    // each deflating its rows on workers in turn; this thread only lays the finished pictures into the document.
    constexpr int pagesInFlight = 3;
    std::deque<QFuture<std::optional<PdfPicture>>> pictures;
    int next = 0;
    PicturePdfDocument document;
    for (int i = 0; i < count; ++i) {
        for (; next < count && int(pictures.size()) < pagesInFlight; ++next) {
            const PdfPageFormat format = formats[next];
            pictures.push_back(runOnPool(WorkPool::Print, [bytes = pages[next].bytes, scaleEqual = pages[next].scaleEqual,
                                                             format] {
                return pagePdfPicture(bytes, scaleEqual, format.height, format.width);
            }));
        }
        std::optional<PdfPicture> picture;
        try {
            picture = pictures.front().result();
        } catch (const QUnhandledException &failure) {
            // The writer's own error, raised on the worker.
            if (failure.exception())
                std::rethrow_exception(failure.exception());
            throw LabelExportError("pdf");
        }
        pictures.pop_front();
        const QByteArray &bytes = pages[i].bytes;
        if (bytes.isEmpty())
            continue;
        const QRectF page(0, 0, formats[i].width, formats[i].height);
        if (picture) {
            document.addPage(formats[i], page, *picture);
            continue;
        }
        // A picture Qt's reader refused: the writer gets the bytes as they are, or the build fails.
        const QImage own = QImage::fromData(bytes);
        if (own.isNull())
            throw LabelExportError("pdf");
        document.addPage(formats[i], fitPictureTopLeft(own.size(), page), pdfPictureOf(own));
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
    for (qsizetype i = 0; i < pages.size(); ++i)
        document.repeatsPageBefore.append(i > 0 && pages[i].scaleEqual == pages[i - 1].scaleEqual
                                          && document.formats[i].size() == document.formats[i - 1].size()
                                          && pages[i].bytes == pages[i - 1].bytes);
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
