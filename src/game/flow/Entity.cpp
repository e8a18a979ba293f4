/*
 * Keeps a level object's record by value and puts the object away through the pool, or just
 * deactivates it when there is no pool.
 */
#include "game/flow/Entity.h"

#include "engine/core/GameObject.h"
#include "foundation/ObjectPoolMgr.h"

namespace CarGame {

void Entity::OnInit(const BaseTable* table) {
    // A null table clears the record of an earlier use.
    mTable = table != nullptr ? std::optional<BaseTable>(*table) : std::nullopt;
}

bool Entity::IsOut() const {
    return GetGameObject().ActiveSelf();
}

void Entity::DestroyObj() {
    if (!IsOut()) return;
    if (ObjectPoolMgr* pool = ObjectPoolMgr::Instance())
        pool->ReturnObjectToPool(&GetGameObject());
    else
        GetGameObject().SetActive(false);
}

}  // namespace CarGame
