#include "services/label_cloud_save_service.h"

#include "model/map_readers.h"
#include "services/service_answer_readers.h"
#include "services/service_errors.h"

#include <algorithm>
#include <memory>

namespace {

// Reads "data" of a successful envelope with `read`; passes failures on.
template <typename T>
std::function<void(const ServiceResult<Json> &)> readingData(std::function<ServiceResult<T>(const Json &envelope)> read,
                                                             std::function<void(const ServiceResult<T> &)> done)
{
    return [read = std::move(read), done = std::move(done)](const ServiceResult<Json> &envelope) {
        done(envelope.succeeded() ? read(*envelope.value) : ServiceResult<T>::failureOf(envelope));
    };
}

// "data" when it is an object.
const Json *dataObject(const Json &envelope)
{
    const Json *data = findMapValue(envelope, "data");
    return data && data->is_object() ? data : nullptr;
}

std::optional<QString> nonEmptyText(const std::optional<QString> &text)
{
    return text && !text->isEmpty() ? text : std::nullopt;
}

// The page size and the most pages an unanswered create is looked for in.
constexpr int findPageSize = 100;
constexpr int findMaxPages = 50;

using FoundResult = ServiceResult<UnconfirmedLookup>;

// The row with the version of a label object from getInfo when it holds what was sent, else nothing.
std::optional<CloudLabelItem> holdingSent(const CloudLabelItem &row, const Json &info, const UnconfirmedCloudSave &sent)
{
    const std::optional<Json> payload = LabelCloudSaveService::payloadOf(info);
    if (!payload || cloudLabelDigest(*payload) != sent.labelDigest)
        return std::nullopt;
    CloudLabelItem found = row;
    found.version = readServiceInteger(info, "version").value_or(row.version);
    return found;
}

// Reads the labels page by page (of one folder, or every label without one), handing each page to `visit`, which
// answers whether to read on. `finished` hears a page's failure, or whether the list was read to its end: every
// label its total counts was read and a page came that is empty or short (a service may give fewer rows a page than
// asked for).
struct LabelPages {
    QObject *context; // alive whenever an answer arrives: answers to a destroyed context are dropped
    std::optional<qint64> folderId;
    std::function<bool(const LabelCloudListResult &)> visit;
    std::function<void(const ServiceResult<bool> &readToEnd)> finished;
    qint64 seen = 0;
};

void readLabelPages(const std::shared_ptr<LabelPages> &pages, int pageNum = 1)
{
    LabelCloudListQuery query;
    query.pageNum = pageNum;
    query.folderId = pages->folderId;
    query.skipUnreadableRows = true;
    LabelCloudSaveService::list(
        findPageSize, query, pages->context, [pages, pageNum](const ServiceResult<LabelCloudListResult> &page) {
            if (!page.succeeded())
                return pages->finished(ServiceResult<bool>::failureOf(page));
            const qint64 rows = page.value->rows.size() + page.value->skippedRows;
            pages->seen += rows;
            const bool more = rows > 0 && (rows >= findPageSize || pages->seen < page.value->total);
            // A list that ends before the labels its total counts is not whole.
            if (!pages->visit(*page.value) || !more)
                return pages->finished(ServiceResult<bool>::success(!more && pages->seen >= page.value->total));
            if (pageNum == findMaxPages)
                return pages->finished(ServiceResult<bool>::success(false));
            readLabelPages(pages, pageNum + 1);
        });
}

struct UnconfirmedSearch {
    UnconfirmedCloudSave sent;
    QObject *context;
    LabelCloudSaveService::Done<UnconfirmedLookup> done;
    QList<CloudLabelItem> candidates;
};

// A label that the service said it does not hold (`unread`): gone when the whole list of labels, every row of it
// read, no longer holds it (success); else the failure to read it, or the list's, stands.
void confirmGone(QObject *context, const QString &id, const ServiceResult<Json> &unread,
                 std::function<void(const ServiceResult<bool> &)> done)
{
    auto listed = std::make_shared<bool>(false);
    auto unreadable = std::make_shared<bool>(false);
    readLabelPages(std::make_shared<LabelPages>(LabelPages{
        context, std::nullopt,
        [listed, unreadable, id](const LabelCloudListResult &page) {
            *listed = std::any_of(page.rows.begin(), page.rows.end(),
                                  [&](const CloudLabelItem &row) { return row.id == id; });
            // A row that cannot be read may be the label's.
            *unreadable = *unreadable || page.skippedRows > 0;
            return !*listed;
        },
        [listed, unreadable, unread, done](const ServiceResult<bool> &readToEnd) {
            if (!readToEnd.succeeded())
                return done(ServiceResult<bool>::failureOf(readToEnd));
            if (*listed || *unreadable || !*readToEnd.value)
                return done(ServiceResult<bool>::failureOf(unread));
            done(ServiceResult<bool>::success(true));
        }}));
}

// An update's label that the service said it does not hold: deleted when the whole list of labels no longer holds it.
void confirmDeleted(const std::shared_ptr<UnconfirmedSearch> &search, const ServiceResult<Json> &unread)
{
    confirmGone(search->context, *search->sent.id, unread, [search](const ServiceResult<bool> &gone) {
        if (!gone.succeeded())
            return search->done(FoundResult::failureOf(gone));
        search->done(FoundResult::success({std::nullopt, true}));
    });
}

// Reads the candidates one after another until one holds the label that was sent.
void checkCandidates(const std::shared_ptr<UnconfirmedSearch> &search)
{
    if (search->candidates.isEmpty())
        return search->done(FoundResult::success({}));
    const CloudLabelItem candidate = search->candidates.takeFirst();
    LabelCloudSaveService::getInfo(candidate.id, search->context, [search, candidate](const ServiceResult<Json> &info) {
        if (!info.succeeded()) {
            // Only the service's "not found" may mean that it is gone; a failure of the service says nothing of it.
            if (search->sent.id && info.notFound)
                return confirmDeleted(search, info);
            return search->done(FoundResult::failureOf(info));
        }
        if (const std::optional<CloudLabelItem> found = holdingSent(candidate, *info.value, search->sent))
            return search->done(FoundResult::success({found}));
        checkCandidates(search);
    });
}

// Lists the top folder page by page, gathering the labels with the title that was sent.
void listForUnconfirmed(const std::shared_ptr<UnconfirmedSearch> &search)
{
    readLabelPages(std::make_shared<LabelPages>(LabelPages{
        search->context, 0,
        [search](const LabelCloudListResult &page) {
            for (const CloudLabelItem &row : page.rows) {
                if (row.title == search->sent.title)
                    search->candidates << row;
            }
            return true;
        },
        [search](const ServiceResult<bool> &listed) {
            if (!listed.succeeded())
                return search->done(FoundResult::failureOf(listed));
            checkCandidates(search);
        }}));
}

} // namespace

void LabelCloudSaveService::save(const Json &labelData, const QString &title, const std::optional<QString> &id,
                                 const std::optional<qint64> &version, QObject *context,
                                 Done<LabelCloudSaveResult> done)
{
    Json body = Json::object();
    body["title"] = toStdString(title);
    body["payload"] = labelData;
    body["sources"] = 1;
    for (const char *key : {"width", "height"}) {
        if (const Json *value = findMapValue(labelData, key); value && value->is_number())
            body[key] = *value;
    }
    if (const std::optional<QString> given = nonEmptyText(id))
        body["id"] = toStdString(*given);
    if (version)
        body["version"] = *version;
    callLabelService(labelServicePost(QStringLiteral("/app/flutter/label/save"), std::move(body)), context,
                     readingData<LabelCloudSaveResult>(
                         [](const Json &envelope) {
                             using Result = ServiceResult<LabelCloudSaveResult>;
                             // A success whose data is no object says nothing of the label: its "msg" is no
                             // reason to show.
                             const Json *data = dataObject(envelope);
                             if (!data)
                                 return Result::failure(ServiceError::noData);
                             const std::optional<QString> savedId = nonEmptyText(readServiceText(*data, "id"));
                             if (!savedId)
                                 return Result::failure(ServiceError::noIdInData);
                             return Result::success({*savedId, readServiceInteger(*data, "version").value_or(1)});
                         },
                         std::move(done)));
}

void LabelCloudSaveService::getInfo(const QString &id, QObject *context, Done<Json> done)
{
    const std::optional<QString> path = appendPathSegment(QStringLiteral("/app/flutter/label"), id);
    ServiceCall call;
    call.path = path.value_or(QString());
    if (!path) {
        // An empty or dot id would name another resource: no request.
        return answerWithoutRequest(QString(ServiceError::invalidId), context,
                                    [done = std::move(done)](const HttpAnswer &answer) {
                                        done(ServiceResult<Json>::failure(answer.failureDescription));
                                    });
    }
    callLabelService(call, context,
                     readingData<Json>(
                         [](const Json &envelope) {
                             const Json *data = dataObject(envelope);
                             return data ? ServiceResult<Json>::success(*data)
                                         : ServiceResult<Json>::failure(ServiceError::noData);
                         },
                         std::move(done)));
}

void LabelCloudSaveService::list(int pageSize, const LabelCloudListQuery &query, QObject *context,
                                 Done<LabelCloudListResult> done)
{
    ServiceCall call;
    call.path = QStringLiteral("/app/flutter/label/list");
    call.query = {{QStringLiteral("pageNum"), QString::number(query.pageNum)},
                  {QStringLiteral("pageSize"), QString::number(pageSize)}};
    call.query << query.sortQuery;
    if (query.filterSizePairs && !query.filterSizePairs->isEmpty())
        call.query.append({QStringLiteral("filterSizePairs"), *query.filterSizePairs});
    if (query.folderId)
        call.query.append({QStringLiteral("folderId"), QString::number(*query.folderId)});
    const bool skipUnreadable = query.skipUnreadableRows;
    callLabelService(call, context,
                     readingData<LabelCloudListResult>(
                         [skipUnreadable](const Json &envelope) {
                             using Result = ServiceResult<LabelCloudListResult>;
                             const std::optional<LabelCloudListResult> page = LabelCloudListResult::fromJson(envelope);
                             if (!page || (page->skippedRows > 0 && !skipUnreadable))
                                 return Result::failure(ServiceError::invalidResponse);
                             return Result::success(*page);
                         },
                         std::move(done)));
}

void LabelCloudSaveService::deleteLabel(const QString &id, QObject *context,
                                        std::function<void(const ServiceFlag &)> done)
{
    Json body = Json::object();
    body["id"] = toStdString(id);
    callLabelServiceForFlag(labelServicePost(QStringLiteral("/app/flutter/label/delete"), std::move(body)), context,
                            std::move(done));
}

void LabelCloudSaveService::copy(const QString &sourceId, qint64 folderId, QObject *context, Done<QString> done)
{
    Json body = Json::object();
    body["sourceId"] = toStdString(sourceId);
    body["folderId"] = folderId;
    callLabelService(labelServicePost(QStringLiteral("/app/flutter/label/copy"), std::move(body)), context,
                     readingData<QString>(
                         [](const Json &envelope) {
                             const Json *data = dataObject(envelope);
                             if (!data)
                                 return ServiceResult<QString>::failure(ServiceError::noData);
                             const std::optional<QString> newId = nonEmptyText(readServiceText(*data, "id"));
                             return newId ? ServiceResult<QString>::success(*newId)
                                          : ServiceResult<QString>::failure(ServiceError::noIdInData);
                         },
                         std::move(done)));
}

void LabelCloudSaveService::move(qint64 folderId, const QString &id, qint64 version, QObject *context,
                                 Done<qint64> done)
{
    Json body = Json::object();
    body["id"] = toStdString(id);
    body["folderId"] = folderId;
    body["version"] = version;
    callLabelService(labelServicePost(QStringLiteral("/app/flutter/label/move"), std::move(body)), context,
                     readingData<qint64>(
                         [version](const Json &envelope) {
                             // Without data the move took the next version; data of another kind cannot be read.
                             const Json *given = findMapValue(envelope, "data");
                             if (given && !given->is_null() && !given->is_object())
                                 return ServiceResult<qint64>::failure(ServiceError::noData);
                             const std::optional<qint64> moved =
                                 given && !given->is_null() ? readServiceInteger(*given, "version") : std::nullopt;
                             return ServiceResult<qint64>::success(moved.value_or(version + 1));
                         },
                         std::move(done)));
}

void LabelCloudSaveService::isLabelGone(const QString &id, QObject *context, std::function<void(bool)> done)
{
    getInfo(id, context, [id, context, done](const ServiceResult<Json> &info) {
        if (!info.notFound)
            return done(false);
        confirmGone(context, id, info, [done](const ServiceResult<bool> &gone) { done(gone.succeeded()); });
    });
}

void LabelCloudSaveService::findUnconfirmed(const UnconfirmedCloudSave &sent, QObject *context,
                                            Done<UnconfirmedLookup> done)
{
    auto search = std::make_shared<UnconfirmedSearch>(UnconfirmedSearch{sent, context, std::move(done), {}});
    if (!sent.id)
        return listForUnconfirmed(search);
    // An update: the label is known, only whether it holds what was sent is not.
    CloudLabelItem row;
    row.id = *sent.id;
    row.title = sent.title;
    row.version = sent.version.value_or(1);
    search->candidates << row;
    checkCandidates(search);
}

std::optional<Json> LabelCloudSaveService::coercePayloadMap(const Json &value)
{
    return value.is_object() ? std::optional<Json>(value) : std::nullopt;
}

std::optional<Json> LabelCloudSaveService::payloadOf(const Json &label)
{
    const Json *payload = findMapValue(label, "payload");
    return payload ? coercePayloadMap(*payload) : std::nullopt;
}
