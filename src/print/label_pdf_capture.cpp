#include "print/label_pdf_capture.h"

#include "model/label_map.h"
#include "print/label_capture_pictures.h"
#include "print/label_export_canvas.h"
#include "print/label_export_error.h"
#include "print/pdf_document_writer.h"
#include "print/picture_encoding.h"
#include "print/picture_memory.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kLongestCaptureSide = 4096.0;

Json withoutPrintOffsets(const Json &labelData)
{
    Json copy = labelData;
    if (copy.is_object()) {
        copy["hOffset"] = 0.0;
        copy["vOffset"] = 0.0;
    }
    return copy;
}

// The ratio keeps ordinary labels within 4096 px a side; only strips of metres pass these, and they fail as
// a picture that cannot be made instead of a wrong one.
constexpr double kLargestCaptureSide = 32767.0;
constexpr double kLargestCapturePixels = 8192.0 * 8192.0;

// Whole pixels covering `logical` × ratio; the small allowance keeps 4096.0000001 from becoming 4097.
int capturePixels(double logical, double ratio)
{
    const double pixels = std::ceil(logical * ratio - 1e-6);
    if (!(pixels <= kLargestCaptureSide))
        throw LabelExportError("picture");
    return static_cast<int>(std::max(1.0, pixels));
}

} // namespace

double labelCapturePixelRatio(const Json &labelData)
{
    const double contentScale = std::max(labelElementContentScale(labelData), 1.0);
    const QSizeF rotated = LabelExportCanvas::sizeLogical(labelData);
    const double longest = std::max({rotated.width(), rotated.height(), 1.0});
    const double ratio = std::min(std::clamp(4.0 * contentScale, 4.0, 16.0), kLongestCaptureSide / longest);
    return std::clamp(ratio, 0.125, 16.0);
}

QImage captureLabelImage(const Json &labelData)
{
    const QSizeF unrotated = LabelExportCanvas::sizeLogicalUnrotated(labelData);
    const QSizeF rotated = LabelExportCanvas::sizeLogical(labelData);
    const int quarterTurns = LabelExportCanvas::viewRotationQuarterTurns(labelData);
    const double ratio = labelCapturePixelRatio(labelData);
    precacheLabelImagesForCapture(labelData);
    keepLargePictureMemoryForReuse();

    const int width = capturePixels(rotated.width(), ratio);
    const int height = capturePixels(rotated.height(), ratio);
    if (double(width) * height > kLargestCapturePixels)
        throw LabelExportError("picture");
    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        throw LabelExportError("picture");
    picture.fill(Qt::transparent);

    QPainter painter(&picture);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.scale(ratio, ratio);
    // The strip turns clockwise about its centre, which then sits in the centre of the turned box.
    painter.translate(rotated.width() / 2, rotated.height() / 2);
    painter.rotate(90.0 * quarterTurns);
    painter.translate(-unrotated.width() / 2, -unrotated.height() / 2);
    LabelExportCanvas(labelData).paint(painter);
    painter.end();
    // Straight alpha, converted in place: PNG rows and the PDF writer take it without another copy.
    picture.convertTo(QImage::Format_ARGB32);
    return picture;
}


QImage buildLabelImage(const Json &labelData) { return captureLabelImage(withoutPrintOffsets(labelData)); }

QByteArray buildLabelPngBytes(const Json &labelData) { return encodePng(buildLabelImage(labelData)); }

QByteArray buildLabelPdfBytes(const Json &labelData)
{
    const PdfPrintLayout layout = LabelExportCanvas::pdfPrintLayout(labelData);
    const PdfPageFormat page = LabelExportCanvas::pdfPageFormatWithPrintOffset(labelData);
    const QImage picture = buildLabelImage(labelData);

    PdfDocumentWriter writer;
    const QRectF stripBox(layout.left, layout.top, layout.pageWidth - layout.left, layout.pageHeight - layout.top);
    writer.addPage(page).drawImage(fitPictureTopLeft(picture.size(), stripBox), picture);
    return writer.finish();
}
