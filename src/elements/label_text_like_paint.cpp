#include "elements/label_text_like_paint.h"

#include "elements/label_text_like_elements.h"
#include "model/element_map.h"
#include "model/label_italic_slant.h"
#include "model/label_rotated_text_block.h"
#include "model/label_spread_text.h"
#include "model/text_element_map.h"
#include "model/text_label_text_metrics.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <variant>

namespace {

constexpr double padding = 3;

struct PlainText {
    QtLaidOutText lines;
};
struct RotatedBlock {};
struct EditorArea {};
using Display = std::variant<PlainText, LabelSpreadLines, RotatedBlock, EditorArea>;

// Everything one paint needs, read and laid out once.
struct TextLikeLayout {
    LabelTextStyle labelStyle;
    TextLayoutStyle drawStyle;
    QString text;
    Display display;
    QSizeF childSize;
    double bleed = 0;
    QRectF block; // child and both bleed margins, placed in the element's box
};

TextLayoutStyle drawingStyle(const Json &element, const LabelTextStyle &keys, double fontPx)
{
    TextLayoutStyle style = textLabelPainterStyleForElement(element, fontPx);
    style.colour = keys.invert ? QColor(Qt::white) : keys.fontColor;
    style.underline = keys.fontDecoration == 1;
    style.strikeOut = keys.fontDecoration == 2;
    return style;
}

TextLikeLayout layOutTextLike(const Json &element, const QString &text, bool inlineEditing)
{
    TextLikeLayout layout;
    layout.labelStyle = readLabelTextStyle(element);
    layout.text = text;
    const LabelTextStyle &keys = layout.labelStyle;
    const double fontPx = keys.effectiveFontSize();
    layout.drawStyle = drawingStyle(element, keys, fontPx);

    const QSizeF box = labelElementDrawBox(element).size();
    const QSizeF content(box.width() - 2 * padding, box.height() - 2 * padding);
    const LabelCaptionTextClip clip(content.width(), content.height(), keys.fontStyle, fontPx);
    const QSizeF available = clip.childMaxSize();
    layout.bleed = clip.bleed;

    if (inlineEditing) {
        layout.display = EditorArea{};
        layout.childSize = available;
    } else if (keys.textReversed) {
        layout.display = RotatedBlock{};
        layout.childSize = available;
    } else {
        // Only what the box can show is laid out, once: lines below it are never made. Spread lines break as
        // they do without letter spacing.
        TextLayoutStyle lineStyle = layout.drawStyle;
        if (keys.textAlign == 3)
            lineStyle.letterSpacing = 0.0;
        QtLaidOutText lines = qtTextEngine().layOutVisible(text, lineStyle, available.width(), available.height());
        if (keys.textAlign == 3) {
            const TextBlockMetrics &shown = lines.metrics();
            const int end = shown.lines.isEmpty() ? 0 : shown.lines.last().start + shown.lines.last().length;
            LabelSpreadLines spread = layoutSpreadLines(text.left(end), available.width(), layout.drawStyle);
            layout.childSize = spread.size().boundedTo(available);
            layout.display = std::move(spread);
        } else {
            // As wide as the longest unwrapped line, at most the available width (a line broken at the width
            // was wider); as high as the wrapped lines.
            const TextBlockMetrics &shown = lines.metrics();
            const double width = lines.wrapped() ? available.width() : std::min(shown.width, available.width());
            layout.childSize = QSizeF(width, std::min(shown.height, available.height()));
            layout.display = PlainText{std::move(lines)};
        }
    }

    const QRectF whole = clip.clipRect(layout.childSize);
    const double freeWidth = content.width() - whole.width();
    const double left = keys.textAlign == 1 ? freeWidth / 2 : keys.textAlign == 2 ? freeWidth : 0;
    layout.block = QRectF(QPointF(padding + left, padding + (content.height() - whole.height()) / 2), whole.size());
    return layout;
}

LabelLineAlignment lineAlignment(std::int64_t textAlign)
{
    return textAlign == 1   ? LabelLineAlignment::centre
           : textAlign == 2 ? LabelLineAlignment::right
                            : LabelLineAlignment::left;
}

// Draws the display with its top left corner at the origin.
void paintDisplay(QPainter &painter, const TextLikeLayout &layout)
{
    const LabelTextStyle &keys = layout.labelStyle;
    if (const auto *plain = std::get_if<PlainText>(&layout.display)) {
        plain->lines.draw(painter, QPointF(0, 0), layout.drawStyle.colour, lineAlignment(keys.textAlign),
                          layout.childSize.width());
    } else if (const auto *spread = std::get_if<LabelSpreadLines>(&layout.display)) {
        paintSpreadLines(painter, *spread, keys.fontStyle);
    } else if (std::holds_alternative<RotatedBlock>(layout.display)) {
        TextLayoutStyle glyphStyle = layout.drawStyle;
        glyphStyle.italic = keys.fontStyle; // vertical text takes the italic font instead of the slant
        paintRotatedTextBlock(painter,
                              placeRotatedTextBlock(layout.text, glyphStyle, keys.letterSpacing, keys.lineSpacing,
                                                    int(keys.textAlign), layout.childSize),
                              glyphStyle);
    }
}

// Draws the block with its top left corner at the origin: the inverted ground, then the display inside the
// caption clip, sheared when italic.
void paintBlock(QPainter &painter, const TextLikeLayout &layout)
{
    const QRectF blockArea(QPointF(0, 0), layout.block.size());
    if (layout.labelStyle.invert)
        painter.fillRect(blockArea, Qt::black);
    painter.setClipRect(blockArea, Qt::IntersectClip);
    painter.translate(layout.bleed, 0);
    const bool slanted = layout.labelStyle.fontStyle && !layout.labelStyle.textReversed;
    painter.setTransform(labelItalicSlantTransform(slanted, QRectF(QPointF(0, 0), layout.childSize)), true);
    paintDisplay(painter, layout);
}

// paintBlock into a picture at the device's resolution, then that picture at the painter's opacity.
void paintBlockThroughLayer(QPainter &painter, const TextLikeLayout &layout)
{
    const QTransform toDevice = painter.combinedTransform();
    const double sx = std::hypot(toDevice.m11(), toDevice.m12());
    const double sy = std::hypot(toDevice.m21(), toDevice.m22());
    const QSize size(int(std::ceil(layout.block.width() * sx)), int(std::ceil(layout.block.height() * sy)));
    if (size.isEmpty())
        return;
    QImage layer(size, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    QPainter layerPainter(&layer);
    layerPainter.setRenderHints(painter.renderHints());
    layerPainter.scale(sx, sy);
    paintBlock(layerPainter, layout);
    layerPainter.end();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), layout.block.size()), layer);
}

} // namespace

void paintLabelTextLikeElement(QPainter &painter, const Json &element, bool inlineEditing)
{
    const TextLikeLayout layout = layOutTextLike(element, labelTextLikeShownText(element), inlineEditing);
    const double opacity = labelElementOpacity(element) / 100;
    if (opacity <= 0)
        return;
    painter.save();
    painter.translate(layout.block.topLeft());
    painter.setOpacity(painter.opacity() * opacity);
    // White text on its own black ground must fade as one picture; everything else can fade piece by piece.
    if (opacity < 1 && layout.labelStyle.invert)
        paintBlockThroughLayer(painter, layout);
    else
        paintBlock(painter, layout);
    painter.restore();
}

QRectF labelTextLikeDrawnBlock(const Json &element, bool inlineEditing)
{
    return layOutTextLike(element, labelTextLikeShownText(element), inlineEditing).block;
}

LabelTextLikeEditorPlacement labelTextLikeEditorPlacement(const Json &element)
{
    const TextLikeLayout layout = layOutTextLike(element, labelTextLikeShownText(element), true);
    const LabelTextStyle &keys = layout.labelStyle;
    LabelTextLikeEditorPlacement placement;
    placement.area = QRectF(layout.block.topLeft() + QPointF(layout.bleed, 0), layout.childSize);
    placement.style = layout.drawStyle;
    placement.align = keys.textAlign == 1 ? Qt::AlignHCenter : keys.textAlign == 2 ? Qt::AlignRight : Qt::AlignLeft;
    placement.slanted = keys.fontStyle && !keys.textReversed;
    return placement;
}
