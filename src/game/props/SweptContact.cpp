#include "game/props/SweptContact.h"

#include <algorithm>

namespace CarGame {

float SweptDistance(const engine::Vector3& prevPos, const engine::Vector3& curPos,
                    const engine::Vector3& point) {
    const engine::Vector3 seg = curPos - prevPos;
    const float len2 = engine::Vector3::Dot(seg, seg);
    float t = 0.0f;
    if (len2 > 0.0f) t = std::clamp(engine::Vector3::Dot(point - prevPos, seg) / len2, 0.0f, 1.0f);
    return engine::Vector3::Distance(prevPos + seg * t, point);
}

bool SweptContact(const engine::Vector3& prevPos, const engine::Vector3& curPos,
                  const engine::Vector3& carPos, float reach) {
    return SweptDistance(prevPos, curPos, carPos) <= reach;
}

}  // namespace CarGame
