/*
 * Edits the table kept in an element map: it merges, splits, fills, restyles and resizes cells,
 * working from the cell selection stored in that same map. The editing functions read the
 * selection and merge regions first, then have the grids stored in normalised form, then write
 * into them. Spans carry the merge state: an anchor holds the size of its region, a covered cell
 * holds 0 and a plain cell holds 1 in both grids. Two further functions work on whole labels, one
 * clearing the cell selection of tables that are not selected, the other telling whether two
 * labels differ in that selection alone.
 */
#include "model/label_table_editing.h"

#include "model/element_kinds.h"
#include "model/element_map.h"
#include "model/map_readers.h"

#include <QStringList>

#include <algorithm>

namespace {

// A snapshot held by value: later writes to the element do not change it. Splitting relies on
// this, because it needs the old spans after the new ones are stored.
struct SelectionState {
    TableRegions regions;
    std::vector<TableCell> anchors;
};

SelectionState readSelectionState(const Json &element)
{
    SelectionState state{tableReadRegions(element), {}};
    state.anchors = state.regions.distinctAnchors(tableParseCellSelection(element));
    return state;
}

// Looks up the owner of every cell in the rectangle and rejects the rectangle if that region
// sticks out on any side. With rows 0..1 and columns 0..1, a region anchored at (1, 1) that is two
// columns wide ends at column 2, so the answer is false. The rectangle must lie inside the grid,
// since the spans are indexed without a check.
bool _tableMergeRectEveryCellOwnedFullyInside(int firstRow, int lastRow, int firstCol, int lastCol,
                                              const TableRegions &regions)
{
    for (int r = firstRow; r <= lastRow; ++r) {
        for (int c = firstCol; c <= lastCol; ++c) {
            const TableCell anchor = regions.anchorOf(r, c);
            const int rs = regions.rowSpans[anchor.row][anchor.col];
            const int cs = regions.colSpans[anchor.row][anchor.col];
            if (rs < 1 || cs < 1 || anchor.row < firstRow || anchor.row + rs - 1 > lastRow || anchor.col < firstCol
                || anchor.col + cs - 1 > lastCol)
                return false;
        }
    }
    return true;
}

// Needs the grid that tableEnsureCellContents returns, as neither the indexes nor the kind of the
// value are checked here.
std::string cellText(const Json &contents, const TableCell &cell)
{
    return contents[cell.row][cell.col].get<std::string>();
}

// Weights of a new length: entries that still apply and are positive numbers survive.
Json resizedWeights(const Json &element, const char *key, int count)
{
    const Json *old = findMapValue(element, key);
    Json weights = Json::array();
    for (int i = 0; i < count; ++i) {
        // A stored list [2, 0, "x"] resized to four entries gives [2, 1, 1, 1]: zero, text and
        // missing entries all fall back to 1.
        const bool kept = old && old->is_array() && i < static_cast<int>(old->size()) && (*old)[i].is_number()
                          && (*old)[i].get<double>() > 0;
        weights.push_back(kept ? (*old)[i].get<double>() : 1.0);
    }
    return weights;
}

// A positive cell size wins, then the element size shared out over the count, then the fallback. A
// width of 200 with 4 columns and no cell width gives 50. The count must not be zero, which the
// clamped row and column counts ensure.
double cellMetric(const Json &element, const char *cellKey, const char *sizeKey, int count, double fallback)
{
    const std::optional<double> cell = readOptionalNumber(element, cellKey);
    const std::optional<double> size = readOptionalNumber(element, sizeKey);
    if (cell && *cell > 0)
        return *cell;
    if (size && *size > 0)
        return *size / count;
    return fallback;
}

} // namespace

// Builds the bounding box of the selected regions and accepts it if no region crosses its edge.
// Cells inside the box need not be selected themselves: in a plain grid, selecting (0, 0) and (1,
// 1) yields the full 2 × 2 rectangle.
std::optional<TableMergeRect> tableMergeableRectangleParams(const Json &element)
{
    const SelectionState state = readSelectionState(element);
    // Anchors are distinct, so several selected cells of one merged region count as one and give
    // nothing to merge.
    if (state.anchors.size() < 2)
        return std::nullopt;
    // The bounds start outside the range of valid indexes, so the first anchor replaces all four.
    int firstRow = tableReadRowCount(element);
    int firstCol = tableReadColCount(element);
    int lastRow = -1;
    int lastCol = -1;
    for (const TableCell &anchor : state.anchors) {
        // A selected cell outside the grid comes back as its own anchor, so it must be caught
        // before the spans are indexed.
        if (!state.regions.contains(anchor.row, anchor.col))
            return std::nullopt;
        const int rs = state.regions.rowSpans[anchor.row][anchor.col];
        const int cs = state.regions.colSpans[anchor.row][anchor.col];
        if (rs < 1 || cs < 1)
            return std::nullopt;
        firstRow = std::min(firstRow, anchor.row);
        firstCol = std::min(firstCol, anchor.col);
        lastRow = std::max(lastRow, anchor.row + rs - 1);
        lastCol = std::max(lastCol, anchor.col + cs - 1);
    }
    if (!_tableMergeRectEveryCellOwnedFullyInside(firstRow, lastRow, firstCol, lastCol, state.regions))
        return std::nullopt;
    return TableMergeRect{firstRow, firstCol, lastRow - firstRow + 1, lastCol - firstCol + 1};
}

bool tableCanMergeSelection(const Json &element)
{
    return tableMergeableRectangleParams(element).has_value();
}

bool tableTryMergeSelection(Json &element)
{
    const std::optional<TableMergeRect> rect = tableMergeableRectangleParams(element);
    if (!rect)
        return false;
    // The reference points at the grid stored in the element. All text work is finished before the
    // later steps store other grids there.
    Json &contents = tableEnsureCellContents(element);
    std::string merged;
    for (int r = rect->firstRow; r < rect->firstRow + rect->rowCount; ++r) {
        // Rows are joined by a line break and cells within a row without a separator, so a, b over
        // c, d becomes "ab", a line break, then "cd". Empty rows still add their line break.
        if (r > rect->firstRow)
            merged += '\n';
        for (int c = rect->firstCol; c < rect->firstCol + rect->colCount; ++c)
            merged += cellText(contents, {r, c});
    }
    // Every cell is emptied first, the anchor included, so that the merged text ends up in the
    // anchor alone.
    for (int r = rect->firstRow; r < rect->firstRow + rect->rowCount; ++r)
        for (int c = rect->firstCol; c < rect->firstCol + rect->colCount; ++c)
            contents[r][c] = "";
    contents[rect->firstRow][rect->firstCol] = merged;

    tableEnsureSpanGrids(element);
    Json &rowSpans = element["tableCellRowSpan"];
    Json &colSpans = element["tableCellColSpan"];
    // Zeroing the whole rectangle also dissolves smaller regions already inside it. The anchor
    // then gets the full size: for 2 rows by 3 columns it holds 2 and 3, and the other five cells
    // hold 0.
    for (int r = rect->firstRow; r < rect->firstRow + rect->rowCount; ++r) {
        for (int c = rect->firstCol; c < rect->firstCol + rect->colCount; ++c) {
            rowSpans[r][c] = 0;
            colSpans[r][c] = 0;
        }
    }
    rowSpans[rect->firstRow][rect->firstCol] = rect->rowCount;
    colSpans[rect->firstRow][rect->firstCol] = rect->colCount;

    // The selected cells now belong to one region, so the selection shrinks to its anchor.
    tableWriteCellSelection(element, {{rect->firstRow, rect->firstCol}});
    tableWriteCellAnchor(element, rect->firstRow, rect->firstCol);

    tableEnsureCellTextStyleGrid(element);
    Json &styles = element["tableCellTextStyle"];
    // The region keeps the override of its top left cell; the overrides of the covered cells are
    // dropped and would not reappear on a later split.
    for (int r = rect->firstRow; r < rect->firstRow + rect->rowCount; ++r)
        for (int c = rect->firstCol; c < rect->firstCol + rect->colCount; ++c)
            if (r != rect->firstRow || c != rect->firstCol)
                styles[r][c] = nullptr;
    return true;
}

// One merged region in the selection is enough; plain cells selected beside it do not prevent a
// split.
bool tableCanSplitSelection(const Json &element)
{
    const SelectionState state = readSelectionState(element);
    return std::any_of(state.anchors.begin(), state.anchors.end(),
                       [&](const TableCell &anchor) { return state.regions.isMergedAnchor(anchor.row, anchor.col); });
}

bool tableTrySplitSelection(Json &element)
{
    // The cells are kept as stored, not as anchors, because after the split each one stands for
    // itself. If (0, 0) and (0, 1) were both selected inside one region, both stay selected.
    const std::vector<TableCell> selection = tableParseCellSelection(element);
    const SelectionState state = readSelectionState(element);
    std::vector<TableCell> mergedAnchors;
    std::copy_if(state.anchors.begin(), state.anchors.end(), std::back_inserter(mergedAnchors),
                 [&](const TableCell &anchor) { return state.regions.isMergedAnchor(anchor.row, anchor.col); });
    if (mergedAnchors.empty())
        return false;

    Json &contents = tableEnsureCellContents(element);
    // The anchor keeps the whole text of the region, which is not divided again among the cells.
    for (const TableCell &anchor : mergedAnchors) {
        const int rs = state.regions.rowSpans[anchor.row][anchor.col];
        const int cs = state.regions.colSpans[anchor.row][anchor.col];
        for (int r = anchor.row; r < anchor.row + rs; ++r)
            for (int c = anchor.col; c < anchor.col + cs; ++c)
                if (r != anchor.row || c != anchor.col)
                    contents[r][c] = "";
    }
    tableEnsureSpanGrids(element);
    Json &rowSpans = element["tableCellRowSpan"];
    Json &colSpans = element["tableCellColSpan"];
    // The region sizes come from the snapshot, since the stored spans are being overwritten with 1
    // in this loop.
    for (const TableCell &anchor : mergedAnchors) {
        const int rs = state.regions.rowSpans[anchor.row][anchor.col];
        const int cs = state.regions.colSpans[anchor.row][anchor.col];
        for (int r = anchor.row; r < anchor.row + rs; ++r) {
            for (int c = anchor.col; c < anchor.col + cs; ++c) {
                rowSpans[r][c] = 1;
                colSpans[r][c] = 1;
            }
        }
    }

    // Must follow the span writes, as the anchors are resolved from the stored grids. The
    // selection cannot be empty here, because a merged anchor was found through it, so taking the
    // front element is valid.
    const std::vector<TableCell> newSelection = tableDedupeSelectionAnchors(element, selection);
    tableWriteCellSelection(element, newSelection);
    tableWriteCellAnchor(element, newSelection.front().row, newSelection.front().col);
    return true;
}

// Writes the same text to the anchor of every selected region and skips addresses outside the
// grid. Without a selection the element is left untouched, not even normalised.
void tableSetSelectedCellsText(Json &element, const QString &text)
{
    const std::vector<TableCell> selection = tableParseCellSelection(element);
    if (selection.empty())
        return;
    const std::vector<TableCell> anchors = tableDedupeSelectionAnchors(element, selection);
    const TableRegions regions = tableReadRegions(element);
    Json &contents = tableEnsureCellContents(element);
    for (const TableCell &anchor : anchors)
        if (regions.contains(anchor.row, anchor.col))
            contents[anchor.row][anchor.col] = toStdString(text);
}

// The patch runs once per selected anchor inside the grid, so it must be repeatable.
void tablePatchTextStyleOnSelectedAnchors(Json &element, const std::function<void(Json &style)> &patch)
{
    const SelectionState state = readSelectionState(element);
    tableEnsureCellTextStyleGrid(element);
    // With no selection the patch fills an empty map whose entries become the element's own keys,
    // the values used by cells without an override. Here the patch sees no existing style, and
    // removing a key has no effect on the element.
    if (state.anchors.empty()) {
        Json tableStyle = Json::object();
        patch(tableStyle);
        for (auto &[key, value] : tableStyle.items())
            element[key] = value;
        return;
    }
    Json &styles = element["tableCellTextStyle"];
    for (const TableCell &anchor : state.anchors) {
        if (!state.regions.contains(anchor.row, anchor.col))
            continue;
        Json &cellStyle = styles[anchor.row][anchor.col];
        // A cell without an override holds null, so it gets an empty map for the patch to write
        // into.
        if (!cellStyle.is_object())
            cellStyle = Json::object();
        patch(cellStyle);
    }
}

void tableResizeColRowWeightsForLayout(Json &element)
{
    const int rows = tableReadRowCount(element);
    const int cols = tableReadColCount(element);
    Json colWeights = resizedWeights(element, "tableColWeights", cols);
    Json rowWeights = resizedWeights(element, "tableRowWeights", rows);
    // Both lists are complete before the first is stored, so a failure while reading leaves the
    // old pair in place.
    element["tableColWeights"] = std::move(colWeights);
    element["tableRowWeights"] = std::move(rowWeights);
}

void tableResizeCellGridForLayout(Json &element)
{
    // Every step reads keys that may be of a wrong kind; working on a copy keeps the element whole
    // when one of them is.
    Json working = element;
    const int rows = tableReadRowCount(working);
    const int cols = tableReadColCount(working);
    tableEnsureCellContents(working);
    // Resizing dissolves all merged regions: every cell of the new grid becomes a plain one.
    const TableSpanGrid plainSpans(rows, std::vector<int>(cols, 1));
    working["tableCellRowSpan"] = Json(plainSpans);
    working["tableCellColSpan"] = Json(plainSpans);
    tableResizeColRowWeightsForLayout(working);
    tableSyncElementBoundsFromCellMetrics(working);
    // Runs after the spans are reset, so selected cells still inside the grid are kept as
    // themselves and not folded into a former anchor.
    tableNormalizeSelectionToGrid(working);
    tableClampCellAnchorToGrid(working);
    tableEnsureCellTextStyleGrid(working);
    element = std::move(working);
}

// The cell size is kept and the table grows or shrinks with its counts: a cell width of 40 with 4
// columns gives a width of 160. Without a stored cell size it is derived from the current width
// and count, so the width stays as it was. The derived size is stored too and takes precedence on
// the next call.
void tableSyncElementBoundsFromCellMetrics(Json &element)
{
    const int cols = tableReadColCount(element);
    const int rows = tableReadRowCount(element);
    const double cellWidth = cellMetric(element, "tableCellWidth", "width", cols, 40);
    const double cellHeight = cellMetric(element, "tableCellHeight", "height", rows, 30);
    writeNumber(element, "tableCellWidth", cellWidth);
    writeNumber(element, "tableCellHeight", cellHeight);
    writeNumber(element, "width", cellWidth * cols);
    writeNumber(element, "height", cellHeight * rows);
}

void tableNormalizeSelectionToGrid(Json &element)
{
    const int rows = tableReadRowCount(element);
    const int cols = tableReadColCount(element);
    std::vector<TableCell> kept = tableParseCellSelection(element);
    // Addresses outside the grid have to go before the anchors are resolved, because that step
    // passes them through unchanged.
    std::erase_if(kept, [&](const TableCell &cell) {
        return cell.row < 0 || cell.row >= rows || cell.col < 0 || cell.col >= cols;
    });
    tableWriteCellSelection(element, tableDedupeSelectionAnchors(element, kept));
}

void tableClampCellAnchorToGrid(Json &element)
{
    const int rows = tableReadRowCount(element);
    const int cols = tableReadColCount(element);
    const std::optional<TableCell> anchor = tableParseCellAnchor(element);
    // An anchor outside the grid is removed, not moved to the nearest cell.
    if (anchor && (anchor->row < 0 || anchor->row >= rows || anchor->col < 0 || anchor->col >= cols))
        element.erase("tableCellAnchor");
}

// Works in two passes, first collecting the tables to change and then clearing them. The result
// tells whether anything changed; a missing or null element list counts as no change.
bool tableClearCellInteractionForDeselectedTables(Json &labelData, const QSet<QString> &selectedIds)
{
    Json *elements = labelData.is_object() && labelData.contains("elements") ? &labelData["elements"] : nullptr;
    if (!elements || elements->is_null())
        return false;
    if (!elements->is_array())
        throw LabelDataTypeError("elements", "a list");
    // Every element is checked before the first one changes, so a wrong kind leaves the label whole.
    std::vector<Json *> tables;
    for (std::size_t i = 0; i < elements->size(); ++i) {
        Json &element = (*elements)[i];
        if (element.is_null())
            continue;
        if (!element.is_object())
            throw LabelDataTypeError("elements", "a list of element maps");
        // The position passed along is the index in the full list, so skipped null entries still
        // count.
        if (elementKindOfValue(findMapValue(element, "type")) != ElementKind::Table
            || selectedIds.contains(labelElementId(element, qsizetype(i))))
            continue;
        const Json *selection = findMapValue(element, "tableCellSelection");
        if (selection && !selection->is_array())
            throw LabelDataTypeError("tableCellSelection", "a list");
        if ((selection && !selection->empty()) || element.contains("tableCellAnchor"))
            tables.push_back(&element);
    }
    // The collected pointers stay valid because this loop changes members of the tables, not the
    // element list itself.
    for (Json *table : tables) {
        const Json *selection = findMapValue(*table, "tableCellSelection");
        if (selection && !selection->empty())
            (*table)["tableCellSelection"] = Json::array();
        table->erase("tableCellAnchor");
    }
    return !tables.empty();
}

namespace {

bool isChosenCellsKey(const std::string &key)
{
    return key == "tableCellSelection" || key == "tableCellAnchor";
}

// The members of two maps agree in order, keys and values, the chosen-cell keys left out when `skipChosen`; an
// element list is compared element by element with its elements' chosen cells left out.
bool sameMembersApartFromChosenCells(const Json &a, const Json &b, bool skipChosen)
{
    if (!a.is_object() || !b.is_object())
        return sameLabelJson(a, b);
    auto left = a.begin();
    auto right = b.begin();
    const auto skip = [skipChosen](Json::const_iterator &at, const Json::const_iterator &end) {
        while (skipChosen && at != end && isChosenCellsKey(at.key()))
            ++at;
    };
    // Both sides move past chosen-cell keys before each comparison, so type, tableCellSelection,
    // width matches type, width. The maps agree only if both run out at the same time.
    for (;; ++left, ++right) {
        skip(left, a.end());
        skip(right, b.end());
        if (left == a.end() || right == b.end())
            return left == a.end() && right == b.end();
        if (left.key() != right.key())
            return false;
        const Json &l = left.value();
        const Json &r = right.value();
        // Only the outer call, made for the label, descends into the element list. Inside an
        // element, a member of that name is compared whole like any other.
        if (!skipChosen && left.key() == "elements" && l.is_array() && r.is_array()) {
            if (l.size() != r.size())
                return false;
            for (std::size_t i = 0; i < l.size(); ++i) {
                if (!sameMembersApartFromChosenCells(l[i], r[i], true))
                    return false;
            }
        } else if (!sameLabelJson(l, r)) {
            return false;
        }
    }
}

} // namespace

// Identical labels give false, since the second test demands a real difference.
bool labelsDifferInChosenCellsOnly(const Json &a, const Json &b)
{
    return sameMembersApartFromChosenCells(a, b, false) && !sameLabelJson(a, b);
}

// The result is empty when nothing is selected, when the texts differ and when the shared text is
// itself empty; callers cannot tell these apart.
QString tableCommonTextForSelection(const Json &element)
{
    const SelectionState state = readSelectionState(element);
    if (state.anchors.empty())
        return {};
    const TableTextGrid contents = tableReadCellContentsSnapshot(element);
    const auto textOf = [&](const TableCell &cell) {
        return state.regions.contains(cell.row, cell.col) ? contents[cell.row][cell.col] : QString();
    };
    const QString first = textOf(state.anchors.front());
    for (const TableCell &anchor : state.anchors)
        if (textOf(anchor) != first)
            return {};
    return first;
}

// Sorting makes the result independent of selection order: plain cells (2, 0) and (0, 1) give
// "0_1+2_0". The sort is by text, which is enough for comparing. Repeated anchors are kept, so two
// selected cells of one region list its anchor twice.
QString tableFormSelectionFingerprint(const Json &element)
{
    const std::vector<TableCell> selection = tableParseCellSelection(element);
    if (selection.empty())
        return QStringLiteral("none");
    const TableRegions regions = tableReadRegions(element);
    QStringList parts;
    for (const TableCell &cell : selection) {
        const TableCell anchor = regions.anchorOf(cell.row, cell.col);
        parts << QStringLiteral("%1_%2").arg(anchor.row).arg(anchor.col);
    }
    parts.sort();
    return parts.join(QLatin1Char('+'));
}
