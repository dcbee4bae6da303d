#include "elements/label_table_element.h"

#include "elements/table_cell_text.h"
#include "model/element_map.h"
#include "model/map_readers.h"

#include <QPainter>

#include <algorithm>
#include <optional>

namespace {

const QColor selectedCellFill(0xE8, 0xF4, 0xFF);
// A cell's text takes 5–50 µs to lay out and draw: about this many fill a frame.
constexpr int costlyCellCount = 1024;
const QColor cellOutline(0x2F, 0x31, 0x33);

struct Region {
    TableCell anchor;
    QRectF rect;
};

// The anchors of the grid, row by row, with their pixel rectangles; covered cells have none.
std::vector<Region> anchorRegions(const Json &element, double width, double height)
{
    const TableSpanGrid rowSpans = tableReadRowSpanSnapshot(element);
    const TableSpanGrid colSpans = tableReadColSpanSnapshot(element);
    const std::vector<double> colWidths = tableColPixelWidths(element, width);
    const std::vector<double> rowHeights = tableRowPixelHeights(element, height);
    const std::vector<double> lefts = tableColumnLeftEdges(element, width);
    const std::vector<double> tops = tableRowTopEdges(element, height);
    const auto sum = [](const std::vector<double> &sizes, int first, int count) {
        const int last = std::min<int>(first + count, int(sizes.size()));
        double total = 0;
        for (int i = first; i < last; ++i)
            total += sizes[i];
        return total;
    };
    std::vector<Region> regions;
    for (int row = 0; row < int(rowSpans.size()); ++row)
        for (int col = 0; col < int(rowSpans[row].size()); ++col) {
            const int rowSpan = rowSpans[row][col];
            const int colSpan = colSpans[row][col];
            if (rowSpan <= 0 || colSpan <= 0)
                continue;
            regions.push_back(
                {{row, col},
                 QRectF(lefts[col], tops[row], sum(colWidths, col, colSpan), sum(rowHeights, row, rowSpan))});
        }
    return regions;
}

// The part of the box the painter shows, in the box's own coordinates: a band of an export or a zoomed-in canvas
// shows a few of thousands of cells.
QRectF shownPart(const QPainter &painter, const QRectF &box)
{
    const QPaintDevice *device = painter.device();
    bool invertible = false;
    const QTransform toBox = painter.combinedTransform().inverted(&invertible);
    if (!device || !invertible || device->width() <= 0 || device->height() <= 0)
        return box;
    QRectF shown = toBox.mapRect(QRectF(0, 0, device->width(), device->height()));
    if (painter.hasClipping())
        shown &= painter.clipBoundingRect();
    return shown;
}

} // namespace

void paintLabelTableElement(QPainter &painter, const Json &element, bool selected,
                            const std::optional<TableCell> &editingCell)
{
    const QRectF box = labelElementDrawBox(element);
    const double width = box.width();
    const double height = box.height();
    const double borderWidth = readNumber(element, "tableBorderWidth", 2);
    if (width <= 0 || height <= 0)
        return;
    // Borders reach half their width past a region; a region without area still draws its border.
    const double reach = std::max(0.0, borderWidth);
    const QRectF shown = shownPart(painter, box).adjusted(-reach, -reach, reach, reach);
    std::vector<Region> regions = anchorRegions(element, width, height);
    std::erase_if(regions, [&](const Region &region) {
        const QRectF &r = region.rect;
        return r.right() < shown.left() || r.left() > shown.right() || r.bottom() < shown.top()
               || r.top() > shown.bottom();
    });
    const std::vector<TableCell> selection = selected ? tableParseCellSelection(element) : std::vector<TableCell>();

    painter.setRenderHint(QPainter::Antialiasing);
    for (const Region &region : regions) {
        if (std::find(selection.begin(), selection.end(), region.anchor) != selection.end())
            painter.fillRect(region.rect, selectedCellFill);
    }
    QPen outline(cellOutline, std::max(0.0, borderWidth));
    outline.setJoinStyle(Qt::MiterJoin);
    painter.setPen(outline);
    painter.setBrush(Qt::NoBrush);
    for (const Region &region : regions)
        painter.drawRect(region.rect);
    // The cells without a style of their own share the table's: it is read once, not once for each of thousands.
    std::optional<TableCellTextStyle> tableStyle;
    TableCellTextPainter texts;
    for (const Region &region : regions) {
        if (region.anchor == editingCell)
            continue;
        const auto [row, col] = region.anchor;
        const QString text = tableReadCellText(element, row, col);
        if (text.isEmpty())
            continue;
        const bool own = tableReadCellTextStyleOverride(element, row, col) != nullptr;
        if (!own && !tableStyle)
            tableStyle = tableCellTextStyleFromEffectiveMap(tableEffectiveTextStyleMapAt(element, row, col));
        texts.paint(painter, text,
                           own ? tableCellTextStyleFromEffectiveMap(tableEffectiveTextStyleMapAt(element, row, col))
                               : *tableStyle,
                           region.rect);
    }
}

bool labelTableElementCostly(const Json &element)
{
    return tableReadRowCount(element) * tableReadColCount(element) >= costlyCellCount;
}
