// The decoded cover pictures kept for the menus and the loading screen, by cover id: at
// most a fixed number, the one used longest ago going first. Whoever shows a cover holds
// its own reference, so a cover dropped here stays whole on screen until that is let go.
#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <utility>

namespace engine {
struct Sprite;
}  // namespace engine

namespace CarGame {

class CoverCache {
public:
    explicit CoverCache(size_t capacity) : m_Capacity(capacity) {}

    // The cover of id, now the most recently used; none when not held.
    std::shared_ptr<const engine::Sprite> Find(int id);
    // Keeps sprite as the cover of id (replacing one held), dropping the least recently
    // used cover when the cache is full.
    void Put(int id, std::shared_ptr<const engine::Sprite> sprite);

    size_t Count() const { return m_Entries.size(); }
    size_t Capacity() const { return m_Capacity; }

private:
    // Most recently used first. A cache this small is searched faster than it is hashed.
    std::list<std::pair<int, std::shared_ptr<const engine::Sprite>>> m_Entries;
    size_t m_Capacity;
};

}  // namespace CarGame
