/*
 * Decides whether a double click on an element may start in-place editing and prepares the label
 * for it. Both requests check kind and lock before they touch the label, then clear the cell
 * selections of other tables and return what the canvas should select and edit. The table request
 * also brings the table's grids into shape and moves its cell selection to the edited cell.
 */
#include "canvas/inline_edit_requests.h"

#include "canvas/canvas_element_geometry.h"
#include "model/element_kinds.h"
#include "model/element_map.h"
#include "model/label_table_editing.h"
#include "model/map_readers.h"
#include "model/selected_element_style_provider.h"

#include <QRegularExpression>

namespace {

// Clears the cell selection and anchor of every table but the one with this id.
bool clearOtherTables(Json &label, const QString &id)
{
    return tableClearCellInteractionForDeselectedTables(label, {id});
}

QString serialNumberShownText(const Json &element)
{
    // Content wins over the prefix code, and the default covers an element that has neither, so
    // the line-break test sees what is shown.
    const QString content = readText(element, "content");
    if (!content.isEmpty())
        return content;
    return readText(element, "prefixCode", QStringLiteral("123456"));
}

} // namespace

std::optional<InlineEditStart> inlineTextEditStart(Json &label, const QString &id)
{
    Json *element = labelElementInLabel(label, id);
    if (!element)
        return std::nullopt;
    const ElementKindTraits &kind = labelElementTraits(*element);
    if (kind.inlineEditor != ElementInlineEditor::Text)
        return std::nullopt;
    if (labelElementIsLocked(element))
        return std::nullopt;
    InlineEditStart start;
    start.selectedId = id;
    const bool multiLineSerial =
        kind.kind == ElementKind::SerialNumber
        && serialNumberShownText(*element).contains(QRegularExpression(QStringLiteral("[\r\n]")));
    if (!multiLineSerial)
        start.editingId = id;
    // Done after the last refusal, so a refused request leaves the cell selections of other tables
    // alone.
    start.tablesChanged = clearOtherTables(label, id);
    return start;
}

std::optional<InlineEditStart> inlineTableCellEditStart(Json &label, const QString &id, int row, int col)
{
    Json *element = labelElementInLabel(label, id);
    if (!element || labelElementKind(*element) != ElementKind::Table || labelElementIsLocked(element))
        return std::nullopt;
    InlineEditStart start;
    start.selectedId = id;
    start.editingId = id;
    start.tablesChanged = clearOtherTables(label, id);
    // The cell and span grids are completed before the anchor is looked up, since the lookup and
    // the selection below work on them.
    tableEnsureCellContents(*element);
    tableEnsureSpanGrids(*element);
    const TableCell anchor = tableAnchorForCell(*element, row, col);
    tableWriteCellAnchor(*element, anchor.row, anchor.col);
    tableWriteCellSelection(*element, tableDedupeSelectionAnchors(*element, {anchor}));
    // The anchor is returned in place of the requested cell, so a click on a covered cell edits
    // the one that holds the merged region.
    start.cell = anchor;
    return start;
}
