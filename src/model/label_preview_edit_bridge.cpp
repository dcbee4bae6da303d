/*
 * Connects commands with the page that carries them out, by page id, and holds one clip of
 * elements for the whole process. A page registers its functions under its id; a command looks the
 * id up, copies the function and calls it, and does nothing or returns false when none is there.
 * The clip is not tied to a page, so elements set from one page can be taken by another. It is
 * deep-copied on the way in and on the way out.
 */
#include "model/label_preview_edit_bridge.h"

#include <QHash>

namespace {
struct Registries {
    QHash<QString, LabelPreviewEditFns> editFns;
    QHash<QString, std::function<bool()>> inlineTextEditing;
    QHash<QString, std::function<bool(double, double)>> selectionNudge;
    std::vector<Json> sessionClip;
};

// The single instance is built on first use, so registering does not depend on the order in which
// static objects are initialised.
Registries &registries()
{
    static Registries instance;
    return instance;
}

// A second registration under the same id replaces the first. An empty id is ignored, so pages
// without an id cannot overwrite each other's entry.
template <typename Entry>
void put(QHash<QString, Entry> &registry, const QString &pageId, Entry entry)
{
    if (!pageId.isEmpty())
        registry.insert(pageId, std::move(entry));
}

// Removes whatever the id holds at that moment, so a page that takes over an id must register
// after the previous one has unregistered.
template <typename Entry>
void drop(QHash<QString, Entry> &registry, const QString &pageId)
{
    if (!pageId.isEmpty())
        registry.remove(pageId);
}

// Commands run a copy of the registered function: a canvas may unregister itself while it runs.
void run(const QString &pageId, std::function<void()> LabelPreviewEditFns::*command)
{
    // An unknown id yields a default-made entry whose functions are empty, which the test below
    // turns into no action. The member pointer picks the command, so one lookup serves them all.
    const auto function = registries().editFns.value(pageId).*command;
    if (function)
        function();
}

std::vector<Json> deepCopies(const std::vector<Json> &elements)
{
    std::vector<Json> copies;
    copies.reserve(elements.size());
    for (const Json &element : elements)
        copies.push_back(deepCopyLabelData(element));
    return copies;
}
} // namespace

void LabelPreviewEditBridge::registerEditFns(const QString &pageId, LabelPreviewEditFns fns)
{
    put(registries().editFns, pageId, std::move(fns));
}

void LabelPreviewEditBridge::unregisterEditFns(const QString &pageId)
{
    drop(registries().editFns, pageId);
}

void LabelPreviewEditBridge::registerInlineTextEditing(const QString &pageId, std::function<bool()> query)
{
    put(registries().inlineTextEditing, pageId, std::move(query));
}

void LabelPreviewEditBridge::unregisterInlineTextEditing(const QString &pageId)
{
    drop(registries().inlineTextEditing, pageId);
}

void LabelPreviewEditBridge::registerSelectionNudge(const QString &pageId, std::function<bool(double, double)> nudge)
{
    put(registries().selectionNudge, pageId, std::move(nudge));
}

void LabelPreviewEditBridge::unregisterSelectionNudge(const QString &pageId)
{
    drop(registries().selectionNudge, pageId);
}

void LabelPreviewEditBridge::cut(const QString &pageId)
{
    run(pageId, &LabelPreviewEditFns::cut);
}
void LabelPreviewEditBridge::copy(const QString &pageId)
{
    run(pageId, &LabelPreviewEditFns::copy);
}
void LabelPreviewEditBridge::paste(const QString &pageId)
{
    run(pageId, &LabelPreviewEditFns::paste);
}
void LabelPreviewEditBridge::deleteSelection(const QString &pageId)
{
    run(pageId, &LabelPreviewEditFns::deleteSelection);
}
void LabelPreviewEditBridge::selectAll(const QString &pageId)
{
    run(pageId, &LabelPreviewEditFns::selectAll);
}

void LabelPreviewEditBridge::commitInlineEdit(const QString &pageId)
{
    run(pageId, &LabelPreviewEditFns::commitInlineEdit);
}

// False means either that nothing is registered for the page or that its function returned false;
// the caller cannot tell these apart. The two queries below answer in the same way.
bool LabelPreviewEditBridge::tryClearSelection(const QString &pageId)
{
    const auto clear = registries().editFns.value(pageId).tryClearSelection;
    return clear && clear();
}

bool LabelPreviewEditBridge::isInlineLabelTextEditing(const QString &pageId)
{
    const auto query = registries().inlineTextEditing.value(pageId);
    return query && query();
}

bool LabelPreviewEditBridge::tryNudgeSelectionMm(const QString &pageId, double dx, double dy)
{
    const auto nudge = registries().selectionNudge.value(pageId);
    return nudge && nudge(dx, dy);
}

void LabelPreviewEditBridge::setSessionClip(const std::vector<Json> &elements)
{
    // The copies are complete before the old clip is replaced, so an element that
    // deepCopyLabelData refuses leaves the previous clip in place. An empty list clears the clip.
    registries().sessionClip = deepCopies(elements);
}

std::optional<std::vector<Json>> LabelPreviewEditBridge::clonedSessionOrNull()
{
    if (registries().sessionClip.empty())
        return std::nullopt;
    // Each call gives fresh copies and keeps the clip, so it can be pasted repeatedly and changes
    // to pasted elements do not reach it.
    return deepCopies(registries().sessionClip);
}
