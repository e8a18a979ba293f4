// Scene-wide look settings: fog, ambient light, the pulse of pulsing emission and the
// bend of the world toward the horizon.
//
// A plain struct owned by whoever owns the scene (the host) and registered as a scene
// service, `scene.SetService<RenderSettings>(&settings)`; code reaches it through
// RenderSettings::Of(scene), which is null in a scene that registered none, so headless
// runs without it stay valid. Plain data rather than a component: there is exactly one
// per scene and it has no life cycle of its own.
#pragma once

#include "engine/core/Color.h"

namespace engine {

class Scene;

enum class FogMode { Linear, Exponential, ExponentialSquared };

struct RenderSettings {
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    FogMode fogMode = FogMode::Linear;
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;
    float fogDensity = 0.01f;  // exponential modes
    Color ambientLight{0.2f, 0.2f, 0.2f, 1.0f};
    float ambientIntensity = 1.0f;
    float reflectionIntensity = 1.0f;
    // 0 to 1 and beyond: how lit the pulsing emission is now. A material's emission is
    // scaled by 1 + its _EmissionPulse x this (Material::kEmissionPulse).
    float emissionPulse = 0.0f;
    // The world bends away from the camera: a point d ahead of it (along its level view
    // direction, d up to bendRange) is drawn bendDown x d² lower and bendSide x d² to the
    // camera's right. 0 keeps the world flat.
    float bendDown = 0.0f;
    float bendSide = 0.0f;
    float bendRange = 250.0f;

    // How much of a surface at this distance from the camera shows through the fog:
    // 1 clear, 0 fully fogged; always 1 with fog off.
    float FogVisibility(float distance) const;

    static RenderSettings* Of(const Scene& scene);
};

}  // namespace engine
