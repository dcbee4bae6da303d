#include "editor/label_copies.h"

#include "editor/label_page_services.h"
#include "editor/selected_label_commands.h"
#include "model/home_provider.h"
#include "model/label_save_running.h"
#include "platform/translations.h"
#include "services/label_cloud_save_service.h"
#include "services/label_file_format.h"
#include "services/label_file_name.h"
#include "services/label_save_service.h"
#include "services/picture_address_swap.h"
#include "services/recent_label_files.h"
#include "services/service_errors.h"
#include "services/service_texts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <QtDebug>

// The uploads and requests answer on the application, not the view: a copy goes on when its tab is closed
// meanwhile, and only its messages are dropped.

namespace {

// Uploads the copy's local pictures; the tab takes the addresses of those that went up. `done` gets the copy
// with those addresses and whether every picture went up (a failed upload stops at that picture).
void uploadCopyPictures(const QPointer<QWidget> &view, const QString &tabId, const Json &copy,
                        std::function<void(const Json &, bool allUploaded)> done)
{
    try {
        applyHuboOssUrlsToLabelPayload(copy, qApp, [tabId, done](const PictureSwap &swap) {
            if (!swap.addresses.isEmpty())
                takeUploadedPictures(tabId, swap.addresses);
            done(swap.label, swap.complete);
        });
    } catch (const std::exception &error) {
        // A picture reference of the wrong kind: nothing was sent.
        qWarning().noquote() << "[LabelCopy] upload refused:" << error.what();
        toastAfterNextFrame(view, trKey(QStringLiteral("save_failed")));
    }
}

// Writes the copy as a new file of the label folder, named only now so that a file that appeared during the upload is
// not replaced either; nothing when it is written, else why not, in the user's language.
std::optional<QString> writeLocalCopy(const QString &title, const Json &copy)
{
    const std::optional<QString> folder = LabelSaveService::ensureSaveDir();
    if (!folder)
        return trKey(QStringLiteral("label_folder_not_made"),
                     {{QStringLiteral("folder"), QDir::toNativeSeparators(LabelSaveService::getSaveDir())}});
    const std::optional<QString> path = LabelSaveService::labelFileTarget(*folder, title, std::nullopt);
    if (!path)
        return trKey(QStringLiteral("label_file_no_free_name"), {{QStringLiteral("title"), title}});
    QString error;
    LabelFileBookkeeping bookkeeping;
    bookkeeping.sources = 0;
    // The copy is a label of its own, named as its file: "Tag (1)", never read back as "Tag".
    bookkeeping.labelTitle = labelTitleToKeep(*path, QFileInfo(*path).completeBaseName());
    if (!LabelSaveService::writeLabelFile(*path, copy, bookkeeping, &error))
        return error.isEmpty() ? trKey(QStringLiteral("save_failed")) : error;
    return std::nullopt;
}

void openLoginAfterRefusal(const QPointer<QWidget> &view)
{
    toastAfterNextFrame(view, localizedCloudError(QString(ServiceError::cloudUnauthorized)));
    if (const auto &showLogin = labelPageServices().showLoginDialog)
        showLogin(view, [] {});
}

} // namespace

void saveSelectedLabelToLocal(QWidget *context)
{
    const std::optional<PageItemModel> tab = selectedLabelTabWithEditsCommitted();
    if (!tab || !tab->data)
        return;
    const QPointer<QWidget> view = context;
    const QString title = labelTitleOf(*tab);
    // A picture that cannot be uploaded keeps its local path: the copy on this computer needs no cloud.
    uploadCopyPictures(view, tab->id, labelWorkingCopy(*tab), [view, title](const Json &copy, bool allUploaded) {
        const std::optional<QString> failure = writeLocalCopy(title, copy);
        if (failure) {
            qWarning().noquote() << "[LabelCopy] local copy not written:" << *failure;
            if (isShown(view))
                toastAfterNextFrame(view, trKey(QStringLiteral("save_local_copy_failed"),
                                                {{QStringLiteral("reason"), *failure}}));
            return;
        }
        if (!isShown(view))
            return;
        toastAfterNextFrame(view, allUploaded ? trKey(QStringLiteral("save_success"))
                                              : trKey(QStringLiteral("save_success_pictures_not_uploaded")));
        recentFilesRefreshProvider().trigger();
    });
}

namespace {

// The failure of a cloud copy, as the user reads it.
void tellCloudCopyFailure(const QPointer<QWidget> &view, const std::optional<QString> &error)
{
    if (!isShown(view))
        return;
    if (error == QString(ServiceError::cloudUnauthorized))
        return openLoginAfterRefusal(view);
    const QString text = localizedCloudError(error);
    toastAfterNextFrame(view, text.isEmpty() ? trKey(QStringLiteral("save_failed")) : text);
}

// The file the tab shows now; nothing once it is closed or while it shows none.
std::optional<QString> tabFile(const QString &tabId)
{
    const std::optional<PageItemModel> tab = homePageViewModelProvider().read()->labelTab(tabId);
    return tab ? tab->filePath : std::nullopt;
}

// The tab's last cloud copy sent without an answer, kept for the tab and in the file it shows, where it shows one: a
// closed tab or a restart forgets it no more than the tab's own saves forget theirs.
void keepCloudCopyMark(const QString &tabId, const std::optional<QString> &file,
                       const std::optional<UnconfirmedCloudSave> &mark)
{
    labelSaveRunningProvider(tabId).cloudCopyUnconfirmed = mark;
    if (!file || file->trimmed().isEmpty() || isCloudLabelPath(*file))
        return;
    QString error;
    if (!writeCloudCopyMark(file->trimmed(), mark, &error))
        qInfo().noquote() << "[LabelCopy] the cloud copy's mark is not in" << *file << ":" << error;
}

// Uploads the copy's pictures and sends it as the cloud label `name`: a new one, or the one with `id` at `version`.
// What is sent is marked before it goes, and the mark stays while its answer is unknown, so that the next cloud copy
// looks for it first.
void sendCloudCopy(const QPointer<QWidget> &view, const QString &tabId, const Json &working, const QString &name,
                   std::optional<QString> id, std::optional<qint64> version)
{
    uploadCopyPictures(view, tabId, working, [view, tabId, name, id, version](const Json &copy, bool allUploaded) {
        // A cloud label could not show a picture left on this computer.
        if (!allUploaded) {
            if (isShown(view))
                toastAfterNextFrame(view, trKey(QStringLiteral("save_failed")));
            return;
        }
        const std::optional<QString> file = tabFile(tabId);
        const std::optional<UnconfirmedCloudSave> before = labelSaveRunningProvider(tabId).cloudCopyUnconfirmed;
        const UnconfirmedCloudSave sent{name, cloudLabelDigest(copy), id, version};
        keepCloudCopyMark(tabId, file, sent);
        LabelCloudSaveService::save(
            copy, name, id, version, qApp,
            [view, tabId, file, before, sent](const ServiceResult<LabelCloudSaveResult> &saved) {
                // A refusal made nothing: what was unknown before stays so.
                keepCloudCopyMark(tabId, file,
                                  saved.answerLost ? std::optional(sent) : saved.succeeded() ? std::nullopt : before);
                if (!saved.value)
                    return tellCloudCopyFailure(view, saved.error);
                if (!isShown(view))
                    return;
                toastAfterNextFrame(view, trKey(QStringLiteral("save_success")));
                recentFilesRefreshProvider().trigger();
                cloudFilesRefreshProvider().trigger();
            });
    });
}

// The title of a new cloud label: the label's, with the first number in parentheses that no label of the first page
// of the list has. Logged out, the login message and dialog, and nothing more.
void withFreeCloudTitle(const QPointer<QWidget> &view, const QString &title, std::function<void(QString)> then)
{
    LabelCloudSaveService::list(100, {}, qApp, [=](const ServiceResult<LabelCloudListResult> &listed) {
        if (listed.error == QString(ServiceError::cloudUnauthorized)) {
            if (isShown(view))
                openLoginAfterRefusal(view);
            return;
        }
        QString name = title;
        if (listed.value) {
            QSet<QString> titles;
            for (const CloudLabelItem &row : listed.value->rows)
                titles.insert(row.title);
            name = firstFreeNumberedName(title, [&titles](const QString &candidate) {
                       return titles.contains(candidate);
                   }).value_or(title);
        }
        then(name);
    });
}

// A new cloud label of the copy, titled so that no label of the first page of the list has its title.
void createCloudCopy(const QPointer<QWidget> &view, const QString &tabId, const QString &title, const Json &working)
{
    withFreeCloudTitle(view, title, [=](const QString &name) {
        sendCloudCopy(view, tabId, working, name, std::nullopt, std::nullopt);
    });
}

// A label kept on this computer only becomes a cloud label of its own: the new label, titled as a copy is, is the
// file's, and the label's saves update it from then on.
void makeCloudLabelOfKeptLocal(const QPointer<QWidget> &view, const PageItemModel &tab, const QString &title)
{
    withFreeCloudTitle(view, title, [view, tabId = tab.id, tabTitle = tab.title](const QString &name) {
        if (!view)
            return;
        LabelSaveRunningHolder &saving = labelSaveRunningProvider(tabId);
        saving.keptLocal = false;
        saving.labelTitle = name == tabTitle ? std::nullopt : std::optional(name);
        saveLabelTab(view, tabId);
    });
}

} // namespace

void saveSelectedLabelToCloud(QWidget *context)
{
    const std::optional<PageItemModel> tab = selectedLabelTabWithEditsCommitted();
    if (!tab || !tab->data)
        return;
    const QPointer<QWidget> view = context;
    const QString title = labelTitleOf(*tab);
    const QString tabId = tab->id;
    if (labelSaveRunningProvider(tabId).keptLocal)
        return makeCloudLabelOfKeptLocal(view, *tab, title);
    const Json working = labelWorkingCopy(*tab);
    const std::optional<UnconfirmedCloudSave> lost = labelSaveRunningProvider(tabId).cloudCopyUnconfirmed;
    if (!lost)
        return createCloudCopy(view, tabId, title, working);
    // The last copy's answer never came: the service may hold it already. Found, it is that copy that takes the label,
    // as the label's own saves go on after a lost answer; never a second one.
    LabelCloudSaveService::findUnconfirmed(*lost, qApp, [=](const ServiceResult<UnconfirmedLookup> &found) {
        if (!found.succeeded())
            return tellCloudCopyFailure(view, found.error);
        if (const std::optional<CloudLabelItem> &made = found.value->saved)
            return sendCloudCopy(view, tabId, working, lost->title, made->id, made->version);
        // An update that did not reach its copy leaves that copy as it was, at the version it was sent with.
        if (lost->id && !found.value->labelDeleted)
            return sendCloudCopy(view, tabId, working, lost->title, lost->id, lost->version);
        keepCloudCopyMark(tabId, tabFile(tabId), std::nullopt);
        createCloudCopy(view, tabId, title, working);
    });
}
