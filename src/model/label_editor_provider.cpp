/*
 * Builds the list of top-bar items and publishes it anew whenever the selection style, the tabs or
 * the current undo history change. All three observations lead to rebuild, which finds the
 * selected label tab, moves the undo observation to it if needed and reads the flags afresh. The
 * file item is made once, in the constructor, and is not part of the published list.
 */
#include "model/label_editor_provider.h"

#include "model/home_provider.h"
#include "model/label_undo_provider.h"
#include "model/selected_element_style_provider.h"
#include "platform/translations.h"

namespace {
// The translated text serves as both title and tooltip. It is looked up when the item is built, so
// a list already published keeps its wording until the next rebuild.
LabelEditBarItem barItem(LabelEditBarType type, const QString &key, const QString &icon, bool enabled,
                         bool dividerAfter = false)
{
    const QString text = trKey(key);
    return {
        .title = text, .icon = icon, .tooltip = text, .type = type, .enabled = enabled, .dividerAfter = dividerAfter};
}

// A selected tab that is not a label gives none, which turns undo and redo off.
std::optional<QString> selectedLabelPageId()
{
    for (const PageItemModel &tab : homePageViewModelProvider().read()->value()) {
        if (tab.isSelected && tab.pageType == HomePageType::label)
            return tab.id;
    }
    return std::nullopt;
}
} // namespace

LabelEditorBarState::LabelEditorBarState()
    : _fileItem(barItem(LabelEditBarType::file, QStringLiteral("label_file"),
                        QStringLiteral("assets/icon/label_file.png"), true)),
      _styleObservation(selectedElementStyleProvider().observe(this, [this] { rebuild(); })),
      _tabsObservation(homePageViewModelProvider().observe(this, [this] { rebuild(); }))
{
    // Fills the list at once, so that a reader need not wait for the first change of an observed
    // holder.
    rebuild();
}

void LabelEditorBarState::observeUndoOf(const QString &pageId)
{
    // Every rebuild comes through here, also those the undo history itself triggers; for an
    // unchanged page the running observation is kept.
    if (pageId == _observedUndoPageId)
        return;
    // An empty id stands for no label tab, which is also the starting value, so a first call
    // without one has nothing to do.
    _observedUndoPageId = pageId;
    // Ending the old observation lets the history of the tab that was left go at the next turn.
    _undoObservation =
        pageId.isEmpty() ? Observation() : labelUndoProvider().observe(pageId, this, [this] { rebuild(); });
}

void LabelEditorBarState::rebuild()
{
    const std::optional<QString> pageId = selectedLabelPageId();
    // This must come before the history is read: the observation holds on to the history that the
    // reference below points into.
    observeUndoOf(pageId.value_or(QString()));
    bool canUndo = false;
    bool canRedo = false;
    if (pageId) {
        const LabelUndoState &history = labelUndoProvider().read(*pageId)->value();
        canUndo = history.canUndo();
        canRedo = history.canRedo();
    }
    // Cut, copy and delete depend on a selection; paste stays enabled whatever is selected.
    const bool hasSelection = selectedElementStyleProvider().read()->value().hasSelection;
    set({
        barItem(LabelEditBarType::newfile, QStringLiteral("label_new"), QStringLiteral("assets/icon/label_new.png"),
                true),
        barItem(LabelEditBarType::open, QStringLiteral("label_open"), QStringLiteral("assets/icon/label_open.png"),
                true),
        barItem(LabelEditBarType::save, QStringLiteral("label_save"), QStringLiteral("assets/icon/label_save.png"),
                true),
        barItem(LabelEditBarType::print, QStringLiteral("label_print"), QStringLiteral("assets/icon/label_print.png"),
                true),
        barItem(LabelEditBarType::label_rotate, QStringLiteral("label_rotate"),
                QStringLiteral("assets/icon/label_rotate.png"), true, true),
        barItem(LabelEditBarType::undo, QStringLiteral("undo"), QStringLiteral("assets/icon/label_undo.png"), canUndo),
        barItem(LabelEditBarType::redo, QStringLiteral("redo"), QStringLiteral("assets/icon/label_redo.png"), canRedo),
        barItem(LabelEditBarType::cut, QStringLiteral("cut"), QStringLiteral("assets/icon/label_cut.png"),
                hasSelection),
        barItem(LabelEditBarType::copy, QStringLiteral("copy"), QStringLiteral("assets/icon/label_copy.png"),
                hasSelection),
        barItem(LabelEditBarType::paste, QStringLiteral("paste"), QStringLiteral("assets/icon/label_paste.png"), true),
        barItem(LabelEditBarType::delete_, QStringLiteral("delete"), QStringLiteral("assets/icon/label_delete.png"),
                hasSelection),
    });
}

AutoReleasedHolder<LabelEditorBarState> &labelEditorBarStateProvider()
{
    static AutoReleasedHolder<LabelEditorBarState> provider;
    return provider;
}
