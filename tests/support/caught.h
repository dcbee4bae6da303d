#pragma once

#include <QtTest>

#include <functional>
#include <optional>

// Keeps the value that an asynchronous operation hands to its callback.
template <typename T>
class Caught {
public:
    std::function<void(const T &)> callback()
    {
        return [this](const T &value) { _value = value; };
    }
    bool wait(int timeoutMs = 15000)
    {
        return QTest::qWaitFor([this] { return _value.has_value(); }, timeoutMs);
    }
    bool arrived() const { return _value.has_value(); }
    const T &value() const { return *_value; }

private:
    std::optional<T> _value;
};

// Starts an asynchronous operation by handing `start` the callback, and waits for the value; a value
// that never arrives ends the test program.
template <typename T, typename Start>
T awaitCallback(Start start)
{
    Caught<T> result;
    start(result.callback());
    if (!result.wait())
        qFatal("no answer arrived");
    return result.value();
}
