#pragma once

#include "model/clock.h"
#include "model/label_json.h"

#include <QString>

// The stamp keys of a "time" element. The deltas are clamped to the ranges the property form offers,
// which keeps the date arithmetic far from overflow whatever a file holds.
struct TimeStampSettings {
    QString dateFormat;
    int yearDelta = 0;
    int monthDelta = 0;
    int dayDelta = 0;
};

TimeStampSettings readTimeStampSettings(const Json &element);

// The trimmed `content` when it is not blank; otherwise the clock's local date and time shifted by
// the deltas (months carry into years before days carry into months) in the element's `dateFormat`.
QString formatTimeLabelElementContent(const Json &element, const Clock &clock = systemClock());
