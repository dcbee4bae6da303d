#pragma once

#include "model/label_bar_model.h"
#include "platform/auto_released_family.h"
#include "platform/observable.h"
#include "platform/observation.h"

#include <QList>
#include <QString>

// The items of the editor's top bar with their enabled flags, derived from the selected-element style,
// the open tabs and the undo history of the selected label tab, and rebuilt whenever one of them changes.
// While it lives it keeps those holders observed: the history of the selected label tab lasts as long
// as that tab stays selected.
class LabelEditorBarState : public Observable<QList<LabelEditBarItem>> {
public:
    LabelEditorBarState();

    // The separate file-menu item.
    const LabelEditBarItem &fileItem() const { return _fileItem; }

private:
    void rebuild();
    void observeUndoOf(const QString &pageId);

    const LabelEditBarItem _fileItem;
    Observation _styleObservation;
    Observation _tabsObservation;
    Observation _undoObservation;
    QString _observedUndoPageId;
};

AutoReleasedHolder<LabelEditorBarState> &labelEditorBarStateProvider();
