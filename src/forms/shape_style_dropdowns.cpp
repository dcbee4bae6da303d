/*
 * Builds the shape form's dropdowns for line style and fill mode, and draws the line style
 * previews. A style name is turned into a list of marks, which both the size hint and the painting
 * walk with the same widths, so what is asked for and what is drawn agree. A style added to the
 * dropdown also needs its marks here, or its entry shows blank.
 */
#include "forms/shape_style_dropdowns.h"

#include "platform/translations.h"

#include <QPainter>

#include <vector>

namespace {

constexpr int fieldHeight = 28;
constexpr int markHeight = 2;
const QColor markColour(0xFF333333);

// One mark of a preview: a bar of the given length, or a round dot (length 0), then a gap.
struct Mark {
    int length;
    int gapAfter;
};

std::vector<Mark> marksOf(const QString &lineStyle)
{
    if (lineStyle == QLatin1String("solid"))
        return {{42, 0}};
    if (lineStyle == QLatin1String("dashed"))
        return std::vector<Mark>(5, {5, 4});
    if (lineStyle == QLatin1String("dotted"))
        return std::vector<Mark>(8, {0, 4});
    if (lineStyle == QLatin1String("dashdot"))
        return {{7, 4}, {0, 4}, {9, 4}, {0, 4}, {9, 0}};
    return {};
}

// The room a mark takes along the row. A dot's length is 0, yet it is as wide as the marks are
// high: "dotted" is 8 × (2 + 4) = 48 px.
int markWidth(const Mark &mark)
{
    return (mark.length > 0 ? mark.length : markHeight) + mark.gapAfter;
}

} // namespace

ShapeLineStylePreview::ShapeLineStylePreview(const QString &lineStyle, QWidget *parent)
    : QWidget(parent), _lineStyle(lineStyle)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize ShapeLineStylePreview::sizeHint() const
{
    int width = 0;
    for (const Mark &mark : marksOf(_lineStyle))
        width += markWidth(mark);
    return QSize(width, markHeight);
}

void ShapeLineStylePreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(markColour);
    // Centres the row vertically: in a preview 28 px high the marks start at 13.
    const double top = (height() - markHeight) / 2.0;
    double x = 0;
    for (const Mark &mark : marksOf(_lineStyle)) {
        if (mark.length > 0)
            painter.drawRect(QRectF(x, top, mark.length, markHeight));
        else
            painter.drawEllipse(QRectF(x, top, markHeight, markHeight));
        x += markWidth(mark);
    }
}

FadeDropdown *makeShapeLineStyleDropdown(const QString &lineStyle, std::function<void(const QString &)> onChanged)
{
    QList<FadeDropdownItem> items;
    for (const char *style : {"solid", "dashed", "dotted", "dashdot"}) {
        // Each lambda captures its own copy of the name, so a preview can be made after this loop
        // has ended.
        const QString value = QLatin1String(style);
        items.append({value, QString(), [value] { return new ShapeLineStylePreview(value); }});
    }
    return new FadeDropdown(lineStyle, items, std::move(onChanged), fieldHeight);
}

FadeDropdown *makeShapeFillModeDropdown(const QString &fillMode, std::function<void(const QString &)> onChanged)
{
    return new FadeDropdown(fillMode,
                            {{QStringLiteral("fill"), trKey(QStringLiteral("label_fill_mode_fill")), {}},
                             {QStringLiteral("none"), trKey(QStringLiteral("label_fill_mode_none")), {}}},
                            std::move(onChanged), fieldHeight);
}
