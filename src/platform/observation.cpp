/*
 * Moving hands over the connection and the callback and empties the source, so the callback runs
 * once, from the last object to hold it.
 */
#include "platform/observation.h"

#include <QObject>

#include <utility>

Observation::Observation(QMetaObject::Connection connection, std::function<void()> onEnd)
    : _connection(std::move(connection)), _onEnd(std::move(onEnd))
{
}

Observation::Observation(Observation &&other) noexcept
    : _connection(std::exchange(other._connection, {})), _onEnd(std::exchange(other._onEnd, {}))
{
}

Observation &Observation::operator=(Observation &&other) noexcept
{
    if (this != &other) {
        // What this object observed so far must end before its members are overwritten.
        end();
        _connection = std::exchange(other._connection, {});
        _onEnd = std::exchange(other._onEnd, {});
    }
    return *this;
}

Observation::~Observation()
{
    end();
}

void Observation::end()
{
    QObject::disconnect(_connection);
    // Emptied before it runs, so a repeated end() calls nothing.
    if (auto onEnd = std::exchange(_onEnd, {}))
        onEnd();
}
