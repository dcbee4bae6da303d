#pragma once

#include <QMetaObject>

#include <functional>

// Keeps a holder observed for as long as it lives: ending it (destruction or a new assignment)
// disconnects the listener and tells the holder's family that one observer fewer remains.
class Observation {
public:
    Observation() = default;
    Observation(QMetaObject::Connection connection, std::function<void()> onEnd);
    Observation(Observation &&other) noexcept;
    Observation &operator=(Observation &&other) noexcept;
    Observation(const Observation &) = delete;
    Observation &operator=(const Observation &) = delete;
    ~Observation();

    bool isActive() const { return static_cast<bool>(_onEnd); }

private:
    void end();

    QMetaObject::Connection _connection;
    std::function<void()> _onEnd;
};
