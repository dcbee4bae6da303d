#pragma once

#include "forms/label_font_row.h"
#include "forms/label_style_row.h"
#include "model/label_json.h"

#include <QString>

#include <optional>

// How the properties panel changes the table a table form shows. The text-style rules write to the anchors of
// the selected cells, or to the whole table when no cell is selected; the grid rules go through the table
// routines, which keep the grid keys consistent.

// A size text that does not read as a number stores 14.
void panelTableFont(Json &table, const LabelFontRow::Change &change);
void panelTableSpacing(Json &table, std::optional<double> letterSpacing, std::optional<double> lineSpacing);
// Leaves scale mode and keeps the letter spacing, spread alignment included.
void panelTableTextAlign(Json &table, int textAlign);
void panelTableScaleMode(Json &table, bool scaleMode);
void panelTableStyle(Json &table, const LabelStyleRow::Change &change);

// What the layout fields report; each value only when given (cell sizes in canvas pixels).
struct PanelTableLayout {
    std::optional<double> borderWidth;
    std::optional<int> rows;
    std::optional<int> cols;
    std::optional<double> cellWidth;
    std::optional<double> cellHeight;
};
// A cell size makes its columns (or rows) equally wide (high); new counts resize the grid, else new cell sizes
// resize the element.
void panelTableLayout(Json &table, const PanelTableLayout &layout);
void panelTableCellText(Json &table, const QString &text);
void panelTableMerge(Json &table);
void panelTableSplit(Json &table);
