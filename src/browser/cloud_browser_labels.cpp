/*
 * Handles what the user does to cloud labels: tapping, opening, copying, cutting and deleting. A
 * tap changes the selection or, as the quick second one on the same label, opens it, while menu
 * actions work on the targets handed to them. Openings and deletions of several labels run one
 * after another, the answer to one request starting the next. Cutting and deleting first ask
 * isCloudPathOpen and are refused for the whole set if one label is open in a tab. After a
 * deletion the list is reloaded before the other views are told.
 */
#include "browser/cloud_browser_state.h"

#include "model/home_provider.h"
#include "model/label_tab_reopening.h"
#include "platform/loading_overlay.h"
#include "platform/timer_scheduler.h"
#include "platform/translations.h"
#include "services/label_cloud_save_service.h"

#include <memory>

namespace {

QString cloudFilePath(const CloudLabelItem &item)
{
    return QStringLiteral("cloud://") + item.id;
}

} // namespace

bool CloudBrowserState::_secondQuickTap(std::optional<qint64> &lastAt, QString &lastId, const QString &id)
{
    const qint64 now = programTimers().nowMs();
    // Both taps must hit the same id, less than doubleClickMs apart. With taps on one label at
    // 1000 and 1200 the difference is 200, so a limit of 300 would make them a pair.
    if (lastAt && lastId == id && now - *lastAt < doubleClickMs) {
        // Forgetting the pair makes a third quick tap a first tap again, so a triple click opens
        // once.
        lastAt.reset();
        lastId.clear();
        return true;
    }
    lastAt = now;
    lastId = id;
    return false;
}

void CloudBrowserState::_selectByTap(QStringList &selection, const QString &id, bool shiftHeld)
{
    // From [A, B], a plain tap on C gives [C], a shift tap on C gives [A, B, C] and a shift tap on
    // B gives [A]. removeOne returns false when the id was not selected, which is what leads to
    // the append.
    if (!shiftHeld)
        selection = {id};
    else if (!selection.removeOne(id))
        selection.append(id);
}

void CloudBrowserState::labelPrimaryTap(const CloudLabelItem &item, bool shiftHeld)
{
    // This comes before any selection change, so a double tap with shift held does not toggle the
    // label back out on its second tap.
    if (_secondQuickTap(_lastLabelTapAt, _lastLabelTapId, item.id))
        return openLabel(item);
    // Label and folder selections exclude each other here: tapping a label drops the selected
    // folders.
    _selectedFolderIds.clear();
    _selectByTap(_selectedLabelIds, item.id, shiftHeld);
    _selectionChanged();
}

void CloudBrowserState::openLabel(const CloudLabelItem &item, std::function<void()> done)
{
    // A second double click while the label is on its way asks for it no second time.
    if (_openingLabelIds.contains(item.id)) {
        // A skipped label still reports done, otherwise openLabels would stop at it and leave the
        // rest unopened.
        if (done)
            done();
        return;
    }
    _openingLabelIds.append(item.id);
    auto busy = std::make_shared<DelayedLoadingOverlay>(_hooks.view ? _hooks.view() : nullptr);
    // The detail is fetched every time: the tab shows what the service holds now.
    LabelCloudSaveService::getInfo(item.id, this, [this, item, done, busy](const ServiceResult<Json> &detail) {
        busy->finish();
        // The id is released before the outcome is looked at, so a label that failed to open can
        // be tried again.
        _openingLabelIds.removeOne(item.id);
        if (!detail.succeeded()) {
            // The error is shown just when no login was offered for it.
            if (!_offerLoginIfUnauthorized(detail.error))
                _showError(detail.error);
        } else if (!detail.value || !detail.value->is_object()) {
            if (_hooks.snack)
                _hooks.snack(trKey(QStringLiteral("cloud_detail_failed")));
        } else {
            const std::optional<Json> payload = LabelCloudSaveService::payloadOf(*detail.value);
            if (!payload) {
                if (_hooks.snack)
                    _hooks.snack(trKey(QStringLiteral("cloud_label_payload_invalid")));
            } else {
                openCloudLabelTab(*payload, item.displayTitle(), item.id, item.version);
            }
        }
        // Runs after failures too, so one unreadable label does not hold up those queued behind
        // it.
        if (done)
            done();
    });
}

void CloudBrowserState::openLabels(QList<CloudLabelItem> items)
{
    // One after another, so the last one stays selected.
    if (items.isEmpty())
        return;
    const CloudLabelItem first = items.takeFirst();
    openLabel(first, [this, items] { openLabels(items); });
}

QList<CloudLabelItem> CloudBrowserState::labelMenuTargets(const CloudLabelItem &item) const
{
    return _menuTargets(_selectedLabelIds, item, filteredLabels());
}

void CloudBrowserState::labelMenuAction(const QString &value, const QList<CloudLabelItem> &targets)
{
    if (value == QLatin1String("open")) {
        openLabels(targets);
    } else if (value == QLatin1String("copy")) {
        setLabelClipboard(targets, ClipMode::copy);
        _toast(trKey(QStringLiteral("mycloud_copied_to_clipboard")));
    } else if (value == QLatin1String("cut")) {
        // One open label refuses the whole cut, and the clipboard keeps what it held before.
        if (std::any_of(targets.begin(), targets.end(), isCloudPathOpen))
            return _toast(trKey(QStringLiteral("mycloud_move_label_open_hint")));
        setLabelClipboard(targets, ClipMode::cut);
        _toast(trKey(QStringLiteral("mycloud_cut_to_clipboard")));
    } else if (value == QLatin1String("delete")) {
        deleteLabels(targets);
    }
}

void CloudBrowserState::setLabelClipboard(const QList<CloudLabelItem> &items, ClipMode mode)
{
    if (items.isEmpty())
        return;
    // The folder on show is stored with the items because the user may navigate on before using
    // them. The empty last list replaces any folders held earlier, which keeps the clipboard to
    // one kind.
    _clipboard = CloudClipboard{mode, currentFolderId(), items, {}};
    _changed();
}

bool CloudBrowserState::isCloudPathOpen(const CloudLabelItem &item)
{
    const QString path = cloudFilePath(item);
    for (const PageItemModel &tab : homePageViewModelProvider().read()->value()) {
        if (tab.filePath == path)
            return true;
    }
    return false;
}

void CloudBrowserState::deleteLabels(const QList<CloudLabelItem> &items)
{
    if (items.isEmpty())
        return;
    if (std::any_of(items.begin(), items.end(), isCloudPathOpen))
        return _toast(trKey(QStringLiteral("rename_file_open_hint")));
    if (items.size() == 1)
        return _deleteOneLabel(items.first());
    // Without a confirm hook nothing is deleted, since the user cannot be asked.
    if (!_hooks.confirm)
        return;
    // The answer may come after the browser is gone; the QPointer is then null and the answer is
    // ignored.
    QPointer<CloudBrowserState> self(this);
    _hooks.confirm(QStringLiteral("home_recent_delete_confirm"), [self, items](bool yes) {
        if (self && yes)
            self->_deleteLabelsFrom(items, 0, 0);
    });
}

void CloudBrowserState::_deleteOneLabel(const CloudLabelItem &item)
{
    if (!_hooks.confirm)
        return;
    QPointer<CloudBrowserState> self(this);
    _hooks.confirm(QStringLiteral("home_recent_delete_confirm"), [self, item](bool yes) {
        if (!self || !yes)
            return;
        LabelCloudSaveService::deleteLabel(item.id, self, [self, item](const ServiceFlag &deleted) {
            // An answer without a value counts as a refusal, just like false. Nothing held locally
            // has been changed by then.
            if (!deleted.succeeded() || !deleted.value.value_or(false))
                return self->_toast(trKey(QStringLiteral("delete_failed")));
            self->_payloadCache.remove(item.id);
            self->loadData(true);
            self->_whenLoaded([self] {
                self->_announceCloudChange();
                self->_toast(trKey(QStringLiteral("delete_success")));
            });
        });
    });
}

// Deletes the first item and calls itself with the rest once the answer is in, carrying the counts
// along. With three labels of which the second fails, the counts go 0/0, 1/0, 1/1, 2/1; the empty
// list then leads to a reload and a message with n = 1.
void CloudBrowserState::_deleteLabelsFrom(QList<CloudLabelItem> items, int succeeded, int failed)
{
    if (items.isEmpty()) {
        if (succeeded == 0)
            return;
        loadData(true);
        _whenLoaded([this, failed] {
            _announceCloudChange();
            _toast(failed == 0 ? trKey(QStringLiteral("delete_success"))
                               : trKey(QStringLiteral("delete_partial_failed"),
                                       {{QStringLiteral("n"), QString::number(failed)}}));
        });
        return;
    }
    const CloudLabelItem item = items.takeFirst();
    LabelCloudSaveService::deleteLabel(item.id, this,
                                       [this, item, items, succeeded, failed](const ServiceFlag &deleted) {
                                           if (deleted.succeeded() && deleted.value.value_or(false)) {
                                               _payloadCache.remove(item.id);
                                               // A deleted label must leave the selection, or later
                                               // actions would still refer to it; a failed one
                                               // stays selected.
                                               _selectedLabelIds.removeAll(item.id);
                                               return _deleteLabelsFrom(items, succeeded + 1, failed);
                                           }
                                           _deleteLabelsFrom(items, succeeded, failed + 1);
                                       });
}
