#pragma once

#include "model/label_canvas_state.h"
#include "model/label_json.h"
#include "platform/observation.h"

#include <QElapsedTimer>
#include <QSet>
#include <QWidget>

#include <optional>

class LabelEditSnapshot;

// Stands in for the label editor page until the editor exists: it shows its tab's label as a plain
// box with its size, and already keeps the editor page's contract with the rest of the program: it
// commits into its own tab with an undo step, applies undo and redo snapshots, and registers the
// keyboard nudge of its selection with the edit bridge.
class QBLabelPage : public QWidget {
    Q_OBJECT
public:
    QBLabelPage(const QString &pageId, std::optional<Json> labelData, QWidget *parent = nullptr);
    ~QBLabelPage() override;

    const QString &pageId() const { return _pageId; }
    // The ids of the selected elements; the canvas sets them once there is one.
    void setSelectedIds(const QSet<QString> &ids) { _selectedIds = ids; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The page's own tab's label, or the map it was made with, or a new 40 × 30 mm label.
    Json _currentLabelData() const;
    void _commitLabelData(const Json &labelData);
    void _applyUndoSnapshot(const LabelEditSnapshot &snapshot);
    bool _tryNudgeSelectionMm(double dxMm, double dyMm);

    QString _pageId;
    std::optional<Json> _initialData;
    QSet<QString> _selectedIds;
    LabelCanvasState _canvasState;
    QElapsedTimer _sinceSnapshotApplied;
    Observation _tabsObservation;
};
