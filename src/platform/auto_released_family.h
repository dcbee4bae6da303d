#pragma once

#include "platform/observable.h"
#include "platform/observation.h"

#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <variant>

// Holders keyed by an id (a page id, say) that live only while something observes them. A read alone
// does not keep a holder alive: an unobserved holder is released at the next turn of the event loop,
// and the next request for its key makes a fresh one. Holders must derive from ObservableBase.
template <typename Key, typename Holder>
class AutoReleasedFamily {
public:
    using Factory = std::function<std::shared_ptr<Holder>()>;

    explicit AutoReleasedFamily(Factory factory = [] { return std::make_shared<Holder>(); })
        : _entries(std::make_shared<Entries>(Entries{{}, std::move(factory)}))
    {
    }

    // The holder of key, made on first request; two requests with equal keys give the same holder
    // while it lives.
    std::shared_ptr<Holder> read(const Key &key)
    {
        auto [entry, made] = find(key);
        if (made && entry.observers == 0)
            releaseAtNextTurnIfUnobserved(_entries, key);
        return entry.holder;
    }

    // Calls onChange (in context's thread, while context lives) after every change of the holder of key,
    // and keeps that holder alive until the returned observation ends.
    template <typename Slot>
    Observation observe(const Key &key, const QObject *context, Slot onChange)
    {
        Entry &entry = find(key).first;
        ++entry.observers;
        auto connection = QObject::connect(entry.holder.get(), &ObservableBase::changed, context, std::move(onChange));
        return Observation(connection, [weak = std::weak_ptr<Entries>(_entries), key] {
            const auto entries = weak.lock();
            if (!entries)
                return;
            const auto it = entries->map.find(key);
            if (it != entries->map.end() && --it->second.observers == 0)
                releaseAtNextTurnIfUnobserved(entries, key);
        });
    }

    bool isAlive(const Key &key) const { return _entries->map.contains(key); }

private:
    struct Entry {
        std::shared_ptr<Holder> holder;
        int observers = 0;
    };
    struct Entries {
        std::map<Key, Entry> map;
        Factory factory;
    };

    std::pair<Entry &, bool> find(const Key &key)
    {
        auto [it, made] = _entries->map.try_emplace(key);
        if (made)
            it->second.holder = _entries->factory();
        return {it->second, made};
    }

    static void releaseAtNextTurnIfUnobserved(const std::shared_ptr<Entries> &entries, const Key &key)
    {
        QTimer::singleShot(0, [weak = std::weak_ptr<Entries>(entries), key] {
            const auto alive = weak.lock();
            if (!alive)
                return;
            const auto it = alive->map.find(key);
            if (it != alive->map.end() && it->second.observers == 0)
                alive->map.erase(it);
        });
    }

    std::shared_ptr<Entries> _entries;
};

// One auto-released holder for the whole program, with the same lifecycle as a family entry.
template <typename Holder>
class AutoReleasedHolder {
public:
    using Factory = typename AutoReleasedFamily<std::monostate, Holder>::Factory;

    explicit AutoReleasedHolder(Factory factory = [] { return std::make_shared<Holder>(); })
        : _family(std::move(factory))
    {
    }

    std::shared_ptr<Holder> read() { return _family.read({}); }

    template <typename Slot>
    Observation observe(const QObject *context, Slot onChange)
    {
        return _family.observe({}, context, std::move(onChange));
    }

    bool isAlive() const { return _family.isAlive({}); }

private:
    AutoReleasedFamily<std::monostate, Holder> _family;
};
