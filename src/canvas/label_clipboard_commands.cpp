/*
 * Carries out copy, cut, paste and removal on the label that the command target hands out. Copying
 * takes a snapshot of the selected elements and puts it on the in-program and the system
 * clipboard; pasting turns a clip into fresh copies with new ids, appends them and selects them.
 * The label is altered after the steps that may fail, then the selection is set, then the change
 * is reported. The paste count ties copy and paste together, as it sets the offset of the next
 * paste.
 */
#include "canvas/label_clipboard_commands.h"

#include "canvas/canvas_element_geometry.h"
#include "canvas/label_clip_text.h"
#include "elements/label_picture_store.h"
#include "model/element_map.h"
#include "model/label_guard.h"
#include "model/label_limits.h"
#include "model/label_preview_edit_bridge.h"
#include "model/map_readers.h"
#include "model/selected_element_style_provider.h"
#include "platform/pool_hand_off.h"
#include "platform/translations.h"
#include "platform/work_pools.h"

#include <QDebug>
#include <QHash>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

Json &elementList(Json &label)
{
    // Indexing a JSON object creates a missing key as null, which becomes an empty list here; a
    // value of another kind is raised and not overwritten.
    Json &elements = label["elements"];
    if (elements.is_null())
        elements = Json::array();
    else if (!elements.is_array())
        throw LabelDataTypeError("elements", "a list");
    return elements;
}

// Clipboard text is outside input: the picture paths it names are kept as text, and nothing is read from
// a path this program has not read itself until the label is saved.
void holdOutsidePicturePaths(const std::vector<Json> &clip)
{
    for (const Json &entry : clip) {
        const auto path = entry.find("imagePath");
        if (path != entry.end() && path->is_string())
            LabelPictureStore::instance().holdUnlessKnown(toQString(path->get<std::string>()));
    }
}

// The commands run straight from shortcuts and handles: a key of the wrong kind, or a number JSON cannot
// carry, ends the command with one console line and the label as it was.
template <typename Command>
void runGuarded(const char *what, Command &&command)
{
    guardedLabelStep(QStringLiteral("Clipboard"), QLatin1String(what), std::forward<Command>(command));
}

} // namespace

std::vector<Json> LabelClipboardCommands::snapshotElementsForIds(const ElementIdSet &ids) const
{
    std::vector<Json> snapshot;
    if (ids.isEmpty())
        return snapshot;
    const Json *elements = findMapValue(_target.labelData(), "elements");
    if (!elements || !elements->is_array())
        return snapshot;
    for (std::size_t i = 0; i < elements->size(); ++i) {
        const Json &element = (*elements)[i];
        // The index goes along because an element without an id is known by its place in the list.
        if (element.is_object() && ids.contains(labelElementId(element, qsizetype(i))))
            snapshot.push_back(deepCopyLabelData(element));
    }
    return snapshot;
}

void LabelClipboardCommands::copyToClipboards(const std::vector<Json> &snapshot)
{
    _pasteCount = 0;
    LabelPreviewEditBridge::setSessionClip(snapshot);
    _clipboard.writeText(encodeLabelClipText(snapshot));
}

void LabelClipboardCommands::performCopy()
{
    runGuarded("copy ended", [&] {
        const std::vector<Json> snapshot = snapshotElementsForIds(_target.selection());
        if (!snapshot.empty())
            copyToClipboards(snapshot);
    });
}

void LabelClipboardCommands::performCut()
{
    runGuarded("cut ended", [&] {
        // Held as a value, because the removal below replaces the selection.
        const ElementIdSet selection = _target.selection();
        const std::vector<Json> snapshot = snapshotElementsForIds(selection);
        if (snapshot.empty())
            return;
        // The copy comes before the removal: if the elements cannot be encoded, the exception ends
        // the cut while they are still in the label.
        copyToClipboards(snapshot);
        removeElementsByIds(selection);
    });
}

void LabelClipboardCommands::refuse(const QString &message)
{
    if (_target.refuse)
        _target.refuse(message);
}

bool LabelClipboardCommands::acceptsElements(std::size_t count)
{
    if (labelHasRoomForElements(_target.labelData(), count))
        return true;
    refuse(trKey(QStringLiteral("label_elements_limit")));
    return false;
}

void LabelClipboardCommands::performPaste()
{
    // One long text is read at a time; the flag also keeps a second paste from overtaking it.
    if (_pasteBeingRead)
        return;
    const std::optional<QString> text = _clipboard.readText();
    if (!text || !isLabelClipText(*text)) {
        // Text of another format counts as no clip, which makes pasteClip use the in-program one.
        runGuarded("paste ended", [&] { pasteClip(std::nullopt); });
        return;
    }
    // Too long a clip is refused with a message and does not fall back to the in-program clip,
    // which may hold something else than the user copied last.
    if (labelClipTextPastLimit(*text)) {
        refuse(trKey(QStringLiteral("label_clip_too_large")));
        return;
    }
    if (text->size() <= labelClipTextReadAtOnce) {
        // A body that cannot be used decodes to none, so here too the in-program clip is pasted.
        runGuarded("paste ended", [&] { pasteClip(decodeLabelClipText(*text)); });
        return;
    }
    _pasteBeingRead = true;
    // The lambda owns its copy of the text, since it runs on a worker after this function has
    // returned. Exceptions the decoder lets through become none, so the result can be taken on the
    // window's thread without raising.
    const auto decode = [text = *text]() -> std::optional<std::vector<Json>> {
        try {
            return decodeLabelClipText(text);
        } catch (const std::exception &) {
            return std::nullopt;
        }
    };
    runOnPoolHandingOn(workPool(WorkPool::Clips), decode, &_alive,
                       [this](QFuture<std::optional<std::vector<Json>>> clip) {
                           // Cleared before the guarded step, so a paste that fails does not block
                           // the next one.
                           _pasteBeingRead = false;
                           runGuarded("paste ended", [&] { pasteClip(clip.takeResult()); });
                       });
}

void LabelClipboardCommands::pasteClip(std::optional<std::vector<Json>> clip)
{
    if (clip)
        holdOutsidePicturePaths(*clip);
    else
        clip = LabelPreviewEditBridge::clonedSessionOrNull();
    // An empty clip from the text stops here: it counts as a clip and does not bring back the
    // in-program one.
    if (!clip || clip->empty() || !acceptsElements(clip->size()))
        return;

    // With pasteStep 10 the first paste after a copy lands at 10 and the second at 20, since the
    // count rises after a paste has succeeded.
    const double offset = (_pasteCount + 1) * pasteStep;
    std::vector<Json> pasted;
    pasted.reserve(clip->size());
    // The copies are made in full before the label is touched, so a damaged entry ends the paste
    // with nothing inserted.
    for (const Json &entry : *clip)
        pasted.push_back(labelElementCopyWithNewId(entry, offset));

    Json &elements = elementList(_target.labelData());
    ElementIdSet ids;
    for (Json &element : pasted) {
        // The id is read before the element is moved from.
        ids.insert(toQString(element["id"].get<std::string>()));
        elements.push_back(std::move(element));
    }
    ++_pasteCount;
    _target.setSelection(ids);
    _target.changed();
}

void LabelClipboardCommands::removeElementsByIds(const ElementIdSet &ids)
{
    if (ids.isEmpty())
        return;
    runGuarded("delete ended", [&] {
        Json &elements = elementList(_target.labelData());
        // Marked in a pass of its own, while the indices that stand in for missing ids are still
        // valid and before anything is moved out of the list. An id of the wrong kind thus raises
        // with the label unchanged.
        std::vector<bool> removed(elements.size(), false);
        for (std::size_t i = 0; i < elements.size(); ++i) {
            const Json &element = elements[i];
            removed[i] = element.is_object() && ids.contains(labelElementId(element, qsizetype(i)))
                         && !labelElementIsLocked(&element);
        }
        if (std::find(removed.begin(), removed.end(), true) == removed.end())
            return;
        // An element without an id is known by its index, which the removal changes: the selection that stays
        // takes the ids its elements have afterwards.
        Json kept = Json::array();
        QHash<QString, QString> keptIds;
        for (std::size_t i = 0; i < elements.size(); ++i) {
            if (removed[i])
                continue;
            // Maps the id at the old place to the id at the new one: without ids, the element
            // known by index 2 becomes 1 once the one at index 1 is gone. It has to run before the
            // move below empties the element.
            if (elements[i].is_object())
                keptIds.insert(labelElementId(elements[i], qsizetype(i)),
                               labelElementId(elements[i], qsizetype(kept.size())));
            kept.push_back(std::move(elements[i]));
        }
        elements = std::move(kept);
        ElementIdSet remaining;
        for (const QString &id : _target.selection()) {
            if (const auto it = keptIds.constFind(id); it != keptIds.constEnd())
                remaining.insert(*it);
        }
        // Set after the list is replaced, as the new ids refer to it. Locked elements that were
        // selected are still in it.
        _target.setSelection(remaining);
        _target.changed();
    });
}
