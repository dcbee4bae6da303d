#pragma once

#include "model/label_json.h"
#include "model/label_table_data.h"

#include <QString>

#include <optional>

// Whether a double click may open an in-place editor, and what the canvas selects when it does. Requests
// for a missing element, a wrong type or a locked element give none and change nothing.

struct InlineEditStart {
    QString selectedId;               // the selection becomes exactly this element
    std::optional<QString> editingId; // none: selected only, no editor opens
    std::optional<TableCell> cell;    // the edited table cell: the anchor of its merged region
    bool tablesChanged = false;       // other tables lost their cell selection: redraw
};

// Text, time and serial-number elements. A serial number whose shown text spans several lines is
// selected without an editor, since the editor holds a single line.
std::optional<InlineEditStart> inlineTextEditStart(Json &label, const QString &id);
// A table cell; normalises the table's grids and makes the anchor of the cell's region the table's cell
// anchor and only selected cell.
std::optional<InlineEditStart> inlineTableCellEditStart(Json &label, const QString &id, int row, int col);
