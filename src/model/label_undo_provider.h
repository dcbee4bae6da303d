#pragma once

#include "model/label_canvas_state.h"
#include "model/label_json.h"
#include "platform/auto_released_family.h"
#include "platform/holder_family.h"
#include "platform/observable.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// One undo step: the label as it was and the canvas view at that moment. The label is never changed: either a
// deep copy made when the step is made, or an immutable map that the step shares with its tab.
class LabelEditSnapshot {
public:
    // Raises LabelJsonError when the map holds a number that is not finite.
    LabelEditSnapshot(const Json &labelData, const LabelCanvasState &canvasState);
    // Shares a map that nothing changes any more and that holds only finite numbers: no copy is made.
    LabelEditSnapshot(std::shared_ptr<const Json> labelData, const LabelCanvasState &canvasState);

    const Json &labelSnapshot() const { return *_labelSnapshot; }
    // The same map, for a tab to hold without a copy.
    const std::shared_ptr<const Json> &sharedLabelSnapshot() const { return _labelSnapshot; }
    const LabelCanvasState &canvasState() const { return _canvasState; }

    // Steps are immutable, so the same step is the same recording; comparing documents is not needed.
    bool operator==(const LabelEditSnapshot &other) const
    {
        return _labelSnapshot == other._labelSnapshot && _canvasState == other._canvasState;
    }

private:
    std::shared_ptr<const Json> _labelSnapshot;
    LabelCanvasState _canvasState;
};

// The linear history of one label tab: snapshots oldest first, and the one the editor shows.
struct LabelUndoState {
    static constexpr int maxSnapshots = 80;

    QList<LabelEditSnapshot> snapshots;
    int currentIndex = 0;

    bool canUndo() const { return currentIndex > 0; }
    // The snapshot the editor shows; none while the history is empty.
    const LabelEditSnapshot *shown() const
    {
        return currentIndex >= 0 && currentIndex < snapshots.size() ? &snapshots.at(currentIndex) : nullptr;
    }
    bool canRedo() const { return snapshots.size() > 1 && currentIndex < snapshots.size() - 1; }
    bool operator==(const LabelUndoState &) const = default;
};

class LabelUndo : public Observable<LabelUndoState> {
public:
    // Records the state before the first change; nothing happens once the history has snapshots.
    void bootstrap(const Json &labelData, const LabelCanvasState &canvasState);
    void bootstrap(std::shared_ptr<const Json> labelData, const LabelCanvasState &canvasState);
    // Records the state after a change: the redo tail is dropped and the oldest steps beyond 80 go.
    void recordAfter(const Json &labelData, const LabelCanvasState &canvasState);
    void recordAfter(std::shared_ptr<const Json> labelData, const LabelCanvasState &canvasState);
    // Changes every step's label alike: `rewrite` changes the copy it is given and tells whether it did. For what
    // must hold in every step (a picture that has its address now); no step is added and the cursor stays.
    void rewriteEverySnapshot(const std::function<bool(Json &label)> &rewrite);
    // The snapshot to show, or none at the oldest (undo) or newest (redo) step.
    std::optional<LabelEditSnapshot> undo();
    std::optional<LabelEditSnapshot> redo();

private:
    void _bootstrap(LabelEditSnapshot snapshot);
    void _recordAfter(LabelEditSnapshot snapshot);
};

// The history of a page id. Only the editor bar observes it (for the selected label tab), so the history
// of a tab that is left is released one turn later and starts empty when the tab is selected again.
AutoReleasedFamily<QString, LabelUndo> &labelUndoProvider();

// The editor page's way of applying a snapshot, reached by the global undo and redo shortcuts.
struct LabelUndoApplierHolder {
    std::function<void(const LabelEditSnapshot &)> applySnapshot;
};

// Made on first request and kept for the program's whole life.
LabelUndoApplierHolder &labelUndoApplierProvider(const QString &pageId);
