/*
 * Finds the nearest point on a prop's path this frame and compares its distance from the car with
 * the reach, edge included.
 */
#include "game/CarContact.h"

#include <algorithm>

namespace CarGame {

float CarContact::SegmentDistance(const engine::Vector3& a, const engine::Vector3& b,
                                  const engine::Vector3& point) {
    const engine::Vector3 ab = b - a;
    const float lengthSq = engine::Vector3::Dot(ab, ab);
    float t = 0.0f;
    // For a=(0,0,0), b=(4,0,0), point=(1,0,1), t is 4/16 = 0.25 and the distance 1.
    if (lengthSq > 1e-12f) t = std::clamp(engine::Vector3::Dot(point - a, ab) / lengthSq, 0.0f, 1.0f);
    return engine::Vector3::Distance(a + ab * t, point);
}

bool CarContact::Touches(const engine::Vector3& prevPropPos, const engine::Vector3& curPropPos,
                         const engine::Vector3& carPos, float reach) {
    return SegmentDistance(prevPropPos, curPropPos, carPos) <= reach;
}

}  // namespace CarGame
