/*
 * Reads a table's counts, weights, texts, spans and cell styles out of its element map and writes
 * grids back in a regular form. Missing or misshapen grid entries are replaced by fallbacks, so
 * the grids read have rows × columns entries, both counts lying from 1 to 99. Stored spans pass
 * through a repair that keeps merged regions inside the grid and apart from each other; anchors,
 * cell rectangles and selection clean-up build on its result. Sizes in pixels are derived from the
 * weights at each call, and nothing is cached between calls.
 */
#include "model/label_table_data.h"

#include "model/map_readers.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr int defaultTableCount = 2;
constexpr int maxTableCount = 99;

// Converting a double outside the range of int is undefined, so the value is clamped first; NaN
// would pass through the clamp and is handled before it. 2.9 gives 2, -2.9 gives -2 and 1e20 gives
// INT_MAX.
int truncatedInt(const Json &number)
{
    const double value = number.get<double>();
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::trunc(std::clamp(value, double(INT_MIN), double(INT_MAX))));
}

int readTableCount(const Json &element, const char *key)
{
    const std::int64_t count = readWholeNumber(element, key, defaultTableCount);
    // The clamp runs in 64 bits before narrowing, so a huge count cannot wrap round: 0 is read as
    // 1 and 250 as 99.
    return static_cast<int>(std::clamp<std::int64_t>(count, 1, maxTableCount));
}

std::vector<double> readWeights(const Json &element, const char *key, int count)
{
    std::vector<double> weights(count, 1.0);
    const Json *stored = findMapValue(element, key);
    // A list whose length differs from the count is dropped as a whole, and all rows or columns
    // then weigh the same.
    if (!stored || !stored->is_array() || stored->size() != static_cast<std::size_t>(count))
        return weights;
    double sum = 0;
    for (int i = 0; i < count; ++i) {
        const Json &weight = (*stored)[i];
        // An entry that is zero, negative, NaN or no number weighs 1: the list 2, 0, "x" is read
        // as 2, 1, 1. The sum is therefore always above zero, which the division in pixelSizes
        // relies on.
        if (weight.is_number() && weight.get<double>() > 0)
            weights[i] = weight.get<double>();
        sum += weights[i];
    }
    // Weights whose sum overflows would divide into NaN sizes; such a grid is drawn evenly.
    if (!std::isfinite(sum))
        return std::vector<double>(count, 1.0);
    return weights;
}

// Grid rule shared by every R × C grid: stored rows and entries where they exist and are lists,
// the fallback everywhere else, and nothing beyond R × C.
template <typename T, typename ReadEntry>
std::vector<std::vector<T>> readGrid(const Json &element, const char *key, const T &fallback, ReadEntry readEntry)
{
    // The shape comes from the element's counts and not from the stored grid, so grids read from
    // different keys have the same shape and can be indexed together.
    const int rows = tableReadRowCount(element);
    const int cols = tableReadColCount(element);
    std::vector<std::vector<T>> grid(rows, std::vector<T>(cols, fallback));
    const Json *stored = findMapValue(element, key);
    if (!stored || !stored->is_array())
        return grid;
    for (int r = 0; r < rows && r < static_cast<int>(stored->size()); ++r) {
        const Json &storedRow = (*stored)[r];
        if (!storedRow.is_array())
            continue;
        for (int c = 0; c < cols && c < static_cast<int>(storedRow.size()); ++c)
            grid[r][c] = readEntry(storedRow[c]);
    }
    return grid;
}

QString readCellText(const Json &value)
{
    if (value.is_null())
        return {};
    if (value.is_string())
        return toQString(value.get_ref<const std::string &>());
    // Other values appear as their JSON text: the number 12 as "12", true as "true".
    return toQString(value.dump());
}

int readSpan(const Json &value)
{
    return value.is_number() ? truncatedInt(value) : 1;
}

Json readStyleOverride(const Json &value)
{
    // A null entry stands for a cell without an override.
    return value.is_object() ? value : Json();
}

// Cuts regions at the grid's edge and keeps regions from overlapping: a later anchor that would reach
// into an earlier region is read as a plain cell, one that lies inside it as a covered cell.
void repairSpans(TableSpanGrid &rowSpans, TableSpanGrid &colSpans)
{
    const int rows = static_cast<int>(rowSpans.size());
    const int cols = rows > 0 ? static_cast<int>(rowSpans[0].size()) : 0;
    std::vector<std::vector<bool>> covered(rows, std::vector<bool>(cols, false));
    const auto overlapsCovered = [&](int r0, int c0, int rs, int cs) {
        for (int r = r0; r < r0 + rs; ++r)
            for (int c = c0; c < c0 + cs; ++c)
                if (covered[r][c])
                    return true;
        return false;
    };
    // Cells are visited row by row, so of two overlapping regions the one whose anchor comes first
    // wins. If (0,1) spans two rows and (1,0) spans two columns, both want (1,1): the first keeps
    // it and (1,0) becomes a plain cell.
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            int &rs = rowSpans[r][c];
            int &cs = colSpans[r][c];
            // A cell with a span below 1 starts no region, and its stored values stay as they are,
            // even when no other region covers it.
            if (rs < 1 || cs < 1)
                continue;
            if (covered[r][c]) {
                rs = 0;
                cs = 0;
                continue;
            }
            // The cut at the edge must come before the overlap check, which indexes the covered
            // grid without checking bounds.
            rs = std::min(rs, rows - r);
            cs = std::min(cs, cols - c);
            if (overlapsCovered(r, c, rs, cs)) {
                rs = 1;
                cs = 1;
            }
            for (int i = r; i < r + rs; ++i)
                for (int j = c; j < c + cs; ++j)
                    covered[i][j] = true;
        }
    }
}

Json cellJson(int row, int col)
{
    return Json::array({row, col});
}

TableCell readCellReference(const Json &entry, const char *key)
{
    // Both entries are indexed directly, so callers must first make sure that the list has at
    // least two.
    if (!entry[0].is_number() || !entry[1].is_number())
        throw LabelDataTypeError(key, "a list of cell numbers");
    return {truncatedInt(entry[0]), truncatedInt(entry[1])};
}

std::vector<double> pixelSizes(const std::vector<double> &weights, double length)
{
    double sum = 0;
    for (double weight : weights)
        sum += weight;
    std::vector<double> sizes;
    sizes.reserve(weights.size());
    // Weights 1 and 3 share a length of 200 as 50 and 150. Dividing before multiplying keeps large
    // weights from overflowing the product.
    for (double weight : weights)
        sizes.push_back(length * (weight / sum));
    return sizes;
}

std::vector<double> leadingEdges(const std::vector<double> &sizes)
{
    std::vector<double> edges;
    edges.reserve(sizes.size());
    double edge = 0;
    for (double size : sizes) {
        // Each edge is recorded before its size is added: sizes 50 and 150 give the edges 0 and
        // 50, and the far end at 200 is not in the list.
        edges.push_back(edge);
        edge += size;
    }
    return edges;
}

double sumRange(const std::vector<double> &sizes, int first, int count)
{
    double sum = 0;
    // A range reaching past either end counts only the part inside: first -1 with count 3 adds up
    // the sizes at 0 and 1.
    for (int i = std::max(first, 0); i < first + count && i < static_cast<int>(sizes.size()); ++i)
        sum += sizes[i];
    return sum;
}

int indexAt(const std::vector<double> &sizes, double position)
{
    double edge = 0;
    for (int i = 0; i < static_cast<int>(sizes.size()); ++i) {
        edge += sizes[i];
        // The comparison is strict, so a position on a shared edge belongs to the later cell: with
        // sizes 50 and 150, position 50 gives index 1. The far edge at 200 exceeds no sum and
        // falls through to the last index.
        if (edge > position)
            return i;
    }
    return static_cast<int>(sizes.size()) - 1;
}

Json gridJson(const TableSpanGrid &grid)
{
    Json rows = Json::array();
    for (const auto &row : grid)
        rows.push_back(Json(row));
    return rows;
}

} // namespace

int tableReadRowCount(const Json &element)
{
    return readTableCount(element, "tableRows");
}

int tableReadColCount(const Json &element)
{
    return readTableCount(element, "tableCols");
}

std::vector<double> tableReadRowWeights(const Json &element)
{
    return readWeights(element, "tableRowWeights", tableReadRowCount(element));
}

std::vector<double> tableReadColWeights(const Json &element)
{
    return readWeights(element, "tableColWeights", tableReadColCount(element));
}

TableTextGrid tableReadCellContentsSnapshot(const Json &element)
{
    return readGrid(element, "tableCellContents", QString(), readCellText);
}

TableSpanGrid tableReadRowSpanSnapshot(const Json &element)
{
    // Row spans cannot be repaired without the column spans, so the whole region reading runs even
    // though one grid is wanted.
    return tableReadRegions(element).rowSpans;
}

TableSpanGrid tableReadColSpanSnapshot(const Json &element)
{
    return tableReadRegions(element).colSpans;
}

TableRegions tableReadRegions(const Json &element)
{
    TableRegions regions{
        readGrid(element, "tableCellRowSpan", 1, readSpan), readGrid(element, "tableCellColSpan", 1, readSpan), {}};
    repairSpans(regions.rowSpans, regions.colSpans);
    // Repaired regions never overlap, so each covered cell has exactly one anchor.
    for (int r = 0; r < static_cast<int>(regions.rowSpans.size()); ++r) {
        // Every cell starts as its own anchor, and the cells of a region are overwritten below. A
        // cell with a span below 1 that no region covers thus remains its own anchor.
        regions.anchors.emplace_back();
        for (int c = 0; c < static_cast<int>(regions.rowSpans[r].size()); ++c)
            regions.anchors[r].push_back({r, c});
    }
    for (int r = 0; r < static_cast<int>(regions.rowSpans.size()); ++r) {
        for (int c = 0; c < static_cast<int>(regions.rowSpans[r].size()); ++c) {
            const int rs = regions.rowSpans[r][c];
            const int cs = regions.colSpans[r][c];
            if (rs < 1 || cs < 1)
                continue;
            for (int i = r; i < r + rs; ++i)
                for (int j = c; j < c + cs; ++j)
                    regions.anchors[i][j] = {r, c};
        }
    }
    return regions;
}

bool TableRegions::contains(int row, int col) const
{
    return row >= 0 && col >= 0 && row < static_cast<int>(rowSpans.size())
           && col < static_cast<int>(rowSpans[row].size());
}

bool TableRegions::isMergedAnchor(int row, int col) const
{
    if (!contains(row, col))
        return false;
    const int rs = rowSpans[row][col];
    const int cs = colSpans[row][col];
    // A merged anchor covers at least two cells; a covered cell with spans of 0 and a plain 1 × 1
    // cell both answer false.
    return rs >= 1 && cs >= 1 && (rs >= 2 || cs >= 2);
}

TableCell TableRegions::anchorOf(int row, int col) const
{
    // A position outside the grid comes back unchanged, so a result may still need a check with
    // contains before it is used as an index.
    return contains(row, col) ? anchors[row][col] : TableCell{row, col};
}

std::vector<TableCell> TableRegions::distinctAnchors(const std::vector<TableCell> &cells) const
{
    std::vector<TableCell> result;
    for (const TableCell &cell : cells) {
        const TableCell anchor = anchorOf(cell.row, cell.col);
        // The first appearance decides the place in the result, so the order of the given cells is
        // kept.
        if (std::find(result.begin(), result.end(), anchor) == result.end())
            result.push_back(anchor);
    }
    return result;
}

std::optional<TableCell> TableRegions::neighbourAnchor(TableCell cell, bool forward) const
{
    const TableCell from = anchorOf(cell.row, cell.col);
    const int columns = rowSpans.empty() ? 0 : static_cast<int>(rowSpans.front().size());
    const int count = static_cast<int>(rowSpans.size()) * columns;
    const int step = forward ? 1 : -1;
    // The grid is walked as one sequence in reading order: with 3 columns, forward from (0,2) is
    // index 2 + 1 = 3, which is (1,0). The walk ends at the first or last cell without wrapping
    // round. An empty grid has a count of 0, so the division by columns is never reached.
    for (int index = from.row * columns + from.col + step; index >= 0 && index < count; index += step) {
        const TableCell candidate{index / columns, index % columns};
        // Covered cells name another cell as their anchor and are stepped over, so a merged region
        // is visited once, at its anchor.
        if (anchorOf(candidate.row, candidate.col) == candidate)
            return candidate;
    }
    return std::nullopt;
}

namespace {

// The entry stored for one cell of a grid key, or nullptr.
const Json *storedGridEntry(const Json &element, const char *key, int row, int col)
{
    const Json *grid = findMapValue(element, key);
    // The bounds checked here are those of the stored grid, which may be smaller or larger than
    // the table's counts.
    if (!grid || !grid->is_array() || row < 0 || col < 0 || row >= static_cast<int>(grid->size()))
        return nullptr;
    const Json &storedRow = (*grid)[row];
    if (!storedRow.is_array() || col >= static_cast<int>(storedRow.size()))
        return nullptr;
    return &storedRow[col];
}

} // namespace

QString tableReadCellText(const Json &element, int row, int col)
{
    // The grid rule of readGrid, for one cell: nothing beyond R × C.
    if (row >= tableReadRowCount(element) || col >= tableReadColCount(element))
        return {};
    const Json *entry = storedGridEntry(element, "tableCellContents", row, col);
    return entry ? readCellText(*entry) : QString();
}

// The pointer refers into the element and must not be used after the stored grid is replaced.
const Json *tableReadCellTextStyleOverride(const Json &element, int row, int col)
{
    const Json *entry = storedGridEntry(element, "tableCellTextStyle", row, col);
    return entry && entry->is_object() ? entry : nullptr;
}

Json tableEffectiveTextStyleMapAt(const Json &element, int row, int col)
{
    static const Json defaults = {
        {"fontFamily", "simsun"}, {"fontSize", 9.0},        {"textAlign", 1},     {"fontWeight", false},
        {"fontStyle", false},     {"fontDecoration", 0},    {"invert", false},    {"textReversed", false},
        {"opacity", 100.0},       {"textScaleFactor", 1.0}, {"lineSpacing", 2.0}, {"letterSpacing", 0.0},
        {"fontColor", "2F3133"},  {"scaleMode", false},
    };
    const Json *cellOverride = tableReadCellTextStyleOverride(element, row, col);
    Json style = Json::object();
    // Only the keys of the defaults reach the result, each looked up in the cell's override, then
    // the element, then the defaults. An override with fontSize 12 on an element with textAlign 2
    // gives 12 and 2, while keys found in neither take their default.
    for (const auto &[key, fallback] : defaults.items()) {
        if (cellOverride && cellOverride->contains(key))
            style[key] = (*cellOverride)[key];
        else if (const Json *own = findMapValue(element, key.c_str()))
            style[key] = *own;
        else
            style[key] = fallback;
    }
    return style;
}

Json tableEffectiveTextStyleForFirstSelection(const Json &element)
{
    const std::vector<TableCell> selection = tableParseCellSelection(element);
    if (selection.empty())
        return tableEffectiveTextStyleMapAt(element, 0, 0);
    // A selected cell inside a merged region takes its style from the region's anchor.
    const TableCell anchor = tableAnchorForCell(element, selection.front().row, selection.front().col);
    return tableEffectiveTextStyleMapAt(element, anchor.row, anchor.col);
}

std::vector<TableCell> tableParseCellSelection(const Json &element)
{
    std::vector<TableCell> cells;
    const Json *stored = findMapValue(element, "tableCellSelection");
    if (!stored || !stored->is_array())
        return cells;
    // Entries that are no list or are too short are skipped, but a longer one whose first two
    // values are not both numbers raises LabelDataTypeError.
    for (const Json &entry : *stored)
        if (entry.is_array() && entry.size() >= 2)
            cells.push_back(readCellReference(entry, "tableCellSelection"));
    return cells;
}

std::optional<TableCell> tableParseCellAnchor(const Json &element)
{
    const Json *stored = findMapValue(element, "tableCellAnchor");
    // A missing or too short anchor gives none, while one of the right shape without numbers
    // raises LabelDataTypeError.
    if (!stored || !stored->is_array() || stored->size() < 2)
        return std::nullopt;
    return readCellReference(*stored, "tableCellAnchor");
}

TableCell tableAnchorForCell(const Json &element, int row, int col)
{
    return tableReadRegions(element).anchorOf(row, col);
}

bool tableCellIsMergedAnchor(const Json &element, int row, int col)
{
    return tableReadRegions(element).isMergedAnchor(row, col);
}

std::vector<double> tableRowPixelHeights(const Json &element, double height)
{
    return pixelSizes(tableReadRowWeights(element), height);
}

std::vector<double> tableColPixelWidths(const Json &element, double width)
{
    return pixelSizes(tableReadColWeights(element), width);
}

std::vector<double> tableRowTopEdges(const Json &element, double height)
{
    return leadingEdges(tableRowPixelHeights(element, height));
}

std::vector<double> tableColumnLeftEdges(const Json &element, double width)
{
    return leadingEdges(tableColPixelWidths(element, width));
}

double tableSumRowHeightsPx(const Json &element, int firstRow, int count, double height)
{
    return sumRange(tableRowPixelHeights(element, height), firstRow, count);
}

double tableSumColWidthsPx(const Json &element, int firstCol, int count, double width)
{
    return sumRange(tableColPixelWidths(element, width), firstCol, count);
}

TableCell tableHitTestCellIndex(const Json &element, double width, double height, double x, double y)
{
    const std::vector<double> heights = tableRowPixelHeights(element, height);
    const std::vector<double> widths = tableColPixelWidths(element, width);
    // Points outside the table hit the nearest edge cell. A negative size is raised to 0 first,
    // because std::clamp requires that its lower bound does not exceed its upper one.
    return {indexAt(heights, std::clamp(y, 0.0, std::max(height, 0.0))),
            indexAt(widths, std::clamp(x, 0.0, std::max(width, 0.0)))};
}

Json &tableEnsureCellContents(Json &element)
{
    // The texts are copied out before the key is replaced. The rewritten grid has exactly rows ×
    // columns strings, so a stored number 12 becomes "12" and entries beyond the counts are lost.
    const TableTextGrid contents = tableReadCellContentsSnapshot(element);
    Json rows = Json::array();
    for (const auto &row : contents) {
        Json texts = Json::array();
        for (const QString &text : row)
            texts.push_back(toStdString(text));
        rows.push_back(std::move(texts));
    }
    element["tableCellContents"] = std::move(rows);
    tableEnsureCellTextStyleGrid(element);
    // The contents are looked up again last, after the step that may add the style key to the
    // element.
    return element["tableCellContents"];
}

void tableEnsureSpanGrids(Json &element)
{
    // Both span grids are repaired together before either key is written, so the stored pair
    // always matches.
    const TableRegions regions = tableReadRegions(element);
    element["tableCellRowSpan"] = gridJson(regions.rowSpans);
    element["tableCellColSpan"] = gridJson(regions.colSpans);
}

void tableEnsureCellTextStyleGrid(Json &element)
{
    const auto overrides = readGrid(element, "tableCellTextStyle", Json(), readStyleOverride);
    Json rows = Json::array();
    for (const auto &row : overrides)
        rows.push_back(Json(row));
    element["tableCellTextStyle"] = std::move(rows);
}

// The pointer refers into the element's style grid. A later call that regularises this grid
// replaces it and leaves the pointer dangling, so it must be used before then.
Json *tableMutableStyleOverrideForCell(Json &element, int row, int col)
{
    tableEnsureCellTextStyleGrid(element);
    Json &grid = element["tableCellTextStyle"];
    if (row < 0 || col < 0 || row >= static_cast<int>(grid.size()) || col >= static_cast<int>(grid[row].size()))
        return nullptr;
    Json &entry = grid[row][col];
    // A cell without an override holds null after the step above and becomes an empty object,
    // ready to take keys. An empty object overrides nothing, so the cell's effective style stays
    // the same until a key is set.
    if (!entry.is_object())
        entry = Json::object();
    return &entry;
}

void tableWriteCellSelection(Json &element, const std::vector<TableCell> &cells)
{
    Json stored = Json::array();
    for (const TableCell &cell : cells)
        stored.push_back(cellJson(cell.row, cell.col));
    element["tableCellSelection"] = std::move(stored);
}

void tableWriteCellAnchor(Json &element, int row, int col)
{
    element["tableCellAnchor"] = cellJson(row, col);
}

QRectF tableMergedAnchorCellRect(Json &element, int row, int col, double width, double height)
{
    // Asking for the rectangle also writes the repaired span grids into the element.
    tableEnsureSpanGrids(element);
    const TableRegions regions = tableReadRegions(element);
    // The contains check must come first, as it guards the indexing after it. A covered cell has
    // spans of 0 and gets an empty rectangle.
    if (!regions.contains(row, col) || regions.rowSpans[row][col] <= 0 || regions.colSpans[row][col] <= 0)
        return {};
    const double left = tableColumnLeftEdges(element, width)[col];
    const double top = tableRowTopEdges(element, height)[row];
    // The size adds up the spanned columns and rows: in a table 200 wide with two equal columns,
    // an anchor at column 0 spanning both starts at 0 and is 200 wide.
    return {left, top, tableSumColWidthsPx(element, col, regions.colSpans[row][col], width),
            tableSumRowHeightsPx(element, row, regions.rowSpans[row][col], height)};
}

std::vector<TableCell> tableDedupeSelectionAnchors(Json &element, const std::vector<TableCell> &cells)
{
    // The stored spans are rewritten in repaired form before the cells are reduced to their
    // anchors, so two cells of one merged region leave a single entry.
    tableEnsureSpanGrids(element);
    return tableReadRegions(element).distinctAnchors(cells);
}
