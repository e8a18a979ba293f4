// Components in a fixed order (a sequence number each carries), walked once per frame
// phase by the scene while the calls it makes add components to it or take them out.
//
// An entry sits in the list while its qualifier holds (the list cannot see the reasons, so
// the scene adds and removes). A removal only marks the list: walks skip entries that no
// longer qualify, and the list is compacted when a walk ends or its entries are next read
// (Settle), so putting away thousands of pooled objects costs no shifting per object. The
// scene settles its lists before it frees components. An entry added during a walk behind the one being
// called waits for the next walk; one added ahead of it is reached in this walk, as it
// would be had it never left. Room is reserved ahead (Reserve), so adding during a run
// touches no heap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

class ComponentList {
public:
    using Key = uint32_t Component::*;
    using Qualifier = bool (*)(const Component&);

    // bit: this list's bit in the component's membership flags; key: its order.
    ComponentList(uint8_t bit, Key key, Qualifier qualifies)
        : m_Bit(bit), m_Key(key), m_Qualifies(qualifies) {}
    ComponentList(const ComponentList&) = delete;
    ComponentList& operator=(const ComponentList&) = delete;

    void Add(Component& c);
    void Remove(Component& c);
    // Room for at least count entries.
    void Reserve(size_t count);
    // Calls fn with every entry that qualifies when its turn comes, in key order.
    template <class Fn>
    void Walk(Fn&& fn);

    size_t Size() const {
        Settle();
        return m_Items.size();
    }
    // The entries, in order; outside a walk of this list exactly those that qualify.
    const std::vector<Component*>& GetItems() const {
        Settle();
        return m_Items;
    }
    bool Contains(const Component& c) const;
    // Drops the removed entries now (outside a walk).
    void Settle() const {
        if (m_Dirty && !m_Walking) Compact();
    }

private:
    size_t LowerBound(uint32_t key) const;
    void Compact() const;
    uint8_t& Flags(Component& c) const;
    uint32_t KeyOf(const Component& c) const;

    // Mutable: reading the entries first drops those removed since the last compaction.
    mutable std::vector<Component*> m_Items;
    uint8_t m_Bit;
    Key m_Key;
    Qualifier m_Qualifies;
    size_t m_Cursor = 0;  // the entry being called, during a walk
    bool m_Walking = false;
    mutable bool m_Dirty = false;
};

template <class Fn>
void ComponentList::Walk(Fn&& fn) {
    if (m_Walking) return;  // a phase never runs inside itself
    m_Walking = true;
    for (m_Cursor = 0; m_Cursor < m_Items.size(); ++m_Cursor) {
        Component& c = *m_Items[m_Cursor];
        if (m_Qualifies(c)) fn(c);
        if (!m_Qualifies(c)) m_Dirty = true;
    }
    m_Walking = false;
    if (m_Dirty) Compact();
}

}  // namespace engine
