#include "services/recent_label_files.h"

#include "model/label_file_path_utils.h"
#include "model/map_readers.h"
#include "platform/translations.h"
#include "services/cloud_auth_storage.h"
#include "services/label_cloud_save_service.h"
#include "services/label_save_service.h"
#include "services/service_texts.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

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
            entry.cloudUnconfirmed = opened->cloudUnconfirmed;
            entry.cloudBehind = opened->cloudBehind;
        }
        files << entry;
    }
    return withCloudSources(files, cloudSources);
}

QList<RecentLabelFile> withCloudSources(QList<RecentLabelFile> files, const QHash<QString, qint64> &cloudSources)
{
    for (RecentLabelFile &entry : files) {
        if (!entry.sources && entry.cloudId && !entry.cloudId->isEmpty() && cloudSources.contains(*entry.cloudId))
            entry.sources = cloudSources.value(*entry.cloudId);
    }
    return files;
}

// Whether a cloud entry is the label that a local file's unanswered create may have made: that file stands for it
// until its next save knows.
static bool madeByUnconfirmedCreate(const RecentLabelFile &cloudEntry, const QList<UnconfirmedCloudSave> &creates)
{
    if (creates.isEmpty() || !cloudEntry.data)
        return false;
    const QByteArray digest = cloudLabelDigest(*cloudEntry.data);
    return std::any_of(creates.begin(), creates.end(), [&](const UnconfirmedCloudSave &sent) {
        return sent.title == cloudEntry.title && sent.labelDigest == digest;
    });
}

// The file that stands for each cloud label in the list: the last listed of those holding the label's newest local
// version and nothing the cloud lacks. A file holding edits its cloud label lacks, or an older version of it (the
// version kept beside the one saved over the cloud copy), stands for nothing while another file does.
static QHash<QString, QString> filesStandingForCloudLabels(const QList<RecentLabelFile> &local)
{
    QHash<QString, qint64> newest;
    for (const RecentLabelFile &entry : local) {
        if (entry.cloudId && !entry.cloudId->isEmpty() && !entry.cloudBehind) {
            qint64 &version = newest[*entry.cloudId];
            version = std::max(version, entry.cloudVersion.value_or(0));
        }
    }
    QHash<QString, QString> standing;
    for (const RecentLabelFile &entry : local) {
        if (entry.cloudId && !entry.cloudId->isEmpty() && !entry.cloudBehind
            && entry.cloudVersion.value_or(0) == newest.value(*entry.cloudId))
            standing.insert(*entry.cloudId, entry.filePath);
    }
    return standing;
}

QList<RecentLabelFile> mergeRecentLabelFiles(const QList<RecentLabelFile> &local, const QList<RecentLabelFile> &cloud)
{
    QList<RecentLabelFile> merged;
    QList<UnconfirmedCloudSave> unconfirmedCreates;
    QSet<QString> listedCloudIds;
    const QHash<QString, QString> standing = filesStandingForCloudLabels(local);
    // Every file is a row of its own, also two copies of one version of a label.
    for (RecentLabelFile entry : local) {
        const bool linked = entry.cloudId && !entry.cloudId->isEmpty();
        if (linked) {
            listedCloudIds.insert(*entry.cloudId);
            const auto stands = standing.constFind(*entry.cloudId);
            entry.cloudLabelElsewhere = stands != standing.constEnd() && *stands != entry.filePath;
        }
        if (!linked && entry.cloudUnconfirmed && !entry.cloudUnconfirmed->id)
            unconfirmedCreates << entry.cloudUnconfirmed.value();
        merged << entry;
    }
    for (const RecentLabelFile &entry : cloud) {
        const QString id = entry.cloudId.value_or(QString());
        if (!listedCloudIds.contains(id) && !madeByUnconfirmedCreate(entry, unconfirmedCreates)) {
            listedCloudIds.insert(id);
            merged << entry;
        }
    }
    std::stable_sort(merged.begin(), merged.end(),
                     [](const RecentLabelFile &a, const RecentLabelFile &b) { return a.modified > b.modified; });
    if (merged.size() > maxRecentLabelFiles)
        merged.resize(maxRecentLabelFiles);
    return merged;
}

namespace {

// The recent files being gathered: the local files are read once, then the cloud rows one after another.
struct RecentFetch {
    QList<RecentLabelFile> local;
    QList<RecentLabelFile> earlierCloud; // the cloud entries shown before, kept in place until their rows are read
    std::optional<QList<CloudLabelItem>> rows; // none until the list page came
    qsizetype next = 0;
    QHash<QString, qint64> cloudSources;
    QHash<QString, RecentLabelFile> cloudRead; // by cloud id
    // Why cloud labels are missing: the list's failure, or how many of its rows could not be read.
    std::optional<QString> listError;
    int unreadableRows = 0;
    QObject *context = nullptr;
    std::function<void(const RecentFilesUpdate &)> update;
};

// What the user is told of a cloud part that failed or that could not be read whole; nothing when it was read whole.
std::optional<QString> cloudFailure(const RecentFetch &fetch)
{
    if (fetch.listError)
        return trKey(QStringLiteral("home_recent_cloud_failed"),
                     {{QStringLiteral("msg"), localizedCloudError(fetch.listError).trimmed()}});
    if (fetch.unreadableRows > 0)
        return trKey(QStringLiteral("home_recent_cloud_rows_unreadable"), {{QStringLiteral("n"), fetch.unreadableRows}});
    return std::nullopt;
}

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
    entry.filePath = cloudLabelFilePath(row.id);
    entry.modified = cloudModified(row.updatedAt);
    entry.sources = row.sources;
    entry.title = row.displayTitle();
    return entry;
}

// Tells the list as far as it is gathered: while the load runs, a row not read yet keeps the entry shown before.
void tellProgress(const RecentFetch &fetch)
{
    const bool finished = fetch.rows && fetch.next == fetch.rows->size();
    QList<RecentLabelFile> cloud;
    if (!fetch.rows) {
        cloud = fetch.earlierCloud;
    } else {
        for (const CloudLabelItem &row : *fetch.rows) {
            if (const auto read = fetch.cloudRead.constFind(row.id); read != fetch.cloudRead.constEnd()) {
                cloud << *read;
            } else if (!finished) {
                const auto earlier =
                    std::find_if(fetch.earlierCloud.begin(), fetch.earlierCloud.end(),
                                 [&](const RecentLabelFile &entry) { return entry.cloudId == row.id; });
                if (earlier != fetch.earlierCloud.end())
                    cloud << *earlier;
            }
        }
    }
    RecentFilesUpdate update;
    update.files = mergeRecentLabelFiles(withCloudSources(fetch.local, fetch.cloudSources), cloud);
    update.cloudRead = int(fetch.next);
    update.cloudTotal = fetch.rows ? int(fetch.rows->size()) : 0;
    update.finished = finished;
    update.cloudFailure = cloudFailure(fetch);
    fetch.update(update);
}

void readNextCloudRow(const std::shared_ptr<RecentFetch> &fetch)
{
    tellProgress(*fetch);
    if (fetch->next == fetch->rows->size())
        return;
    const CloudLabelItem row = fetch->rows->at(fetch->next);
    LabelCloudSaveService::getInfo(row.id, fetch->context, [fetch, row](const ServiceResult<Json> &label) {
        if (const std::optional<RecentLabelFile> entry =
                label.succeeded() ? cloudEntry(row, *label.value) : std::nullopt)
            fetch->cloudRead.insert(row.id, *entry);
        else
            ++fetch->unreadableRows;
        ++fetch->next;
        readNextCloudRow(fetch);
    });
}

} // namespace

void LabelSaveService::listRecentFiles(QObject *context, std::function<void(const RecentFilesUpdate &)> update,
                                       const QList<RecentLabelFile> &earlier)
{
    auto fetch = std::make_shared<RecentFetch>();
    fetch->context = context;
    fetch->update = std::move(update);
    fetch->local = listLocalLabelFiles(getSaveDir());
    for (const RecentLabelFile &entry : earlier) {
        if (isCloudLabelPath(entry.filePath))
            fetch->earlierCloud << entry;
    }
    tellProgress(*fetch);
    // The cloud list carries the login: a stored one that is still being restored is waited for.
    CloudAuthStorage::whenRestored(context, [fetch] {
        LabelCloudListQuery firstPage;
        firstPage.skipUnreadableRows = true;
        // Without a login there are only local files; a failure with one is said beside them.
        const bool loggedIn = CloudAuthStorage::isLoggedIn();
        LabelCloudSaveService::list(maxRecentLabelFiles, firstPage, fetch->context,
                                    [fetch, loggedIn](const ServiceResult<LabelCloudListResult> &page) {
                                        fetch->rows = page.succeeded() ? page.value->rows : QList<CloudLabelItem>();
                                        if (!page.succeeded() && loggedIn)
                                            fetch->listError = page.error.value_or(QString());
                                        if (page.succeeded())
                                            fetch->unreadableRows = int(page.value->skippedRows);
                                        for (const CloudLabelItem &row : *fetch->rows) {
                                            if (row.sources)
                                                fetch->cloudSources.insert(row.id, *row.sources);
                                        }
                                        readNextCloudRow(fetch);
                                    });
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
