#pragma once

#include "canvas/clipboard_port.h"
#include "canvas/element_id_set.h"
#include "model/label_json.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// What the element commands act on: the canvas's own label data map (changed in place), its selection, and
// the change report that redraws and hands the map to the page for one commit.
struct CanvasCommandTarget {
    std::function<Json &()> labelData;
    std::function<ElementIdSet()> selection;
    std::function<void(const ElementIdSet &)> setSelection;
    std::function<void()> changed;
    // Tells the user why a command changed nothing (a toast over the canvas); may be absent.
    std::function<void(const QString &message)> refuse;
};

// Copy, cut and paste of one canvas (delete, duplicate and select all are CanvasElementCommands', which
// share the clip writing and removal below). Copied elements go both to the system clipboard
// as text and to the in-program clip shared by all tabs; paste prefers readable clipboard text and falls
// back to the in-program clip. Each command that changes the label reports exactly one change; copy and
// commands that find nothing to do report none. Repeated pastes of one copy land 10, 20, 30 ... px right
// of and below the copied elements. A key of the wrong kind ends a command with one "[Clipboard]" console
// line, leaving the label as it was. A long clipboard text is read on a worker thread, so that the window
// answers meanwhile; its paste lands when it is read (pastes asked for meanwhile are dropped). A paste that
// would give the label more elements than it may hold changes nothing and is refused with a message.
class LabelClipboardCommands {
public:
    static constexpr double pasteStep = 10;

    LabelClipboardCommands(ClipboardPort &clipboard, CanvasCommandTarget target)
        : _clipboard(clipboard), _target(std::move(target))
    {
    }

    void performCopy();
    // Locked elements are copied but stay in the label, and stay selected.
    void performCut();
    void performPaste();
    // A clipboard text is being read for a paste.
    bool pasteBeingRead() const { return _pasteBeingRead; }

    int pasteCount() const { return _pasteCount; }

    // The label takes `count` more elements; otherwise the user is told, and the caller adds none.
    bool acceptsElements(std::size_t count);

    // Deep copies of the elements with these ids, in drawing order, locked ones included.
    std::vector<Json> snapshotElementsForIds(const ElementIdSet &ids) const;
    // Puts the elements on both clipboards and starts the paste offsets again.
    void copyToClipboards(const std::vector<Json> &snapshot);
    // Removes the unlocked elements among the ids; nothing is reported when none is removable.
    void removeElementsByIds(const ElementIdSet &ids);

private:
    void refuse(const QString &message);
    // Pastes a clip read from clipboard text, or, without one, the in-program clip.
    void pasteClip(std::optional<std::vector<Json>> fromText);

    ClipboardPort &_clipboard;
    CanvasCommandTarget _target;
    int _pasteCount = 0;
    bool _pasteBeingRead = false;
    // Ends with the commands: a clip read after they are gone is dropped.
    QObject _alive;
};
