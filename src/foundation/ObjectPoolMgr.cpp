/*
 * Keeps spare scene objects in one ring queue per name: CreatePool fills a queue with inactive
 * copies, GetObjectFromPool takes the oldest and activates it, and ReturnObjectToPool adds an
 * object at the tail. An object's name is its only link to a pool, so one renamed while in use
 * goes back to a different queue. Objects in use are not tracked here.
 */
#include "foundation/ObjectPoolMgr.h"

#include <string>

#include "engine/core/Scene.h"
#include "foundation/GlobalEnum.h"
#include "foundation/Tools.h"

namespace CarGame {

void ObjectPoolMgr::PoolQueue::Enqueue(engine::GameObject* obj) {
    if (m_Count == m_Ring.size()) {
        // Unroll the ring into a larger one, oldest first.
        std::vector<engine::GameObject*> grown;
        grown.reserve(m_Ring.empty() ? 8 : m_Ring.size() * 2);
        // With 8 slots full and m_Head at 3, slots 3 to 7 and then 0 to 2 land in slots 0 to 7,
        // and the new object goes to slot 8.
        for (size_t i = 0; i < m_Count; ++i) grown.push_back(m_Ring[(m_Head + i) % m_Ring.size()]);
        // The ring's size is the modulus for every index, so the spare slots must really exist;
        // otherwise the next write would wrap onto slot 0.
        grown.resize(grown.capacity(), nullptr);
        m_Ring.swap(grown);
        m_Head = 0;
    }
    m_Ring[(m_Head + m_Count) % m_Ring.size()] = obj;
    ++m_Count;
}

engine::GameObject* ObjectPoolMgr::PoolQueue::Dequeue() {
    // Also keeps the modulo below from dividing by zero while the ring has no slots.
    if (m_Count == 0) return nullptr;
    engine::GameObject* obj = m_Ring[m_Head];
    m_Ring[m_Head] = nullptr;
    m_Head = (m_Head + 1) % m_Ring.size();
    --m_Count;
    return obj;
}

ObjectPoolMgr::PoolQueue& ObjectPoolMgr::PoolOf(std::string_view name) {
    auto it = m_ObjectPool.find(name);
    if (it == m_ObjectPool.end()) it = m_ObjectPool.emplace(std::string(name), PoolQueue{}).first;
    return it->second;
}

void ObjectPoolMgr::CreatePool(const engine::Prefab& prefab, int poolSize) {
    if (!prefab.IsValid()) {
        std::string message = "对象池模板为空，无法创建对象池";
        if (!prefab.name.empty()) message += "：" + prefab.name;
        Tools::Debug(GlobalEnum::DebugColor::Red, message);
        return;
    }
    PoolQueue& pool = PoolOf(prefab.name);
    for (int i = 0; i < poolSize; ++i) {
        engine::GameObject* copy = GetScene().Instantiate(prefab, &GetTransform());
        if (copy == nullptr) return;
        copy->SetName(prefab.name);
        copy->GetTransform().SetLocalPosition(kParkedPosition);
        copy->SetActive(false);
        pool.Enqueue(copy);
    }
}

engine::GameObject* ObjectPoolMgr::GetObjectFromPool(std::string_view objName) {
    if (!IsContains(objName, 0)) return nullptr;
    engine::GameObject* obj = m_ObjectPool.find(objName)->second.Dequeue();
    obj->SetActive(true);
    return obj;
}

void ObjectPoolMgr::ReturnObjectToPool(engine::GameObject* obj) {
    if (obj == nullptr) {
        Tools::Debug(GlobalEnum::DebugColor::Red, "回收到对象池的对象为空");
        return;
    }
    PoolOf(obj->GetName()).Enqueue(obj);
    obj->GetTransform().SetLocalPosition(kParkedPosition);
    obj->GetTransform().SetParent(&GetTransform(), true);
    obj->SetActive(false);
}

bool ObjectPoolMgr::IsContains(std::string_view objName, int count) const {
    auto it = m_ObjectPool.find(objName);
    // The signed cast lets a negative count work: -1 is true for a known pool even when it is
    // empty.
    return it != m_ObjectPool.end() && static_cast<long long>(it->second.Count()) > count;
}

void ObjectPoolMgr::OnSetTrans(engine::GameObject* obj, bool isTrue) {
    if (obj == nullptr || isTrue) return;
    obj->GetTransform().SetLocalPosition(kParkedPosition);
}

void ObjectPoolMgr::OnDestroy() {
    // The waiting objects are children of this one and go with it.
    m_ObjectPool.clear();
    Singleton<ObjectPoolMgr>::OnDestroy();
}

}  // namespace CarGame
