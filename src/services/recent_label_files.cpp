#include "services/recent_label_files.h"

#include "model/map_readers.h"
#include "platform/translations.h"
#include "services/label_cloud_save_service.h"
#include "services/label_save_service.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <memory>

QList<RecentLabelFile> listLocalLabelFiles(const QString &folder, const QHash<QString, qint64> &cloudSources)
{
    QList<RecentLabelFile> files;
    const QDir dir(folder);
    if (!dir.exists())
        return files;
    for (const QFileInfo &info : dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name)) {
        if (!info.filePath().toLower().endsWith(QLatin1String(".qbl")))
            continue;
        RecentLabelFile entry;
        entry.filePath = info.filePath();
        entry.modified = info.lastModified();
        entry.title = info.completeBaseName();
        if (const std::optional<OpenedLabelFile> opened = LabelSaveService::openByPath(entry.filePath)) {
            entry.cloudId = opened->cloudId;
            entry.cloudVersion = opened->cloudVersion;
            entry.data = opened->data;
            entry.sources = opened->sources;
        }
        if (!entry.sources && entry.cloudId && !entry.cloudId->isEmpty() && cloudSources.contains(*entry.cloudId))
            entry.sources = cloudSources.value(*entry.cloudId);
        files << entry;
    }
    return files;
}

QList<RecentLabelFile> mergeRecentLabelFiles(const QList<RecentLabelFile> &local, const QList<RecentLabelFile> &cloud)
{
    QList<RecentLabelFile> merged;
    QHash<QString, qsizetype> indexOfKey;
    const auto put = [&](const QString &key, const RecentLabelFile &entry) {
        if (const auto it = indexOfKey.constFind(key); it != indexOfKey.constEnd()) {
            merged[*it] = entry;
            return;
        }
        indexOfKey.insert(key, merged.size());
        merged << entry;
    };
    for (const RecentLabelFile &entry : local) {
        const bool linked = entry.cloudId && !entry.cloudId->isEmpty();
        put(linked ? *entry.cloudId : QStringLiteral("local://") + entry.filePath, entry);
    }
    for (const RecentLabelFile &entry : cloud) {
        const QString id = entry.cloudId.value_or(QString());
        if (!indexOfKey.contains(id))
            put(id, entry);
    }
    std::stable_sort(merged.begin(), merged.end(),
                     [](const RecentLabelFile &a, const RecentLabelFile &b) { return a.modified > b.modified; });
    if (merged.size() > maxRecentLabelFiles)
        merged.resize(maxRecentLabelFiles);
    return merged;
}

namespace {

// The recent files being gathered: the cloud rows are read one after another.
struct RecentFetch {
    QList<CloudLabelItem> rows;
    qsizetype next = 0;
    QHash<QString, qint64> cloudSources;
    QList<RecentLabelFile> cloudFiles;
    QObject *context = nullptr;
    std::function<void(const QList<RecentLabelFile> &)> done;
};

QDateTime cloudModified(const QString &updatedAt)
{
    const QDateTime parsed = QDateTime::fromString(updatedAt, Qt::ISODateWithMs);
    return parsed.isValid() ? parsed : QDateTime::currentDateTime();
}

// The entry of a cloud row whose label was read; nothing when its payload is no label map.
std::optional<RecentLabelFile> cloudEntry(const CloudLabelItem &row, const Json &label)
{
    RecentLabelFile entry;
    if (const Json *payload = findMapValue(label, "payload")) {
        entry.data = LabelCloudSaveService::coercePayloadMap(*payload);
        if (!entry.data)
            return std::nullopt;
    }
    entry.cloudId = row.id;
    entry.cloudVersion = row.version;
    entry.filePath = QStringLiteral("cloud://") + row.id;
    entry.modified = cloudModified(row.updatedAt);
    entry.sources = row.sources;
    entry.title = row.displayTitle();
    return entry;
}

void readNextCloudRow(const std::shared_ptr<RecentFetch> &fetch)
{
    if (fetch->next == fetch->rows.size()) {
        const QList<RecentLabelFile> local = listLocalLabelFiles(LabelSaveService::getSaveDir(), fetch->cloudSources);
        return fetch->done(mergeRecentLabelFiles(local, fetch->cloudFiles));
    }
    const CloudLabelItem row = fetch->rows.at(fetch->next++);
    LabelCloudSaveService::getInfo(row.id, fetch->context, [fetch, row](const ServiceResult<Json> &label) {
        if (const std::optional<RecentLabelFile> entry =
                label.succeeded() ? cloudEntry(row, *label.value) : std::nullopt)
            fetch->cloudFiles << *entry;
        readNextCloudRow(fetch);
    });
}

} // namespace

void LabelSaveService::listRecentFiles(QObject *context, std::function<void(const QList<RecentLabelFile> &)> done)
{
    auto fetch = std::make_shared<RecentFetch>();
    fetch->context = context;
    fetch->done = std::move(done);
    LabelCloudListQuery firstPage;
    firstPage.skipUnreadableRows = true;
    LabelCloudSaveService::list(maxRecentLabelFiles, firstPage, context,
                                [fetch](const ServiceResult<LabelCloudListResult> &page) {
                                    // Not logged in, or any other failure: only local files.
                                    if (page.succeeded()) {
                                        fetch->rows = page.value->rows;
                                        for (const CloudLabelItem &row : fetch->rows) {
                                            if (row.sources)
                                                fetch->cloudSources.insert(row.id, *row.sources);
                                        }
                                    }
                                    readNextCloudRow(fetch);
                                });
}

bool isCloudLabelPath(const QString &path)
{
    return path.trimmed().startsWith(QLatin1String("cloud://"), Qt::CaseInsensitive);
}

QString recentEntryCloudId(const QString &path, const std::optional<QString> &cloudId)
{
    const QString id = cloudId.value_or(QString()).trimmed();
    if (!id.isEmpty() || !isCloudLabelPath(path))
        return id;
    return path.trimmed().mid(8).trimmed();
}
