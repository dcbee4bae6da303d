#include "browser/cloud_browser_opener.h"

#include "model/home_provider.h"
#include "model/label_file_path_utils.h"
#include "platform/loading_overlay.h"
#include "platform/translations.h"
#include "services/label_cloud_save_service.h"
#include "services/service_answer_readers.h"

#include <memory>

CloudBrowserOpener::CloudBrowserOpener(CloudBrowserContext &context, QObject *parent)
    : QObject(parent), _context(context)
{
}

void CloudBrowserOpener::openLabel(const CloudLabelItem &item, std::function<void()> done)
{
    // A second double click while the label is on its way asks for it no second time.
    if (_openingLabelIds.contains(item.id)) {
        if (done)
            done();
        return;
    }
    _openingLabelIds.append(item.id);
    const CloudBrowserHooks &hooks = _context.hooks();
    auto busy = std::make_shared<DelayedLoadingOverlay>(hooks.view ? hooks.view() : nullptr);
    // The detail is fetched every time: the tab shows what the service holds now.
    LabelCloudSaveService::getInfo(item.id, this, [this, item, done, busy](const ServiceResult<Json> &detail) {
        busy->finish();
        _openingLabelIds.removeOne(item.id);
        if (!detail.succeeded()) {
            _context.showLoadFailure(detail.error);
        } else if (!detail.value || !detail.value->is_object()) {
            _context.snack(trKey(QStringLiteral("cloud_detail_failed")));
        } else {
            const std::optional<Json> payload = LabelCloudSaveService::payloadOf(*detail.value);
            if (!payload)
                _context.snack(trKey(QStringLiteral("cloud_label_payload_invalid")));
            else
                homePageViewModelProvider().read()->addPageOrSelectByCloudId(
                    *payload, item.displayTitle(), item.id,
                    readServiceInteger(*detail.value, "version").value_or(item.version));
        }
        if (done)
            done();
    });
}

void CloudBrowserOpener::openLabels(QList<CloudLabelItem> items)
{
    if (items.isEmpty())
        return;
    const CloudLabelItem first = items.takeFirst();
    openLabel(first, [this, items] { openLabels(items); });
}

bool CloudBrowserOpener::isCloudPathOpen(const CloudLabelItem &item)
{
    const QString path = cloudLabelFilePath(item.id);
    for (const PageItemModel &tab : homePageViewModelProvider().read()->value()) {
        if (tab.filePath == path)
            return true;
    }
    return false;
}
