#pragma once

#include "model/label_json.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

// The element commands of one label canvas. The system clipboard is synchronous here, so each command
// has finished when it returns.
struct LabelPreviewEditFns {
    std::function<void()> cut;
    std::function<void()> copy;
    std::function<void()> paste;
    std::function<void()> deleteSelection;
    std::function<void()> selectAll;
    // Whether something was selected and is now cleared.
    std::function<bool()> tryClearSelection;
    // Commits the open in-place editor, once, so that what is shown is what the tab holds.
    std::function<void()> commitInlineEdit = {};
};

// Where the shortcuts and toolbars reach the canvas of a tab without holding it: what each canvas and
// editor page registered, by page id, and the in-program clipboard shared by all tabs. A command for a
// page id without a registration (the home tab, a closed tab) does nothing and answers false.
class LabelPreviewEditBridge {
public:
    LabelPreviewEditBridge() = delete;

    // An empty page id is ignored by all six; a second registration under a page id replaces the first.
    static void registerEditFns(const QString &pageId, LabelPreviewEditFns fns);
    static void unregisterEditFns(const QString &pageId);
    // The query answers whether an inline text or table-cell edit is open on the page's canvas.
    static void registerInlineTextEditing(const QString &pageId, std::function<bool()> query);
    static void unregisterInlineTextEditing(const QString &pageId);
    // The nudge takes dx and dy in millimetres and answers whether the selection moved.
    static void registerSelectionNudge(const QString &pageId, std::function<bool(double, double)> nudge);
    static void unregisterSelectionNudge(const QString &pageId);

    static void cut(const QString &pageId);
    static void copy(const QString &pageId);
    static void paste(const QString &pageId);
    static void deleteSelection(const QString &pageId);
    static void selectAll(const QString &pageId);
    static bool tryClearSelection(const QString &pageId);
    static void commitInlineEdit(const QString &pageId);
    static bool isInlineLabelTextEditing(const QString &pageId);
    static bool tryNudgeSelectionMm(const QString &pageId, double dx, double dy);

    // Keeps deep copies of the element maps, in order. Raises LabelJsonError for a number that is not
    // finite, leaving the clip as it was.
    static void setSessionClip(const std::vector<Json> &elements);
    // Fresh deep copies of the clipped elements that the caller may change; none when the clip is empty.
    static std::optional<std::vector<Json>> clonedSessionOrNull();
};
