// Draws the particles of the ParticleSystem on the same object: camera-facing quads of
// each particle's size and colour with the renderer's material.
#pragma once

#include "engine/render/Renderer.h"

namespace engine {

enum class ParticleRenderMode { Billboard, StretchedBillboard, HorizontalBillboard };

class ParticleSystemRenderer : public Renderer {
public:
    ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
    float lengthScale = 2.0f;  // stretched billboards: length per unit of speed
};

}  // namespace engine
