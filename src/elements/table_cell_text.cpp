#include "elements/table_cell_text.h"

#include "elements/label_font_family.h"
#include "model/map_readers.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

const QColor defaultCellTextColour(0x2F, 0x31, 0x33);
constexpr qreal smallestFontSize = 6;
constexpr qreal cellTextInset = 2;
const qreal italicShear = std::tan(-0.2);

// Fonts are sized in fractional pixels; a 72 dpi device makes points equal pixels.
QPaintDevice *pixelSizedFontDevice()
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.setDotsPerMeterX(2835);
        image.setDotsPerMeterY(2835);
        return image;
    }();
    return &device;
}

QFont cellFont(const TableCellTextStyle &style)
{
    QFont font;
    if (style.fontFamily)
        font.setFamily(*style.fontFamily);
    font.setPointSizeF(style.fontSize);
    font.setWeight(style.bold ? QFont::Bold : QFont::Normal);
    font.setLetterSpacing(QFont::AbsoluteSpacing, style.letterSpacing);
    font.setUnderline(style.decoration == TableCellDecoration::Underline);
    font.setStrikeOut(style.decoration == TableCellDecoration::LineThrough);
    return font;
}

Qt::Alignment alignmentFor(int align)
{
    switch (align) {
    case 0:
        return Qt::AlignLeft;
    case 2:
        return Qt::AlignRight;
    case 3:
        return Qt::AlignJustify;
    default:
        return Qt::AlignHCenter;
    }
}

// Each line reversed; a character outside the basic plane stays whole.
QString reversedLines(const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        QString reversed;
        reversed.reserve(line.size());
        for (qsizetype i = line.size(); i > 0;) {
            const qsizetype width = (i >= 2 && line[i - 1].isLowSurrogate() && line[i - 2].isHighSurrogate()) ? 2 : 1;
            i -= width;
            reversed.append(line.mid(i, width));
        }
        line = reversed;
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

QColor tableParseFontColor(const std::optional<QString> &text)
{
    return parseColourText(text.value_or(QStringLiteral("2F3133")), defaultCellTextColour);
}

int tableTextAlignIndexFromMap(const Json &style)
{
    const Json *align = findMapValue(style, "textAlign");
    if (!align || !align->is_number())
        return 1;
    if (align->is_number_integer())
        return int(std::clamp<std::int64_t>(align->get<std::int64_t>(), 0, 3));
    return int(std::clamp(std::round(align->get<double>()), 0.0, 3.0));
}

TableCellTextStyle tableCellTextStyleFromEffectiveMap(const Json &style)
{
    TableCellTextStyle out;
    out.fontSize = std::max(smallestFontSize, readNumber(style, "fontSize", 9) * readNumber(style, "textScaleFactor", 1));
    out.fontFamily = labelFontFamilyForKey(readOptionalText(style, "fontFamily"));
    out.bold = readBool(style, "fontWeight");
    out.italic = readBool(style, "fontStyle");
    out.reversed = readBool(style, "textReversed");
    out.letterSpacing = readNumber(style, "letterSpacing", 0);
    out.lineHeight = readNumber(style, "lineSpacing", 2) + out.fontSize;
    switch (readInteger(style, "fontDecoration", 0)) {
    case 1:
        out.decoration = TableCellDecoration::Underline;
        break;
    case 2:
        out.decoration = TableCellDecoration::LineThrough;
        break;
    default:
        out.decoration = TableCellDecoration::None;
    }
    out.colour = readBool(style, "invert") ? QColor(Qt::white) : tableParseFontColor(readOptionalText(style, "fontColor"));
    out.colour.setAlphaF(float(std::clamp(readNumber(style, "opacity", 100), 0.0, 100.0) / 100));
    out.align = tableTextAlignIndexFromMap(style);
    return out;
}

void paintTableCellText(QPainter &painter, const QString &text, const TableCellTextStyle &style, const QRectF &region)
{
    const qreal innerWidth = std::max<qreal>(0, region.width() - 2 * cellTextInset);
    const qreal innerHeight = region.height() - 2 * cellTextInset;
    const int maxLines = innerHeight > 0 && style.lineHeight > 0.000001
        ? std::max(1, int(std::floor(innerHeight / style.lineHeight)))
        : 1;

    QString shown = style.reversed ? reversedLines(text) : text;
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(shown, cellFont(style), pixelSizedFontDevice());
    QTextOption option(alignmentFor(style.align));
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    // A line is lineHeight high; the font's ascent and descent share out the extra space in proportion.
    const QFontMetricsF metrics(layout.font(), pixelSizedFontDevice());
    const qreal ascentShare = metrics.ascent() / std::max<qreal>(metrics.ascent() + metrics.descent(), 1e-6);
    int lineCount = 0;
    layout.beginLayout();
    while (lineCount < maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(innerWidth);
        line.setPosition(QPointF(0, lineCount * style.lineHeight + style.lineHeight * ascentShare - line.ascent()));
        ++lineCount;
    }
    layout.endLayout();
    const qreal laidOutHeight = lineCount * style.lineHeight;
    const qreal dy = innerHeight > 0 ? std::max<qreal>(0, (innerHeight - laidOutHeight) / 2) : 0;
    const QPointF origin = region.topLeft() + QPointF(cellTextInset, cellTextInset + dy);

    painter.save();
    painter.setClipRect(QRectF(region.topLeft() + QPointF(cellTextInset, cellTextInset),
                               QSizeF(innerWidth, std::max<qreal>(0, innerHeight))),
                        Qt::IntersectClip);
    painter.setPen(style.colour);
    painter.translate(origin);
    if (style.italic)
        painter.setTransform(QTransform(1, 0, italicShear, 1, 0, 0), true);
    for (int i = 0; i < lineCount; ++i)
        layout.lineAt(i).draw(&painter, QPointF(0, 0));
    painter.restore();
}
