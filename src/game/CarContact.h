// The car's contact test against a prop that moved this frame, judged along the stretch
// the prop swept so a fast prop cannot pass through the car between two frames.
#pragma once

#include "engine/core/Vector3.h"

namespace CarGame {

class CarContact {
public:
    // The shortest distance from point to the segment from a to b (a == b: plain distance).
    static float SegmentDistance(const engine::Vector3& a, const engine::Vector3& b,
                                 const engine::Vector3& point);

    // Whether the car at carPos came within reach of the prop anywhere between its
    // position at the start of this frame (prevPropPos) and now (curPropPos).
    static bool Touches(const engine::Vector3& prevPropPos, const engine::Vector3& curPropPos,
                        const engine::Vector3& carPos, float reach);
};

}  // namespace CarGame
