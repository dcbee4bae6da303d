#pragma once

#include "canvas/element_id_set.h"
#include "canvas/label_displayed_size.h"
#include "model/image_bcs_live_thumb.h"
#include "model/label_canvas_state.h"
#include "model/label_element_factory.h"
#include "model/label_json.h"
#include "platform/observable.h"
#include "platform/timer_scheduler.h"
#include "services/picture_address_swap.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class LabelEditSnapshot;
class LabelUndo;
struct LabelUndoApplierHolder;

// The state of one label tab's editor page and the three doors through which every change of its label
// reaches the tab list: the commit (stores the label into the page's own tab and records it as one undo step),
// the sync-only commit (stores without a step) and the undo apply (stores a snapshot and blocks the other two,
// and the step of a settled pan or zoom, for 450 ms after the latest apply). Writers outside the page reach its
// commit by the page id (editor/label_commit_door.h). Element changes go copy-on-write through the patch
// engine, which leaves locked elements alone; the selection and the toolbar style follow.
//
// The members named with a leading underscore are the editor's own operations, for the page, its commands and
// its bars; nothing outside src/editor calls them.
class QBLabelPageState : public QObject {
    Q_OBJECT
public:
    using ElementChange = std::function<void(Json &element)>;

    static constexpr int undoBlockMs = 450;

    QBLabelPageState(const QString &pageId, std::shared_ptr<const Json> givenData, QObject *parent = nullptr);
    ~QBLabelPageState() override;

    // The state of the page that shows the tab with this page id; none before it is made and after disposal.
    static QBLabelPageState *ofPage(const QString &pageId);

    const QString &pageId() const { return _pageId; }
    StateHolder<LabelCanvasState> &canvasStateNotifier() { return _canvasStateNotifier; }
    StateHolder<std::optional<LabelDisplayedSize>> &canvasSizeNotifier() { return _canvasSizeNotifier; }
    StateHolder<ElementIdSet> &selectedIdsNotifier() { return _selectedIdsNotifier; }
    StateHolder<std::optional<ImageBcsLiveThumb>> &imageBcsLiveNotifier() { return _imageBcsLiveNotifier; }
    // The kind last chosen on the add-element bar; the page shows the sticker column while it is stickers.
    StateHolder<std::optional<LabelEditAddType>> &activeAddType() { return _activeAddType; }
    bool isApplyingUndo() const { return _isApplyingUndo; }
    bool isDisposed() const { return _disposed; }

    // Where the canvas's copy of the label is read: until the first commit only the canvas holds a new
    // tab's editor fit.
    void setCanvasLabelReader(std::function<const Json *()> reader) { _canvasLabel = std::move(reader); }

    // After the first frame, unless disposed meanwhile: the page's undo apply becomes its tab's.
    void _registerUndoApplier();
    // Cancels the block, lets go of the undo apply and the view mirror; later commits are dropped.
    void dispose();

    // The page's own tab's label (else the label the page was given, else an empty map), with the editor
    // fit of the canvas's copy while the tab has none.
    Json _labelDataSnapshot() const;
    // The same, with the page's default label standing in for a label without entries.
    Json _labelDataOrDefault() const;
    // The own tab's label as stored, without the canvas's fit (else the given label, else an empty map).
    std::shared_ptr<const Json> _storedLabelData() const;
    // Whether `labelData` is the map this page stored last, not one put into its tab from outside.
    bool _storedItself(const std::shared_ptr<const Json> &labelData) const { return labelData == _lastStored.lock(); }
    // The commit door. The label is copied once, when the caller keeps its own; the tab and the undo history
    // then share that copy, which nothing changes. A label that differs from the stored one only in the cells its
    // tables have chosen is stored as _applyLabelDataSyncOnly stores.
    void _commitLabelData(Json labelData);
    // Stores without a step what is no edit of the label: the settings re-emitted after a pan or zoom, a table's
    // chosen cells.
    void _applyLabelDataSyncOnly(const Json &labelData);
    // A change still being made (a size being typed, a colour being dragged): stored at once without a step;
    // the commit that ends it records the whole change as one step.
    void _applyLabelDataLive(const Json &labelData);
    // The change still being made ended with nothing to keep (a typed number emptied or unreadable): the label
    // goes back to what it was before the change began, with no step, and the tab counts as changed only if it
    // was before (or was saved meanwhile). Nothing without such a change.
    void _takeBackLiveChange();
    void _applyUndoSnapshot(const LabelEditSnapshot &snapshot);
    // The addresses of uploaded pictures: the image elements that name one of the local paths take its address,
    // in the tab and in every step of the history alike, so that no undo brings a path back. No step, and no
    // change to save: the saved label already names the addresses.
    void _takePictureAddresses(const PictureAddressTable &addresses);
    void _onCanvasUserCommitted(const LabelCanvasState &previous, const LabelCanvasState &current);

    // `live`: a change still being made (a number typed, at a pause): stored at once without a step, as
    // _applyLabelDataLive; the report that ends it records the whole change as one step.
    void _patchLabelElementsByIds(const ElementIdSet &ids, const ElementChange &change, bool live = false);
    void _patchLabelElementById(const QString &id, const ElementChange &change);
    void _updateSelectedElements(const ElementChange &change, bool live = false);

    void _syncToolbarSelectionAfterData(const Json &labelData);
    void _resyncSelectedElementStyle(const Json &labelData, const ElementIdSet &ids);
    void _focusSelectionOnNewElement(const QString &id);

    // Runs the step after the frame that shows the latest change, unless the page is disposed first.
    void _afterNextFrame(std::function<void()> step);

Q_SIGNALS:
    // A commit came during the undo block (or after disposal) and was dropped: what the canvas shows must
    // go back to the stored label.
    void commitDropped();
    // The 450 ms after the latest undo apply are over: commits are stored again.
    void undoBlockEnded();

private:
    Json _withCanvasFit(const Json &labelData) const;
    // _labelDataSnapshot() as an immutable map: the stored one itself unless the canvas's fit is added.
    std::shared_ptr<const Json> _sharedLabelDataSnapshot() const;
    // False after disposal and during the undo block, when the canvas is told to go back to the stored label.
    bool _storesAllowed();
    // A sync-only store follows the canvas view and is no change of the label the user would save; a change taken
    // back returns the count of changes to where the change began.
    enum class StoreKind { change, syncOnly, takenBack };
    void _store(std::shared_ptr<const Json> labelData, StoreKind kind);
    // The page's history, holding the state before the first change (with the given view) once the page
    // changes anything.
    std::shared_ptr<LabelUndo> _bootstrappedHistory(const LabelCanvasState &view);
    void _syncCanvasToProvider();

    QString _pageId;
    std::shared_ptr<const Json> _givenData;
    std::weak_ptr<const Json> _lastStored;
    StateHolder<LabelCanvasState> _canvasStateNotifier;
    StateHolder<std::optional<LabelDisplayedSize>> _canvasSizeNotifier;
    StateHolder<ElementIdSet> _selectedIdsNotifier;
    StateHolder<std::optional<ImageBcsLiveThumb>> _imageBcsLiveNotifier;
    StateHolder<std::optional<LabelEditAddType>> _activeAddType;
    SingleShotTimer _undoApplyTimer{this};
    bool _isApplyingUndo = false;
    // A change stored live waits for the commit that ends it, or goes back to the label as it was before it (and
    // the tab's count of changes then): the label before it is held while it is under way, and only then.
    std::shared_ptr<const Json> _beforeLiveChange;
    quint64 _changesBeforeLiveChange = 0;
    LabelUndoApplierHolder *_undoApplierHolder = nullptr;
    bool _disposed = false;
    std::function<const Json *()> _canvasLabel;
};
