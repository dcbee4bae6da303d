#pragma once

#include "model/label_json.h"
#include "model/label_table_data.h"

#include <optional>

class QPainter;

// Draws a "table" element map in its unrotated box of width × height: the fill of the selected cells
// (only when the table itself is selected), the outline of every cell region, then every region's text
// except that of the cell under the in-place editor. Merged regions are drawn once, by their anchor.
void paintLabelTableElement(QPainter &painter, const Json &element, bool selected,
                            const std::optional<TableCell> &editingCell);

// The table has so many cells that drawing them takes longer than a frame.
bool labelTableElementCostly(const Json &element);
