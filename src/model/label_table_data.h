#pragma once

#include "model/label_json.h"

#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

// The grid of a table element lives in its element map: counts, weights, cell texts, merge spans,
// per-cell style overrides and the cell selection. These readers normalise whatever is stored to
// exactly rows × columns; the ensure functions store such normalised copies so that a later change
// never touches a list that an earlier copy of the label still shares.

// A cell address, counted from 0. Stored in maps as the list [row, col].
struct TableCell {
    int row = 0;
    int col = 0;
    friend bool operator==(const TableCell &, const TableCell &) = default;
};

using TableTextGrid = std::vector<std::vector<QString>>;
using TableSpanGrid = std::vector<std::vector<int>>;

// `tableRows` / `tableCols`: the integer part clamped to 1..99, 2 when absent.
int tableReadRowCount(const Json &element);
int tableReadColCount(const Json &element);

std::vector<double> tableReadRowWeights(const Json &element);
std::vector<double> tableReadColWeights(const Json &element);

TableTextGrid tableReadCellContentsSnapshot(const Json &element);
// The text of one cell, as the snapshot reads it: a table draws only the cells it shows.
QString tableReadCellText(const Json &element, int row, int col);
// Spans as stored, except that a region running past the grid is cut at its edge and an anchor whose
// region would overlap an earlier one (in row-major order) reads as a plain cell, or as a covered
// cell when the anchor itself lies inside the earlier region. Damaged files thus still give a grid
// whose regions tile it.
TableSpanGrid tableReadRowSpanSnapshot(const Json &element);
TableSpanGrid tableReadColSpanSnapshot(const Json &element);

// The override map of the cell as stored, or nullptr.
const Json *tableReadCellTextStyleOverride(const Json &element, int row, int col);
// The 14-key style of a cell: its override's value where the override holds the key (even null),
// else the element's own key, else the table default.
Json tableEffectiveTextStyleMapAt(const Json &element, int row, int col);
// The style of the anchor of the first selected cell, or of cell (0, 0) when nothing is selected.
Json tableEffectiveTextStyleForFirstSelection(const Json &element);

std::vector<TableCell> tableParseCellSelection(const Json &element);
std::optional<TableCell> tableParseCellAnchor(const Json &element);

TableCell tableAnchorForCell(const Json &element, int row, int col);
bool tableCellIsMergedAnchor(const Json &element, int row, int col);

std::vector<double> tableRowPixelHeights(const Json &element, double height);
std::vector<double> tableColPixelWidths(const Json &element, double width);
std::vector<double> tableRowTopEdges(const Json &element, double height);
std::vector<double> tableColumnLeftEdges(const Json &element, double width);
double tableSumRowHeightsPx(const Json &element, int firstRow, int count, double height);
double tableSumColWidthsPx(const Json &element, int firstCol, int count, double width);
// The grid cell under a local point; merged regions are not resolved.
TableCell tableHitTestCellIndex(const Json &element, double width, double height, double x, double y);

// Stores the normalised contents (and style) grids and returns the stored contents grid itself.
Json &tableEnsureCellContents(Json &element);
void tableEnsureSpanGrids(Json &element);
void tableEnsureCellTextStyleGrid(Json &element);
// The cell's override map inside the element, created empty when missing; nullptr outside the grid.
// Change it before anything ensures the style grid again, which replaces every override by a copy.
Json *tableMutableStyleOverrideForCell(Json &element, int row, int col);
void tableWriteCellSelection(Json &element, const std::vector<TableCell> &cells);
void tableWriteCellAnchor(Json &element, int row, int col);
// The pixel rectangle of the region anchored at the cell; empty when the cell is no anchor.
QRectF tableMergedAnchorCellRect(Json &element, int row, int col, double width, double height);
// The anchors of the cells, each once, in order of first appearance.
std::vector<TableCell> tableDedupeSelectionAnchors(Json &element, const std::vector<TableCell> &cells);

// The merge spans of a table read once, with the anchor of every cell, for callers that resolve many
// cells: a lookup through `tableAnchorForCell` reads the grids afresh each time.
struct TableRegions {
    TableSpanGrid rowSpans;
    TableSpanGrid colSpans;
    std::vector<std::vector<TableCell>> anchors;

    bool contains(int row, int col) const;
    // Inside the grid, both spans at least 1 and one of them at least 2.
    bool isMergedAnchor(int row, int col) const;
    // The anchor of the region covering the cell, else the cell itself (also outside the grid).
    TableCell anchorOf(int row, int col) const;
    // The anchors of the cells, each once, in order of first appearance.
    std::vector<TableCell> distinctAnchors(const std::vector<TableCell> &cells) const;
    // The anchor after the cell's region in reading order (row by row, left to right), or before it; none past
    // the last region or before the first.
    std::optional<TableCell> neighbourAnchor(TableCell cell, bool forward) const;
};

TableRegions tableReadRegions(const Json &element);
