#pragma once

#include "canvas/canvas_area_widget.h"
#include "canvas/canvas_content_host.h"
#include "canvas/canvas_element_commands.h"
#include "canvas/canvas_element_interaction.h"
#include "canvas/canvas_inline_editor_overlay.h"
#include "canvas/canvas_label_document.h"
#include "canvas/canvas_view_state.h"
#include "canvas/canvas_zoom_controller.h"
#include "canvas/clipboard_port.h"
#include "canvas/element_id_set.h"
#include "canvas/element_resize.h"
#include "canvas/label_clipboard_commands.h"
#include "canvas/label_displayed_size.h"
#include "model/image_bcs_live_thumb.h"
#include "model/label_canvas_state.h"
#include "model/label_json.h"
#include "platform/observable.h"

#include <QTransform>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class CanvasRuler;
class CanvasZoomControls;

// The page's holders that the canvas shares; they outlive it.
struct LabelPreviewHolders {
    StateHolder<LabelCanvasState> &canvasState;
    StateHolder<ElementIdSet> &selectedIds;
    const StateHolder<std::optional<ImageBcsLiveThumb>> &imageBcsLive;
    // Where the canvas publishes the size at which it shows the label, when the page wants it.
    StateHolder<std::optional<LabelDisplayedSize>> *displayedSize = nullptr;
};

// The interactive canvas of one label page: the label fitted into the view with millimetre rulers along
// the top and left edges and zoom controls in the bottom-right corner. It works on its own copy of the
// tab's label map: gestures change element maps in it in place and hand the whole map to `onChanged`
// once per completed change; every pan or zoom the user finishes is reported to `onCanvasUserCommitted`.
// The live view and the selection are mirrored to the page's holders, and the page's holder of the view
// is taken over without a report (an undo restoring a view).
class LabelPreviewWidget : public QWidget {
    Q_OBJECT
public:
    using ChangeCallback = CanvasLabelDocument::ChangeCallback;
    using ViewCommitCallback = CanvasViewState::CommitCallback;

    // `labelData` is the tab's map, which the canvas copies and never changes.
    LabelPreviewWidget(std::shared_ptr<const Json> labelData, const QString &pageId, LabelPreviewHolders holders,
                       ChangeCallback onChanged, ViewCommitCallback onCanvasUserCommitted, QWidget *parent = nullptr);
    ~LabelPreviewWidget() override;

    // Where the canvas hands its map to keep a choice that is no edit (a table's chosen cells), to be stored
    // without an undo step.
    void setSelectionStore(ChangeCallback store) { _document.setSelectionStore(std::move(store)); }
    // A rebuild of the page: its tab's map, read anew; view, selection and timers stay.
    void setLabelData(std::shared_ptr<const Json> labelData);
    const Json &labelData() const { return _document.label(); }
    const QString &pageId() const { return _pageId; }

    // The mappings of the current view and fit.
    CanvasViewGeometry geometry() const { return _view.geometry(); }
    // Element pixels (its unrotated box, origin at its top-left corner) to canvas-area coordinates, with the
    // live drag offset: where an in-place editor over the element goes. None for an id without an element.
    std::optional<QTransform> elementToAreaTransform(const QString &id) const;

    CanvasAreaWidget &canvasArea() const { return *_area; }
    CanvasViewState &viewState() { return _view; }
    CanvasContentHost &content() { return _content; }
    CanvasElementInteraction &interaction() { return _interaction; }
    CanvasElementCommands &commands() { return _commands; }
    CanvasInlineEditorOverlay &inlineEditors() const { return *_inlineEditors; }
    CanvasZoomController &zoom() { return _zoom; }
    CanvasZoomControls &zoomControls() const { return *_zoomControls; }
    CanvasRuler &horizontalRuler() const { return *_horizontalRuler; }
    CanvasRuler &verticalRuler() const { return *_verticalRuler; }
    // The handles' operations: delete and duplicate are set; resize and rotate are added by their owner.
    void setHandlesCallbacks(SelectionHandlesCallbacks callbacks) { _area->setHandlesCallbacks(std::move(callbacks)); }
    const SelectionHandlesCallbacks &handlesCallbacks() const { return _area->handlesCallbacks(); }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    // Sees every key event of every window once, at its window: the zoom keys act on every open canvas.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild();
    void layoutChildren();
    void updateRulers();
    void mirrorViewToPage();
    void registerWithEditBridge();
    // Resize and rotate handles: the element follows every movement, the gesture's end commits once.
    void addResizeAndRotateHandles(SelectionHandlesCallbacks &handles);

    QString _pageId;
    LabelPreviewHolders _holders;
    CanvasLabelDocument _document;
    CanvasViewState _view;
    StateHolder<ElementIdSet> _selectedIdsNotifier;
    StateHolder<std::optional<BoxSelectBand>> _boxSelectNotifier;
    StateHolder<std::optional<QString>> _inlineEditingIdNotifier;
    CanvasContentHost _content;
    CanvasElementInteraction _interaction;
    CanvasElementCommands _commands;
    ElementResizeSession _resize;
    SystemClipboardPort _systemClipboard;
    LabelClipboardCommands _clipboardCommands;
    CanvasZoomController _zoom;
    CanvasAreaWidget *_area;
    CanvasRuler *_horizontalRuler;
    CanvasRuler *_verticalRuler;
    CanvasZoomControls *_zoomControls;
    std::unique_ptr<CanvasInlineEditorOverlay> _inlineEditors;
    // The fit is recorded into the label only once the view has its real size.
    bool _hasLayoutSize = false;
};
