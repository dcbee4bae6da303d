#include "services/cloud_label_list.h"

#include "model/map_readers.h"
#include "platform/translations.h"
#include "services/service_answer_readers.h"

#include <algorithm>

QString CloudLabelItem::displayTitle() const
{
    return title.isEmpty() ? trKey(QStringLiteral("untitled_label")) : title;
}

// A "text only" member: nothing (and `ok` false) when it has another kind.
static QString textOnly(const Json &row, const char *key, bool &ok)
{
    const Json *value = findMapValue(row, key);
    if (!value)
        return {};
    if (!value->is_string()) {
        ok = false;
        return {};
    }
    return toQString(value->get_ref<const std::string &>());
}

// A JSON integer as it is, else its text form parsed, else the fallback.
static qint64 integerOrParsed(const Json &map, const char *key, qint64 fallback)
{
    const Json *value = findMapValue(map, key);
    if (value && value->is_number_integer())
        return value->get<qint64>();
    bool ok = false;
    const qint64 parsed = value ? serviceTextForm(*value).value_or(QString()).trimmed().toLongLong(&ok) : 0;
    return ok ? parsed : fallback;
}

std::optional<CloudLabelItem> CloudLabelItem::fromJson(const Json &row)
{
    if (!row.is_object())
        return std::nullopt;
    bool ok = true;
    CloudLabelItem item;
    item.sources = readServiceInteger(row, "sources");
    item.id = textOnly(row, "id", ok);
    item.title = textOnly(row, "title", ok);
    item.updatedAt = textOnly(row, "updatedAt", ok);
    item.version = integerOrParsed(row, "version", 1);
    textOnly(row, "createdAt", ok);
    return ok ? std::optional(item) : std::nullopt;
}

std::optional<LabelCloudListResult> LabelCloudListResult::fromJson(const Json &answer)
{
    LabelCloudListResult result;
    result.total = integerOrParsed(answer, "total", -1);
    const Json *rows = findMapValue(answer, "rows");
    if (!rows) {
        // Only a total of none says that there are no rows; an answer without either says nothing of the labels.
        if (result.total != 0)
            return std::nullopt;
        return result;
    }
    if (!rows->is_array())
        return std::nullopt;
    result.total = std::max<qint64>(result.total, 0);
    for (const Json &row : *rows) {
        if (const std::optional<CloudLabelItem> item = CloudLabelItem::fromJson(row))
            result.rows << *item;
        else
            ++result.skippedRows;
    }
    return result;
}
