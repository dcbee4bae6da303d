/*
 * Keeps the selection, the rubber band and the inline edit in step with each other and with the
 * cell selections stored in the label's tables. The selected ids, the band and the edited id live
 * in holders shared with the canvas; the edited cell and the band's start are kept here. A press
 * enters at pressOnElement, passes a double-click detector and may end in one of the two inline
 * edit requests, which set selection, edited id and cell together through openInlineEdit. When
 * cell selections change, the data version is raised so that its observers learn of it.
 */
#include "canvas/canvas_content_host.h"

#include "canvas/canvas_element_geometry.h"
#include "canvas/selection_style_publish.h"
#include "elements/label_text_like_paint.h"
#include "model/element_kinds.h"
#include "model/element_map.h"
#include "model/label_map.h"
#include "model/label_table_editing.h"
#include "model/selected_element_style_provider.h"
#include "model/serial_number_content.h"

namespace {

bool spansLines(const QString &text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

} // namespace

CanvasContentHost::CanvasContentHost(CanvasLabelDocument &document, CanvasContentHolders holders, QObject *parent)
    : QObject(parent), _document(document), _holders(holders)
{
}

void CanvasContentHost::setSelection(const ElementIdSet &ids)
{
    const std::optional<QString> &editing = inlineEditingId();
    // Worked out before the holder is cleared, because `editing` refers to the holder's own value.
    // With a under edit, selecting a alone keeps the editor, while a with b, b alone or nothing
    // closes it.
    const bool closing = editing && !(ids.size() == 1 && ids.contains(*editing));
    if (closing)
        _holders.inlineEditingId.set(std::nullopt);
    if (tableClearCellInteractionForDeselectedTables(_document.label(), ids.toSet()))
        _document.raiseDataVersion();
    if (closing)
        _inlineEditingCell.reset();
    _holders.selectedIds.set(ids);
    notifyProviderOfSelection(ids);
}

void CanvasContentHost::setBoxSelectStart(QPointF innerPoint)
{
    _boxSelectStart = innerPoint;
    _holders.boxSelect.set(BoxSelectBand{innerPoint, innerPoint});
}

void CanvasContentHost::setBoxSelectCurrent(QPointF innerPoint)
{
    // A move that comes while no band is begun, such as one after setBoxSelectEnd, is ignored.
    if (_boxSelectStart)
        _holders.boxSelect.set(BoxSelectBand{*_boxSelectStart, innerPoint});
}

void CanvasContentHost::setBoxSelectEnd(const ElementIdSet &ids)
{
    _boxSelectStart.reset();
    _holders.boxSelect.set(std::nullopt);
    setSelection(ids);
}

void CanvasContentHost::clearCellInteractionOfTablesExcept(const QString &id)
{
    if (tableClearCellInteractionForDeselectedTables(_document.label(), {id}))
        _document.raiseDataVersion();
}

void CanvasContentHost::openInlineEdit(const QString &id, std::optional<QString> editingId,
                                       std::optional<TableCell> cell)
{
    // Stored before the holders change, so that whoever reacts to the new id already reads the
    // matching cell. This bypasses setSelection, which is why the callers clear the other tables'
    // cell selections first.
    _inlineEditingCell = cell;
    const ElementIdSet selection{id};
    _holders.selectedIds.set(selection);
    _holders.inlineEditingId.set(std::move(editingId));
    notifyProviderOfSelection(selection);
}

void CanvasContentHost::requestInlineTextEdit(const QString &id)
{
    const Json *element = labelElementInLabel(_document.label(), id);
    if (!element || labelElementTraits(*element).inlineEditor != ElementInlineEditor::Text
        || labelElementIsLocked(element))
        return;
    // Such a serial number passes an empty editing id below, which also ends an edit open
    // elsewhere.
    const bool multiLineSerial =
        labelElementKind(*element) == ElementKind::SerialNumber && spansLines(serialNumberShownText(*element));
    clearCellInteractionOfTablesExcept(id);
    openInlineEdit(id, multiLineSerial ? std::nullopt : std::optional<QString>(id), std::nullopt);
}

void CanvasContentHost::requestInlineTableCellEdit(const QString &id, int row, int column)
{
    Json *table = labelElementInLabel(_document.label(), id);
    if (!table || labelElementKind(*table) != ElementKind::Table || labelElementIsLocked(table))
        return;
    clearCellInteractionOfTablesExcept(id);
    // The steps work on a copy that is moved back at the end, so a step that throws leaves the
    // label's table as it was. If cell (1, 2) belongs to a region anchored at (0, 1), the stored
    // anchor, the selection and the edit all go to (0, 1).
    Json changed = *table;
    tableEnsureCellContents(changed);
    tableEnsureSpanGrids(changed);
    const TableCell anchor = tableAnchorForCell(changed, row, column);
    tableWriteCellAnchor(changed, anchor.row, anchor.col);
    tableWriteCellSelection(changed, tableDedupeSelectionAnchors(changed, {anchor}));
    *table = std::move(changed);
    _document.raiseDataVersion();
    openInlineEdit(id, id, anchor);
}

// Ends a cell edit as well as a text edit, and leaves the selection alone.
void CanvasContentHost::finishInlineTextEdit()
{
    if (!inlineEditingId())
        return;
    _holders.inlineEditingId.set(std::nullopt);
    _inlineEditingCell.reset();
}

void CanvasContentHost::pressOnElement(const QString &id, QPointF localPoint, Qt::MouseButtons buttons,
                                       QPointF windowPosition, Qt::KeyboardModifiers modifiers,
                                       qint64 pressedAtMs)
{
    const Json *element = labelElementInLabel(_document.label(), id);
    if (!element)
        return;
    // Read before the table handler runs, since that handler may change the label; for a table
    // `element` is not used again afterwards.
    const ElementInlineEditor editor = labelElementTraits(*element).inlineEditor;
    if (editor == ElementInlineEditor::None)
        return;
    const bool table = editor == ElementInlineEditor::TableCell;
    // Every press of a table reaches the canvas first, both presses of a double click included.
    if (table && (buttons & Qt::LeftButton) && _tableCellPointer)
        _tableCellPointer(id, localPoint, modifiers & Qt::ControlModifier, modifiers & Qt::ShiftModifier);
    // A text counts presses only on its drawn block, not on the padding or the empty part of its box.
    if (!table && !labelTextLikeDrawnBlock(*element, false).contains(localPoint))
        return;
    // Each id has its own detector, so two quick presses on different elements do not add up to a
    // double click.
    if (!_doubleClickDetectors[id].press(buttons, windowPosition, pressedAtMs))
        return;
    if (table)
        cellDoubleTap(id, localPoint);
    else
        requestInlineTextEdit(id);
}

void CanvasContentHost::cellDoubleTap(const QString &id, QPointF localPoint)
{
    Json *table = labelElementInLabel(_document.label(), id);
    if (!table || labelElementIsLocked(table))
        return;
    const QRectF box = labelElementDrawBox(*table);
    const double width = box.width();
    const double height = box.height();
    if (width <= 0 || height <= 0)
        return;
    // The box is the unscaled draw box, the same pixels that localPoint is given in, so the zoom
    // plays no part in the hit test.
    const TableCell cell = tableHitTestCellIndex(*table, width, height, localPoint.x(), localPoint.y());
    tableEnsureCellContents(*table);
    tableEnsureSpanGrids(*table);
    const TableCell anchor = tableAnchorForCell(*table, cell.row, cell.col);
    // The request finds the table again by its id, and its raise of the data version also covers
    // the contents and span grids filled in above.
    requestInlineTableCellEdit(id, anchor.row, anchor.col);
}

void CanvasContentHost::notifyProviderOfSelection(const ElementIdSet &ids)
{
    publishSelectionStyle(_document.label(), ids);
}
