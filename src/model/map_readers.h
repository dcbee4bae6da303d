#pragma once

#include "model/label_json.h"

#include <QColor>
#include <QString>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

// A key holds a value of another JSON kind than its readers expect. Every paint, gesture and command
// boundary catches it: the element is skipped, the gesture ends without a commit.
class LabelDataTypeError : public LabelError {
public:
    LabelDataTypeError(const std::string &key, const std::string &expected);
    const std::string &key() const { return _key; }

private:
    std::string _key;
};

// The value under key, or nullptr when the map is not an object or the key is absent or null.
const Json *findMapValue(const Json &map, const char *key);

// "number": integer or real, read as a real.
double readNumber(const Json &map, const char *key, double fallback);
std::optional<double> readOptionalNumber(const Json &map, const char *key);
// "number, whole": the integer part of a number.
std::int64_t readWholeNumber(const Json &map, const char *key, std::int64_t fallback);
// "integer": must be an integer JSON number; a real is an error.
std::int64_t readInteger(const Json &map, const char *key, std::int64_t fallback);
// "boolean": true only for JSON true; absent or null is false.
bool readBool(const Json &map, const char *key);
// "text".
QString readText(const Json &map, const char *key, const QString &fallback = {});
std::optional<QString> readOptionalText(const Json &map, const char *key);
// "whole number as text": a text, or a number written as its decimal text (a real with no fraction
// as an integer); a text that is empty after trimming counts as absent.
QString readWholeNumberText(const Json &map, const char *key, const QString &fallback);

// Colour text "RRGGBB" with or without "#"; every "#" removed, padded on the left with "0" to six
// characters, the first six read as hexadecimal (a leading sign allowed; a negative number gives the bits
// of its two's complement). Unreadable text gives `unreadable`.
QColor parseColourText(const QString &text, const QColor &unreadable);
// Reads a colour key: absent gives `absent` parsed, unreadable gives `unreadable`.
QColor readColour(const Json &map, const char *key, const QString &absent, const QColor &unreadable);

// Sets a numeric key, refusing values that are not finite.
void writeNumber(Json &map, const char *key, double value);
