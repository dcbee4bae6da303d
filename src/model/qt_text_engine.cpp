#include "model/qt_text_engine.h"

#include "model/label_fonts.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace {

// Qt refuses larger pixel sizes; bigger text is laid out at this size and scaled up.
constexpr int kLargestLayoutPixelSize = 4000;

// QTextLayout does not break at "\n": the Unicode line separator does, with the same length so offsets hold.
QString withLineSeparators(const QString &text)
{
    QString laidOut = text;
    for (qsizetype i = 0; i < laidOut.size(); ++i) {
        if (laidOut[i] == QLatin1Char('\n'))
            laidOut[i] = QChar::LineSeparator;
        else if (laidOut[i] == QLatin1Char('\r'))
            // "\r\n" is one break: its "\r" becomes an invisible zero-width space.
            laidOut[i] = (i + 1 < laidOut.size() && laidOut[i + 1] == QLatin1Char('\n')) ? QChar(0x200B)
                                                                                         : QChar(QChar::LineSeparator);
    }
    return laidOut;
}

double finiteOr(double value, double fallback)
{
    return std::isfinite(value) ? value : fallback;
}

} // namespace

const QtTextEngine &qtTextEngine()
{
    static const QtTextEngine engine;
    return engine;
}

QFont QtTextEngine::fontForStyle(const TextLayoutStyle &style, double *layoutScale)
{
    const double fontPx = std::max(finiteOr(style.fontPx, 0.0), 0.0);
    const int layoutPx = std::clamp(static_cast<int>(std::lround(std::min(fontPx, 1.0e6))), 1, kLargestLayoutPixelSize);
    const double scale = fontPx / layoutPx;
    const QString family = labelFontFamily(style.family);
    ensureLabelFamilyRegistered(family);
    QFont font;
    font.setFamilies({family});
    font.setPixelSize(layoutPx);
    font.setWeight(style.bold ? QFont::Bold : QFont::Normal);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    font.setStrikeOut(style.strikeOut);
    font.setHintingPreference(QFont::PreferNoHinting);
    const double letterSpacing = scale > 0.0 ? finiteOr(style.letterSpacing, 0.0) / scale : 0.0;
    font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    if (layoutScale)
        *layoutScale = scale;
    return font;
}

double QtTextEngine::lineHeight(const TextLayoutStyle &style) const
{
    if (style.lineHeight)
        return *style.lineHeight;
    double scale = 1.0;
    const QFontMetricsF metrics(fontForStyle(style, &scale));
    return (metrics.ascent() + metrics.descent()) * scale;
}

QtTextEngine::LaidOut QtTextEngine::layOut(const QString &text, const TextLayoutStyle &style,
                                           std::optional<double> wrapWidth) const
{
    LaidOut result;
    const QFont font = fontForStyle(style, &result.scale);
    const double scale = result.scale;
    const double lineBox = lineHeight(style);
    result.layout = std::make_unique<QTextLayout>(withLineSeparators(text), font);
    QTextOption option;
    option.setUseDesignMetrics(true);
    option.setWrapMode(wrapWidth ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    result.layout->setTextOption(option);
    result.layout->setCacheEnabled(true);

    const double layoutWrap = wrapWidth && scale > 0.0 ? std::max(*wrapWidth / scale, 0.0) : 1.0e7;
    result.layout->beginLayout();
    for (int index = 0;; ++index) {
        QTextLine line = result.layout->createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(layoutWrap);
        // The glyphs sit in the line box as the font's ascent and descent share the box.
        const double top = index * lineBox;
        const double natural = line.ascent() + line.descent();
        const double baseline = natural > 0.0 ? line.ascent() * (lineBox / scale) / natural : line.ascent();
        line.setPosition(QPointF(0.0, scale > 0.0 ? top / scale + baseline - line.ascent() : 0.0));
        const double width = line.horizontalAdvance() * scale;
        result.metrics.lines.append({line.textStart(), line.textLength(), top, width});
        result.metrics.width = std::max(result.metrics.width, width);
    }
    result.layout->endLayout();
    result.metrics.height = result.metrics.lines.size() * lineBox;
    return result;
}

TextBlockMetrics QtTextEngine::layoutText(const QString &text, const TextLayoutStyle &style,
                                          std::optional<double> wrapWidth) const
{
    return layOut(text, style, wrapWidth).metrics;
}

QList<double> QtTextEngine::graphemeWidthsInLine(const QString &line, const TextLayoutStyle &style) const
{
    const LaidOut laidOut = layOut(line, style, std::nullopt);
    QList<double> widths;
    for (const auto &[start, length] : labelGraphemeRanges(line)) {
        const QTextLine textLine = laidOut.layout->lineForTextPosition(start);
        if (!textLine.isValid()) {
            widths.append(0.0);
            continue;
        }
        const int end = std::min(start + length, textLine.textStart() + textLine.textLength());
        widths.append(std::abs(textLine.cursorToX(end) - textLine.cursorToX(start)) * laidOut.scale);
    }
    return widths;
}

void QtTextEngine::drawText(QPainter &painter, QPointF topLeft, const QString &text, const TextLayoutStyle &style,
                            std::optional<double> wrapWidth, LabelLineAlignment alignment, double alignWidth) const
{
    LaidOut laidOut = layOut(text, style, wrapWidth);
    if (laidOut.scale <= 0.0)
        return;
    for (int i = 0; i < laidOut.layout->lineCount(); ++i) {
        QTextLine line = laidOut.layout->lineAt(i);
        const double free = alignWidth - laidOut.metrics.lines[i].width;
        const double offset = alignment == LabelLineAlignment::centre  ? free / 2.0
                              : alignment == LabelLineAlignment::right ? free
                                                                       : 0.0;
        line.setPosition(QPointF(offset / laidOut.scale, line.position().y()));
    }
    painter.save();
    painter.translate(topLeft);
    painter.scale(laidOut.scale, laidOut.scale);
    painter.setPen(style.colour);
    laidOut.layout->draw(&painter, QPointF(0.0, 0.0));
    painter.restore();
}

void QtTextEngine::drawTextScaled(QPainter &painter, QPointF topLeft, const QString &text, const TextLayoutStyle &style,
                                  double factor) const
{
    painter.save();
    painter.translate(topLeft);
    painter.scale(factor, 1.0);
    drawText(painter, QPointF(0.0, 0.0), text, style);
    painter.restore();
}
