#include "sim/AutoPilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "foundation/GlobalEnum.h"
#include "game/car/CarEntity.h"
#include "game/flow/GameDataMgr.h"
#include "game/props/PropEntity.h"
#include "game/props/PropLanes.h"

namespace sim {

namespace {
using NoteType = CarGame::GlobalEnum::NoteType;

// Room kept from the start so that the run stays free of heap work.
constexpr size_t kRoom = 8192;
// Collectibles weighed in a frame, the nearest in creation order.
constexpr size_t kMostCollectibles = 64;
// Across the road an obstacle is dangerous nearer than this; a collectible is safe only
// if no obstacle meets the car until this long after it.
constexpr float kDangerZ = 0.55f;
constexpr float kAfter = 0.15f;

bool IsCollectible(NoteType t) {
    return t == NoteType::CommonNote || t == NoteType::Cup || t == NoteType::Gold || t == NoteType::Keys;
}
}  // namespace

AutoPilot::AutoPilot() {
    m_Obstacles.reserve(kRoom);
    m_Collectibles.reserve(kRoom);
}

bool AutoPilot::Blocked(float fromZ, float toZ, float until, float lateralSpeed) const {
    // The car goes straight for toZ at full speed and stays there: wherever it is while an
    // obstacle goes by (from a reach before the car to a reach past it), the obstacle must
    // be clear of it.
    const float dz = toZ - fromZ;
    auto zAt = [&](float t) {
        return fromZ + std::copysign(std::min(std::fabs(dz), lateralSpeed * std::max(t, 0.0f)), dz);
    };
    for (const Seen& o : m_Obstacles) {
        if (o.ahead > until) continue;
        for (float t : {o.ahead - m_PassSeconds, o.ahead, o.ahead + m_PassSeconds})
            if (std::fabs(o.z - zAt(t)) < kDangerZ) return true;
    }
    return false;
}

std::optional<float> AutoPilot::Target(engine::Scene& scene, const CarGame::CarEntity& car,
                                       float lateralSpeed) {
    const float speed = CarGame::GameDataMgr::Instance()->MoveSpeed();
    if (speed <= 0.0f) return std::nullopt;
    const engine::Vector3 carPos = car.GetTransform().GetPosition();
    m_PassSeconds = CarGame::PropEntity::kReach / speed;

    // This frame's props ahead, as moments and places across the road: the props on the
    // road are the enabled ones of active objects, which the scene lists (pooled props
    // put away are not there, props taken out or made are there at once).
    m_Obstacles.clear();
    m_Collectibles.clear();
    for (engine::Component* c : scene.GetListedEnabled()) {
        if (!c->Is<CarGame::PropEntity>()) continue;
        const auto* prop = static_cast<const CarGame::PropEntity*>(c);
        if (prop->m_IsCollision) continue;
        const engine::Vector3 p = prop->GetTransform().GetPosition();
        const float ahead = (p.x - carPos.x) / speed;
        if (ahead < -m_PassSeconds || ahead > kHorizon) continue;
        const NoteType type = prop->NoteType();
        if (type == NoteType::RedObstacles) {
            if (m_Obstacles.size() < m_Obstacles.capacity()) m_Obstacles.push_back({ahead, p.z});
        } else if (IsCollectible(type) && m_Collectibles.size() < m_Collectibles.capacity()) {
            m_Collectibles.push_back({ahead, p.z, prop->GetGameObject().GetCreationOrder()});
        }
    }
    // The scene lists in waking order; equally near collectibles are chosen among in the
    // order their objects were made.
    std::sort(m_Collectibles.begin(), m_Collectibles.end(),
              [](const Candidate& a, const Candidate& b) { return a.order < b.order; });
    if (m_Collectibles.size() > kMostCollectibles) m_Collectibles.resize(kMostCollectibles);
    // The earliest collectible the car can still reach in time, on a way that no obstacle
    // crosses before it is collected.
    float bestAhead = kHorizon;
    std::optional<float> best;
    for (const Candidate& c : m_Collectibles) {
        if (c.ahead >= bestAhead) continue;
        if (std::fabs(c.z - carPos.z) > lateralSpeed * std::max(c.ahead, 0.0f) + CarGame::PropEntity::kReach)
            continue;
        if (Blocked(carPos.z, c.z, c.ahead + kAfter, lateralSpeed)) continue;
        bestAhead = c.ahead;
        best = c.z;
    }
    if (best) return best;
    // Nothing to collect safely: stay, unless an obstacle is coming; then the nearest lane
    // that can be reached and held clear of obstacles for a while.
    constexpr float kHold = 0.8f;
    if (!Blocked(carPos.z, carPos.z, kHold, lateralSpeed)) return carPos.z;
    float bestZ = carPos.z, bestDistance = 1e9f;
    for (int lane = 1; lane <= 5; ++lane) {
        const float z = CarGame::PropLanes::GetPosZ(lane);
        if (Blocked(carPos.z, z, kHold, lateralSpeed)) continue;
        if (std::fabs(z - carPos.z) < bestDistance) {
            bestDistance = std::fabs(z - carPos.z);
            bestZ = z;
        }
    }
    return bestZ;
}

}  // namespace sim
