/*
 * Reads typed values from a JSON map and writes finite numbers into it. The key readers all look
 * up through findMapValue, so a missing key, a null and a map that is no object lead to the same
 * fallback, while a value of the wrong kind throws LabelDataTypeError.
 */
#include "model/map_readers.h"

#include <algorithm>
#include <cmath>

LabelDataTypeError::LabelDataTypeError(const std::string &key, const std::string &expected)
    : LabelError("label key \"" + key + "\" is not " + expected), _key(key)
{
}

const Json *findMapValue(const Json &map, const char *key)
{
    if (!map.is_object())
        return nullptr;
    const auto it = map.find(key);
    if (it == map.end() || it->is_null())
        return nullptr;
    // Points into the map itself, so it must not be used after the entry is removed or the map is
    // gone.
    return &*it;
}

double readNumber(const Json &map, const char *key, double fallback)
{
    return readOptionalNumber(map, key).value_or(fallback);
}

std::optional<double> readOptionalNumber(const Json &map, const char *key)
{
    const Json *value = findMapValue(map, key);
    if (!value)
        return std::nullopt;
    if (!value->is_number())
        throw LabelDataTypeError(key, "a number");
    return value->get<double>();
}

std::int64_t readWholeNumber(const Json &map, const char *key, std::int64_t fallback)
{
    const Json *value = findMapValue(map, key);
    if (!value)
        return fallback;
    // Integers skip the detour through double, which would round large ones.
    if (value->is_number_integer())
        return value->get<std::int64_t>();
    if (!value->is_number())
        throw LabelDataTypeError(key, "a number");
    const double real = value->get<double>();
    if (!std::isfinite(real))
        return fallback;
    // Clamping comes before the cast because converting a double outside the 64-bit range is
    // undefined. 2.9 gives 2, -2.9 gives -2, and 1e20 gives 9000000000000000.
    return static_cast<std::int64_t>(std::trunc(std::clamp(real, -9.0e15, 9.0e15)));
}

std::int64_t readInteger(const Json &map, const char *key, std::int64_t fallback)
{
    const Json *value = findMapValue(map, key);
    if (!value)
        return fallback;
    // A value stored as 3.0 is a real and throws here, while readWholeNumber reads it as 3.
    if (!value->is_number_integer())
        throw LabelDataTypeError(key, "an integer");
    return value->get<std::int64_t>();
}

bool readBool(const Json &map, const char *key)
{
    const Json *value = findMapValue(map, key);
    if (!value)
        return false;
    if (!value->is_boolean())
        throw LabelDataTypeError(key, "a boolean");
    return value->get<bool>();
}

std::optional<QString> readOptionalText(const Json &map, const char *key)
{
    const Json *value = findMapValue(map, key);
    if (!value)
        return std::nullopt;
    if (!value->is_string())
        throw LabelDataTypeError(key, "a text");
    return toQString(value->get_ref<const std::string &>());
}

QString readText(const Json &map, const char *key, const QString &fallback)
{
    return readOptionalText(map, key).value_or(fallback);
}

QString readWholeNumberText(const Json &map, const char *key, const QString &fallback)
{
    const Json *value = findMapValue(map, key);
    if (!value)
        return fallback;
    if (value->is_string()) {
        const QString text = toQString(value->get_ref<const std::string &>());
        // Trimming only decides whether the text counts as empty; " 12 " is returned with its
        // spaces.
        return text.trimmed().isEmpty() ? fallback : text;
    }
    if (value->is_number_integer())
        return QString::number(value->get<std::int64_t>());
    if (!value->is_number())
        throw LabelDataTypeError(key, "a whole number or its text");
    const double real = value->get<double>();
    // 12.0 becomes "12", while 12.5 goes on to dump() and becomes "12.5". The bound keeps the cast
    // within range.
    if (real == std::trunc(real) && std::abs(real) < 9.0e15)
        return QString::number(static_cast<std::int64_t>(real));
    return toQString(value->dump());
}

QColor parseColourText(const QString &text, const QColor &unreadable)
{
    QString digits = text;
    digits.remove(QLatin1Char('#'));
    // "FF" becomes "0000FF", and an empty text becomes black rather than unreadable. Zeros land
    // before a sign, so the short "-1" turns into "0000-1" and is unreadable.
    if (digits.size() < 6)
        digits = digits.rightJustified(6, QLatin1Char('0'));
    // A leading sign is read too; a negative number gives the bits of its two's complement.
    bool ok = false;
    // Characters past the sixth are ignored: "FF112233" is read as FF1122.
    const int number = digits.left(6).toInt(&ok, 16);
    if (!ok)
        return unreadable;
    // The mask keeps the low 24 bits, so "-00001", read as -1, gives white.
    return QColor::fromRgb(static_cast<QRgb>(number) & 0xFFFFFFu);
}

QColor readColour(const Json &map, const char *key, const QString &absent, const QColor &unreadable)
{
    return parseColourText(readText(map, key, absent), unreadable);
}

void writeNumber(Json &map, const char *key, double value)
{
    // Checked before the assignment, so a refused value leaves the map as it was.
    if (!std::isfinite(value))
        throw LabelJsonError(std::string("label key \"") + key + "\" cannot take a number that is not finite");
    map[key] = value;
}
