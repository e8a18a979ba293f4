/*
 * Shifts the listed buildings toward negative x by one shared step per frame while the game runs.
 */
#include "game/road/ending/EndSenceEntity.h"

#include "engine/core/Transform.h"
#include "game/flow/GameRoot.h"
#include "game/flow/LevelClock.h"

namespace CarGame {

void EndSenceEntity::Update() {
    if (!LevelClock::IsBeginGame()) return;
    const float step = GameRoot::Instance()->SceneBuildingMoveSpeed * LevelClock::DeltaTime(*this);
    for (engine::Transform* building : m_BuildingTransList) {
        if (building == nullptr) continue;
        engine::Vector3 p = building->GetLocalPosition();
        p.x -= step;
        // Wrapping drops the overshoot: with the defaults, -60.3 becomes 200, not 199.7.
        if (p.x <= m_BuildingEndPosX) p.x = m_BuildingStartPosX;
        building->SetLocalPosition(p);
    }
}

}  // namespace CarGame
