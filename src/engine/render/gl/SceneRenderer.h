// Draws the 3D scene: every active, enabled Camera in depth order, into the screen or
// its render texture, with the mesh, sprite and particle renderers on the layers it
// sees. Lighting is kept simple so shapes read: one directional light (the first
// active Light of that type, or a fixed key light from above when the scene has none),
// ambient light, fog, the emission pulse and the world's bend from the scene's
// RenderSettings. Lit colour is tone-mapped (a filmic curve) before the fog. Opaque things draw first in
// scene order, then transparent ones (render queue 2500 and up, sprites, particles)
// from far to near.
//
// Shaders are chosen by the material's shader name: names containing "Additive" add
// their colour unlit, "Unlit" draws its colour unlit, every other name is lit. Each draw
// reads _Color, _MainTex, _MainTex_ST, _EmissionColor, _EmissionPulse (and _TintColor
// for particles) from the renderer's property block over its material; emission is
// added to unlit and additive colour too.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/render/IFrameRenderer.h"
#include "engine/render/gl/GlMeshCache.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlVertexStream.h"
#include "engine/render/gl/Matrix4.h"

namespace engine {

class Camera;
class GlTextureCache;
class Material;
class MeshRenderer;
class ParticleSystem;
class ParticleSystemRenderer;
class Renderer;
class Scene;
class SpriteRenderer;
struct RenderSettings;
struct Texture;

class SceneRenderer : public IFrameRenderer {
public:
    // Uses (never owns) the texture cache it shares with the UI renderer.
    explicit SceneRenderer(GlTextureCache& textures);
    ~SceneRenderer() override;

    bool Init(std::string& error) override;
    void Render(Scene& scene, int width, int height) override;

    // Draw calls issued by the last Render, for tests and benchmarks.
    int GetLastDrawCount() const { return m_DrawCount; }

private:
    enum class Kind { Mesh, Sprite, Particles };
    enum class Blend { Opaque, Alpha, Additive };
    struct Candidate {
        Renderer* renderer = nullptr;
        Kind kind = Kind::Mesh;
        const GlMeshCache::GpuMesh* mesh = nullptr;
        const ParticleSystem* particles = nullptr;
        Matrix4 model;
        Vector3 center;
        int layer = 0;
        int queue = 0;
    };
    struct Draw {
        const Candidate* item = nullptr;
        int materialIndex = 0;
        int queue = 0;
        float distance = 0.0f;
        Blend blend = Blend::Opaque;
        bool lit = true;
    };

    void Collect(Scene& scene);
    void DrawCamera(const Camera& camera, int screenWidth, int screenHeight);
    void DrawItem(const Draw& d, const Camera& camera);
    void DrawMesh(const Draw& d);
    void DrawSprite(const Draw& d);
    void DrawParticles(const Draw& d, const Camera& camera);
    void SetBlend(Blend blend);
    void SetMaterialUniforms(const Renderer& r, int materialIndex, bool lit, Blend blend, bool particles);

    GlTextureCache* m_Textures;
    GlMeshCache m_Meshes;
    GlProgram m_Program;
    GlVertexStream m_Stream;
    std::shared_ptr<Texture> m_ParticleDot;  // soft disc for particles with no texture
    bool m_Ready = false;
    GLint m_Target = 0;  // the framebuffer bound when the frame began
    bool m_WarnedNotReady = false;

    std::vector<Camera*> m_Cameras;
    std::vector<Candidate> m_Candidates;
    std::vector<Draw> m_Opaque;
    std::vector<Draw> m_Transparent;
    Vector3 m_LightDir;
    Vector3 m_LightColor;
    Vector3 m_Ambient;
    const RenderSettings* m_Settings = nullptr;
    float m_Pulse = 0.0f;  // the scene's emission pulse this frame
    int m_DrawCount = 0;

    struct Uniforms {
        GLint model, viewProj, normalMat, texST, tex, color, emission, lit, lightDir, lightColor, ambient;
        GLint fogMode, fogParams, fogColor, cameraPos, additive, bend, bendForward, bendRight;
    } m_U{};
};

}  // namespace engine
