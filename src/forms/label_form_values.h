#pragma once

#include "model/label_json.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

// An element map with its identity: forms compare the pointer, never the contents, to tell a new map from the
// one they have already read (the label data behind it is replaced on every store, never changed in place).
using ElementMapRef = std::shared_ptr<const Json>;

// Readers for the property forms: a value of the wrong kind is reported once and read as the fallback, so a
// form built from a damaged file still opens.
double formNumber(const Json &map, const char *key, double fallback);
std::optional<double> formOptionalNumber(const Json &map, const char *key);
std::int64_t formInteger(const Json &map, const char *key, std::int64_t fallback);
bool formBool(const Json &map, const char *key);
std::optional<QString> formOptionalText(const Json &map, const char *key);

// A stored number as a field shows it: rounded to the nearest integer, halves away from zero.
QString shownWholeNumber(double value);
// A number with exactly `decimals` places after the point (none: no point), rounded half away from zero.
QString shownFixedDecimals(double value, int decimals);
