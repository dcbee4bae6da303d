/*
 * Runs deletes as chains: a question to the user, one service request after another, then a reload
 * whose end brings the announcement and the toast. Labels and folders have separate chains, each
 * with a shorter path for a single target. The chains for several targets call themselves from the
 * answer to the previous request and carry the remaining targets and the counts as arguments, so
 * no progress is kept in a member.
 */
#include "browser/cloud_browser_deletes.h"

#include "platform/translations.h"
#include "services/label_cloud_save_service.h"

#include <QPointer>

CloudBrowserDeletes::CloudBrowserDeletes(CloudBrowserContext &context, CloudBrowserListing &listing,
                                         CloudBrowserSelection &selection, QObject *parent)
    : QObject(parent), _context(context), _listing(listing), _selection(selection)
{
}

void CloudBrowserDeletes::deleteLabels(const QList<CloudLabelItem> &items)
{
    if (items.isEmpty())
        return;
    // One open label holds back the whole batch, before the question and before any request.
    if (std::any_of(items.begin(), items.end(), CloudBrowserOpener::isCloudPathOpen))
        return _context.toast(trKey(QStringLiteral("rename_file_open_hint")));
    if (items.size() == 1)
        return _deleteOneLabel(items.first());
    if (!_context.hooks().confirm)
        return;
    QPointer<CloudBrowserDeletes> self(this);
    // The answer may come after this call has returned, so the items are copied into it and `self`
    // is tested first.
    _context.hooks().confirm(QStringLiteral("mycloud_delete_labels_confirm"), [self, items](bool yes) {
        if (self && yes)
            self->_deleteLabelsFrom(items, 0, 0);
    });
}

void CloudBrowserDeletes::_deleteOneLabel(const CloudLabelItem &item)
{
    if (!_context.hooks().confirm)
        return;
    QPointer<CloudBrowserDeletes> self(this);
    _context.hooks().confirm(QStringLiteral("home_recent_delete_confirm_cloud_only"), [self, item](bool yes) {
        if (!self || !yes)
            return;
        LabelCloudSaveService::deleteLabel(item.id, self, [self, item](const ServiceFlag &deleted) {
            // A request that went through is not enough: a missing or false value counts as a
            // failed delete too.
            if (!deleted.succeeded() || !deleted.value.value_or(false))
                return self->_context.toast(trKey(QStringLiteral("delete_failed")));
            self->_listing.forgetPayload(item.id);
            self->_listing.loadData(true);
            self->_listing.whenLoaded([self] {
                self->_listing.announceCloudChange();
                self->_context.toast(trKey(QStringLiteral("delete_success")));
            });
        });
    });
}

void CloudBrowserDeletes::_deleteLabelsFrom(QList<CloudLabelItem> items, int succeeded, int failed)
{
    // The empty list ends the chain. With three labels of which the second fails, the calls carry
    // the counts (0, 0), (1, 0), (1, 1) and (2, 1), and the toast reports n = 1.
    if (items.isEmpty()) {
        if (succeeded == 0)
            return;
        _listing.loadData(true);
        _listing.whenLoaded([this, failed] {
            _listing.announceCloudChange();
            _context.toast(failed == 0 ? trKey(QStringLiteral("delete_success"))
                                       : trKey(QStringLiteral("delete_partial_failed"),
                                               {{QStringLiteral("n"), QString::number(failed)}}));
        });
        return;
    }
    // The list is passed by value, so this shortens only the call's own copy; the rest travels on
    // in the answer's callback.
    const CloudLabelItem item = items.takeFirst();
    LabelCloudSaveService::deleteLabel(item.id, this,
                                       [this, item, items, succeeded, failed](const ServiceFlag &deleted) {
                                           if (deleted.succeeded() && deleted.value.value_or(false)) {
                                               _listing.forgetPayload(item.id);
                                               // Only a label that is really gone leaves the
                                               // selection here; one that failed is not touched.
                                               _selection.forgetLabel(item.id);
                                               return _deleteLabelsFrom(items, succeeded + 1, failed);
                                           }
                                           // A failure is counted and the chain goes on, unlike
                                           // the one for folders.
                                           _deleteLabelsFrom(items, succeeded, failed + 1);
                                       });
}

void CloudBrowserDeletes::deleteFolders(const QList<LocalFolderEntry> &targets)
{
    if (targets.isEmpty() || !_context.hooks().confirm)
        return;
    QPointer<CloudBrowserDeletes> self(this);
    _context.hooks().confirm(QStringLiteral("mycloud_folder_delete_confirm"), [self, targets](bool yes) {
        if (!self || !yes)
            return;
        // A single folder skips the login check here because an unsaved one needs none;
        // `_deleteOneFolder` asks for it once it knows a request is due. Several folders are
        // checked once, before the first of them.
        if (targets.size() == 1)
            return self->_deleteOneFolder(targets.first());
        self->_context.afterLoginCheck([self, targets] {
            if (self)
                self->_deleteFoldersFrom(targets, 0);
        });
    });
}

void CloudBrowserDeletes::_deleteOneFolder(const LocalFolderEntry &entry)
{
    // The service does not know this folder, so taking it off the listing is the whole delete,
    // with no login and no reload.
    if (entry.isLocal()) {
        _listing.removeFolder(entry.id);
        return _context.toast(trKey(QStringLiteral("delete_success")));
    }
    const std::optional<qint64> id = entry.numericId();
    // Both values are dereferenced for the request below, so this test has to stay ahead of it.
    if (!id || !entry.version)
        return _context.toast(trKey(QStringLiteral("delete_failed")));
    _context.afterLoginCheck([this, entry, id] {
        CloudFolderService::deleteFolder(*id, *entry.version, this, [this, entry](const ServiceFlag &deleted) {
            if (!deleted.succeeded() || !deleted.value.value_or(false))
                return _context.showFailure(deleted.error, trKey(QStringLiteral("delete_failed")));
            _listing.removeFolder(entry.id);
            _afterFolderDeletes();
        });
    });
}

void CloudBrowserDeletes::_deleteFoldersFrom(QList<LocalFolderEntry> targets, int deleted)
{
    // Unsaved folders count as deleted too: two of them and no saved one give `deleted` = 2, and
    // the reload still runs.
    if (targets.isEmpty()) {
        if (deleted > 0)
            _afterFolderDeletes();
        return;
    }
    const LocalFolderEntry entry = targets.takeFirst();
    if (entry.isLocal()) {
        _listing.removeFolder(entry.id);
        return _deleteFoldersFrom(targets, deleted + 1);
    }
    const std::optional<qint64> id = entry.numericId();
    if (!id || !entry.version)
        return _deleteFoldersFrom(targets, deleted);
    CloudFolderService::deleteFolder(
        *id, *entry.version, this, [this, entry, targets, deleted](const ServiceFlag &done) {
            // The targets still in the list are not sent after a failure, while the folders
            // removed before it stay removed.
            if (!done.succeeded() || !done.value.value_or(false))
                return _context.showFailure(done.error, trKey(QStringLiteral("delete_failed")));
            _listing.removeFolder(entry.id);
            _deleteFoldersFrom(targets, deleted + 1);
        });
}

void CloudBrowserDeletes::_afterFolderDeletes()
{
    // The reload ends with the folders.
    _listing.loadData(true);
    // The success is told from the end of the reload, so the toast does not run ahead of the fresh
    // listing.
    _listing.whenLoaded([this] {
        _listing.announceCloudChange();
        _context.toast(trKey(QStringLiteral("delete_success")));
    });
}
