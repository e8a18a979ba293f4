/*
 * Turns a distance into a visibility factor by the chosen fog mode, and finds the settings among a
 * scene's services.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"

namespace engine {

float RenderSettings::FogVisibility(float distance) const {
    if (!fog) return 1.0f;
    float f = 1.0f;
    switch (fogMode) {
        case FogMode::Linear: {
            // With the default range of 0 to 300, distance 75 gives 225 / 300 = 0.75.
            const float span = fogEndDistance - fogStartDistance;
            // A zero span is a wall: clear before it, fogged from it on.
            f = span > 0.0f ? (fogEndDistance - distance) / span : (distance < fogEndDistance ? 1.0f : 0.0f);
            break;
        }
        case FogMode::Exponential:
            f = std::exp(-fogDensity * distance);
            break;
        case FogMode::ExponentialSquared: {
            const float d = fogDensity * distance;
            f = std::exp(-d * d);
            break;
        }
    }
    // Linear fog runs past both ends of its span: distance 450 gives -0.5 there, which becomes 0.
    return std::clamp(f, 0.0f, 1.0f);
}

RenderSettings* RenderSettings::Of(const Scene& scene) {
    return scene.GetService<RenderSettings>();
}

}  // namespace engine
