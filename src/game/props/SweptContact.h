// The contact test along the stretch a prop moved in one frame, so a prop fast enough to
// jump over the car between two frames is still touched.
#pragma once

#include "engine/core/Vector3.h"

namespace CarGame {

// The shortest distance from point to the segment from prevPos to curPos.
float SweptDistance(const engine::Vector3& prevPos, const engine::Vector3& curPos,
                    const engine::Vector3& point);

// Whether the car at carPos came within reach of the prop anywhere along the segment it
// moved this frame (prevPos: last frame's position, PropEntity::GetLastPosition; curPos:
// now). With prevPos == curPos this is the plain distance test.
bool SweptContact(const engine::Vector3& prevPos, const engine::Vector3& curPos,
                  const engine::Vector3& carPos, float reach);

// How far along that segment (0 at prevPos, 1 at curPos) the prop first came within reach
// of carPos: the moment of the touch within the frame. 0 when it was within reach from
// the start; the closest approach's fraction when it never came within reach.
float SweptContactFraction(const engine::Vector3& prevPos, const engine::Vector3& curPos,
                           const engine::Vector3& carPos, float reach);

}  // namespace CarGame
