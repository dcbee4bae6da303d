#include "editor/qb_label_page.h"

#include "canvas/canvas_element_geometry.h"
#include "canvas/label_preview_widget.h"
#include "editor/label_selection_nudge.h"
#include "forms/label_settings_form.h"
#include "model/home_provider.h"
#include "model/label_guard.h"
#include "model/label_map.h"
#include "model/label_preview_edit_bridge.h"
#include "model/label_undo_provider.h"
#include "model/map_readers.h"
#include "platform/timer_scheduler.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QTimer>
#include <QtDebug>

namespace {

const QString pageScope = QStringLiteral("QBLabelPage");

std::shared_ptr<const Json> newLabelData()
{
    static const auto label = std::make_shared<const Json>(decodeLabelJson(R"({"width":40.0,"height":30.0,"elements":[]})"));
    return label;
}

} // namespace

QBLabelPage::QBLabelPage(const QString &pageId, std::optional<Json> labelData, QWidget *parent)
    : QWidget(parent), _pageId(pageId),
      _initialData(labelData ? std::make_shared<const Json>(std::move(*labelData)) : nullptr)
{
    setObjectName(QStringLiteral("labelPage"));
    connect(&_canvasStateNotifier, &ObservableBase::changed, this,
            [this] { labelCanvasStateByPageProvider().setPageState(_pageId, _canvasStateNotifier.value()); });

    _shownData = _currentLabelData();
    _canvas = new LabelPreviewWidget(
        *_shownData, _pageId, {_canvasStateNotifier, _selectedIdsNotifier, _imageBcsLiveNotifier},
        [this](const Json &label) { _commitLabelData(label); },
        [this](const LabelCanvasState &before, const LabelCanvasState &after) { _onCanvasUserCommitted(before, after); },
        this);
    // The properties panel, beside the canvas; it shows the label's own settings.
    _settingsForm = new LabelSettingsForm(
        *_shownData, [this](const Json &label) { _commitLabelData(label); },
        [this](const Json &label) { _applyLabelDataSyncOnly(label); }, false, LabelFormLayout::singleColumn,
        &_canvasStateNotifier, this);
    _settingsForm->setFixedWidth(propertiesPanelWidth);
    auto *separator = new QFrame(this);
    separator->setFixedWidth(1);
    separator->setStyleSheet(QStringLiteral("background: #E5E6EB;"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(_canvas, 1);
    layout->addWidget(separator);
    layout->addWidget(_settingsForm);

    _tabsObservation = homePageViewModelProvider().observe(this, [this] {
        _followSelection();
        _rebuild();
    });
    _followSelection();
    LabelPreviewEditBridge::registerSelectionNudge(_pageId, [this](double dx, double dy) {
        return _tryNudgeSelectionMm(dx, dy);
    });
    QTimer::singleShot(0, this, [this] {
        labelUndoApplierProvider(_pageId).applySnapshot = [this](const LabelEditSnapshot &snapshot) {
            _applyUndoSnapshot(snapshot);
        };
    });
}

QBLabelPage::~QBLabelPage()
{
    LabelPreviewEditBridge::unregisterSelectionNudge(_pageId);
    labelUndoApplierProvider(_pageId).applySnapshot = nullptr;
}

std::shared_ptr<const Json> QBLabelPage::_currentLabelData() const
{
    for (const PageItemModel &tab : homePageViewModelProvider().read()->value()) {
        if (tab.id == _pageId && tab.data && !tab.data->empty())
            return tab.data;
    }
    if (_initialData && !_initialData->empty())
        return _initialData;
    return newLabelData();
}

void QBLabelPage::_rebuild()
{
    const std::shared_ptr<const Json> current = _currentLabelData();
    if (current == _shownData)
        return;
    _shownData = current;
    _canvas->setLabelData(*current);
    _settingsForm->setLabelData(*current);
}

void QBLabelPage::_followSelection()
{
    const std::optional<PageItemModel> selected = homePageViewModelProvider().read()->getSelectPage();
    const bool isSelected = selected && selected->id == _pageId;
    if (isSelected && !_historyObservation.isActive())
        _historyObservation = labelUndoProvider().observe(_pageId, this, [] {});
    else if (!isSelected && _historyObservation.isActive())
        _historyObservation = Observation();
}

bool QBLabelPage::_isApplyingSnapshot() const
{
    return _snapshotAppliedAtMs && programTimers().nowMs() - *_snapshotAppliedAtMs < snapshotQuietMs;
}

void QBLabelPage::_commitLabelData(const Json &labelData)
{
    if (_isApplyingSnapshot())
        return;
    guardedLabelStep(pageScope, QStringLiteral("change not stored"), [&] {
        const std::shared_ptr<LabelUndo> history = labelUndoProvider().read(_pageId);
        history->bootstrap(*_currentLabelData(), _canvasStateNotifier.value());
        homePageViewModelProvider().read()->updateLabelData(deepCopyLabelData(labelData), _pageId);
        history->recordAfter(labelData, _canvasStateNotifier.value());
    });
}

void QBLabelPage::_applyLabelDataSyncOnly(const Json &labelData)
{
    if (_isApplyingSnapshot())
        return;
    guardedLabelStep(pageScope, QStringLiteral("view settings not stored"), [&] {
        homePageViewModelProvider().read()->updateLabelData(deepCopyLabelData(labelData), _pageId);
    });
}

void QBLabelPage::_onCanvasUserCommitted(const LabelCanvasState &before, const LabelCanvasState &after)
{
    if (_isApplyingSnapshot())
        return;
    guardedLabelStep(pageScope, QStringLiteral("view change not recorded"), [&] {
        const std::shared_ptr<LabelUndo> history = labelUndoProvider().read(_pageId);
        const std::shared_ptr<const Json> current = _currentLabelData();
        history->bootstrap(*current, before);
        history->recordAfter(*current, after);
    });
}

void QBLabelPage::_applyUndoSnapshot(const LabelEditSnapshot &snapshot)
{
    _snapshotAppliedAtMs = programTimers().nowMs();
    homePageViewModelProvider().read()->updateLabelData(deepCopyLabelData(snapshot.labelSnapshot()), _pageId);
    _canvasStateNotifier.set(snapshot.canvasState());
    QTimer::singleShot(0, this, [this] {
        if (isVisible())
            _syncSelectionWithData();
    });
}

void QBLabelPage::_syncSelectionWithData()
{
    ElementIdSet kept;
    const Json &label = _canvas->labelData();
    for (const QString &id : _selectedIdsNotifier.value()) {
        if (findElementById(label, id))
            kept.insert(id);
    }
    _selectedIdsNotifier.set(kept);
    guardedLabelStep(pageScope, QStringLiteral("toolbar not updated"),
                     [&] { _canvas->content().notifyProviderOfSelection(kept); });
}

bool QBLabelPage::_tryNudgeSelectionMm(double dxMm, double dyMm)
{
    if (LabelPreviewEditBridge::isInlineLabelTextEditing(_pageId) || _selectedIdsNotifier.value().isEmpty())
        return false;
    return guardedLabelStep(pageScope, QStringLiteral("nudge refused"), [&] {
               Json label = withEditorFitOf(*_currentLabelData(), _canvas->labelData());
               if (!nudgeSelectedElements(label, _selectedIdsNotifier.value(), dxMm, dyMm, labelPixelsPerMillimetre(label)))
                   return false;
               _commitLabelData(label);
               return true;
           })
        .value_or(false);
}
