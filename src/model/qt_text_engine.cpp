/*
 * Lays out label text with QTextLayout at a whole pixel size and reports or paints it in px
 * through one scale factor. Measuring, grapheme widths, the visible-part layout and drawing all
 * pass through layOut(), so a measured box and the drawn text break at the same places. Two units
 * run side by side: positions inside a QTextLayout are layout units, the metrics are px, and the
 * scale from fontForStyle() converts between them.
 */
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
    // "a\r\nb" becomes a, zero-width space, line separator, b: still four characters, with the
    // second line starting at 3 as in the caller's text.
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

// NaN and the infinities give the fallback; they would otherwise pass through the rounding and the
// divisions below.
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
    // A size that is negative or not finite counts as 0. It still gets a font of 1 pixel, but a
    // scale of 0, which must be tested for before dividing by it.
    const double fontPx = std::max(finiteOr(style.fontPx, 0.0), 0.0);
    // 12.4 px is laid out at 12 with a scale of about 1.033, and 10000 px at 4000 with a scale of
    // 2.5. The cap at 1.0e6 comes before the rounding so that the result fits an int.
    const int layoutPx = std::clamp(static_cast<int>(std::lround(std::min(fontPx, 1.0e6))), 1, kLargestLayoutPixelSize);
    const double scale = fontPx / layoutPx;
    const QString family = labelFontFamily(style.family);
    // Comes before the font is used, since Qt silently substitutes another font for a family it
    // does not know.
    ensureLabelFamilyRegistered(family);
    QFont font;
    font.setFamilies({family});
    font.setPixelSize(layoutPx);
    font.setWeight(style.bold ? QFont::Bold : QFont::Normal);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    font.setStrikeOut(style.strikeOut);
    font.setHintingPreference(QFont::PreferNoHinting);
    // The style gives the spacing in px but the font works in layout units: 3 px at a scale of 2.5
    // is set as 1.2, and the painter's scaling brings it back to 3.
    const double letterSpacing = scale > 0.0 ? finiteOr(style.letterSpacing, 0.0) / scale : 0.0;
    font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    if (layoutScale)
        *layoutScale = scale;
    return font;
}

double QtTextEngine::lineHeight(const TextLayoutStyle &style) const
{
    // A height set in the style is already in px and is taken as it stands, without the font's
    // scale.
    if (style.lineHeight)
        return *style.lineHeight;
    double scale = 1.0;
    const QFontMetricsF metrics(fontForStyle(style, &scale));
    return (metrics.ascent() + metrics.descent()) * scale;
}

QtTextEngine::LaidOut QtTextEngine::layOut(const QString &text, const TextLayoutStyle &style,
                                           std::optional<double> wrapWidth, int maxLines) const
{
    // Creates the lines one by one and places each by hand. The line positions stay in layout
    // units for drawing, while result.metrics receives the same lines in px.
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

    // The wrap width moves into layout units: 100 px at a scale of 2.5 wraps at 40. Without a wrap
    // width the line is made so wide that only hard breaks end it.
    const double layoutWrap = wrapWidth && scale > 0.0 ? std::max(*wrapWidth / scale, 0.0) : 1.0e7;
    result.layout->beginLayout();
    for (int index = 0; index < maxLines; ++index) {
        QTextLine line = result.layout->createLine();
        if (!line.isValid())
            break;
        // QTextLine fills the line with text only when its width is set, so the length, ascent and
        // advance may be read only after this.
        line.setLineWidth(layoutWrap);
        // The glyphs sit in the line box as the font's ascent and descent share the box.
        const double top = index * lineBox;
        const double natural = line.ascent() + line.descent();
        // With an ascent of 9, a descent of 3 and a box of 24 px at scale 1, the baseline falls at
        // 9 × 24 / 12 = 18, so the line is moved down by 18 - 9 = 9 from the top of its box.
        const double baseline = natural > 0.0 ? line.ascent() * (lineBox / scale) / natural : line.ascent();
        line.setPosition(QPointF(0.0, scale > 0.0 ? top / scale + baseline - line.ascent() : 0.0));
        const double width = line.horizontalAdvance() * scale;
        result.metrics.lines.append({line.textStart(), line.textLength(), top, width});
        result.metrics.width = std::max(result.metrics.width, width);
    }
    result.layout->endLayout();
    // Counts whole line boxes, whatever the glyphs' own height: three lines of 18 px give 54.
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
    // The ranges come from the caller's text and the positions from the layout; both index alike
    // because the line separators replace characters one for one.
    const LaidOut laidOut = layOut(line, style, std::nullopt);
    QList<double> widths;
    for (const auto &[start, length] : labelGraphemeRanges(line)) {
        const QTextLine textLine = laidOut.layout->lineForTextPosition(start);
        if (!textLine.isValid()) {
            widths.append(0.0);
            continue;
        }
        // The end is held to the line's own end, as cursorToX() answers for positions on that line
        // only. The difference is taken without its sign because the cursor moves left through
        // right-to-left text.
        const int end = std::min(start + length, textLine.textStart() + textLine.textLength());
        widths.append(std::abs(textLine.cursorToX(end) - textLine.cursorToX(start)) * laidOut.scale);
    }
    return widths;
}

QtLaidOutText QtTextEngine::layOutVisible(const QString &text, const TextLayoutStyle &style,
                                          std::optional<double> wrapWidth, double visibleHeight) const
{
    // Tries a first piece of the text and enlarges it until the wanted lines are settled. The
    // piece must start above zero for the doubling to advance, which rests on at least one line
    // being wanted.
    const int wanted = linesStartingWithin(visibleHeight, countedLinePitch(lineHeight(style), style.fontPx));
    // The text up to the wanted number of hard breaks, or a first piece of it; a piece that turns out too short
    // for the wanted lines is doubled and laid out again.
    qsizetype piece = 0;
    for (int breaks = 0; piece < text.size() && breaks < wanted; ++piece) {
        if (text[piece] == QLatin1Char('\n'))
            ++breaks;
    }
    // Bounds the first try when hard breaks are rare: 10 wanted lines allow 4096 characters, 40
    // allow 10240.
    piece = std::min<qsizetype>(piece, std::max<qsizetype>(4096, qsizetype(wanted) * 256));
    for (;;) {
        // Never between the two halves of a surrogate pair or of a CR LF.
        while (piece < text.size() && piece > 0
               && (text[piece - 1].isHighSurrogate() || text[piece - 1] == QLatin1Char('\r')))
            ++piece;
        const bool whole = piece >= text.size();
        LaidOut laidOut = layOut(whole ? text : text.left(piece), style, wrapWidth, wanted);
        const TextBlockMetrics &metrics = laidOut.metrics;
        // The last line made must end well inside the piece: a break found at its very end could differ in the
        // whole text.
        const bool complete =
            whole
            || (metrics.lines.size() == wanted && metrics.lines.last().start + metrics.lines.last().length < piece - 1);
        // Doubling keeps the repeated layouts cheap: 4096, 8192, 16384 and so on add up to less
        // than twice the last one. The loop ends at the latest when the piece is the whole text,
        // which is accepted however few lines it makes.
        if (!complete) {
            piece = std::min<qsizetype>(text.size(), piece * 2);
            continue;
        }
        QtLaidOutText result;
        result._scale = laidOut.scale;
        result._metrics = metrics;
        for (const TextLineMetrics &line : metrics.lines) {
            const int end = line.start + line.length;
            // A line's length takes in the character that broke it, so the last character tells a
            // hard break from a wrap. It is looked up in the caller's text, where "\n" and "\r"
            // have not been replaced.
            const bool hardBreak =
                end > 0 && (text[end - 1] == QLatin1Char('\n') || text[end - 1] == QLatin1Char('\r'));
            if (end < text.size() && !hardBreak)
                result._wrapped = true;
        }
        result._layout = std::move(laidOut.layout);
        return result;
    }
}

void QtLaidOutText::draw(QPainter &painter, QPointF topLeft, const QColor &colour, LabelLineAlignment alignment,
                         double alignWidth) const
{
    // A default-made object has no layout, and text of size 0 has a scale of 0, by which the
    // offsets below could not be divided.
    if (!_layout || _scale <= 0.0)
        return;
    for (int i = 0; i < _layout->lineCount(); ++i) {
        QTextLine line = _layout->lineAt(i);
        // For a width of 100 and a line of 60, centre shifts by 20 and right by 40. A line wider
        // than alignWidth gives a negative shift and sticks out on the left.
        const double free = alignWidth - _metrics.lines[i].width;
        const double offset = alignment == LabelLineAlignment::centre  ? free / 2.0
                              : alignment == LabelLineAlignment::right ? free
                                                                       : 0.0;
        // Changes the layout itself, which copies of this object share. The x is replaced, not
        // added to, so drawing again with another alignment starts afresh; the y set by layOut()
        // stays.
        line.setPosition(QPointF(offset / _scale, line.position().y()));
    }
    painter.save();
    // Moved before scaling, so topLeft is in the painter's own units and is not multiplied by the
    // scale.
    painter.translate(topLeft);
    painter.scale(_scale, _scale);
    painter.setPen(colour);
    _layout->draw(&painter, QPointF(0.0, 0.0));
    painter.restore();
}

void QtTextEngine::drawText(QPainter &painter, QPointF topLeft, const QString &text, const TextLayoutStyle &style,
                            std::optional<double> wrapWidth, LabelLineAlignment alignment, double alignWidth) const
{
    LaidOut laidOut = layOut(text, style, wrapWidth);
    QtLaidOutText drawn;
    // _wrapped is left false here: draw() does not read it, and this object does not outlive the
    // call.
    drawn._scale = laidOut.scale;
    drawn._metrics = std::move(laidOut.metrics);
    drawn._layout = std::move(laidOut.layout);
    drawn.draw(painter, topLeft, style.colour, alignment, alignWidth);
}

void QtTextEngine::drawTextScaled(QPainter &painter, QPointF topLeft, const QString &text, const TextLayoutStyle &style,
                                  double factor) const
{
    // The origin is moved to topLeft first, so the squeeze leaves the left edge in place. A factor
    // of 0.5 halves the widths and keeps the heights.
    painter.save();
    painter.translate(topLeft);
    painter.scale(factor, 1.0);
    drawText(painter, QPointF(0.0, 0.0), text, style);
    painter.restore();
}
