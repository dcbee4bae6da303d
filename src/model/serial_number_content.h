#pragma once

#include "model/label_json.h"

#include <QString>

#include <optional>

// The settings of a "serial_number" element as the texts its property form shows; the whole-number
// settings may also be stored as numbers.
struct SerialNumberSettings {
    QString prefixCode;
    QString startCode;
    QString endCode;
    QString interval;
    QString repeatCount;
    QString suffixCode;
    QString padZero;
};

// What a new serial number starts with, and what a missing setting reads as.
const SerialNumberSettings &serialNumberDefaults();

SerialNumberSettings readSerialNumberSettings(const Json &element);

// Inputs of a sequence; a whole number that is none (it did not read) takes its default.
struct SerialSequenceRequest {
    std::optional<qint64> end;
    std::optional<qint64> interval;
    bool padZero = true;
    QString prefix;
    std::optional<qint64> repeatCount;
    std::optional<qint64> start;
    QString suffix;
};

// prefix + number + suffix for every number from start towards end by the interval (down when end is
// smaller), each line repeated, joined by "\n".
QString buildSerialNumberSequenceContent(const SerialSequenceRequest &request);

// The content after the prefix changed from `oldPrefix` to `newPrefix`: a single line is the new
// prefix alone; in a sequence every line that starts with the old prefix gets the new one.
QString applySerialPrefixChange(const QString &content, const QString &newPrefix, const QString &oldPrefix);

// What the element shows: `content` when not empty, else `prefixCode` (even empty), else "123456".
QString serialNumberShownText(const Json &element);
// What the element's box is measured from: the trimmed `content`, else `prefixCode`, else "123456".
QString serialNumberMeasuredText(const Json &element);
