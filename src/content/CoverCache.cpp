/*
 * Finds covers by a linear search and moves each hit to the front, so the list stays in order of
 * use and its back is the one to drop.
 */
#include "content/CoverCache.h"

#include <algorithm>

#include "engine/render/Sprite.h"

namespace CarGame {

std::shared_ptr<const engine::Sprite> CoverCache::Find(int id) {
    auto it = std::find_if(m_Entries.begin(), m_Entries.end(), [id](const auto& e) { return e.first == id; });
    if (it == m_Entries.end()) return nullptr;
    m_Entries.splice(m_Entries.begin(), m_Entries, it);
    return it->second;
}

void CoverCache::Put(int id, std::shared_ptr<const engine::Sprite> sprite) {
    // With no capacity, the pop_back below would run on an empty list.
    if (m_Capacity == 0) return;
    auto it = std::find_if(m_Entries.begin(), m_Entries.end(), [id](const auto& e) { return e.first == id; });
    if (it != m_Entries.end()) {
        it->second = std::move(sprite);
        m_Entries.splice(m_Entries.begin(), m_Entries, it);
        return;
    }
    // With room for two, Put 1, Put 2, Find 1, Put 3 drops 2.
    if (m_Entries.size() >= m_Capacity) m_Entries.pop_back();
    m_Entries.emplace_front(id, std::move(sprite));
}

}  // namespace CarGame
