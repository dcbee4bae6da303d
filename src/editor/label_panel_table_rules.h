#pragma once

#include "forms/label_font_row.h"
#include "forms/label_style_row.h"
#include "forms/table_label_settings_form.h"
#include "model/label_json.h"

#include <QString>

// How the properties panel changes the table a table form shows. The text-style rules write to the anchors of
// the selected cells, or to the whole table when no cell is selected; the grid rules go through the table
// routines, which keep the grid keys consistent.

// A size entry that did not read stores 14.
void panelTableFont(Json &table, const LabelFontRow::Change &change);
void panelTableSpacing(Json &table, double lineSpacing, double letterSpacing);
// Leaves scale mode and keeps the letter spacing, spread alignment included.
void panelTableTextAlign(Json &table, int textAlign);
void panelTableStyle(Json &table, const LabelStyleRow::Change &change);

// A cell size makes its columns (or rows) equally wide (high); new counts resize the grid, else new cell sizes
// resize the element.
void panelTableLayout(Json &table, const TableLabelSettingsForm::LayoutChange &layout);
void panelTableCellText(Json &table, const QString &text);
void panelTableMerge(Json &table);
void panelTableSplit(Json &table);
