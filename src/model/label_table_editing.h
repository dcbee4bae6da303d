#pragma once

#include "model/label_table_data.h"

#include <QSet>
#include <QString>

#include <functional>
#include <optional>

// Operations on a table's grid as a whole and on its cell selection. The changing ones change the
// element map they are given in place (after storing fresh normalised grids), the queries leave it
// untouched; none of them commits. Cells of a damaged selection that lie outside the grid are ignored.

// The smallest rectangle that takes in the whole region of every selected anchor.
struct TableMergeRect {
    int firstRow = 0;
    int firstCol = 0;
    int rowCount = 0;
    int colCount = 0;
    friend bool operator==(const TableMergeRect &, const TableMergeRect &) = default;
};

// None unless at least two distinct regions are selected and no region crosses the rectangle's border.
std::optional<TableMergeRect> tableMergeableRectangleParams(const Json &element);
bool tableCanMergeSelection(const Json &element);
// Merges the mergeable rectangle into one region anchored at its top left cell, joining the texts
// row by row; false, changing nothing, when there is none.
bool tableTryMergeSelection(Json &element);
bool tableCanSplitSelection(const Json &element);
// Splits every selected merged region into plain cells; the anchors keep their texts.
bool tableTrySplitSelection(Json &element);

// Sets the text of every selected region; nothing happens without a selection.
void tableSetSelectedCellsText(Json &element, const QString &text);
// Runs the patch on the style override of every selected region, or on the table-wide style keys
// of the element when nothing is selected.
void tablePatchTextStyleOnSelectedAnchors(Json &element, const std::function<void(Json &style)> &patch);

// After `tableRows` / `tableCols` changed: keeps texts, overrides and weights of cells that remain,
// dissolves every merge, resizes the element and drops the selection outside the grid.
void tableResizeCellGridForLayout(Json &element);
void tableResizeColRowWeightsForLayout(Json &element);
// After `tableCellWidth` / `tableCellHeight` changed: the element's size becomes cell size × count.
void tableSyncElementBoundsFromCellMetrics(Json &element);
void tableNormalizeSelectionToGrid(Json &element);
void tableClampCellAnchorToGrid(Json &element);
// Clears the cell selection and anchor of every table of the label whose id is not selected;
// answers whether anything changed.
bool tableClearCellInteractionForDeselectedTables(Json &labelData, const QSet<QString> &selectedIds);
// Whether two labels differ, and in nothing but the chosen cells of their tables (`tableCellSelection` and
// `tableCellAnchor`): kept with the label, but no edit of it.
bool labelsDifferInChosenCellsOnly(const Json &a, const Json &b);

// The text shared by every selected region, or the empty text when they differ or nothing is selected.
QString tableCommonTextForSelection(const Json &element);
// The selected anchors as sorted "row_col" texts joined by "+", or "none".
QString tableFormSelectionFingerprint(const Json &element);
