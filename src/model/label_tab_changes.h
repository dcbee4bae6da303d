#pragma once

#include <QString>
#include <QtGlobal>

// Whether a label tab's label changed since the tab was opened or last saved. The editor page counts every
// store that changes the label; a save that wrote the label's file remembers the count its copy was taken at,
// so an edit made while the save ran still counts as unsaved.
struct LabelTabChanges {
    quint64 changes = 0;
    quint64 saved = 0;

    bool unsaved() const { return changes != saved; }
};

// One per page id, kept for the program's whole life.
LabelTabChanges &labelTabChangesProvider(const QString &pageId);
