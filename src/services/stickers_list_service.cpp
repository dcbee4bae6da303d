/*
 * Fetches a paged list from the account service and hands it over in one piece. Each public method
 * fills a PagedFetch with its path, its query and a converter from JSON to the item type, then
 * starts fetchPage. Every answer goes through takeAnswer, which either gathers the page and asks
 * for the next one or calls done and ends the fetch. Pages are requested one after another, since
 * the next request is sent from the handler of the previous answer.
 */
#include "services/stickers_list_service.h"

#include "model/map_readers.h"
#include "platform/trace_log.h"
#include "services/cloud_auth_storage.h"
#include "services/service_answer.h"
#include "services/service_answer_readers.h"
#include "services/service_call.h"
#include "services/service_errors.h"
#include "services/sticker_page.h"

#include <QMetaEnum>
#include <QSet>
#include <QStringList>
#include <QtDebug>

#include <memory>

namespace {

// One paged fetch in progress. Each converted item comes with an identity: a page none of whose
// items is new ends the fetch, so a service that repeats a page cannot keep it going.
template <typename T>
struct PagedFetch {
    using Item = std::optional<std::pair<QString, T>>;

    // Names the fetch in the log lines; it is not sent to the service.
    QString operation;
    QString path;
    std::function<QueryParameters(int page)> query;
    // Gives the identity and the value of one item, or nothing for an item to be left out.
    std::function<Item(const Json &)> convert;
    QObject *context = nullptr;
    std::function<void(const ServiceResult<QList<T>> &)> done;

    QList<T> results;
    // Identities from all pages so far, not just the last one, so a service that goes round in a
    // circle of pages is noticed too.
    QSet<QString> seen;
    int page = 1;
};

QString describeQuery(const QueryParameters &query)
{
    QStringList parts;
    for (const auto &[key, value] : query)
        parts << key + QStringLiteral(": ") + value;
    return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

// Tells the log whether a token is there and how long it is, without writing the token itself.
QString describeToken()
{
    const QString token = CloudAuthStorage::token().value_or(QString());
    return token.isEmpty() ? QStringLiteral("token=(empty)") : QStringLiteral("tokenLen=%1").arg(token.size());
}

QString failureKindName(QNetworkReply::NetworkError kind)
{
    // A value that the enum does not name gives a null pointer, and the number is logged instead.
    const char *name = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(kind);
    return name ? QString::fromLatin1(name) : QString::number(kind);
}

template <typename T>
void fetchPage(std::shared_ptr<PagedFetch<T>> fetch);

// Takes one answer; true when the next page is to be fetched.
template <typename T>
bool takeAnswer(PagedFetch<T> &fetch, const HttpAnswer &answer)
{
    // Calls done and returns false, so each "return finish(...)" both delivers the result and
    // stops the paging. A path that ended without it would leave the caller waiting.
    const auto finish = [&fetch](const ServiceResult<QList<T>> &result) {
        fetch.done(result);
        return false;
    };
    if (answer.transportFailed) {
        qWarning().noquote() << "[StickersListService]" << fetch.operation
                             << "failed: kind=" + failureKindName(answer.failureKind)
                             << "status=" + QString::number(answer.status)
                             << "body=" + QString::fromUtf8(answer.body.left(300))
                             << "error=" + answer.failureDescription;
        // A failure on a later page drops the pages gathered before it: the caller gets the error
        // without a partial list.
        return finish(ServiceResult<QList<T>>::failure(transportFailureText(answer)));
    }
    const std::optional<Json> body = jsonObjectBody(answer);
    if (!body)
        return finish(ServiceResult<QList<T>>::failure(ServiceError::invalidResponse));
    // The service's own message goes to the caller if there is one; "failed" stands in when "msg"
    // cannot be read.
    if (!answerCodeIs200(*body, TextCode::Accepted))
        return finish(ServiceResult<QList<T>>::failure(readServiceText(*body, "msg").value_or(ServiceError::failed)));

    const StickerPage page = readStickerPage(*body);
    QList<T> pageResults;
    bool addsSomethingNew = false;
    for (const Json &item : page.items) {
        if (!item.is_object())
            continue;
        if (auto converted = fetch.convert(item)) {
            // One new identity is enough to keep the page. Its other items are added even if they
            // were seen before: with A known and B new, both go into the results.
            addsSomethingNew |= !fetch.seen.contains(converted->first);
            fetch.seen.insert(converted->first);
            pageResults << std::move(converted->second);
        }
    }
    if (page.items.isEmpty())
        return finish(ServiceResult<QList<T>>::success(fetch.results));
    // Also ends the fetch when no item of the page could be converted, as nothing was marked as
    // new then.
    if (!addsSomethingNew) {
        qInfo().noquote() << "[StickersListService]" << fetch.operation << "page" << fetch.page
                          << "adds nothing new; the list ends here";
        return finish(ServiceResult<QList<T>>::success(fetch.results));
    }
    fetch.results << pageResults;
    // With a total of 250, the pages bring 100, 200 and 250 results, and the third completes the
    // list. Without a usable total, a page of fewer than 100 raw items is the last, while a full
    // page leads to one more request. Items that the converter left out do not count towards the
    // total, so such a list ends by one of the other checks.
    const bool complete =
        page.total < 1 ? page.items.size() < StickersListService::pageSize : fetch.results.size() >= page.total;
    if (complete)
        return finish(ServiceResult<QList<T>>::success(fetch.results));
    // Reaching the limit is a success with what was gathered: 50 pages of 100 make at most about
    // 5000 items if the service keeps to the page size.
    if (fetch.page >= StickersListService::maxPages) {
        qWarning().noquote() << "[StickersListService]" << fetch.operation << "stopped after"
                             << StickersListService::maxPages << "pages";
        return finish(ServiceResult<QList<T>>::success(fetch.results));
    }
    return true;
}

template <typename T>
void fetchPage(std::shared_ptr<PagedFetch<T>> fetch)
{
    ServiceCall call;
    call.baseUrl = DesktopApiConfig::accountServiceBaseUrl();
    call.path = fetch->path;
    call.query = fetch->query(fetch->page);
    call.profile = RequestProfile::StickerList;
    // Worked out here for the trace line, which shows either the full address or the reason it is
    // refused; sendServiceCall gets the call itself.
    const ServiceAddress address = serviceCallAddress(call);
    qCInfo(qembraTrace).noquote() << "[StickersListService]" << fetch->operation << "GET"
                                  << (address.refusal.isEmpty() ? address.url.toString(QUrl::FullyEncoded)
                                                                : address.refusal)
                                  << "qp=" + describeQuery(call.query) << describeToken();
    // The handler holds its own share of the fetch, which keeps the gathered results alive between
    // requests after the public method has returned.
    sendServiceCall(call, fetch->context, [fetch](const HttpAnswer &answer) {
        qCInfo(qembraTrace).noquote() << "[StickersListService]"
                                      << fetch->operation + " response status=" + QString::number(answer.status);
        // After false, done has already been called and the fetch must not be touched further; the
        // last share goes with the handler.
        if (takeAnswer(*fetch, answer)) {
            ++fetch->page;
            fetchPage(fetch);
        }
    });
}

// Pages count from 1, as PagedFetch starts there.
QueryParameters pageParameters(int page)
{
    return {{QStringLiteral("pageNum"), QString::number(page)},
            {QStringLiteral("pageSize"), QString::number(StickersListService::pageSize)}};
}

} // namespace

void StickersListService::fetchTagList(const QString &language, const std::optional<QString> &keyword, QObject *context,
                                       std::function<void(const ServiceResult<QList<StickerListTag>> &)> done)
{
    auto fetch = std::make_shared<PagedFetch<StickerListTag>>();
    fetch->operation = QStringLiteral("fetchTagList");
    fetch->path = QStringLiteral("/app/stickers/list");
    const QString name = keyword.value_or(QString()).trimmed();
    // Captured by value, because the query is built again for each later page, long after the
    // arguments are gone.
    fetch->query = [language, name](int page) {
        QueryParameters query{{QStringLiteral("lang"), language}};
        query << pageParameters(page);
        if (!name.isEmpty())
            query.append({QStringLiteral("name"), name});
        return query;
    };
    fetch->convert = [](const Json &item) -> PagedFetch<StickerListTag>::Item {
        StickerListTag tag{readServiceText(item, "id").value_or(QString()),
                           readServiceText(item, "name").value_or(QString())};
        // The identity joins id and name, so tags without an id still differ by name. The line
        // break keeps "1" with "23" apart from "12" with "3".
        return std::pair{tag.id + QLatin1Char('\n') + tag.name, tag};
    };
    fetch->context = context;
    fetch->done = std::move(done);
    fetchPage(fetch);
}

void StickersListService::fetchStickerLabels(const QString &tagId, QObject *context,
                                             std::function<void(const ServiceResult<QList<StickerLabelItem>> &)> done)
{
    auto fetch = std::make_shared<PagedFetch<StickerLabelItem>>();
    fetch->operation = QStringLiteral("fetchStickerLabels");
    fetch->path = QStringLiteral("/app/stickerLabels/list");
    fetch->query = [tagId](int page) {
        QueryParameters query{{QStringLiteral("stickerId"), tagId}};
        query << pageParameters(page);
        return query;
    };
    // The trimmed picture address is its own identity. An item without one is left out of the
    // results but still counts as an item of its page when takeAnswer looks for a short page.
    fetch->convert = [](const Json &item) -> PagedFetch<StickerLabelItem>::Item {
        const QString image = readServiceText(item, "image").value_or(QString()).trimmed();
        if (image.isEmpty())
            return std::nullopt;
        return std::pair{image, StickerLabelItem{image}};
    };
    fetch->context = context;
    fetch->done = std::move(done);
    fetchPage(fetch);
}
