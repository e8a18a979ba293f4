// A light as scene data: directional lights shine along the object's forward axis, point
// and spot lights from its position out to their range.
#pragma once

#include <cstdint>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

enum class LightType { Directional, Point, Spot };
enum class LightShadows { None, Hard, Soft };

class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color = Color::White();
    float intensity = 1.0f;
    float range = 10.0f;      // point and spot
    float spotAngle = 30.0f;  // spot: full cone angle, degrees
    LightShadows shadows = LightShadows::None;
    uint32_t cullingMask = 0xFFFFFFFFu;  // layers it lights
};

}  // namespace engine
