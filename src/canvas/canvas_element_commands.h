#pragma once

#include "canvas/canvas_content_host.h"
#include "canvas/canvas_label_document.h"
#include "canvas/element_id_set.h"
#include "canvas/label_clipboard_commands.h"
#include "model/label_json.h"

#include <QObject>
#include <QString>

#include <vector>

// Element commands of one canvas that change the label and hand it to the page's commit, one undo step
// each. Locked elements are never removed.
class CanvasElementCommands : public QObject {
    Q_OBJECT
public:
    CanvasElementCommands(CanvasLabelDocument &document, CanvasContentHost &content,
                          LabelClipboardCommands &clipboardCommands, QObject *parent = nullptr);

    // The duplicate handle: copies the element to the clipboards and inserts a copy 10 px right of and
    // below it, just above it, as the only selected element.
    void duplicateElement(const QString &id);
    // The delete handle.
    void deleteElement(const QString &id) { removeElementsByIds({id}); }
    // The bridge's delete: removes the unlocked selected elements.
    void deleteSelection();
    // Selects every element of the first column, locked ones included; nothing is committed.
    void selectAll();
    // Ends a rubber band and empties the selection; false when there was neither.
    bool tryClearSelection();
    // Removes the unlocked elements among the ids; a selected locked element stays selected.
    void removeElementsByIds(const ElementIdSet &ids) { _clipboardCommands.removeElementsByIds(ids); }

private:
    CanvasLabelDocument &_document;
    CanvasContentHost &_content;
    LabelClipboardCommands &_clipboardCommands;
};
