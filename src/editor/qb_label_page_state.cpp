#include "editor/qb_label_page_state.h"

#include "canvas/selection_style_publish.h"
#include "editor/label_editor_fit.h"
#include "editor/label_element_patch.h"
#include "editor/label_page_defaults.h"
#include "editor/page_step_guard.h"
#include "model/element_map.h"
#include "model/home_provider.h"
#include "model/label_canvas_state.h"
#include "model/label_map.h"
#include "model/label_tab_changes.h"
#include "model/label_table_editing.h"
#include "model/label_undo_provider.h"

#include <QHash>

#include <utility>

namespace {

// The page states by page id, for the writers that reach a tab's commit door from outside its page.
QHash<QString, QBLabelPageState *> &pageStates()
{
    static QHash<QString, QBLabelPageState *> states;
    return states;
}

} // namespace

QBLabelPageState::QBLabelPageState(const QString &pageId, std::shared_ptr<const Json> givenData, QObject *parent)
    : QObject(parent), _pageId(pageId),
      _givenData(givenData && givenData->is_object() ? std::move(givenData)
                                                     : std::make_shared<const Json>(Json::object()))
{
    connect(&_canvasStateNotifier, &ObservableBase::changed, this, &QBLabelPageState::_syncCanvasToProvider);
    pageStates().insert(_pageId, this);
}

QBLabelPageState::~QBLabelPageState()
{
    dispose();
}

void QBLabelPageState::_registerUndoApplier()
{
    _afterNextFrame([this] {
        _undoApplierHolder = &labelUndoApplierProvider(_pageId);
        _undoApplierHolder->applySnapshot = [this](const LabelEditSnapshot &snapshot) { _applyUndoSnapshot(snapshot); };
    });
}

void QBLabelPageState::dispose()
{
    if (_disposed)
        return;
    _disposed = true;
    if (pageStates().value(_pageId) == this)
        pageStates().remove(_pageId);
    _undoApplyTimer.stop();
    if (_undoApplierHolder)
        _undoApplierHolder->applySnapshot = nullptr;
    disconnect(&_canvasStateNotifier, &ObservableBase::changed, this, &QBLabelPageState::_syncCanvasToProvider);
}

QBLabelPageState *QBLabelPageState::ofPage(const QString &pageId)
{
    return pageStates().value(pageId);
}

std::shared_ptr<const Json> QBLabelPageState::_storedLabelData() const
{
    for (const PageItemModel &tab : homePageViewModelProvider().read()->value()) {
        if (tab.id == _pageId && tab.pageType == HomePageType::label && tab.data && tab.data->is_object())
            return tab.data;
    }
    return _givenData;
}

Json QBLabelPageState::_labelDataSnapshot() const
{
    return _withCanvasFit(*_storedLabelData());
}

Json QBLabelPageState::_labelDataOrDefault() const
{
    const std::shared_ptr<const Json> stored = _storedLabelData();
    return _withCanvasFit(stored->empty() ? labelPageDefaultData() : *stored);
}

Json QBLabelPageState::_withCanvasFit(const Json &labelData) const
{
    const Json *canvasLabel = _canvasLabel ? _canvasLabel() : nullptr;
    return canvasLabel ? withEditorFitOf(labelData, *canvasLabel) : labelData;
}

std::shared_ptr<const Json> QBLabelPageState::_sharedLabelDataSnapshot() const
{
    std::shared_ptr<const Json> stored = _storedLabelData();
    if (!labelNeedsEditorFit(*stored))
        return stored;
    return std::make_shared<const Json>(_withCanvasFit(*stored));
}

void QBLabelPageState::_store(std::shared_ptr<const Json> labelData, StoreKind kind)
{
    // A map stored again as it is, or with only the canvas's fit added, changes nothing to save.
    const std::shared_ptr<const Json> stored = _storedLabelData();
    LabelTabChanges &changes = labelTabChangesProvider(_pageId);
    // A count the label had before a change is its again once the change is taken back, unless a save took a
    // count of the change meanwhile: that file holds what is now gone.
    if (kind == StoreKind::takenBack && changes.saved <= _changesBeforeLiveChange)
        changes.changes = _changesBeforeLiveChange;
    else if (kind != StoreKind::syncOnly && *labelData != *stored
             && (!labelNeedsEditorFit(*stored) || *labelData != _withCanvasFit(*stored)))
        ++changes.changes;
    _lastStored = labelData;
    homePageViewModelProvider().read()->updateLabelData(std::move(labelData), _pageId);
}

bool QBLabelPageState::_storesAllowed()
{
    if (_disposed)
        return false;
    if (_isApplyingUndo)
        Q_EMIT commitDropped();
    return !_isApplyingUndo;
}

void QBLabelPageState::_commitLabelData(Json labelData)
{
    if (!_storesAllowed())
        return;
    guardedPageStep("change", [&] {
        // The page's own copy (the caller's map was copied into the argument, or handed over): the one check a
        // deep copy makes, then the tab and the history share it unchanged.
        requireFiniteNumbers(labelData);
        const auto label = std::make_shared<const Json>(std::move(labelData));
        // A report that changes nothing (a caret moved, a selection, the same value again) is no change at all,
        // unless it ends a change stored while it was being made.
        const std::shared_ptr<const Json> stored = _storedLabelData();
        const bool alreadyStored = sameLabelJson(*label, *stored);
        const bool endsLiveChange = std::exchange(_beforeLiveChange, nullptr) != nullptr;
        if (alreadyStored && !endsLiveChange)
            return;
        // Cells of a table chosen or let go (an edit in place ended on the next cell, a table left for a text) are
        // kept with the label but are no edit: no step, nothing to save.
        if (!endsLiveChange && labelsDifferInChosenCellsOnly(*label, *stored)) {
            _store(label, StoreKind::syncOnly);
            return;
        }
        const LabelCanvasState view = _canvasStateNotifier.value();
        const std::shared_ptr<LabelUndo> history = _bootstrappedHistory(view);
        // Back at the step the editor shows (a change that ended where it began, the editor fit stored for the
        // first time): no step of its own.
        const LabelEditSnapshot *shown = history->value().shown();
        if (!shown || !sameLabelJson(*label, shown->labelSnapshot()))
            history->recordAfter(label, view);
        if (!alreadyStored)
            _store(label, StoreKind::change);
    });
}

void QBLabelPageState::_applyLabelDataLive(const Json &labelData)
{
    if (!_storesAllowed())
        return;
    guardedPageStep("change", [&] {
        auto label = std::make_shared<const Json>(deepCopyLabelData(labelData));
        if (sameLabelJson(*label, *_storedLabelData()))
            return;
        // The history holds the state before the change as its shown step, for the commit that ends it.
        _bootstrappedHistory(_canvasStateNotifier.value());
        if (!_beforeLiveChange) {
            _beforeLiveChange = _storedLabelData();
            _changesBeforeLiveChange = labelTabChangesProvider(_pageId).changes;
        }
        _store(std::move(label), StoreKind::change);
    });
}

void QBLabelPageState::_takeBackLiveChange()
{
    if (!_beforeLiveChange || !_storesAllowed())
        return;
    guardedPageStep("change taken back", [&] {
        const std::shared_ptr<const Json> before = std::exchange(_beforeLiveChange, nullptr);
        _store(before, StoreKind::takenBack);
        // The bars and the panel show the value that came back at once: the field that was left shows it.
        _syncToolbarSelectionAfterData(*before);
    });
}

std::shared_ptr<LabelUndo> QBLabelPageState::_bootstrappedHistory(const LabelCanvasState &view)
{
    const std::shared_ptr<LabelUndo> history = labelUndoProvider().read(_pageId);
    if (history->value().snapshots.isEmpty())
        history->bootstrap(_sharedLabelDataSnapshot(), view);
    return history;
}

void QBLabelPageState::_applyLabelDataSyncOnly(const Json &labelData)
{
    if (!_storesAllowed())
        return;
    guardedPageStep("store without a step",
                    [&] { _store(std::make_shared<const Json>(deepCopyLabelData(labelData)), StoreKind::syncOnly); });
}

void QBLabelPageState::_applyUndoSnapshot(const LabelEditSnapshot &snapshot)
{
    // A later apply during the block is carried out and restarts it: the block ends 450 ms after the latest.
    _isApplyingUndo = true;
    _beforeLiveChange.reset();
    _undoApplyTimer.start(undoBlockMs, [this] {
        _isApplyingUndo = false;
        Q_EMIT undoBlockEnded();
    });
    _store(snapshot.sharedLabelSnapshot(), StoreKind::change);
    _canvasStateNotifier.set(snapshot.canvasState());
    _afterNextFrame([this, snapshot] {
        guardedPageStep("selection sync", [&] { _syncToolbarSelectionAfterData(snapshot.labelSnapshot()); });
    });
}

void QBLabelPageState::_takePictureAddresses(const PictureAddressTable &addresses)
{
    // Not held back by the undo block: the history takes the addresses with the tab, so whichever step is
    // shown stays in step with the stored label.
    if (_disposed)
        return;
    guardedPageStep("picture addresses", [&] {
        labelUndoProvider().read(_pageId)->rewriteEverySnapshot(
            [&](Json &label) { return applyImageElementAddresses(label, addresses); });
        Json label = *_storedLabelData();
        if (applyImageElementAddresses(label, addresses))
            _store(std::make_shared<const Json>(std::move(label)), StoreKind::syncOnly);
        // A change being made goes back, if it does, to the label with the addresses.
        if (_beforeLiveChange) {
            Json before = *_beforeLiveChange;
            if (applyImageElementAddresses(before, addresses))
                _beforeLiveChange = std::make_shared<const Json>(std::move(before));
        }
    });
}

void QBLabelPageState::_onCanvasUserCommitted(const LabelCanvasState &previous, const LabelCanvasState &current)
{
    if (_isApplyingUndo || _disposed)
        return;
    guardedPageStep("view step",
                    [&] { _bootstrappedHistory(previous)->recordAfter(_sharedLabelDataSnapshot(), current); });
}

void QBLabelPageState::_syncCanvasToProvider()
{
    labelCanvasStateByPageProvider().setPageState(_pageId, _canvasStateNotifier.value());
}

void QBLabelPageState::_patchLabelElementsByIds(const ElementIdSet &ids, const ElementChange &change, bool live)
{
    guardedPageStep("element change", [&] {
        Json label = _labelDataSnapshot();
        if (!patchUnlockedElements(label, ids, change))
            return;
        if (live)
            _applyLabelDataLive(label);
        else
            _commitLabelData(label);
        _afterNextFrame([this, label = std::move(label)] {
            guardedPageStep("selection sync", [&] { _syncToolbarSelectionAfterData(label); });
        });
    });
}

void QBLabelPageState::_patchLabelElementById(const QString &id, const ElementChange &change)
{
    _patchLabelElementsByIds({id}, change);
}

void QBLabelPageState::_updateSelectedElements(const ElementChange &change, bool live)
{
    const ElementIdSet ids = _selectedIdsNotifier.value();
    if (ids.isEmpty())
        return;
    guardedPageStep("selection change", [&] {
        Json label = _labelDataSnapshot();
        if (!patchUnlockedElements(label, ids, change))
            return;
        if (live)
            _applyLabelDataLive(label);
        else
            _commitLabelData(label);
        _resyncSelectedElementStyle(label, ids);
    });
}

void QBLabelPageState::_syncToolbarSelectionAfterData(const Json &labelData)
{
    const Json &elements = labelElementList(labelData);
    ElementIdSet kept;
    for (const QString &id : _selectedIdsNotifier.value()) {
        if (labelElementByCanvasId(elements, id))
            kept.insert(id);
    }
    _selectedIdsNotifier.set(kept);
    _resyncSelectedElementStyle(labelData, kept);
}

void QBLabelPageState::_resyncSelectedElementStyle(const Json &labelData, const ElementIdSet &ids)
{
    // The fit is read only for a selection, and adding it copies the label: a label of thousands of table cells
    // would take a frame to copy.
    if (ids.isEmpty() || !labelNeedsEditorFit(labelData))
        publishSelectionStyle(labelData, ids);
    else
        publishSelectionStyle(_withCanvasFit(labelData), ids);
}

void QBLabelPageState::_focusSelectionOnNewElement(const QString &id)
{
    _afterNextFrame([this, id] {
        _selectedIdsNotifier.set({id});
        guardedPageStep("selection sync", [&] { _resyncSelectedElementStyle(_labelDataSnapshot(), {id}); });
    });
}

void QBLabelPageState::_afterNextFrame(std::function<void()> step)
{
    programTimers().schedule(0, this, [this, step = std::move(step)] {
        if (!_disposed)
            step();
    });
}
