#pragma once

#include "model/label_json.h"

#include <QString>

#include <optional>

// Readers of service answers, which are lenient where label maps are strict.

// The text form of a value: a text as it is, any other non-null value as its JSON text ("12",
// "12.5", "true"); nothing for null.
std::optional<QString> serviceTextForm(const Json &value);
// The text form of the value under key; nothing when the map is not an object or the key is
// absent or null.
std::optional<QString> readServiceText(const Json &map, const char *key);

// The integer reading: a JSON integer as it is, a real cut toward zero, otherwise the text form
// parsed as a decimal integer; nothing when that fails.
std::optional<qint64> serviceInteger(const Json &value);
std::optional<qint64> readServiceInteger(const Json &map, const char *key);
