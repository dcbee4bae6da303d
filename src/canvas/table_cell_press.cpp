/*
 * Changes the cell selection and cell anchor stored in a table element's JSON. A press is mapped
 * to a cell, then to the anchor cell that stands for its region; the modifier keys decide how that
 * anchor combines with the stored selection, and the result is written back without duplicates.
 * Clearing works on the whole label and touches just the tables named by the ids.
 */
#include "canvas/table_cell_press.h"

#include "model/element_kinds.h"
#include "model/element_map.h"
#include "model/label_table_data.h"
#include "model/map_readers.h"

#include <algorithm>
#include <vector>

namespace {

bool isTable(const Json &element)
{
    return elementKindOfValue(findMapValue(element, "type")) == ElementKind::Table;
}

std::vector<TableCell> toggledRegion(Json &table, const std::vector<TableCell> &selection, const TableCell &anchor)
{
    std::vector<TableCell> kept;
    // Drops every cell of the pressed region. If nothing was dropped the region wasn't selected,
    // so it is added: with unmerged cells, (0,1) pressed on {(0,0), (0,1)} leaves {(0,0)}. The
    // stored cell anchor isn't moved, so a later Shift press still measures from it.
    for (const TableCell &cell : selection) {
        if (!(tableAnchorForCell(table, cell.row, cell.col) == anchor))
            kept.push_back(cell);
    }
    if (kept.size() == selection.size())
        kept.push_back(anchor);
    return kept;
}

std::vector<TableCell> shiftRange(Json &table, const std::vector<TableCell> &selection, const TableCell &anchor)
{
    // The stored anchor comes before a lone selected cell. Several selected cells without an
    // anchor give no start, and the press then acts like a plain one.
    std::optional<TableCell> start = tableParseCellAnchor(table);
    if (!start && selection.size() == 1)
        start = selection.front();
    if (!start) {
        tableWriteCellAnchor(table, anchor.row, anchor.col);
        return {anchor};
    }
    const TableCell from = tableAnchorForCell(table, start->row, start->col);
    if (from == anchor)
        return {anchor};
    std::vector<TableCell> run;
    // The run includes both ends in either direction: from (1,3) to (1,1) it is (1,1), (1,2),
    // (1,3). The stored anchor stays, so the next Shift press starts from the same cell.
    if (from.row == anchor.row) {
        for (int col = std::min(from.col, anchor.col); col <= std::max(from.col, anchor.col); ++col)
            run.push_back({anchor.row, col});
    } else if (from.col == anchor.col) {
        for (int row = std::min(from.row, anchor.row); row <= std::max(from.row, anchor.row); ++row)
            run.push_back({row, anchor.col});
    } else {
        // With neither row nor column in common there is no run, so the pressed cell becomes the
        // whole selection and the new anchor.
        tableWriteCellAnchor(table, anchor.row, anchor.col);
        run.push_back(anchor);
    }
    return run;
}

} // namespace

bool applyTableCellPress(Json &table, QPointF localPosition, bool ctrl, bool shift)
{
    if (!table.is_object() || !isTable(table))
        return false;
    const QRectF box = labelElementDrawBox(table);
    const double width = box.width();
    const double height = box.height();
    if (width <= 0 || height <= 0)
        return false;
    // The change runs on a copy, so that a key of the wrong kind found half way leaves the table whole.
    Json changed = table;
    const TableCell cell = tableHitTestCellIndex(changed, width, height, localPosition.x(), localPosition.y());
    tableEnsureCellContents(changed);
    tableEnsureSpanGrids(changed);
    const TableCell anchor = tableAnchorForCell(changed, cell.row, cell.col);
    const std::vector<TableCell> selection = tableParseCellSelection(changed);
    std::vector<TableCell> cells;
    if (ctrl) {
        cells = toggledRegion(changed, selection, anchor);
    } else if (shift) {
        cells = shiftRange(changed, selection, anchor);
    } else {
        cells = {anchor};
        tableWriteCellAnchor(changed, anchor.row, anchor.col);
    }
    // Cells of one run can belong to the same region, hence the dedupe before writing.
    tableWriteCellSelection(changed, tableDedupeSelectionAnchors(changed, cells));
    table = std::move(changed);
    return true;
}

bool clearTableCellInteractionForIds(Json &label, const ElementIdSet &ids)
{
    // The contains test must come first: operator[] on a non-const object would insert a null
    // "elements" key.
    Json *elements = label.is_object() && label.contains("elements") ? &label["elements"] : nullptr;
    if (ids.isEmpty() || !elements || !elements->is_array())
        return false;
    bool changed = false;
    for (std::size_t i = 0; i < elements->size(); ++i) {
        Json &element = (*elements)[i];
        if (!element.is_object() || !isTable(element) || !ids.contains(labelElementId(element, qsizetype(i))))
            continue;
        // A missing or already empty selection is left alone, so it doesn't count as a change and
        // the caller isn't told of one.
        const Json *selection = findMapValue(element, "tableCellSelection");
        if (selection && selection->is_array() && !selection->empty()) {
            element["tableCellSelection"] = Json::array();
            changed = true;
        }
        if (element.contains("tableCellAnchor")) {
            element.erase("tableCellAnchor");
            changed = true;
        }
    }
    return changed;
}
