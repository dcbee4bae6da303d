#include "editor/label_panel_table_rules.h"

#include "editor/label_panel_text_rules.h"
#include "model/label_table_data.h"
#include "model/label_table_editing.h"

namespace {

constexpr double unreadableTableFontSize = 14.0;

Json equalWeights(int count)
{
    return Json(std::vector<double>(std::size_t(count), 1.0));
}

} // namespace

void panelTableFont(Json &table, const LabelFontRow::Change &change)
{
    tablePatchTextStyleOnSelectedAnchors(table,
                                         [&](Json &style) { writePanelFont(style, change, unreadableTableFontSize); });
}

void panelTableSpacing(Json &table, std::optional<double> letterSpacing, std::optional<double> lineSpacing)
{
    tablePatchTextStyleOnSelectedAnchors(table, [&](Json &style) {
        if (lineSpacing)
            style["lineSpacing"] = *lineSpacing;
        if (letterSpacing)
            style["letterSpacing"] = *letterSpacing;
    });
}

void panelTableTextAlign(Json &table, int textAlign)
{
    tablePatchTextStyleOnSelectedAnchors(table, [&](Json &style) {
        style["textAlign"] = textAlign;
        style["scaleMode"] = false;
    });
}

void panelTableScaleMode(Json &table, bool scaleMode)
{
    tablePatchTextStyleOnSelectedAnchors(table, [&](Json &style) { style["scaleMode"] = scaleMode; });
}

void panelTableStyle(Json &table, const LabelStyleRow::Change &change)
{
    tablePatchTextStyleOnSelectedAnchors(table, [&](Json &style) { writePanelStyle(style, change); });
}

void panelTableLayout(Json &table, const PanelTableLayout &layout)
{
    if (layout.borderWidth)
        table["tableBorderWidth"] = *layout.borderWidth;
    if (layout.rows)
        table["tableRows"] = *layout.rows;
    if (layout.cols)
        table["tableCols"] = *layout.cols;
    // The counts as the grid reads them, after the new ones.
    if (layout.cellWidth) {
        table["tableCellWidth"] = *layout.cellWidth;
        table["tableColWeights"] = equalWeights(tableReadColCount(table));
    }
    if (layout.cellHeight) {
        table["tableCellHeight"] = *layout.cellHeight;
        table["tableRowWeights"] = equalWeights(tableReadRowCount(table));
    }
    if (layout.rows || layout.cols)
        tableResizeCellGridForLayout(table);
    else if (layout.cellWidth || layout.cellHeight)
        tableSyncElementBoundsFromCellMetrics(table);
}

void panelTableCellText(Json &table, const QString &text)
{
    tableSetSelectedCellsText(table, text);
}

void panelTableMerge(Json &table)
{
    tableTryMergeSelection(table);
}

void panelTableSplit(Json &table)
{
    tableTrySplitSelection(table);
}
