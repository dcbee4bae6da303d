/*
 * Joins the label document, the view, the selection and the gestures of one canvas into a widget
 * with rulers, zoom buttons and in-place editors. Change signals carry most of the work: a change
 * of the data refreshes rulers, style fields and editors, a change of the view moves the editors
 * and the rulers. View and selection are mirrored both ways with the page's holders, and a
 * comparison on the way back ends the echo. A new label or size goes through rebuild, which
 * computes the fit before it lays out the children. Steps that read the label are largely guarded,
 * so that a damaged key ends the step and not the canvas.
 */
#include "canvas/label_preview_widget.h"

#include "canvas/canvas_diagnostics.h"
#include "canvas/canvas_rulers.h"
#include "canvas/canvas_zoom_controls.h"
#include "canvas/ruler_scale.h"
#include "elements/label_element_paint.h"
#include "model/element_map.h"
#include "model/label_map.h"
#include "model/label_preview_edit_bridge.h"
#include "model/map_readers.h"
#include "model/selected_element_style_provider.h"
#include "platform/brand_palette.h"
#include "platform/toast.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

namespace {

constexpr QRgb viewBackground = brand::paleGrey;
constexpr int zoomControlsMargin = 12;

} // namespace

LabelPreviewWidget::LabelPreviewWidget(std::shared_ptr<const Json> labelData, const QString &pageId,
                                       LabelPreviewHolders holders, ChangeCallback onChanged,
                                       ViewCommitCallback onCanvasUserCommitted, QWidget *parent)
    : QWidget(parent), _pageId(pageId), _holders(holders), _document(std::move(labelData), std::move(onChanged)),
      _view(LabelCanvasState{}, std::move(onCanvasUserCommitted)),
      _content(_document, {_selectedIdsNotifier, _boxSelectNotifier, _inlineEditingIdNotifier}),
      _interaction(_document, _content, _view,
                   [this](std::function<void()> step) { _area->afterNextFrame(std::move(step)); }),
      _commands(_document, _content, _clipboardCommands),
      _clipboardCommands(_systemClipboard,
                         {[this]() -> Json & { return _document.label(); }, [this] { return _content.selection(); },
                          [this](const ElementIdSet &ids) { _content.setSelection(ids); },
                          [this] { _document.changed(); },
                          [this](const QString &message) { Toast::showOver(this, message); }}),
      _zoom(_view, [this] { return _area->primaryButtonDown(); })
{
    // Qt does not clear the background of such a widget, so paintEvent has to fill the whole
    // rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Read before the view's signal is connected, so this first view is not mirrored to the page
    // here; the timer at the end of the constructor does that. Unreadable keys leave the default
    // view in place.
    guardCanvasStep(QStringLiteral("view keys ignored"),
                    [this] { _view.setView(readLabelCanvasState(_document.label())); });
    _area = new CanvasAreaWidget({_document, _view, _content, _interaction, _zoom, _holders.imageBcsLive}, this);
    _horizontalRuler = new CanvasRuler(RulerOrientation::horizontal, this);
    _verticalRuler = new CanvasRuler(RulerOrientation::vertical, this);
    _zoomControls = new CanvasZoomControls({[this] { _zoom.zoomByButton(false); }, [this] { _zoom.zoomByButton(true); },
                                            [this] { _zoom.resetTo100(); }, [this] { _zoom.resetToHandVDefault(); }},
                                           this);
    SelectionHandlesCallbacks handles;
    handles.onDelete = [this](const QString &id) { _commands.deleteElement(id); };
    handles.onDuplicate = [this](const QString &id) { _commands.duplicateElement(id); };
    addResizeAndRotateHandles(handles);
    _area->setHandlesCallbacks(std::move(handles));

    // The live view goes to the page's holder; the page's holder (an undo) comes back without a report.
    connect(&_view.live(), &ObservableBase::changed, this, [this] {
        mirrorViewToPage();
        _zoomControls->setPercent(zoomPercent(_view.view().scale));
        updateRulers();
    });
    // A new canvas starts without a selection. The holder is emptied before the connections below
    // exist, so this canvas does not react to its own reset.
    _holders.selectedIds.set({});
    connect(&_selectedIdsNotifier, &ObservableBase::changed, this, [this] {
        _holders.selectedIds.set(_selectedIdsNotifier.value());
        updateRulers();
        _area->update();
    });
    connect(&_holders.selectedIds, &ObservableBase::changed, this, [this] {
        // Setting the holder from the canvas ends up here again; equal values stop the round trip,
        // and a different set is a selection made by the page.
        if (_holders.selectedIds.value() == _selectedIdsNotifier.value())
            return;
        guardCanvasStep(QStringLiteral("selection not taken"),
                        [this] { _content.setSelection(_holders.selectedIds.value()); });
    });
    connect(&_holders.canvasState, &ObservableBase::changed, this, [this] {
        // The same guard for the view: a value mirrored from this canvas does not differ and goes
        // no further.
        if (canvasViewsDiffer(_holders.canvasState.value(), _view.view()))
            _view.setView(_holders.canvasState.value());
    });
    // The band and the zero of the rulers follow the selection's box through every change of the data.
    connect(&_document.dataVersion(), &ObservableBase::changed, this, &LabelPreviewWidget::updateRulers);
    // So do the bars' fields, whatever changed the data: a gesture, a paste, a label handed over by the page
    // (an undo, a form, the AI). A hidden tab's canvas leaves them to the tab in front.
    connect(&_document.dataVersion(), &ObservableBase::changed, this, [this] {
        if (isVisible())
            guardCanvasStep(QStringLiteral("selection style not shown"),
                            [this] { _content.notifyProviderOfSelection(_content.selection()); });
    });
    connect(&_boxSelectNotifier, &ObservableBase::changed, _area, qOverload<>(&QWidget::update));
    connect(&_inlineEditingIdNotifier, &ObservableBase::changed, _area, qOverload<>(&QWidget::update));
    // Created after the area, which it takes by reference. The transform is passed as a function,
    // so the overlay can ask for the element's present position.
    _inlineEditors = std::make_unique<CanvasInlineEditorOverlay>(
        _document, _content, *_area, [this](const QString &id) { return elementToAreaTransform(id); });
    // Two kinds of update: what may open, close or replace an editor calls sync, while zooming,
    // panning and dragging, which just move the element on screen, call follow.
    const auto syncEditors = [this] { _inlineEditors->sync(); };
    const auto followEditors = [this] { _inlineEditors->follow(); };
    connect(&_inlineEditingIdNotifier, &ObservableBase::changed, this, syncEditors);
    connect(&_selectedIdsNotifier, &ObservableBase::changed, this, syncEditors);
    connect(&_document.dataVersion(), &ObservableBase::changed, this, syncEditors);
    connect(&_view.live(), &ObservableBase::changed, this, followEditors);
    connect(&_interaction.dragOffset(), &ObservableBase::changed, this, followEditors);
    // Runs once control is back in the event loop, so the page's holder is not changed while the
    // page may still be building this widget.
    QTimer::singleShot(0, this, &LabelPreviewWidget::mirrorViewToPage);
    // Installed on the application, so the zoom shortcuts work wherever the keyboard focus is;
    // eventFilter narrows the events down.
    qApp->installEventFilter(this);
    registerWithEditBridge();
    _zoomControls->setPercent(zoomPercent(_view.view().scale));
    rebuild();
}

LabelPreviewWidget::~LabelPreviewWidget()
{
    qApp->removeEventFilter(this);
    // The registered functions capture this widget, so they have to go before it does; a call
    // through the bridge afterwards would reach a destroyed object.
    LabelPreviewEditBridge::unregisterEditFns(_pageId);
    LabelPreviewEditBridge::unregisterInlineTextEditing(_pageId);
}

void LabelPreviewWidget::registerWithEditBridge()
{
    if (_pageId.isEmpty())
        return;
    // Wraps a command so that a failure is reported under its name and does not reach the caller.
    // The name and the command are captured by value, since the wrapper outlives this function in
    // the bridge.
    const auto guarded = [](const char *what, auto command) {
        return [what, command] { guardCanvasStep(QStringLiteral("%1 refused").arg(QLatin1String(what)), command); };
    };
    LabelPreviewEditFns fns;
    fns.copy = guarded("copy", [this] { _clipboardCommands.performCopy(); });
    fns.cut = guarded("cut", [this] { _clipboardCommands.performCut(); });
    fns.paste = guarded("paste", [this] { _clipboardCommands.performPaste(); });
    fns.deleteSelection = guarded("delete", [this] { _commands.deleteSelection(); });
    fns.selectAll = guarded("select all", [this] { _commands.selectAll(); });
    fns.commitInlineEdit = [this] { _inlineEditors->commitOpenEditor(); };
    fns.tryClearSelection = [this] {
        return guardCanvasStep(QStringLiteral("clear selection refused"),
                               [this] { return _commands.tryClearSelection(); })
            .value_or(false);
    };
    LabelPreviewEditBridge::registerEditFns(_pageId, std::move(fns));
    LabelPreviewEditBridge::registerInlineTextEditing(_pageId,
                                                      [this] { return _content.inlineEditingId().has_value(); });
}

void LabelPreviewWidget::mirrorViewToPage()
{
    if (canvasViewsDiffer(_view.view(), _holders.canvasState.value()))
        _holders.canvasState.set(_view.view());
}

void LabelPreviewWidget::setLabelData(std::shared_ptr<const Json> labelData)
{
    // Equal content takes over the new pointer and nothing else: no rebuild takes place and an
    // open editor keeps its text.
    if (*labelData == _document.label()) {
        _document.keepTabLabel(std::move(labelData));
        return;
    }
    // The editor writes into the element map it was opened on: it reopens on the new map.
    _inlineEditors->discard();
    _document.replaceLabel(std::move(labelData));
    rebuild();
}

void LabelPreviewWidget::rebuild()
{
    Json &label = _document.label();
    guardCanvasStep(QStringLiteral("label keys ignored"), [&] {
        // Asked before the fit is written, since writing it changes the label. The fit is stored
        // only after a first resize event: until then the width and height are not those of a
        // layout, and the label would keep a fit for the wrong window size.
        const bool needsFit = labelNeedsEditorFit(label);
        const CanvasFit fit = canvasFitForLabel(label, width(), height());
        if (needsFit && _hasLayoutSize)
            writeLabelEditorFit(label, fit.fitW, fit.fitH);
        _view.setFit(fit);
        // The height comes first in LabelDisplayedSize; both fields are doubles, so swapped values
        // would compile unnoticed. The holder is optional.
        if (_holders.displayedSize && _hasLayoutSize)
            _holders.displayedSize->set(LabelDisplayedSize{fit.labelDisplayH, fit.labelDisplayW});
        _view.setLabelPlacement(labelHorizontalOffsetMm(label), labelVerticalOffsetMm(label),
                                labelViewRotationQuarterTurns(label));
    });
    // Stands outside the guard, so a damaged label still gets its children placed, using the fit
    // and placement the view had before or took over before the failure.
    layoutChildren();
    updateRulers();
    _inlineEditors->follow();
    _area->update();
}

void LabelPreviewWidget::resizeEvent(QResizeEvent *)
{
    _hasLayoutSize = true;
    rebuild();
}

void LabelPreviewWidget::layoutChildren()
{
    const int ruler = int(canvasRulerThickness);
    // The area keeps at least one pixel each way even when the window is smaller than the rulers;
    // the rulers themselves may shrink to nothing.
    _area->setGeometry(ruler, ruler, std::max(width() - ruler, 1), std::max(height() - ruler, 1));
    _horizontalRuler->setGeometry(ruler, 0, std::max(width() - ruler, 0), ruler);
    _verticalRuler->setGeometry(0, ruler, ruler, std::max(height() - ruler, 0));
    _zoomControls->move(width() - zoomControlsMargin - _zoomControls->width(),
                        height() - zoomControlsMargin - _zoomControls->height());
    // The buttons overlap the area, so they are brought in front of it.
    _zoomControls->raise();
}

void LabelPreviewWidget::updateRulers()
{
    const CanvasViewGeometry geometry = _view.geometry();
    RulerInputs inputs;
    inputs.view = geometry.view;
    inputs.areaW = geometry.fit.viewportW;
    inputs.areaH = geometry.fit.viewportH;
    inputs.hOffsetMm = geometry.hOffsetMm;
    inputs.vOffsetMm = geometry.vOffsetMm;
    // The rulers measure the view: the window's fit, and the band in canvas-area pixels at zoom 1.
    inputs.fitW = geometry.fit.viewFitW();
    inputs.fitH = geometry.fit.viewFitH();
    inputs.quarterTurns = geometry.quarterTurns;
    // The inset is scaled by the view factor to be in the same pixels as the fit above.
    inputs.topInset = geometry.fit.topInset * geometry.fit.viewFactor;
    const bool measured = guardCanvasDrawing(QStringLiteral("rulers measure the whole label"), [&] {
        const Json &label = _document.label();
        inputs.labelWidthMm = labelWidthMm(label);
        inputs.labelHeightMm = labelHeightMm(label);
        // The extent is measured with the label's own fit and not the view's, since element boxes
        // are stored in content pixels of that fit.
        inputs.extent = rulerExtentInCanvasMm(label, _content.selection(), geometry.fit.fitW, geometry.fit.fitH,
                                              inputs.labelWidthMm, inputs.labelHeightMm);
    });
    // A damaged element makes the rulers mark the whole label in place of the selection. Label
    // sizes read before the failure are kept.
    if (!measured)
        inputs.extent = {0, 0, inputs.labelWidthMm, inputs.labelHeightMm};
    _horizontalRuler->setInputs(inputs);
    _verticalRuler->setInputs(inputs);
}

std::optional<QTransform> LabelPreviewWidget::elementToAreaTransform(const QString &id) const
{
    const Json *elements = findMapValue(_document.label(), "elements");
    const Json *found = elements && elements->is_array() ? labelElementByCanvasId(*elements, id) : nullptr;
    if (!found)
        return std::nullopt;
    const Json &element = *found;
    const CanvasViewGeometry geometry = _view.geometry();
    // During a drag the element map still holds the old position, so the running offset is added
    // here; locked elements do not take part in the move.
    const bool moves = _content.selection().contains(id) && !labelElementIsLocked(&element);
    const QPointF shift = moves ? _interaction.dragOffset().value() : QPointF();
    const QSizeF box = labelElementBoxSize(element);
    QTransform local;
    // QTransform applies the call made last to a point first: the box is centred on the origin,
    // turned, shifted back and then moved to its place. For a 100 by 40 box at (10, 20) the centre
    // (50, 20) lands on (60, 40) at any angle.
    local.translate(readNumber(element, "x", 0) + shift.x(), readNumber(element, "y", 0) + shift.y());
    local.translate(box.width() / 2, box.height() / 2);
    // The quarter turns of the view are taken off the rotation, so an element at 90° in a view
    // turned once gets no turn from this step.
    local.rotate(labelElementRotation(element) - geometry.quarterTurns * 90.0);
    local.translate(-box.width() / 2, -box.height() / 2);
    // With Qt's row vectors the left factor applies first: from the box to content, then to the
    // canvas area.
    return local * geometry.boxToArea();
}

void LabelPreviewWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(viewBackground));
    // The corner square where the two rulers meet belongs to neither of them.
    painter.fillRect(QRectF(0, 0, canvasRulerThickness, canvasRulerThickness), Qt::white);
}

bool LabelPreviewWidget::eventFilter(QObject *watched, QEvent *event)
{
    // Qt delivers a key press to the window object first and then to widgets, and the application
    // filter sees each delivery. Taking the window's alone makes one press zoom once. The
    // shortcut's result is not used, so the key travels on.
    if (event->type() == QEvent::KeyPress && watched->isWindowType())
        _zoom.handleKeyboardZoomShortcut(static_cast<const QKeyEvent &>(*event));
    return QWidget::eventFilter(watched, event);
}

void LabelPreviewWidget::addResizeAndRotateHandles(SelectionHandlesCallbacks &handles)
{
    // A damaged element stays as it was for that movement.
    const auto guarded = [](const std::function<void()> &step) {
        guardCanvasStep(QStringLiteral("handle gesture"), step);
    };
    // Resize and rotation share one pattern: each movement changes the label in place and raises
    // the data version, which redraws, and the end of the gesture commits once. Committing in the
    // updates would report every movement to the page as a change of its own.
    handles.onExpandStart = [this, guarded](const QString &id) {
        guarded([&] { _resize.expandStart(_document.label(), id); });
    };
    handles.onExpandUpdate = [this, guarded](const QString &id, QPointF movement) {
        guarded([&] {
            // A movement that changed nothing, such as one on a locked element, raises no version
            // and causes no redraw.
            if (_resize.expandUpdate(_document.label(), id, movement, geometry()))
                _document.raiseDataVersion();
        });
    };
    handles.onExpandEnd = [this](const QString &id) {
        // The baseline is dropped before the commit, so the next drag measures from the size this
        // one left.
        _resize.expandEnd(id);
        _document.commit();
    };
    handles.onRotateUpdate = [this, guarded](const QString &id, double degrees) {
        guarded([&] {
            if (rotateElementBy(_document.label(), id, degrees))
                _document.raiseDataVersion();
        });
    };
    handles.onRotateEnd = [this](const QString &) { _document.commit(); };
}
