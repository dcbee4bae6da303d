#pragma once

#include "elements/table_cell_text.h"
#include "model/label_json.h"

#include <QRectF>
#include <QString>

#include <optional>

// What the cell editor of a table shows over the anchor cell under edit.
struct TableCellEditorPlacement {
    QRectF area; // the region's rectangle less 2 px on every side, in the table's unrotated pixels
    QString text;
    TableCellTextStyle style;
};

// None when the cell is no anchor or lies outside the grid, or the region is empty; stores the normalised
// span grids in the element.
std::optional<TableCellEditorPlacement> tableCellEditorPlacement(Json &table, int row, int col);
// The editor's commit: stores the normalised contents grid and the cell's text when the cell lies inside it.
void storeTableCellText(Json &table, int row, int col, const QString &text);
