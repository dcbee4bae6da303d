#pragma once

#include "canvas/canvas_content_host.h"
#include "canvas/canvas_element_geometry.h"
#include "canvas/canvas_label_document.h"
#include "canvas/canvas_pointer_gestures.h"
#include "canvas/canvas_view_state.h"
#include "model/element_kinds.h"
#include "platform/observable.h"

#include <QObject>
#include <QPointF>

#include <functional>
#include <optional>

// What the canvas does with taps, long presses and drags on its area: clicks and rubber bands select,
// a drag on an element or inside the selection's bounds moves the selection, any other drag pans while
// Ctrl or Meta is held. A move changes the element maps once, when it ends, and is handed to the page's
// commit after the next frame. Positions are canvas-area coordinates.
class CanvasElementInteraction : public QObject, public CanvasGestureHandler {
    Q_OBJECT
public:
    // Runs a step once the frame showing the current state has been drawn.
    using AfterNextFrame = std::function<void(std::function<void()>)>;

    CanvasElementInteraction(CanvasLabelDocument &document, CanvasContentHost &content, CanvasViewState &view,
                             AfterNextFrame afterNextFrame, QObject *parent = nullptr);

    // The live movement of a drag in content pixels, which the drawing and the handles follow.
    const StateHolder<QPointF> &dragOffset() const { return _dragOffsetNotifier; }

    void tapDown(QPointF position) override;
    void tap(Qt::KeyboardModifiers modifiers) override;
    void longPressStart(QPointF position) override;
    void longPressMove(QPointF position) override;
    void longPressEnd() override;
    void dragStart(QPointF position, Qt::KeyboardModifiers modifiers) override;
    void dragUpdate(QPointF delta, Qt::KeyboardModifiers modifiers) override;
    void dragEnd() override;

    // The table component's press on a cell, at a point in the table's own pixels.
    void handleTableCellPointer(const QString &id, QPointF localPosition, bool ctrl, bool shift);
    // One movement of the selection: canvas-area pixels from the canvas, element pixels from a frame.
    void handleElementDragUpdate(QPointF delta, bool fromViewport);
    void handleElementDragEnd();

    // The element under a canvas-area point, selected ones taking their margin.
    std::optional<QString> hitTestElementAt(QPointF position) const;
    std::vector<CanvasElementEntry> elementEntries() const;

private:
    enum class DragSource { none, canvas, selectionFrame };

    void handleCanvasTap(Qt::KeyboardModifiers modifiers);
    void startCanvasDrag(QPointF position);
    void setDragOffset(QPointF offset);
    bool inlineEditOpen() const { return _content.inlineEditingId().has_value(); }
    // Unknown when no element has the id.
    ElementKind elementKindById(const QString &id) const;

    CanvasLabelDocument &_document;
    CanvasContentHost &_content;
    CanvasViewState &_view;
    AfterNextFrame _afterNextFrame;

    StateHolder<QPointF> _dragOffsetNotifier;
    QPointF _dragOffset;
    DragSource _dragSource = DragSource::none;
    double _frameRotation = 0; // of the element whose frame is dragged
    std::optional<LabelCanvasState> _panStartState;
    bool _didPan = false;
    bool _isDraggingElements = false;
    std::optional<QPointF> _tapDownPosition;
    std::optional<qint64> _lastTableCellPointerMs;
};
