/*
 * Turns taps, long presses and drags on the canvas into selection changes, element moves, view
 * pans and table cell choices. tapDown must come before tap, which works from the stored position.
 * dragStart picks a drag source that decides how dragUpdate reads its deltas until dragEnd clears
 * it. An element move gathers in the drag offset and is written to the label only at the end of
 * the drag, while a pan changes the view at once and is reported at the end.
 */
#include "canvas/canvas_element_interaction.h"

#include "canvas/canvas_diagnostics.h"
#include "canvas/element_move.h"
#include "canvas/table_cell_press.h"
#include "model/element_kinds.h"
#include "model/element_map.h"
#include "model/map_readers.h"
#include "platform/timer_scheduler.h"

#include <algorithm>

namespace {

// A click that follows a table's own cell press this soon is the same click.
constexpr qint64 tableCellPressEchoMs = 200;

bool withCommand(Qt::KeyboardModifiers modifiers)
{
    // On macOS Qt reports Command as ControlModifier and Control as MetaModifier; either key
    // counts here.
    return modifiers & (Qt::ControlModifier | Qt::MetaModifier);
}

// Runs a gesture step; bad element data ends it with one console line and no commit.
template <typename Step>
void guarded(const char *what, Step step)
{
    guardCanvasStep(QStringLiteral("%1 ended").arg(QLatin1String(what)), step);
}

} // namespace

CanvasElementInteraction::CanvasElementInteraction(CanvasLabelDocument &document, CanvasContentHost &content,
                                                   CanvasViewState &view, AfterNextFrame afterNextFrame,
                                                   QObject *parent)
    : QObject(parent), _document(document), _content(content), _view(view), _afterNextFrame(std::move(afterNextFrame))
{
    // The callback holds `this`, so the content host must not call it once this object is gone.
    _content.setTableCellPointer([this](const QString &id, QPointF local, bool ctrl, bool shift) {
        handleTableCellPointer(id, local, ctrl, shift);
    });
}

std::vector<CanvasElementEntry> CanvasElementInteraction::elementEntries() const
{
    return canvasElementEntries(_document.label(), _view.geometry());
}

std::optional<QString> CanvasElementInteraction::hitTestElementAt(QPointF position) const
{
    const CanvasViewGeometry geometry = _view.geometry();
    return ::hitTestElementAt(elementEntries(), geometry.toInnerViewCoords(position), _content.selection(),
                              geometry.scale());
}

ElementKind CanvasElementInteraction::elementKindById(const QString &id) const
{
    const Json *element = labelElementInLabel(_document.label(), id);
    return element ? labelElementKind(*element) : ElementKind::Unknown;
}

void CanvasElementInteraction::setDragOffset(QPointF offset)
{
    // Changes of the offset go through here so that the field and its notifier stay equal.
    _dragOffset = offset;
    _dragOffsetNotifier.set(offset);
}

void CanvasElementInteraction::tapDown(QPointF position)
{
    _tapDownPosition = position;
}

void CanvasElementInteraction::tap(Qt::KeyboardModifiers modifiers)
{
    guarded("click", [&] { handleCanvasTap(modifiers); });
}

void CanvasElementInteraction::handleCanvasTap(Qt::KeyboardModifiers modifiers)
{
    _isDraggingElements = false;
    if (!_tapDownPosition)
        return;
    const bool mod = withCommand(modifiers);
    const std::optional<QString> hit = hitTestElementAt(*_tapDownPosition);
    if (!hit) {
        // With the command key held, a click that misses keeps the selection gathered so far.
        if (!mod)
            _content.setSelection({});
        return;
    }
    // A table may have reported this click already. After a cell press at 1000 ms, a tap at 1150
    // ms is taken as its echo and only goes on to the selection steps below; one at 1201 ms is a
    // new press and is tested for a cell.
    if (!_lastTableCellPointerMs || programTimers().nowMs() - *_lastTableCellPointerMs > tableCellPressEchoMs) {
        const std::optional<QPointF> local =
            tableLocalPointer(elementEntries(), *hit, _view.geometry().toInnerViewCoords(*_tapDownPosition));
        if (local) {
            handleTableCellPointer(*hit, *local, mod, modifiers & Qt::ShiftModifier);
            return;
        }
    }
    const ElementIdSet &selection = _content.selection();
    if (!mod) {
        _content.setSelection({*hit});
        return;
    }
    // Reached for a table during the echo time, or when the click hit only its selection margin,
    // where tableLocalPointer gives nothing. A command click here never takes a table out of the
    // selection, and does nothing unless another element is selected.
    if (elementKindById(*hit) == ElementKind::Table) {
        const bool holdsOthers =
            std::any_of(selection.begin(), selection.end(), [&](const QString &id) { return id != *hit; });
        if (!holdsOthers)
            return;
        ElementIdSet next = selection;
        next.insert(*hit);
        if (clearTableCellInteractionForIds(_document.label(), {*hit}))
            _document.raiseDataVersion();
        _content.setSelection(next);
        return;
    }
    ElementIdSet next = selection;
    // remove() tells whether the element was selected, so this one call does the deselecting half
    // of the toggle. When an element is added instead, the cell interaction of those already
    // selected is cleared first.
    if (!next.remove(*hit)) {
        if (clearTableCellInteractionForIds(_document.label(), selection))
            _document.raiseDataVersion();
        next.insert(*hit);
    }
    _content.setSelection(next);
}

void CanvasElementInteraction::longPressStart(QPointF position)
{
    _content.setBoxSelectStart(_view.geometry().toInnerViewCoords(position));
}

void CanvasElementInteraction::longPressMove(QPointF position)
{
    _content.setBoxSelectCurrent(_view.geometry().toInnerViewCoords(position));
}

void CanvasElementInteraction::longPressEnd()
{
    guarded("box selection", [&] {
        const std::optional<BoxSelectBand> band = _content.boxSelectBand();
        // The band's corners are already in the inner frame, like the entries' rectangles, so they
        // need no conversion here.
        if (band)
            _content.setBoxSelectEnd(elementsInRect(elementEntries(), rectFromTwoPoints(band->start, band->current)));
    });
}

void CanvasElementInteraction::dragStart(QPointF position, Qt::KeyboardModifiers)
{
    guarded("drag", [&] {
        _dragSource = DragSource::canvas;
        // A drag that starts on a selected element belongs to its selection frame, which reports the
        // movement in the element's own axes; the element under inline edit has no frame drag.
        const std::optional<QString> hit = inlineEditOpen() ? std::nullopt : hitTestElementAt(position);
        if (hit && _content.selection().contains(*hit)) {
            const Json *element = labelElementInLabel(_document.label(), *hit);
            // The rotation is read once, so the whole drag turns its deltas by the same angle.
            _frameRotation = element ? labelElementRotation(*element) : 0;
            _dragSource = DragSource::selectionFrame;
            return;
        }
        startCanvasDrag(position);
    });
}

void CanvasElementInteraction::startCanvasDrag(QPointF position)
{
    setDragOffset({});
    _didPan = false;
    // With an inline edit open no element can be picked up, so the drag can only pan.
    if (!inlineEditOpen()) {
        const std::optional<QString> hit = hitTestElementAt(position);
        if (hit) {
            if (!_content.selection().contains(*hit))
                _content.setSelection({*hit});
            _isDraggingElements = true;
            _panStartState.reset();
            return;
        }
        if (!_content.selection().isEmpty()) {
            const CanvasViewGeometry geometry = _view.geometry();
            // The drag missed every element but may still lie inside the bounds of the selection,
            // for example in the gap between two selected elements; then it moves them. Outside
            // the bounds it is a possible pan.
            const std::optional<QRectF> bounds =
                selectionBoundingRect(elementEntries(), _content.selection(), geometry.scale());
            _isDraggingElements = bounds && halfOpenContains(*bounds, geometry.toInnerViewCoords(position));
            if (_isDraggingElements)
                _panStartState.reset();
            else
                _panStartState = _view.view();
            return;
        }
    }
    _isDraggingElements = false;
    // The starting view is kept so that dragEnd can compare it with the final one.
    _panStartState = _view.view();
}

void CanvasElementInteraction::dragUpdate(QPointF delta, Qt::KeyboardModifiers modifiers)
{
    guarded("drag", [&] {
        if (_dragSource == DragSource::selectionFrame) {
            // Two conversions follow each other: the area delta is turned into the element's axes
            // here, and handleElementDragUpdate turns it into content pixels, which is why it is
            // told that the delta is not from the viewport.
            handleElementDragUpdate(areaDeltaToElementFrame(delta, _frameRotation, _view.geometry().scale()), false);
            return;
        }
        if (_dragSource != DragSource::canvas)
            return;
        if (!_content.selection().isEmpty() && _isDraggingElements) {
            handleElementDragUpdate(delta, true);
            return;
        }
        // The key is checked on each update, so a pan starts when it is pressed mid-drag and
        // pauses when it is released.
        if (!withCommand(modifiers))
            return;
        _didPan = true;
        _view.panBy(_view.geometry().mapViewportDeltaToContent(delta));
    });
}

void CanvasElementInteraction::dragEnd()
{
    // The source is cleared before the guarded step, so bad element data cannot leave a drag open.
    const DragSource source = std::exchange(_dragSource, DragSource::none);
    guarded("drag", [&] {
        if (source == DragSource::selectionFrame || (!_content.selection().isEmpty() && _isDraggingElements))
            handleElementDragEnd();
        else if (source == DragSource::canvas && _panStartState && _didPan)
            _view.emitCommittedIfChanged(*_panStartState, _view.view());
    });
    // These resets stand outside the guarded step so that they also run after it has ended on bad
    // data.
    _panStartState.reset();
    _didPan = false;
    _isDraggingElements = false;
    setDragOffset({});
}

void CanvasElementInteraction::handleElementDragUpdate(QPointF delta, bool fromViewport)
{
    const ElementIdSet &selection = _content.selection();
    if (inlineEditOpen() || selection.isEmpty() || allSelectedElementsLocked(_document.label(), selection))
        return;
    // Viewport deltas are not in any element's axes, so their rotation is 0; frame deltas need the
    // rotation the selection shares.
    const std::optional<double> commonRotation =
        fromViewport ? std::optional<double>(0) : uniformRotationForMultiDrag(_document.label(), selection);
    // Each delta adds to the offset so far: content moves of 3 and then 4 leave it at 7.
    setDragOffset(_dragOffset + elementDragDeltaToContent(delta, fromViewport, _view.geometry(), commonRotation));
}

void CanvasElementInteraction::handleElementDragEnd()
{
    const ElementIdSet selection = _content.selection();
    if (!inlineEditOpen() && selection.isEmpty())
        return;
    const QPointF offset = _dragOffset;
    // Drawing adds the offset to the elements' positions, so it must be zero once they hold the
    // move, or a move by 10 would show as 20. If the selection is locked or an inline edit is
    // open, the offset is dropped and the label stays as it was.
    setDragOffset({});
    if (inlineEditOpen() || allSelectedElementsLocked(_document.label(), selection))
        return;
    applyDragOffset(_document.label(), selection, offset);
    _document.raiseDataVersion();
    // The page commits once the frame with the elements in their new places is on screen.
    _afterNextFrame([this] { _document.commit(); });
}

void CanvasElementInteraction::handleTableCellPointer(const QString &id, QPointF localPosition, bool ctrl, bool shift)
{
    // The time is noted before anything can fail or return early, so the tap that follows is still
    // known as an echo.
    _lastTableCellPointerMs = programTimers().nowMs();
    guarded("table cell press", [&] {
        const ElementIdSet &selection = _content.selection();
        // A command press with other elements selected adds the table to them and chooses no cell.
        if (ctrl
            && std::any_of(selection.begin(), selection.end(), [&](const QString &other) { return other != id; })) {
            if (clearTableCellInteractionForIds(_document.label(), {id}))
                _document.raiseDataVersion();
            ElementIdSet next = selection;
            next.insert(id);
            _content.setSelection(next);
            return;
        }
        Json *table = labelElementInLabel(_document.label(), id);
        // When the press is not applied, the selection stays as it was.
        if (!table || !applyTableCellPress(*table, localPosition, ctrl, shift))
            return;
        _content.setSelection({id});
        // The label keeps the chosen cells, but choosing them is no edit: no undo step, nothing to save.
        _document.selectionChanged();
    });
}
