/*
 * Measures text-like elements and writes the sizes back into them. Style keys are read from the
 * element, turned into a layout style and given to the text engine; margins and minimums are then
 * added to the result. Text in vertical direction (textReversed) goes through rotatedSize, which
 * yields width and height together. For a horizontal text element the width is fitted first, and
 * the height follows from wrapping at that width. The fitting helpers read the keys afresh from
 * the element, so new values must be stored before they are called.
 */
#include "model/text_label_text_metrics.h"

#include "model/element_change.h"
#include "model/element_kinds.h"
#include "model/element_map.h"
#include "model/label_fonts.h"
#include "model/label_italic_slant.h"
#include "model/label_rotated_text_block.h"
#include "model/label_spread_text.h"
#include "model/map_readers.h"
#include "model/serial_number_content.h"
#include "model/text_element_map.h"
#include "model/time_content.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kSpreadAlign = 3;

// Lets an empty text or line be measured as one space, so that it is laid out in the element's
// font like any other.
QString orBlank(const QString &text)
{
    return text.isEmpty() ? QStringLiteral(" ") : text;
}

TextLayoutStyle layoutStyle(const LabelTextStyle &keys, double fontPx)
{
    TextLayoutStyle style;
    style.family = fontFamilyKeyToPainter(keys.fontFamily);
    style.fontPx = fontPx;
    style.bold = keys.fontWeight;
    style.letterSpacing = keys.letterSpacing;
    // Only the font size carries the scale factor: 14 px at scale 2 with lineSpacing 2 gives a
    // line box of 30, not 32.
    style.lineHeight = fontPx + keys.lineSpacing;
    return style;
}

double italicBleed(const LabelTextStyle &keys)
{
    return labelItalicHorizontalBleed(keys.fontStyle, keys.effectiveFontSize());
}

void writeSize(Json &element, const QSizeF &size)
{
    writeNumber(element, "width", size.width());
    writeNumber(element, "height", size.height());
}

// Measures the text as given; callers that want an empty text to count as a blank pass it through
// orBlank first.
QSizeF rotatedSize(const LabelTextStyle &keys, const QString &text, const TextEngine &engine)
{
    const RotatedTextBlockMetrics block = measureRotatedTextBlockContent(
        text, layoutStyle(keys, keys.effectiveFontSize()), keys.letterSpacing, keys.lineSpacing, engine);
    return {std::max(block.width + 6.0, 40.0), std::max(block.height + 6.0, 24.0)};
}

void fitTextWidth(Json &element, const QString &text, const TextEngine &engine)
{
    const LabelTextStyle keys = readLabelTextStyle(element);
    // Vertical text gets its width from rotatedSize instead, and spread text fills whatever width
    // the element has, so neither follows its widest line.
    if (keys.textReversed || keys.textAlign == kSpreadAlign)
        return;
    const TextLayoutStyle style = layoutStyle(keys, keys.effectiveFontSize());
    double widest = 0.0;
    // Each line is laid out alone and without a wrap width. Breaks are unified first, or a
    // carriage return would stay at the end of a measured line.
    for (const QString &line :
         QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n')))
        widest = std::max(widest, engine.layoutText(orBlank(line), style).width);
    const double need =
        std::clamp(widest + 8.0 + 2.0 * italicBleed(keys) + 6.0, 40.0, 9999.0) + labelItalicSkewOuterWidthBump(element);
    // Smaller differences keep the stored width: 114 stays when the need is 114.2.
    if (std::abs(need - readNumber(element, "width", 80.0)) >= 0.25)
        writeNumber(element, "width", need);
}

void recalcTextHeight(Json &element, const TextEngine &engine)
{
    const LabelTextStyle keys = readLabelTextStyle(element);
    const std::optional<QString> content = readOptionalText(element, "content");
    // Both sides depend on the block here, so they are written together and the width fitting
    // below is skipped.
    if (keys.textReversed) {
        writeSize(element, rotatedSize(keys, orBlank(content.value_or(QString())), engine));
        return;
    }
    // Must come before the height: the next step reads the stored width back and wraps at it.
    fitTextWidth(element, content.value_or(QStringLiteral(" ")), engine);
    double height =
        computeTextLabelHeightForElement(element, keys.effectiveFontSize(), readNumber(element, "width", 80.0), engine);
    // An italic element keeps a stored height above the computed one; without a stored height the
    // computed one stands.
    if (keys.fontStyle)
        if (const auto current = readOptionalNumber(element, "height"))
            height = std::max(height, *current);
    writeNumber(element, "height", height);
}

void refitText(Json &element, const TextEngine &engine)
{
    fitTextWidth(element, readText(element, "content"), engine);
    recalcTextHeight(element, engine);
}

} // namespace

TextLayoutStyle textLabelPainterStyleForElement(const Json &element, double fontPx)
{
    return layoutStyle(readLabelTextStyle(element), fontPx);
}

// No wrap width is passed, so only line breaks in the text start new lines. An upright layout of
// 100 by 32 gives 106 by 38 before the skew bump.
QSizeF computeTextLabelSizeForElement(const Json &element, const QString &text, const TextEngine &engine)
{
    const LabelTextStyle keys = readLabelTextStyle(element);
    if (keys.textReversed)
        return rotatedSize(keys, orBlank(text), engine);
    const TextBlockMetrics layout = engine.layoutText(orBlank(text), layoutStyle(keys, keys.effectiveFontSize()));
    const double width = layout.width + 6.0 + 2.0 * italicBleed(keys) + labelItalicSkewOuterWidthBump(element);
    return {std::max(width, 40.0), std::max(layout.height + 6.0, 24.0)};
}

QSizeF computeRotatedTextLabelSize(const Json &element, const QString &text, const TextEngine &engine)
{
    return rotatedSize(readLabelTextStyle(element), text, engine);
}

double computeTextLabelHeightForElement(const Json &element, double fontPx, double width, const TextEngine &engine)
{
    // The text comes from the element, not from a parameter, so a new content must be stored
    // before this is called.
    const QString content = orBlank(readText(element, "content"));
    const TextBlockMetrics layout = engine.layoutText(content, textLabelPainterStyleForElement(element, fontPx), width);
    // One 16 px line gives 24, two give 40. The margin is 8 here, while the other height
    // calculations add 6.
    return std::max(layout.height + 8.0, 24.0);
}

void expandTextLabelWidthForContentIfNeeded(Json &element, const QString &text, const TextEngine &engine)
{
    changeElementWholly(element, [&](Json &changed) { fitTextWidth(changed, text, engine); });
}

void recalcTextLabelHeight(Json &element, const TextEngine &engine)
{
    changeElementWholly(element, [&](Json &changed) { recalcTextHeight(changed, engine); });
}

void applyTextLabelContentChange(Json &element, const QString &text, const TextEngine &engine)
{
    changeElementWholly(element, [&](Json &changed) {
        // Stored before the refit because recalcTextHeight reads the content from the element.
        changed["content"] = toStdString(text);
        fitTextWidth(changed, text, engine);
        recalcTextHeight(changed, engine);
    });
}

void applyTextLabelSpacingChange(Json &element, std::optional<double> letterSpacing, std::optional<double> lineSpacing,
                                 const TextEngine &engine)
{
    changeElementWholly(element, [&](Json &changed) {
        // A spacing that is not given leaves its key untouched; those given must be in place
        // before refitText reads the style.
        if (lineSpacing)
            writeNumber(changed, "lineSpacing", *lineSpacing);
        if (letterSpacing)
            writeNumber(changed, "letterSpacing", *letterSpacing);
        refitText(changed, engine);
    });
}

void applyTextLabelFontChange(Json &element, const std::optional<QString> &fontKey,
                              const std::optional<NumberEntry> &fontSize, const TextEngine &engine)
{
    changeElementWholly(element, [&](Json &changed) {
        const double current = readNumber(changed, "fontSize", 14.0);
        if (fontKey)
            changed["fontFamily"] = toStdString(*fontKey);
        // An entry that did not read writes the current size back, so an element without the key
        // ends up with an explicit 14.
        if (fontSize)
            writeNumber(changed, "fontSize", fontSize->number.value_or(current));
        refitText(changed, engine);
    });
}

void recalcLabelTextLikeElementBoundsAfterDirection(Json &element, const TextEngine &engine)
{
    switch (labelElementKind(element)) {
    case ElementKind::Time: recalcTimeLabelElementBounds(element, engine); break;
    case ElementKind::SerialNumber: recalcSerialNumberLabelElementBounds(element, engine); break;
    case ElementKind::Text: recalcTextLabelHeight(element, engine); break;
    default: break;
    }
}

// Serial numbers use their shown text here, whereas recalcSerialNumberLabelElementBounds uses the
// trimmed one, so the two can differ for content with outer blanks.
QString textLikeContentForMetrics(const Json &element)
{
    const ElementKind kind = labelElementKind(element);
    if (kind == ElementKind::Time)
        return formatTimeLabelElementContent(element);
    if (kind == ElementKind::SerialNumber)
        return serialNumberShownText(element);
    return readText(element, "content", QStringLiteral(" "));
}

double computeTextLikeRequiredOuterHeightForWidth(const Json &element, double width, bool enforceMinOuterHeight,
                                                  const TextEngine &engine)
{
    const QString text = textLikeContentForMetrics(element);
    const LabelTextStyle keys = readLabelTextStyle(element);
    const double fontPx = keys.effectiveFontSize();
    const TextLayoutStyle style = layoutStyle(keys, fontPx);
    if (keys.textReversed) {
        if (enforceMinOuterHeight)
            return rotatedSize(keys, text, engine).height();
        // Leaves out rotatedSize because that would raise the height to its minimum of 24.
        return measureRotatedTextBlockContent(text, style, keys.letterSpacing, keys.lineSpacing, engine).height + 6.0;
    }
    // An upright element 100 wide leaves 94 for its text. The floor keeps the wrap width positive
    // for boxes narrower than their margins.
    const double inner = std::max(width - 6.0 - 2.0 * italicBleed(keys), 0.1);
    double height = 0.0;
    if (keys.textAlign == kSpreadAlign) {
        TextLayoutStyle spreadStyle = style;
        // Spreading sets the gaps between characters from the width, so the stored letter spacing
        // must not influence where lines break.
        spreadStyle.letterSpacing = 0.0;
        const qsizetype lines = splitIntoVisualLines(text, spreadStyle, inner, engine).size();
        // Three lines at 14 px with lineSpacing 2 give 3 × 16 + 6 = 54; an empty list still counts
        // as one line.
        height = std::max<qsizetype>(lines, 1) * (fontPx + keys.lineSpacing) + 6.0;
    } else {
        height = engine.layoutText(orBlank(text), style, inner).height + 6.0;
    }
    return enforceMinOuterHeight ? std::max(height, 24.0) : height;
}

// The stamp is formatted with the system clock at the time of the call, so the size belongs to
// that moment's text.
void recalcTimeLabelElementBounds(Json &element, const TextEngine &engine)
{
    changeElementWholly(element, [&](Json &changed) {
        writeSize(changed, computeTextLabelSizeForElement(changed, formatTimeLabelElementContent(changed), engine));
    });
}

void recalcSerialNumberLabelElementBounds(Json &element, const TextEngine &engine)
{
    changeElementWholly(element, [&](Json &changed) {
        writeSize(changed, computeTextLabelSizeForElement(changed, serialNumberMeasuredText(changed), engine));
    });
}
