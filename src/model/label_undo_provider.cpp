/*
 * Keeps a linear undo history in an observable state. Each change works on a copy of the state and
 * publishes it whole through set(), so the snapshot list and its index change together. The
 * history starts with bootstrap, recordAfter appends the state after each change, and undo and
 * redo move only the index and hand back the snapshot it then points to.
 */
#include "model/label_undo_provider.h"

LabelEditSnapshot::LabelEditSnapshot(const Json &labelData, const LabelCanvasState &canvasState)
    : _labelSnapshot(std::make_shared<const Json>(deepCopyLabelData(labelData))), _canvasState(canvasState)
{
}

// The pointer must not be null, because labelSnapshot() dereferences it unchecked.
LabelEditSnapshot::LabelEditSnapshot(std::shared_ptr<const Json> labelData, const LabelCanvasState &canvasState)
    : _labelSnapshot(std::move(labelData)), _canvasState(canvasState)
{
}

void LabelUndo::bootstrap(const Json &labelData, const LabelCanvasState &canvasState)
{
    if (value().snapshots.isEmpty())
        _bootstrap(LabelEditSnapshot(labelData, canvasState));
}

void LabelUndo::bootstrap(std::shared_ptr<const Json> labelData, const LabelCanvasState &canvasState)
{
    if (value().snapshots.isEmpty())
        _bootstrap(LabelEditSnapshot(std::move(labelData), canvasState));
}

void LabelUndo::_bootstrap(LabelEditSnapshot snapshot)
{
    set({{std::move(snapshot)}, 0});
}

void LabelUndo::recordAfter(const Json &labelData, const LabelCanvasState &canvasState)
{
    _recordAfter(LabelEditSnapshot(labelData, canvasState));
}

void LabelUndo::recordAfter(std::shared_ptr<const Json> labelData, const LabelCanvasState &canvasState)
{
    _recordAfter(LabelEditSnapshot(std::move(labelData), canvasState));
}

void LabelUndo::_recordAfter(LabelEditSnapshot snapshot)
{
    LabelUndoState next = value();
    // Without an earlier bootstrap the recorded state becomes the only step, so there is nothing
    // to undo to.
    if (next.snapshots.isEmpty()) {
        set({{std::move(snapshot)}, 0});
        return;
    }
    // With five snapshots and index 2, first(3) keeps steps 0 to 2; the new one lands at index 3.
    next.snapshots = next.snapshots.first(next.currentIndex + 1);
    next.snapshots.append(std::move(snapshot));
    next.currentIndex = next.snapshots.size() - 1;
    // At 81 snapshots the excess is 1: the oldest goes and the index drops from 80 to 79, still on
    // the newest.
    const int excess = next.snapshots.size() - LabelUndoState::maxSnapshots;
    if (excess > 0) {
        next.snapshots.remove(0, excess);
        next.currentIndex -= excess;
    }
    set(std::move(next));
}

void LabelUndo::rewriteEverySnapshot(const std::function<bool(Json &label)> &rewrite)
{
    LabelUndoState next = value();
    bool changed = false;
    for (LabelEditSnapshot &snapshot : next.snapshots) {
        // Works on a copy, since a tab may share the step's map; a tab holding the old pointer
        // keeps the old label.
        Json label = snapshot.labelSnapshot();
        if (!rewrite(label))
            continue;
        snapshot = LabelEditSnapshot(std::make_shared<const Json>(std::move(label)), snapshot.canvasState());
        changed = true;
    }
    if (changed)
        set(std::move(next));
}

std::optional<LabelEditSnapshot> LabelUndo::undo()
{
    if (value().currentIndex < 1)
        return std::nullopt;
    LabelUndoState next = value();
    --next.currentIndex;
    set(next);
    return value().snapshots.at(value().currentIndex);
}

std::optional<LabelEditSnapshot> LabelUndo::redo()
{
    // An empty history ends here too, as 0 >= -1.
    if (value().currentIndex >= value().snapshots.size() - 1)
        return std::nullopt;
    LabelUndoState next = value();
    ++next.currentIndex;
    set(next);
    return value().snapshots.at(value().currentIndex);
}

AutoReleasedFamily<QString, LabelUndo> &labelUndoProvider()
{
    static AutoReleasedFamily<QString, LabelUndo> family;
    return family;
}

LabelUndoApplierHolder &labelUndoApplierProvider(const QString &pageId)
{
    static HolderFamily<QString, LabelUndoApplierHolder> family;
    return family.get(pageId);
}
