#pragma once

#include <QDateTime>

// Where the program learns the current local date and time; tests hand in a fixed one.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

const Clock &systemClock();
