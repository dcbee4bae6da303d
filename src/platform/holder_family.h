#pragma once

#include <map>
#include <memory>

// Holders keyed by an id, each made on first request and kept for the rest of the program's life.
template <typename Key, typename Holder>
class HolderFamily {
public:
    Holder &get(const Key &key)
    {
        auto &holder = _holders[key];
        if (!holder)
            holder = std::make_unique<Holder>();
        return *holder;
    }

private:
    std::map<Key, std::unique_ptr<Holder>> _holders;
};
