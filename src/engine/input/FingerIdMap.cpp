/*
 * Keeps the fingers that are down as a short list of raw and small id pairs, searched from the
 * front.
 */
#include "engine/input/FingerIdMap.h"

#include <algorithm>

namespace engine {

int FingerIdMap::Acquire(std::int64_t rawId) {
    if (int id = Find(rawId); id >= 0) return id;
    // With 0 and 2 in use, the search stops at 1.
    int id = 0;
    while (std::any_of(m_Map.begin(), m_Map.end(), [id](const auto& e) { return e.second == id; })) ++id;
    m_Map.emplace_back(rawId, id);
    return id;
}

int FingerIdMap::Find(std::int64_t rawId) const {
    for (const auto& [raw, id] : m_Map)
        if (raw == rawId) return id;
    return -1;
}

int FingerIdMap::Release(std::int64_t rawId) {
    for (auto it = m_Map.begin(); it != m_Map.end(); ++it) {
        if (it->first != rawId) continue;
        int id = it->second;
        m_Map.erase(it);
        return id;
    }
    return -1;
}

}  // namespace engine
