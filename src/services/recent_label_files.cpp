#include "services/recent_label_files.h"

#include "services/label_save_service.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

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
