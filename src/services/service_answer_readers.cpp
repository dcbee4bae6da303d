/*
 * Reads texts and integers from service answers whatever JSON type they were sent in. The integer
 * reader falls back on the text form, and the two keyed readers look the value up first, so an
 * absent key and an unreadable value both give nothing.
 */
#include "services/service_answer_readers.h"

#include "model/map_readers.h"

#include <cmath>

std::optional<QString> serviceTextForm(const Json &value)
{
    if (value.is_null())
        return std::nullopt;
    if (value.is_string())
        return toQString(value.get_ref<const std::string &>());
    // Invalid UTF-8 inside the value is replaced, where the default handler would throw.
    return toQString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

std::optional<QString> readServiceText(const Json &map, const char *key)
{
    const Json *value = findMapValue(map, key);
    return value ? serviceTextForm(*value) : std::nullopt;
}

std::optional<qint64> serviceInteger(const Json &value)
{
    if (value.is_number_integer())
        return value.get<qint64>();
    if (value.is_number_float()) {
        const double real = value.get<double>();
        // Just under the qint64 limit of about 9.22e18; casting a real beyond that limit is
        // undefined.
        if (!std::isfinite(real) || std::fabs(real) >= 9.2e18)
            return std::nullopt;
        return static_cast<qint64>(std::trunc(real));
    }
    const std::optional<QString> text = serviceTextForm(value);
    if (!text)
        return std::nullopt;
    bool ok = false;
    // " 12 " gives 12, while "12.5" as text and true both fail and give nothing.
    const qint64 parsed = text->trimmed().toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(parsed) : std::nullopt;
}

std::optional<qint64> readServiceInteger(const Json &map, const char *key)
{
    const Json *value = findMapValue(map, key);
    return value ? serviceInteger(*value) : std::nullopt;
}
