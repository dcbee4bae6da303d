#pragma once

#include "canvas/element_id_set.h"
#include "model/image_bcs_live_thumb.h"
#include "model/label_canvas_state.h"
#include "model/label_json.h"
#include "platform/observable.h"
#include "platform/observation.h"

#include <QWidget>

#include <memory>
#include <optional>

class LabelEditSnapshot;
class LabelPreviewWidget;
class LabelSettingsForm;

// The editor page of one label tab: it shows the canvas of its tab's label beside the properties panel
// (the label's settings form), commits every change they hand over into its own tab with one undo step
// (the settings form's re-emit after a view change without one), records the
// pans and zooms the user finishes, applies undo and redo snapshots (ignoring the canvas's reports for
// 450 ms afterwards) and registers the keyboard nudge of its selection with the edit bridge. While its tab
// is selected it observes the tab's undo history, which would otherwise be released at the next turn.
class QBLabelPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int snapshotQuietMs = 450;
    static constexpr int propertiesPanelWidth = 250;

    QBLabelPage(const QString &pageId, std::optional<Json> labelData, QWidget *parent = nullptr);
    ~QBLabelPage() override;

    const QString &pageId() const { return _pageId; }
    LabelPreviewWidget &canvas() const { return *_canvas; }
    LabelSettingsForm &settingsForm() const { return *_settingsForm; }
    StateHolder<LabelCanvasState> &canvasStateNotifier() { return _canvasStateNotifier; }
    StateHolder<ElementIdSet> &selectedIdsNotifier() { return _selectedIdsNotifier; }
    StateHolder<std::optional<ImageBcsLiveThumb>> &imageBcsLiveNotifier() { return _imageBcsLiveNotifier; }

private:
    // The page's own tab's label, or the map it was made with, or a new 40 × 30 mm label.
    std::shared_ptr<const Json> _currentLabelData() const;
    void _rebuild();
    // Keeps this tab's undo history alive while the tab is selected (the edit bar will observe it too).
    void _followSelection();
    bool _isApplyingSnapshot() const;
    void _commitLabelData(const Json &labelData);
    // Stores without an undo step: the settings form's re-emit after a pan or zoom.
    void _applyLabelDataSyncOnly(const Json &labelData);
    void _onCanvasUserCommitted(const LabelCanvasState &before, const LabelCanvasState &after);
    void _applyUndoSnapshot(const LabelEditSnapshot &snapshot);
    void _syncSelectionWithData();
    bool _tryNudgeSelectionMm(double dxMm, double dyMm);

    QString _pageId;
    std::shared_ptr<const Json> _initialData;
    StateHolder<LabelCanvasState> _canvasStateNotifier;
    StateHolder<ElementIdSet> _selectedIdsNotifier;
    StateHolder<std::optional<ImageBcsLiveThumb>> _imageBcsLiveNotifier;
    LabelPreviewWidget *_canvas = nullptr;
    LabelSettingsForm *_settingsForm = nullptr;
    std::shared_ptr<const Json> _shownData;
    // When an undo or redo snapshot was last applied, on the program's timers.
    std::optional<qint64> _snapshotAppliedAtMs;
    Observation _tabsObservation;
    Observation _historyObservation;
};
