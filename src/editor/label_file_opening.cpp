#include "editor/label_file_opening.h"

#include "editor/selected_label_commands.h"
#include "model/label_save_running.h"
#include "model/label_tab_reopening.h"
#include "platform/pool_hand_off.h"
#include "platform/save_shortcut_focus.h"
#include "platform/toast.h"
#include "platform/work_pools.h"
#include "services/file_picker_helper.h"
#include "services/label_file_format.h"
#include "services/label_save_service.h"

#include <QDebug>
#include <QWidget>

namespace {

// A sentence of what a file was read as stays long enough to be read.
constexpr std::chrono::milliseconds kSidesHeldToastTime{6000};

void openAsTab(OpenedLabelFile file, const QString &path)
{
    // The cloud state the file keeps is the tab's: unknown after a save or a cloud copy whose answer was lost, behind
    // the cloud, or kept on this computer only, also before a restart; and so is the label's own title where the
    // file's name is another.
    openLabelFileTab(std::move(file.data), file.title, path, file.cloudId, file.cloudVersion, file.cloudBehind,
                     [unconfirmed = file.cloudUnconfirmed, keptLocal = file.keptLocal, behind = file.cloudBehind,
                      labelTitle = file.labelTitle, copyUnconfirmed = file.cloudCopyUnconfirmed] {
                         if (const std::optional<PageItemModel> tab = selectedLabelTab()) {
                             LabelSaveRunningHolder &saving = labelSaveRunningProvider(tab->id);
                             saving.cloudUnconfirmed = unconfirmed;
                             saving.keptLocal = keptLocal;
                             saving.cloudBehind = behind;
                             saving.labelTitle = labelTitle;
                             saving.cloudCopyUnconfirmed = copyUnconfirmed;
                         }
                     });
}

} // namespace

void openLabelFilesAsTabs(const QStringList &paths, QObject *context,
                          std::function<void(const QStringList &failures)> done)
{
    const auto readAll = [paths] {
        std::vector<LabelFileRead> reads;
        reads.reserve(std::size_t(paths.size()));
        for (const QString &path : paths)
            reads.push_back(readLabelFileAt(path));
        return reads;
    };
    runOnPoolHandingOn(workPool(WorkPool::Files), readAll, context,
                       [paths, context, done = std::move(done)](QFuture<std::vector<LabelFileRead>> read) {
        std::vector<LabelFileRead> reads = read.takeResult();
        QStringList failures;
        QStringList notices;
        for (std::size_t i = 0; i < reads.size(); ++i) {
            if (reads[i].value) {
                if (!reads[i].value->sidesHeldNotice.isEmpty())
                    notices.append(reads[i].value->sidesHeldNotice);
                openAsTab(std::move(*reads[i].value), paths[qsizetype(i)]);
            } else {
                failures.append(labelOpenFailureText(paths[qsizetype(i)], reads[i].reasonKey));
            }
        }
        // What a file was read as, told once when it opens; the console keeps it beside a failure's toast.
        for (const QString &notice : std::as_const(notices))
            qInfo().noquote() << "[LabelFiles]" << notice;
        if (auto *widget = qobject_cast<QWidget *>(context); widget && failures.isEmpty() && !notices.isEmpty())
            Toast::showOver(widget, notices.join(QLatin1Char('\n')), kSidesHeldToastTime);
        done(failures);
    });
}

void openChosenLabelFile(QWidget *context, const QString &dialogTitle)
{
    const std::optional<QString> path = FilePickerHelper::pickFile({QStringLiteral("qbl")}, dialogTitle);
    if (!path) {
        // The dialog took the keyboard: the main window's shortcuts get it back after the next frame.
        focusSaveShortcutNodeAfterFrame();
        return;
    }
    openLabelFilesAsTabs({*path}, context, [context](const QStringList &failures) {
        if (!failures.isEmpty())
            Toast::showOver(context, failures.first());
        focusSaveShortcutNodeAfterFrame();
    });
}
