/*
 * Hands out a tab's change counts from one program-wide family.
 */
#include "model/label_tab_changes.h"

#include "platform/holder_family.h"

LabelTabChanges &labelTabChangesProvider(const QString &pageId)
{
    static HolderFamily<QString, LabelTabChanges> family;
    return family.get(pageId);
}
