/*
 * Draws a caption into a picture so that it sits as it did in a smaller preview, and returns the
 * result as PNG. captionScale() turns preview measures into picture pixels, a QTextDocument wraps
 * and measures the text, and the block is then placed, shifted by its offsets and painted.
 */
#include "image_print/image_text_composition.h"

#include "image_print/animated_png.h"
#include "image_print/image_print_pdf.h"

#include <QBuffer>
#include <QFont>
#include <QImageReader>
#include <QPainter>
#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <QTextOption>

#include <cmath>

namespace {

const QColor captionColour(0xFF18191A);

Qt::Alignment lineAlignment(int horizontalAlign)
{
    switch (horizontalAlign) {
    case 0:
        return Qt::AlignLeft;
    case 1:
        return Qt::AlignHCenter;
    default:
        return Qt::AlignRight;
    }
}

// Where a block of `block` pixels lies along a side of `side` pixels with a margin.
double placed(int align, double side, double block, double margin)
{
    switch (align) {
    case 0:
        return margin;
    case 1:
        return (side - block) / 2;
    default:
        return side - block - margin;
    }
}

} // namespace

CaptionScale captionScale(int pictureWidth, double previewWidth, double fontSize)
{
    // A preview width that is not finite or not above 1 falls back to the picture's own, which
    // makes the scale 1. A picture 2000 wide seen at 400 with font size 20 gives scale 5, a font
    // of 100 pixels and a margin of 60.
    const double pw = std::isfinite(previewWidth) && previewWidth > 1 ? previewWidth : double(pictureWidth);
    const double scale = std::clamp(pictureWidth / pw, 0.05, 200.0);
    return {scale, std::clamp(scale * fontSize, 8.0, 4000.0), 12 * scale};
}

QFont captionFont(double pixelSize)
{
    QFont font;
    // Qt takes no pixel size below 1.
    font.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    font.setWeight(QFont::Medium);
    return font;
}

std::optional<QByteArray> composeImageWithTextPng(const QString &path, const ImageCaption &caption)
{
    const QString text = caption.text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const std::optional<QByteArray> bytes = readImageFileBytes(path);
    if (!bytes)
        return std::nullopt;
    QBuffer buffer;
    buffer.setData(*bytes);
    QImage picture = QImageReader(&buffer).read();
    if (picture.isNull() || picture.width() < 1 || picture.height() < 1)
        return std::nullopt;
    // QPainter cannot draw on indexed images, and this format also keeps transparency.
    picture = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const double w = picture.width(), h = picture.height();
    const CaptionScale scale = captionScale(picture.width(), caption.previewWidth, caption.fontSize);
    const double p = scale.marginPx;

    QTextDocument document;
    // The document adds no margin of its own, so the measured size is the text's alone.
    document.setDocumentMargin(0);
    document.setDefaultFont(captionFont(scale.fontPx));
    QTextOption option(lineAlignment(caption.horizontalAlign));
    // A word longer than the line is broken instead of running past the width.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document.setDefaultTextOption(option);
    document.setPlainText(text);
    document.setTextWidth(std::clamp(w - 2 * p, 1.0, w));
    // Both depend on the wrapping, so they are read after the text width is set.
    const double tw = document.idealWidth(), th = document.size().height();

    double x = placed(caption.horizontalAlign, w, tw, p) + caption.horizontalOffset * w / 100;
    // std::clamp needs a lower bound no greater than the upper, so a block larger than the picture
    // keeps its computed place.
    if (tw <= w)
        x = std::clamp(x, 0.0, w - tw);
    double y = placed(caption.verticalAlign, h, th, p) + caption.verticalOffset * h / 100;
    if (th <= h)
        y = std::clamp(y, 0.0, h - th);

    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The lines are aligned within the laid-out width; the block starts where its widest line does.
    const double layoutWidth = document.textWidth();
    // A centred block 600 wide in a layout of 1880 starts 640 in, so the painter moves 640 further
    // left to bring the text itself to x.
    const double shift = lineAlignment(caption.horizontalAlign) == Qt::AlignLeft ? 0
                         : lineAlignment(caption.horizontalAlign) == Qt::AlignHCenter ? (layoutWidth - tw) / 2
                                                                                      : layoutWidth - tw;
    painter.translate(x - shift, y);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, captionColour);
    document.documentLayout()->draw(&painter, context);
    // The painter must let go of the image before it is encoded.
    painter.end();
    QByteArray png = encodePngLevel6(picture);
    return png.isEmpty() ? std::nullopt : std::optional<QByteArray>(png);
}
