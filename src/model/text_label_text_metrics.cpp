#include "model/text_label_text_metrics.h"

#include "model/element_change.h"
#include "model/label_fonts.h"
#include "model/label_italic_slant.h"
#include "model/label_rotated_text_block.h"
#include "model/label_spread_text.h"
#include "model/map_readers.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kSpreadAlign = 3;

QString orBlank(const QString &text)
{
    return text.isEmpty() ? QStringLiteral(" ") : text;
}

bool isReversed(const Json &element)
{
    return readBool(element, "textReversed");
}

double italicBleed(const Json &element, double fontPx)
{
    return labelItalicHorizontalBleed(readBool(element, "fontStyle"), fontPx);
}

void writeSize(Json &element, const QSizeF &size)
{
    writeNumber(element, "width", size.width());
    writeNumber(element, "height", size.height());
}

void fitTextWidth(Json &element, const QString &text, const TextEngine &engine)
{
    if (isReversed(element) || readInteger(element, "textAlign", 0) == kSpreadAlign)
        return;
    const double fontPx = textLabelEffectiveFontPx(element);
    const LabelTextStyle style = textLabelPainterStyleForElement(element, fontPx);
    double widest = 0.0;
    for (const QString &line : QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n')))
        widest = std::max(widest, engine.layoutText(orBlank(line), style).width);
    const double need = std::clamp(widest + 8.0 + 2.0 * italicBleed(element, fontPx) + 6.0, 40.0, 9999.0)
                        + labelItalicSkewOuterWidthBump(element);
    if (std::abs(need - readNumber(element, "width", 80.0)) >= 0.25)
        writeNumber(element, "width", need);
}

void recalcTextHeight(Json &element, const TextEngine &engine)
{
    const QString content = readText(element, "content");
    if (isReversed(element)) {
        writeSize(element, computeRotatedTextLabelSize(element, orBlank(content), engine));
        return;
    }
    fitTextWidth(element, readText(element, "content", QStringLiteral(" ")), engine);
    double height = computeTextLabelHeightForElement(element, textLabelEffectiveFontPx(element),
                                                     readNumber(element, "width", 80.0), engine);
    if (readBool(element, "fontStyle"))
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

double textLabelEffectiveFontPx(const Json &element)
{
    return readNumber(element, "fontSize", 14.0) * readNumber(element, "textScaleFactor", 1.0);
}

LabelTextStyle textLabelPainterStyleForElement(const Json &element, double fontPx)
{
    LabelTextStyle style;
    style.family = fontFamilyKeyToPainter(readOptionalText(element, "fontFamily"));
    style.fontPx = fontPx;
    style.bold = readBool(element, "fontWeight");
    style.letterSpacing = readNumber(element, "letterSpacing", 0.0);
    style.lineHeight = fontPx + readNumber(element, "lineSpacing", 2.0);
    return style;
}

QSizeF computeTextLabelSizeForElement(const Json &element, const QString &text, const TextEngine &engine)
{
    if (isReversed(element))
        return computeRotatedTextLabelSize(element, orBlank(text), engine);
    const double fontPx = textLabelEffectiveFontPx(element);
    const TextBlockMetrics layout = engine.layoutText(orBlank(text), textLabelPainterStyleForElement(element, fontPx));
    const double width = layout.width + 6.0 + 2.0 * italicBleed(element, fontPx) + labelItalicSkewOuterWidthBump(element);
    return {std::max(width, 40.0), std::max(layout.height + 6.0, 24.0)};
}

QSizeF computeRotatedTextLabelSize(const Json &element, const QString &text, const TextEngine &engine)
{
    const double fontPx = textLabelEffectiveFontPx(element);
    const RotatedTextBlockMetrics block = measureRotatedTextBlockContent(
        text, textLabelPainterStyleForElement(element, fontPx), readNumber(element, "letterSpacing", 0.0),
        readNumber(element, "lineSpacing", 2.0), engine);
    return {std::max(block.width + 6.0, 40.0), std::max(block.height + 6.0, 24.0)};
}

double computeTextLabelHeightForElement(const Json &element, double fontPx, double width, const TextEngine &engine)
{
    const QString content = orBlank(readText(element, "content"));
    const TextBlockMetrics layout = engine.layoutText(content, textLabelPainterStyleForElement(element, fontPx), width);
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
        changed["content"] = toStdString(text);
        refitText(changed, engine);
    });
}

void applyTextLabelSpacingChange(Json &element, std::optional<double> letterSpacing, std::optional<double> lineSpacing,
                                 const TextEngine &engine)
{
    changeElementWholly(element, [&](Json &changed) {
        if (lineSpacing)
            writeNumber(changed, "lineSpacing", *lineSpacing);
        if (letterSpacing)
            writeNumber(changed, "letterSpacing", *letterSpacing);
        refitText(changed, engine);
    });
}

void applyTextLabelFontChange(Json &element, const std::optional<QString> &fontKey,
                              const std::optional<QString> &fontSizeText, const TextEngine &engine)
{
    changeElementWholly(element, [&](Json &changed) {
        double size = readNumber(changed, "fontSize", 14.0);
        if (fontSizeText) {
            bool readable = false;
            const double typed = fontSizeText->trimmed().toDouble(&readable);
            if (readable && std::isfinite(typed))
                size = typed;
        }
        if (fontKey)
            changed["fontFamily"] = toStdString(*fontKey);
        if (fontSizeText)
            writeNumber(changed, "fontSize", size);
        refitText(changed, engine);
    });
}

void recalcLabelTextLikeElementBoundsAfterDirection(Json &element, const TextEngine &engine)
{
    const QString type = readText(element, "type");
    if (type == QLatin1String("time"))
        recalcTimeLabelElementBounds(element, engine);
    else if (type == QLatin1String("serial_number"))
        recalcSerialNumberLabelElementBounds(element, engine);
    else if (type == QLatin1String("text"))
        recalcTextLabelHeight(element, engine);
}

QString textLikeContentForMetrics(const Json &element)
{
    const QString type = readText(element, "type");
    if (type == QLatin1String("time"))
        return formatTimeLabelElementContent(element);
    if (type == QLatin1String("serial_number")) {
        const QString content = readText(element, "content");
        if (!content.isEmpty())
            return content;
        return readText(element, "prefixCode", QStringLiteral("123456"));
    }
    return readText(element, "content", QStringLiteral(" "));
}

double computeTextLikeRequiredOuterHeightForWidth(const Json &element, double width, bool enforceMinOuterHeight,
                                                  const TextEngine &engine)
{
    const QString text = textLikeContentForMetrics(element);
    const double fontPx = textLabelEffectiveFontPx(element);
    const LabelTextStyle style = textLabelPainterStyleForElement(element, fontPx);
    const double lineSpacing = readNumber(element, "lineSpacing", 2.0);
    if (isReversed(element)) {
        if (enforceMinOuterHeight)
            return computeRotatedTextLabelSize(element, text, engine).height();
        return measureRotatedTextBlockContent(text, style, readNumber(element, "letterSpacing", 0.0), lineSpacing, engine).height
               + 6.0;
    }
    const double inner = std::max(width - 6.0 - 2.0 * italicBleed(element, fontPx), 0.1);
    double height = 0.0;
    if (readInteger(element, "textAlign", 0) == kSpreadAlign) {
        LabelTextStyle spreadStyle = style;
        spreadStyle.letterSpacing = 0.0;
        const qsizetype lines = splitIntoVisualLines(text, spreadStyle, inner, engine).size();
        height = std::max<qsizetype>(lines, 1) * (fontPx + lineSpacing) + 6.0;
    } else {
        height = engine.layoutText(orBlank(text), style, inner).height + 6.0;
    }
    return enforceMinOuterHeight ? std::max(height, 24.0) : height;
}

void recalcTimeLabelElementBounds(Json &element, const TextEngine &engine)
{
    changeElementWholly(element, [&](Json &changed) {
        writeSize(changed, computeTextLabelSizeForElement(changed, formatTimeLabelElementContent(changed), engine));
    });
}

void recalcSerialNumberLabelElementBounds(Json &element, const TextEngine &engine)
{
    changeElementWholly(element, [&](Json &changed) {
        QString text = readText(changed, "content").trimmed();
        if (text.isEmpty())
            text = readText(changed, "prefixCode", QStringLiteral("123456"));
        writeSize(changed, computeTextLabelSizeForElement(changed, text, engine));
    });
}
