#pragma once

#include "model/clock.h"

// A clock that always answers the same local date and time.
class FixedClock final : public Clock {
public:
    explicit FixedClock(QDateTime now) : _now(std::move(now)) {}
    QDateTime now() const override { return _now; }

private:
    QDateTime _now;
};
