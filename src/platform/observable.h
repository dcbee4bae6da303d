#pragma once

#include <QObject>

#include <utility>

// The signal side of every observable state holder; views connect to `changed` and read the value again.
class ObservableBase : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    void changed();
};

// A holder of one immutable value. A write that leaves the value equal publishes nothing, so observers
// hear only of real changes. Holders with their own operations keep `set` to themselves; plain value
// holders use StateHolder.
template <typename T>
class Observable : public ObservableBase {
public:
    explicit Observable(T initial = T{}) : _value(std::move(initial)) {}

    const T &value() const { return _value; }

protected:
    // Returns whether the value changed (and `changed` was emitted).
    bool set(T next)
    {
        if (next == _value)
            return false;
        _value = std::move(next);
        Q_EMIT changed();
        return true;
    }

private:
    T _value;
};

template <typename T>
class StateHolder : public Observable<T> {
public:
    using Observable<T>::Observable;
    using Observable<T>::set;
};
