/*
 * Keeps components sorted by their key while entries come and go, even in the middle of a walk.
 * Add inserts by binary search and sets the list's bit in the component; Remove only marks the
 * list dirty, and Compact later erases what no longer qualifies and clears those bits.
 */
#include "engine/core/ComponentList.h"

#include <algorithm>

#include "engine/core/Component.h"

namespace engine {

uint8_t& ComponentList::Flags(Component& c) const {
    return c.m_Lists;
}

uint32_t ComponentList::KeyOf(const Component& c) const {
    return c.*m_Key;
}

size_t ComponentList::LowerBound(uint32_t key) const {
    auto it = std::lower_bound(m_Items.begin(), m_Items.end(), key,
                               [this](const Component* c, uint32_t k) { return KeyOf(*c) < k; });
    return static_cast<size_t>(it - m_Items.begin());
}

bool ComponentList::Contains(const Component& c) const {
    // The bit outlives a removal until compaction, so the qualifier must agree too.
    return (c.m_Lists & m_Bit) != 0 && m_Qualifies(c);
}

void ComponentList::Add(Component& c) {
    uint8_t& flags = Flags(c);
    if ((flags & m_Bit) != 0) return;  // still there (left in place during a walk)
    flags |= m_Bit;
    const size_t at = LowerBound(KeyOf(c));
    m_Items.insert(m_Items.begin() + static_cast<std::ptrdiff_t>(at), &c);
    // Inserting at or before the cursor shifts the current entry right; following it avoids
    // calling it twice. With the cursor at 3, an insert at 3 moves it to 4.
    if (m_Walking && at <= m_Cursor) ++m_Cursor;
}

void ComponentList::Remove(Component& c) {
    // The entry stays, flagged, until the next compaction: added back before then it
    // keeps its place.
    if ((Flags(c) & m_Bit) != 0) m_Dirty = true;
}

void ComponentList::Reserve(size_t count) {
    if (m_Items.capacity() < count) m_Items.reserve(std::max(count, m_Items.capacity() * 2));
}

void ComponentList::Compact() const {
    m_Dirty = false;
    m_Items.erase(std::remove_if(m_Items.begin(), m_Items.end(),
                                 [this](Component* c) {
                                     if (m_Qualifies(*c)) return false;
                                     // Without clearing the bit, a later Add would return early
                                     // and never insert the component.
                                     Flags(*c) &= static_cast<uint8_t>(~m_Bit);
                                     return true;
                                 }),
                  m_Items.end());
}

}  // namespace engine
