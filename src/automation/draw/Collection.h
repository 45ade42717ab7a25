#pragma once
// An ordered, 1-based collection of handles as the automation interface hands them out
// (Pages, Layers, Documents, SubPaths, ...): a snapshot taken when it was asked for.
#include "automation/draw/HostError.h"

#include <QList>

namespace qv::draw {

template <class T> class Collection {
public:
    Collection() = default;
    explicit Collection(QList<T> items) : m_items(std::move(items)) {}

    int Count() const { return int(m_items.size()); }
    // REQUIRES: 1 <= i <= Count(), else HostError.
    T Item(int i) const {
        if (i < 1 || i > Count())
            throw HostError(QStringLiteral("Index %1 is out of range 1 to %2").arg(i).arg(Count()));
        return m_items[i - 1];
    }
    T operator()(int i) const { return Item(i); }
    T First() const { return Item(1); }
    T Last() const { return Item(Count()); }
    // Collections list front to back (layers: top layer first).
    T Top() const { return First(); }
    T Bottom() const { return Last(); }

    const QList<T>& items() const { return m_items; }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    QList<T> m_items;
};

} // namespace qv::draw
