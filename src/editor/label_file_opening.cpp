#include "editor/label_file_opening.h"

#include "model/home_provider.h"
#include "platform/save_shortcut_focus.h"
#include "platform/toast.h"
#include "services/label_save_service.h"

#include <QWidget>

namespace {

void openAsTab(OpenedLabelFile file, const QString &path)
{
    homePageViewModelProvider().read()->addPageOrSelectByPath(std::move(file.data), file.title, path, file.cloudId,
                                                              file.cloudVersion);
}

} // namespace

bool openLabelFileAsTab(const QString &path, QString *failure)
{
    std::optional<OpenedLabelFile> file = LabelSaveService::openByPath(path, failure);
    if (!file)
        return false;
    openAsTab(std::move(*file), path);
    return true;
}

void openChosenLabelFile(QWidget *context, const QString &dialogTitle)
{
    ServiceResult<OpenedLabelFile> chosen = LabelSaveService::open(dialogTitle);
    if (chosen.value) {
        const QString path = chosen.value->filePath;
        openAsTab(std::move(*chosen.value), path);
    } else if (chosen.error && context) {
        Toast::showOver(context, *chosen.error);
    }
    // The dialog took the keyboard: the main window's shortcuts get it back after the next frame.
    focusSaveShortcutNodeAfterFrame();
}
