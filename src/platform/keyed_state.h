#pragma once

#include "platform/observable.h"

#include <QHash>

#include <optional>

// An observable map of entries by key (a page id, say); every write publishes a new map.
template <typename Key, typename T>
class KeyedState : public Observable<QHash<Key, T>> {
public:
    // None for a key that has no entry.
    std::optional<T> entry(const Key &key) const
    {
        const auto it = this->value().constFind(key);
        if (it == this->value().constEnd())
            return std::nullopt;
        return *it;
    }

protected:
    void setEntry(const Key &key, T entry)
    {
        auto next = this->value();
        next.insert(key, std::move(entry));
        this->set(std::move(next));
    }
};
