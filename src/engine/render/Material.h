// A shader and its named property values, shared (shared_ptr) by every renderer that
// draws with it. Per-object looks go through each renderer's MaterialPropertyBlock, so a
// shared material is never copied to recolour one object.
#pragma once

#include <string>
#include <utility>

#include "engine/render/ShaderPropertySheet.h"

namespace engine {

class Material : public ShaderPropertySheet {
public:
    static constexpr int kGeometryQueue = 2000;
    static constexpr int kTransparentQueue = 3000;

    Material() = default;
    explicit Material(std::string shader, std::string materialName = {})
        : name(std::move(materialName)), shaderName(std::move(shader)) {}

    std::string name;
    std::string shaderName;  // the renderer picks its program by this name
    int renderQueue = kGeometryQueue;
};

}  // namespace engine
