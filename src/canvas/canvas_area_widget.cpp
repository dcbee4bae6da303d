/*
 * Turns the canvas area's widget events into drawing and into calls on the shared collaborators.
 * Painting gathers a scene, hands it to the layers, then draws the rubber band, the handles and
 * the focus frame over them. A left press goes first to a handle, otherwise to the element under
 * it, and in both cases also to the pointer gestures, whose pending state tells the handle code
 * whether the press is still undecided. Moves and releases keep that order, handle before
 * gestures. Steps queued for after a frame run from the event loop, outside painting.
 */
#include "canvas/canvas_area_widget.h"

#include "canvas/canvas_diagnostics.h"
#include "canvas/element_move.h"
#include "elements/label_image_content.h"
#include "elements/label_picture_store.h"
#include "model/map_readers.h"
#include "platform/brand_palette.h"
#include "platform/focus_frame.h"

#include <QGuiApplication>
#include <QLineF>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QStyleHints>
#include <QTimer>
#include <QWheelEvent>

namespace {

constexpr QRgb areaBackground = brand::paleGrey;
constexpr QRgb bandFill = brand::withAlpha(brand::blue, 0x40);
constexpr QRgb bandOutline = brand::withAlpha(brand::blue, 0x80);

// These two kinds follow the pointer and report updates and an end. Other kinds act once, on
// release, and only while the press is still undecided.
bool isDragHandle(SelectionHandleKind kind)
{
    return kind == SelectionHandleKind::resize || kind == SelectionHandleKind::rotate;
}

} // namespace

CanvasAreaWidget::CanvasAreaWidget(CanvasAreaParts parts, QWidget *parent)
    : QWidget(parent), _parts(parts), _gestures(parts.interaction, this)
{
    // Qt no longer clears the background first, so paintEvent must cover the whole rectangle
    // itself; its fillRect does so before anything else is drawn.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_AcceptTouchEvents, false);
    // A stop of Tab, ringed while it has the keyboard, whose keys (the arrows, the clipboard, Delete) act on the
    // selection; a click takes the focus too, so that an editor in place loses it and commits.
    setFocusPolicy(Qt::StrongFocus);
    const auto repaint = [this] { update(); };
    connect(&_parts.view.live(), &ObservableBase::changed, this, repaint);
    connect(&_parts.document.dataVersion(), &ObservableBase::changed, this, repaint);
    connect(&_parts.interaction.dragOffset(), &ObservableBase::changed, this, repaint);
    connect(&_parts.imageBcsLive, &ObservableBase::changed, this, repaint);
    connect(&LabelPictureStore::instance(), &LabelPictureStore::pictureSettled, this,
            &CanvasAreaWidget::pictureSettled);
}

void CanvasAreaWidget::pictureSettled()
{
    // The epoch is part of the scene's content version. Without the raise the layers would find
    // their key unchanged and show the picture they kept from before the arrival.
    ++_pictureEpoch;
    update();
}

CanvasContentScene CanvasAreaWidget::scene() const
{
    CanvasContentScene scene;
    scene.label = &_parts.document.label();
    scene.tabLabel = _parts.document.tabLabel();
    scene.geometry = _parts.view.geometry();
    scene.areaSize = size();
    scene.devicePixelRatio = devicePixelRatioF();
    // The data version fills the upper 32 bits and the picture epoch the lower 32, so a change of
    // either gives another number: version 3 with epoch 2 gives 3 * 4294967296 + 2 = 12884901890.
    scene.contentVersion = (quint64(quint32(_parts.document.dataVersion().value())) << 32) | _pictureEpoch;
    scene.selection = _parts.content.selection();
    scene.dragOffset = _parts.interaction.dragOffset().value();
    scene.inlineEditingId = _parts.content.inlineEditingId();
    scene.inlineEditingCell = _parts.content.inlineEditingCell();
    scene.liveImageAdjustment = _parts.imageBcsLive.value();
    scene.costlyElementsLater = !_firstLookDrawn;
    return scene;
}

std::optional<SelectionHandlesOverlay> CanvasAreaWidget::handlesOverlay() const
{
    const ElementIdSet &selection = _parts.content.selection();
    const std::optional<QString> &editing = _parts.content.inlineEditingId();
    // With only a selected and a under edit there are no handles; with a and b selected they show
    // even then. An empty optional equals no id, so a lone element that is not edited keeps its
    // handles.
    if (selection.isEmpty() || (selection.size() == 1 && editing == selection.first()))
        return std::nullopt;
    return guardCanvasDrawing(QStringLiteral("handles not drawn"), [&] {
        // The handles are sized by the zoom; the drag offset is in label box pixels.
        return SelectionHandlesOverlay(selection, lockedIdsAmong(_parts.document.label(), selection),
                                       selectedElementViewportData(_parts.interaction.elementEntries(), selection,
                                                                   _parts.interaction.dragOffset().value(),
                                                                   _parts.view.geometry().scale()),
                                       _parts.view.view().scale);
    });
}

void CanvasAreaWidget::paintEvent(QPaintEvent *)
{
    const LabelPicturesDrawnWhenReady picturesInBackground;
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(areaBackground));
    _layers.paint(painter, scene());
    // Once true it stays true. The scene above was built with the old value, so the change takes
    // effect from the next frame.
    _firstLookDrawn = _firstLookDrawn || labelPicturesSettled();

    const CanvasViewGeometry geometry = _parts.view.geometry();
    painter.setTransform(geometry.innerToArea());
    if (const std::optional<BoxSelectBand> &band = _parts.content.boxSelectBand()) {
        painter.setPen(QPen(QColor::fromRgba(bandOutline), 1));
        painter.setBrush(QColor::fromRgba(bandFill));
        painter.drawRect(rectFromTwoPoints(band->start, band->current));
    }
    if (const std::optional<SelectionHandlesOverlay> overlay = handlesOverlay())
        overlay->paint(painter);
    painter.resetTransform();
    paintFocusFrame(painter, *this, 0);
    painter.end();

    // The zero timer lets paintEvent return before a step runs. If two paints come before the
    // first timer fires, the second timer finds the list already emptied.
    if (!_afterFrame.empty())
        QTimer::singleShot(0, this, &CanvasAreaWidget::runFrameSteps);
}

void CanvasAreaWidget::afterNextFrame(std::function<void()> step)
{
    _afterFrame.push_back(std::move(step));
    // A hidden widget gets no paint event, so a step waiting for one could be held back
    // indefinitely.
    if (isVisible())
        update();
    else
        QTimer::singleShot(0, this, &CanvasAreaWidget::runFrameSteps);
}

void CanvasAreaWidget::runFrameSteps()
{
    // The list is swapped out before the first step runs, so a step that calls afterNextFrame adds
    // to a fresh list and does not disturb this loop.
    const std::vector<std::function<void()>> steps = std::exchange(_afterFrame, {});
    for (const auto &step : steps)
        step();
}

void CanvasAreaWidget::pressElementUnder(QMouseEvent *event)
{
    guardCanvasStep(QStringLiteral("press ignored"), [&] {
        const QPointF position = event->position();
        const std::optional<QString> hit = _parts.interaction.hitTestElementAt(position);
        if (!hit)
            return;
        const CanvasViewGeometry geometry = _parts.view.geometry();
        const QPointF inner = geometry.toInnerViewCoords(position);
        for (const CanvasElementEntry &entry : _parts.interaction.elementEntries()) {
            if (entry.id != *hit)
                continue;
            // Only presses on the element's own box reach its view, not those on its selection margin.
            if (!pointInRotatedRect(inner, entry.rect, entry.screenAngle))
                return;
            // Turning the offset from the centre by minus the screen angle lines it up with the
            // unturned box; adding half the size moves the origin to the top left corner. At scale
            // 2, an unturned 200 by 100 box pressed 50 right of its centre gives (50 + 100, 0 +
            // 50) / 2 = (75, 25).
            const QPointF fromCentre = localDragDeltaToStack(inner - entry.rect.center(), -entry.screenAngle);
            const QPointF local =
                (fromCentre + QPointF(entry.rect.width() / 2, entry.rect.height() / 2)) / geometry.scale();
            _parts.content.pressOnElement(*hit, local, event->buttons(), event->scenePosition(), event->modifiers(),
                                          qint64(event->timestamp()));
            return;
        }
    });
}

void CanvasAreaWidget::mousePressEvent(QMouseEvent *event)
{
    // Taken before the button filter, so that a press or release of another button refreshes it
    // too.
    _primaryButtonDown = event->buttons() & Qt::LeftButton;
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF position = event->position();
    _handlePress.reset();
    if (const std::optional<SelectionHandlesOverlay> overlay = handlesOverlay()) {
        if (const auto handle =
                overlay->handleAt(_parts.view.geometry().toInnerViewCoords(position), _handlesCallbacks))
            _handlePress = HandlePress{*handle, position, position, false, {}};
    }
    if (!_handlePress)
        pressElementUnder(event);
    // Started for handle presses as well: moveHandle and releaseHandle rely on the pending state
    // to learn whether a long press has taken the pointer.
    _gestures.press(position);
}

// Returns true when the move belongs to a resize or rotate handle, even while it is too short to
// be a drag; the caller then keeps it from the gestures.
bool CanvasAreaWidget::moveHandle(QPointF position)
{
    if (!_handlePress || !isDragHandle(_handlePress->handle.kind))
        return false;
    HandlePress &press = *_handlePress;
    const QString &id = press.handle.id;
    const auto centreOnScreen = [&] {
        const std::optional<SelectionHandlesOverlay> overlay = handlesOverlay();
        return _parts.view.geometry().innerToArea(overlay ? overlay->elementCentre(id) : QPointF());
    };
    if (!press.dragging) {
        if (!_gestures.isPending()) {
            // A long press took the pointer first.
            _handlePress.reset();
            return false;
        }
        // With a drag distance of 10, a move of exactly 10 still waits and one of 11 starts the
        // drag. lastPosition stays at the press meanwhile, so the first resize step covers the
        // whole 11.
        if (QLineF(press.downPosition, position).length() <= QGuiApplication::styleHints()->startDragDistance())
            return true;
        _gestures.cancel();
        press.dragging = true;
        if (press.handle.kind == SelectionHandleKind::resize && _handlesCallbacks.onExpandStart)
            _handlesCallbacks.onExpandStart(id);
        if (press.handle.kind == SelectionHandleKind::rotate)
            press.rotation.start(press.downPosition, centreOnScreen());
    }
    if (press.handle.kind == SelectionHandleKind::resize) {
        const QPointF movement = _parts.view.geometry().mapViewportDeltaToContent(position - press.lastPosition);
        press.lastPosition = position;
        _handlesCallbacks.onExpandUpdate(id, movement);
    } else if (const std::optional<double> degrees = press.rotation.move(position, centreOnScreen())) {
        _handlesCallbacks.onRotateUpdate(id, *degrees);
    }
    return true;
}

void CanvasAreaWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    if (moveHandle(event->position()))
        return;
    _gestures.move(event->position(), event->modifiers());
    // Only a handle that is tapped gets here with its press still held. Once the gestures have
    // decided on something else the press is dropped, so the release neither deletes nor
    // duplicates.
    if (_handlePress && !_gestures.isPending())
        _handlePress.reset();
}

bool CanvasAreaWidget::releaseHandle()
{
    if (!_handlePress)
        return false;
    // Emptied before a callback runs, so one that leads back into the handle code finds no press;
    // the local copy keeps the id valid until the end.
    const HandlePress press = *std::exchange(_handlePress, std::nullopt);
    const QString &id = press.handle.id;
    if (press.dragging) {
        if (press.handle.kind == SelectionHandleKind::resize)
            _handlesCallbacks.onExpandEnd(id);
        else
            _handlesCallbacks.onRotateEnd(id);
        return true;
    }
    // A resize or rotate handle that was not dragged has no tap of its own, so its release goes on
    // to the gestures.
    if (isDragHandle(press.handle.kind) || !_gestures.isPending())
        return false;
    // The handle's tap wins over the canvas's own.
    _gestures.cancel();
    guardCanvasStep(QStringLiteral("handle command ended"), [&] {
        if (press.handle.kind == SelectionHandleKind::remove)
            _handlesCallbacks.onDelete(id);
        else
            _handlesCallbacks.onDuplicate(id);
    });
    return true;
}

void CanvasAreaWidget::mouseReleaseEvent(QMouseEvent *event)
{
    _primaryButtonDown = event->buttons() & Qt::LeftButton;
    if (event->button() != Qt::LeftButton)
        return;
    if (releaseHandle())
        return;
    _gestures.release(event->modifiers());
}

void CanvasAreaWidget::wheelEvent(QWheelEvent *event)
{
    // Over the canvas the wheel never scrolls; with Ctrl or Meta it zooms.
    event->accept();
    // The sign is flipped: a notch of 120 away from the user arrives as -120. The pixel delta
    // stands in when the angle has no vertical part.
    const double dy = event->angleDelta().y() != 0 ? -event->angleDelta().y() : -event->pixelDelta().y();
    _parts.zoom.handleWheelZoom(dy, event->modifiers());
}

bool CanvasAreaWidget::event(QEvent *event)
{
    if (event->type() == QEvent::NativeGesture) {
        const auto *gesture = static_cast<QNativeGestureEvent *>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            // The gesture's value is a change in scale, so 0.05 becomes the factor 1.05.
            _parts.zoom.handlePointerScaleZoom(1 + gesture->value());
            return true;
        }
    }
    return QWidget::event(event);
}
