/*
 * Applies the panel's changes to a table's map. Text-style changes are small edits handed to
 * tablePatchTextStyleOnSelectedAnchors, which runs them on the style maps it selects. Layout
 * changes are written directly and then followed by one routine that brings the grid or the
 * element's size into line.
 */
#include "editor/label_panel_table_rules.h"

#include "editor/label_panel_text_rules.h"
#include "forms/form_number_readers.h"
#include "model/label_table_data.h"
#include "model/label_table_editing.h"

namespace {

// A count of 3 gives [1.0, 1.0, 1.0]. The count must not be negative, since the cast would turn it
// into a huge size.
Json equalWeights(int count)
{
    return Json(std::vector<double>(std::size_t(count), 1.0));
}

} // namespace

void panelTableFont(Json &table, const LabelFontRow::Change &change)
{
    tablePatchTextStyleOnSelectedAnchors(
        table, [&](Json &style) { writePanelFont(style, change, unreadableEntry::tableFontSize); });
}

void panelTableSpacing(Json &table, double lineSpacing, double letterSpacing)
{
    tablePatchTextStyleOnSelectedAnchors(table, [&](Json &style) {
        style["lineSpacing"] = lineSpacing;
        style["letterSpacing"] = letterSpacing;
    });
}

void panelTableTextAlign(Json &table, int textAlign)
{
    tablePatchTextStyleOnSelectedAnchors(table, [&](Json &style) {
        style["textAlign"] = textAlign;
        style["scaleMode"] = false;
    });
}

void panelTableStyle(Json &table, const LabelStyleRow::Change &change)
{
    tablePatchTextStyleOnSelectedAnchors(table, [&](Json &style) { writePanelStyle(style, change); });
}

// Only the fields present in the change are written. Counts must be stored before cell sizes: with
// 4 new columns and a new cell width, the column weights are sized from the new count, not the old
// one.
void panelTableLayout(Json &table, const TableLabelSettingsForm::LayoutChange &layout)
{
    if (layout.tableBorderWidth)
        table["tableBorderWidth"] = *layout.tableBorderWidth;
    if (layout.tableRows)
        table["tableRows"] = *layout.tableRows;
    if (layout.tableCols)
        table["tableCols"] = *layout.tableCols;
    // The counts as the grid reads them, after the new ones.
    if (layout.tableCellWidth) {
        table["tableCellWidth"] = *layout.tableCellWidth;
        table["tableColWeights"] = equalWeights(tableReadColCount(table));
    }
    if (layout.tableCellHeight) {
        table["tableCellHeight"] = *layout.tableCellHeight;
        table["tableRowWeights"] = equalWeights(tableReadRowCount(table));
    }
    // At most one of the two routines runs. New counts take the grid resize even when cell sizes
    // changed as well, and a border width alone needs neither.
    if (layout.tableRows || layout.tableCols)
        tableResizeCellGridForLayout(table);
    else if (layout.tableCellWidth || layout.tableCellHeight)
        tableSyncElementBoundsFromCellMetrics(table);
}

void panelTableCellText(Json &table, const QString &text)
{
    tableSetSelectedCellsText(table, text);
}

// No cells are passed in: the selection is read from the table's own map, as it is for splitting
// and cell text.
void panelTableMerge(Json &table)
{
    tableTryMergeSelection(table);
}

void panelTableSplit(Json &table)
{
    tableTrySplitSelection(table);
}
