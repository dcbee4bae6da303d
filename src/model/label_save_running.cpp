#include "model/label_save_running.h"

#include "platform/holder_family.h"

LabelSaveRunningHolder &labelSaveRunningProvider(const QString &pageId)
{
    static HolderFamily<QString, LabelSaveRunningHolder> family;
    return family.get(pageId);
}
