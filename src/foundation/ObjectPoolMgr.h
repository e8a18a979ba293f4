// Inactive copies of object templates kept by name, so that props, road pieces and
// effects are reused during play instead of created and destroyed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Vector3.h"
#include "foundation/Singleton.h"

namespace CarGame {

class ObjectPoolMgr : public Singleton<ObjectPoolMgr> {
public:
    // Where waiting objects are parked, and where hidden ones are moved, out of sight.
    static constexpr engine::Vector3 kParkedPosition{0.0f, -1000.0f, 0.0f};

    // Adds poolSize inactive copies of prefab, named after it, to the pool of its name.
    void CreatePool(const engine::Prefab& prefab, int poolSize);
    // The oldest waiting object of that name, made active, keeping its last parent and
    // position; none when the pool is unknown or empty.
    engine::GameObject* GetObjectFromPool(std::string_view objName);
    // Parks obj, inactive, under the pool manager in the pool of its current name.
    void ReturnObjectToPool(engine::GameObject* obj);
    // Whether the pool exists and holds more than count objects.
    bool IsContains(std::string_view objName, int count) const;
    // Hides obj by moving it out of sight when isTrue is false; true leaves it.
    void OnSetTrans(engine::GameObject* obj, bool isTrue);

protected:
    void OnDestroy() override;

private:
    // First in, first out over a ring that only grows when full: taking and returning
    // objects of a built pool never touches the heap.
    class PoolQueue {
    public:
        void Enqueue(engine::GameObject* obj);
        engine::GameObject* Dequeue();
        size_t Count() const { return m_Count; }

    private:
        std::vector<engine::GameObject*> m_Ring;
        size_t m_Head = 0;
        size_t m_Count = 0;
    };

    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    PoolQueue& PoolOf(std::string_view name);

    // Pool name -> the objects waiting in it. Owns them (as children) while they wait.
    std::unordered_map<std::string, PoolQueue, NameHash, std::equal_to<>> m_ObjectPool;
};

}  // namespace CarGame
