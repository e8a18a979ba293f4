// Draws the particles of the ParticleSystem on the same object: camera-facing quads of
// each particle's size and colour with the renderer's material.
#pragma once

#include "engine/core/Vector3.h"
#include "engine/render/Renderer.h"

namespace engine {

enum class ParticleRenderMode { Billboard, StretchedBillboard, HorizontalBillboard };

class ParticleSystemRenderer : public Renderer {
public:
    ParticleRenderMode renderMode = ParticleRenderMode::Billboard;
    // Stretched billboards: a streak reaches back along the particle's motion over the way
    // it travels in this many seconds (plus its size), so a faster particle draws longer.
    float lengthScale = 0.05f;
};

// A particle quad's half axes in world space: the quad's corners are center ± right ± up.
struct ParticleQuadAxes {
    Vector3 center;
    Vector3 right;
    Vector3 up;
};

// A stretched particle at pos moving with velocity (both in world space), seen from
// cameraPos: a quad from the particle back along its motion, as wide as its size and
// turned about that line to face the camera. A still particle, or one moving straight at
// or away from the camera, falls back to the plain billboard of camRight and camUp.
ParticleQuadAxes StretchedParticleQuad(const Vector3& pos, const Vector3& velocity, float size,
                                       float lengthScale, const Vector3& cameraPos, const Vector3& camRight,
                                       const Vector3& camUp);

}  // namespace engine
