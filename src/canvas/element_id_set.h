#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <initializer_list>

// The ids of selected elements in the order they were selected: the first one is what the toolbars call
// the first selected element. Selections are small, so a list is the cheapest set.
class ElementIdSet {
public:
    ElementIdSet() = default;
    ElementIdSet(std::initializer_list<QString> ids)
    {
        for (const QString &id : ids)
            insert(id);
    }

    bool contains(const QString &id) const { return _ids.contains(id); }
    bool isEmpty() const { return _ids.isEmpty(); }
    qsizetype size() const { return _ids.size(); }
    const QString &first() const { return _ids.first(); }
    const QStringList &ids() const { return _ids; }
    QSet<QString> toSet() const { return QSet<QString>(_ids.begin(), _ids.end()); }

    // Appends an id that is not held yet; answers whether it was added.
    bool insert(const QString &id)
    {
        if (_ids.contains(id))
            return false;
        _ids.append(id);
        return true;
    }
    bool remove(const QString &id) { return _ids.removeOne(id); }

    QStringList::const_iterator begin() const { return _ids.cbegin(); }
    QStringList::const_iterator end() const { return _ids.cend(); }

    bool operator==(const ElementIdSet &other) const { return _ids == other._ids; }

private:
    QStringList _ids;
};
