#include "elements/table_cell_text.h"

#include "model/label_fonts.h"
#include "model/map_readers.h"
#include "model/qt_text_engine.h"

#include <QCache>
#include <QHashFunctions>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

const QColor defaultCellTextColour(0x2F, 0x31, 0x33);
constexpr qreal smallestFontSize = 6;
constexpr qreal cellTextInset = 2;
const qreal italicShear = std::tan(-0.2);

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
    TextLayoutStyle &text = out.text;
    text.fontPx =
        std::max(smallestFontSize, readNumber(style, "fontSize", 9) * readNumber(style, "textScaleFactor", 1));
    text.family = fontFamilyKeyToPainter(readOptionalText(style, "fontFamily"));
    text.bold = readBool(style, "fontWeight");
    text.letterSpacing = readNumber(style, "letterSpacing", 0);
    text.lineHeight = readNumber(style, "lineSpacing", 2) + text.fontPx;
    const std::int64_t decoration = readInteger(style, "fontDecoration", 0);
    text.underline = decoration == 1;
    text.strikeOut = decoration == 2;
    text.colour =
        readBool(style, "invert") ? QColor(Qt::white) : tableParseFontColor(readOptionalText(style, "fontColor"));
    text.colour.setAlphaF(float(std::clamp(readNumber(style, "opacity", 100), 0.0, 100.0) / 100));
    out.italic = readBool(style, "fontStyle");
    out.reversed = readBool(style, "textReversed");
    out.align = tableTextAlignIndexFromMap(style);
    return out;
}

namespace {

// A cell's text laid out for its region: the lines it shows, in layout units of `scale` px.
struct LaidOutCellText {
    QTextLayout layout;
    int lineCount = 0;
    double scale = 1;
    qreal lineHeight = 0;
};

// The text engine lays out neither justified lines nor a line limit, so cells use QTextLayout with the
// engine's fonts and its sizing (a whole layout pixel size scaled to the fractional one). False when the
// style gives no font to lay out with.
bool layOutCellText(LaidOutCellText &out, const QString &text, const TableCellTextStyle &style, const QSizeF &region)
{
    const qreal lineHeight = style.text.lineHeight.value_or(style.text.fontPx);
    const qreal innerWidth = std::max<qreal>(0, region.width() - 2 * cellTextInset);
    const qreal innerHeight = region.height() - 2 * cellTextInset;
    // As many lines as the height holds whole, counted in floating point: a line height near 0 gives a count
    // past any integer.
    const qreal pitch = countedLinePitch(lineHeight, style.text.fontPx);
    const int maxLines =
        innerHeight > 0 && pitch > 0.000001 ? int(std::clamp(std::floor(innerHeight / pitch), 1.0, 1.0e6)) : 1;

    double scale = 1; // layout units to px
    const QFont font = QtTextEngine::fontForStyle(style.text, &scale);
    if (!(scale > 0))
        return false;
    QString shown = style.reversed ? reversedLines(text) : text;
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextOption option(tableCellTextAlignment(style.align));
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(true);
    // Only what the cell shows is laid out: a first piece of the text, as much as its lines can hold in the
    // narrowest letters (a quarter of the font size), grown while the piece might end before its last line.
    const qreal mostPerLine = std::ceil(innerWidth / std::max<qreal>(style.text.fontPx / 4, 0.1)) + 1;
    qsizetype piece = qsizetype(std::min<qreal>(qreal(shown.size()), mostPerLine * maxLines));
    QTextLayout &layout = out.layout;
    // The glyphs stay with the layout once it is made: drawing its lines would shape them again otherwise.
    layout.setCacheEnabled(true);
    int lineCount = 0;
    for (;;) {
        // Never between the two halves of a surrogate pair.
        while (piece < shown.size() && piece > 0 && shown[piece - 1].isHighSurrogate())
            ++piece;
        const bool whole = piece >= shown.size();
        layout.setText(whole ? shown : shown.left(piece));
        layout.setFont(font);
        layout.setTextOption(option);
        lineCount = 0;
        int end = 0;
        layout.beginLayout();
        while (lineCount < maxLines) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(innerWidth / scale);
            // The line box is lineHeight high; the font's ascent and descent share it in proportion.
            const qreal natural = line.ascent() + line.descent();
            const qreal baseline = natural > 0 ? line.ascent() * (lineHeight / scale) / natural : line.ascent();
            line.setPosition(QPointF(0, lineCount * lineHeight / scale + baseline - line.ascent()));
            end = line.textStart() + line.textLength();
            ++lineCount;
        }
        layout.endLayout();
        // The last line made must end well inside the piece: a break found at its very end could differ in the
        // whole text.
        if (whole || (lineCount == maxLines && end < piece - 1))
            break;
        piece = std::min<qsizetype>(shown.size(), std::max<qsizetype>(piece * 2, 16));
    }
    out.lineCount = lineCount;
    out.scale = scale;
    out.lineHeight = lineHeight;
    return true;
}

void drawCellText(QPainter &painter, const LaidOutCellText &laidOut, const TableCellTextStyle &style,
                  const QRectF &region)
{
    const qreal innerWidth = std::max<qreal>(0, region.width() - 2 * cellTextInset);
    const qreal innerHeight = region.height() - 2 * cellTextInset;
    const qreal laidOutHeight = laidOut.lineCount * laidOut.lineHeight;
    const qreal dy = innerHeight > 0 ? std::max<qreal>(0, (innerHeight - laidOutHeight) / 2) : 0;

    painter.save();
    painter.setClipRect(QRectF(region.topLeft() + QPointF(cellTextInset, cellTextInset),
                               QSizeF(innerWidth, std::max<qreal>(0, innerHeight))),
                        Qt::IntersectClip);
    painter.setPen(style.text.colour);
    painter.translate(region.topLeft() + QPointF(cellTextInset, cellTextInset + dy));
    if (style.italic)
        painter.setTransform(QTransform(1, 0, italicShear, 1, 0, 0), true);
    painter.scale(laidOut.scale, laidOut.scale);
    for (int i = 0; i < laidOut.lineCount; ++i)
        laidOut.layout.lineAt(i).draw(&painter, QPointF(0, 0));
    painter.restore();
}

struct CellTextKey {
    QString text;
    TableCellTextStyle style;
    QSizeF size;
    bool operator==(const CellTextKey &) const = default;
};

size_t qHash(const CellTextKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.text, key.style.text.fontPx, key.size.width(), key.size.height());
}

} // namespace

// Bounded: of a table of thousands of different texts only the latest are kept.
struct TableCellTextPainter::Layouts {
    QCache<CellTextKey, LaidOutCellText> laidOut{512};
};

TableCellTextPainter::TableCellTextPainter() : _layouts(std::make_unique<Layouts>()) {}

TableCellTextPainter::~TableCellTextPainter() = default;

void TableCellTextPainter::paint(QPainter &painter, const QString &text, const TableCellTextStyle &style,
                                 const QRectF &region)
{
    CellTextKey key{text, style, region.size()};
    LaidOutCellText *laidOut = _layouts->laidOut.object(key);
    if (!laidOut) {
        auto made = std::make_unique<LaidOutCellText>();
        if (!layOutCellText(*made, text, style, region.size()))
            return;
        laidOut = made.get();
        _layouts->laidOut.insert(std::move(key), made.release());
    }
    drawCellText(painter, *laidOut, style, region);
}

Qt::Alignment tableCellTextAlignment(int alignIndex)
{
    switch (alignIndex) {
    case 0: return Qt::AlignLeft;
    case 2: return Qt::AlignRight;
    case 3: return Qt::AlignJustify;
    default: return Qt::AlignHCenter;
    }
}
