#include "editor/label_copies.h"

#include "editor/label_page_services.h"
#include "editor/selected_label_commands.h"
#include "model/home_provider.h"
#include "model/label_save_running.h"
#include "platform/translations.h"
#include "services/label_cloud_save_service.h"
#include "services/label_file_name.h"
#include "services/label_save_service.h"
#include "services/picture_address_swap.h"
#include "services/service_errors.h"
#include "services/service_texts.h"

#include <QCoreApplication>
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
        // Named only now, so that a file that appeared during the upload is not replaced either.
        const std::optional<QString> folder = LabelSaveService::ensureSaveDir();
        const std::optional<QString> path =
            folder ? LabelSaveService::labelFileTarget(*folder, title, std::nullopt) : std::nullopt;
        QString error;
        if (!path || !LabelSaveService::writeLabelFile(*path, copy, {std::nullopt, std::nullopt, 0}, &error)) {
            qWarning().noquote() << "[LabelCopy] local copy not written:" << error;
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

// Uploads the copy's pictures and sends it as the cloud label `name`: a new one, or the one with `id` at `version`.
// A send whose answer never came is remembered for the tab, so that the next cloud copy looks for it first.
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
        LabelCloudSaveService::save(
            copy, name, id, version, qApp,
            [view, tabId, sent = UnconfirmedCloudSave{name, cloudLabelDigest(copy), id, version}](
                const ServiceResult<LabelCloudSaveResult> &saved) {
                std::optional<UnconfirmedCloudSave> &lost = labelSaveRunningProvider(tabId).cloudCopyUnconfirmed;
                if (saved.answerLost)
                    lost = sent;
                else if (saved.succeeded())
                    lost.reset();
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

// A new cloud label of the copy, titled so that no label of the first page of the list has its title.
void createCloudCopy(const QPointer<QWidget> &view, const QString &tabId, const QString &title, const Json &working)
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
        sendCloudCopy(view, tabId, working, name, std::nullopt, std::nullopt);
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
        labelSaveRunningProvider(tabId).cloudCopyUnconfirmed.reset();
        createCloudCopy(view, tabId, title, working);
    });
}
