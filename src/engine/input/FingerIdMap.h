// Gives the fingers a window system reports (arbitrary 64-bit identifiers) the small ids
// a phone gives: each new finger takes the lowest id not in use, and keeps it until it
// lifts. A window's input source uses it before posting finger events.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class FingerIdMap {
public:
    // On finger down: the finger's id (its existing one when it is already down).
    int Acquire(std::int64_t rawId);
    // The id of a finger that is down, or -1.
    int Find(std::int64_t rawId) const;
    // On finger up or cancel: its id, now free again; -1 for a finger that was not down.
    int Release(std::int64_t rawId);
    void Clear() { m_Map.clear(); }
    std::size_t GetCount() const { return m_Map.size(); }

private:
    std::vector<std::pair<std::int64_t, int>> m_Map;
};

}  // namespace engine
