// Draws the MeshFilter's mesh on the same object with the renderer's materials.
#pragma once

#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
public:
    bool castShadows = true;
    bool receiveShadows = true;
};

}  // namespace engine
