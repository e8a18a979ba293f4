// A shader and its named property values, shared (shared_ptr) by every renderer that
// draws with it. Per-object looks go through each renderer's MaterialPropertyBlock, so a
// shared material is never copied to recolour one object.
//
// Emission (_EmissionColor) is light a surface gives off itself: a lit surface adds it
// after its lighting, an unlit or additive one adds it to its colour. Values above 1 are
// allowed; the lit result is tone-mapped, and what stays bright blooms in a window.
// _EmissionPulse (a float, 0 when absent) makes the emission follow the scene's pulse
// (RenderSettings::emissionPulse): it is scaled by 1 + _EmissionPulse x the pulse.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "engine/render/ShaderPropertySheet.h"

namespace engine {

class Material : public ShaderPropertySheet {
public:
    static constexpr int kGeometryQueue = 2000;
    static constexpr int kTransparentQueue = 3000;
    static constexpr std::string_view kEmissionColor = "_EmissionColor";
    static constexpr std::string_view kEmissionPulse = "_EmissionPulse";

    Material() = default;
    explicit Material(std::string shader, std::string materialName = {})
        : name(std::move(materialName)), shaderName(std::move(shader)) {}

    std::string name;
    std::string shaderName;  // the renderer picks its program by this name
    int renderQueue = kGeometryQueue;
};

}  // namespace engine
