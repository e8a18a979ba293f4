// A half-line from an origin along a unit direction: what a screen point means in the world.
#pragma once

#include "engine/core/Vector3.h"

namespace engine {

struct Ray {
    Vector3 origin;
    Vector3 direction{0.0f, 0.0f, 1.0f};

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
