/*
 * Draws a scene through each of its cameras with a single shader program that serves lit and unlit
 * meshes, sprites and particles. Init must succeed first; until then Render only logs. Each frame,
 * Render gathers the visible renderers, light and settings once through Collect and sets the
 * uniforms shared by all cameras. DrawCamera then filters the candidates by layer, sorts them into
 * opaque and transparent lists and draws them. Those lists point into m_Candidates, which in turn
 * holds raw pointers into the scene, so neither may change until the last camera is done.
 */
#include "engine/render/gl/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ShaderProperty.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/gl/CameraMatrices.h"
#include "engine/render/gl/GlTextureCache.h"

namespace engine {

namespace {

// The bend is applied in world space before projection, so fog distances are measured to the bent
// position, while normals stay unbent. With a down factor of 0.001 and a range of 200, a point 100
// ahead sinks by 10, and anything 200 or more ahead sinks by 40. Points behind the camera do not
// move, and a range of 0 turns the bend off.
const char* kVertexShader = R"(
in vec3 aPosition;
in vec3 aNormal;
in vec2 aUv;
in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform vec4 uTexST;
uniform vec3 uCameraPos;
uniform vec3 uBend;  // down, side (per distance squared), range
uniform vec3 uBendForward;
uniform vec3 uBendRight;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    // The world bends away from the camera: lower and aside with the square of the
    // distance ahead.
    float ahead = clamp(dot(world.xyz - uCameraPos, uBendForward), 0.0, uBend.z);
    float bend = ahead * ahead;
    world.xyz += vec3(0.0, -uBend.x * bend, 0.0) + uBendRight * (uBend.y * bend);
    vWorld = world.xyz;
    vNormal = uNormalMat * aNormal;
    vUv = aUv * uTexST.xy + uTexST.zw;
    vColor = aColor;
    gl_Position = uViewProj * world;
}
)";

// Only lit surfaces are tone mapped, and their normal is turned round on back faces. Fog computes
// v, the share of the surface colour that remains: linear fog from 50 to 150 leaves 0.5 at
// distance 100. Additive surfaces fade toward black instead of the fog colour, since adding the
// fog colour would brighten what lies behind them. Alpha is not fogged.
const char* kFragmentShader = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform int uLit;
uniform int uAdditive;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uFogMode;
uniform vec3 uFogParams;
uniform vec3 uFogColor;
uniform vec3 uCameraPos;
out vec4 oColor;
// A filmic curve (the ACES fit): black stays black, the mid-tones keep their contrast,
// and light far above 1 rolls off toward white instead of clipping flat.
vec3 ToneMap(vec3 x) {
    return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}
void main() {
    vec4 albedo = texture(uTex, vUv) * uColor * vColor;
    vec3 c = albedo.rgb + uEmission;
    if (uLit == 1) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        float diffuse = max(dot(n, -uLightDir), 0.0);
        c = ToneMap(albedo.rgb * (uAmbient + uLightColor * diffuse) + uEmission);
    }
    if (uFogMode != 0) {
        float d = length(vWorld - uCameraPos);
        float v = 1.0;
        if (uFogMode == 1) {
            float span = uFogParams.y - uFogParams.x;
            v = span > 0.0 ? (uFogParams.y - d) / span : (d < uFogParams.y ? 1.0 : 0.0);
        } else if (uFogMode == 2) {
            v = exp(-uFogParams.z * d);
        } else {
            float k = uFogParams.z * d;
            v = exp(-k * k);
        }
        v = clamp(v, 0.0, 1.0);
        c = uAdditive == 1 ? c * v : mix(uFogColor, c, v);
    }
    oColor = vec4(c, albedo.a);
}
)";

// Materials in this queue or above are alpha blended and sorted by depth: 2499 is still opaque,
// 2500 is not.
constexpr int kTransparentFrom = 2500;

struct PropertyIds {
    int color = ShaderProperty::ToId("_Color");
    int mainTex = ShaderProperty::ToId("_MainTex");
    int mainTexST = ShaderProperty::ToId("_MainTex_ST");
    int emission = ShaderProperty::ToId(Material::kEmissionColor);
    int emissionPulse = ShaderProperty::ToId(Material::kEmissionPulse);
    int tint = ShaderProperty::ToId("_TintColor");
};

// Built on the first call, which Init makes so that the name lookups do not fall into the first
// frame.
const PropertyIds& Ids() {
    static const PropertyIds ids;
    return ids;
}

// The inverse transpose of the upper 3 x 3, so normals stay normal under uneven scale.
void NormalMatrix(const Matrix4& m, float out[9]) {
    const float a = m.At(0, 0), b = m.At(0, 1), c = m.At(0, 2);
    const float d = m.At(1, 0), e = m.At(1, 1), f = m.At(1, 2);
    const float g = m.At(2, 0), h = m.At(2, 1), i = m.At(2, 2);
    // Cofactors of the 3 x 3 part. For a scale of (2, 1, 1), A is 1 and the determinant 2, so a
    // normal's x is halved while y and z keep their length, as a surface stretched along x needs.
    const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    const float D = -(b * i - c * h), E = a * i - c * g, F = -(a * h - b * g);
    const float G = b * f - c * e, H = -(a * f - c * d), I = a * e - b * d;
    float det = a * A + b * B + c * C;
    // A model scaled flat has no inverse; a tiny divisor keeps the result finite. The length does
    // not matter, because the fragment shader normalizes.
    if (std::fabs(det) < 1e-12f) det = 1e-12f;
    const float s = 1.0f / det;
    // Column-major inverse transpose: the cofactor matrix over the determinant.
    out[0] = A * s, out[1] = B * s, out[2] = C * s;
    out[3] = D * s, out[4] = E * s, out[5] = F * s;
    out[6] = G * s, out[7] = H * s, out[8] = I * s;
}

bool Contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// A renderer without a material counts as ordinary opaque geometry.
int QueueOf(const Renderer& r) {
    const Material* m = r.GetSharedMaterial();
    return m != nullptr ? m->renderQueue : Material::kGeometryQueue;
}

// White throughout, so the particle's colour alone tints it; only alpha shapes the dot.
std::shared_ptr<Texture> MakeParticleDot() {
    auto tex = std::make_shared<Texture>();
    tex->name = "ParticleDot";
    tex->width = tex->height = 32;
    tex->pixels.resize(32 * 32 * 4);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Samples at texel centres, mapped to -1..1: column 0 gives -0.96875 and column 16
            // gives 0.03125.
            const float dx = (static_cast<float>(x) + 0.5f) / 16.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / 16.0f - 1.0f;
            const float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            uint8_t* p = &tex->pixels[static_cast<size_t>((y * 32 + x) * 4)];
            p[0] = p[1] = p[2] = 255;
            // The factor 1.6 widens the solid core: alpha is full within 0.375 of the radius, 204
            // at half the radius, and 0 at the rim and in the corners.
            p[3] = static_cast<uint8_t>(std::lround(255.0f * std::min(1.0f, a * 1.6f)));
        }
    return tex;
}

StreamVertex V(const Vector3& p, float u, float v, const Color& c) {
    return {p.x, p.y, p.z, u, v, c.r, c.g, c.b, c.a};
}

}  // namespace

SceneRenderer::SceneRenderer(GlTextureCache& textures) : m_Textures(&textures) {}

SceneRenderer::~SceneRenderer() = default;

bool SceneRenderer::Init(std::string& error) {
    // Epoxy reports the version as ten times the major number plus the minor, so 3.3 is 33.
    const int version = epoxy_gl_version();
    if (epoxy_is_desktop_gl() ? version < 33 : version < 30) {
        error = "scene renderer: needs OpenGL 3.3 or OpenGL ES 3.0, the context has version " +
                std::to_string(version / 10) + "." + std::to_string(version % 10);
        return false;
    }
    if (!m_Program.Build("scene", kVertexShader, kFragmentShader, error)) return false;
    m_U.model = m_Program.Uniform("uModel");
    m_U.viewProj = m_Program.Uniform("uViewProj");
    m_U.normalMat = m_Program.Uniform("uNormalMat");
    m_U.texST = m_Program.Uniform("uTexST");
    m_U.tex = m_Program.Uniform("uTex");
    m_U.color = m_Program.Uniform("uColor");
    m_U.emission = m_Program.Uniform("uEmission");
    m_U.lit = m_Program.Uniform("uLit");
    m_U.additive = m_Program.Uniform("uAdditive");
    m_U.lightDir = m_Program.Uniform("uLightDir");
    m_U.lightColor = m_Program.Uniform("uLightColor");
    m_U.ambient = m_Program.Uniform("uAmbient");
    m_U.fogMode = m_Program.Uniform("uFogMode");
    m_U.fogParams = m_Program.Uniform("uFogParams");
    m_U.fogColor = m_Program.Uniform("uFogColor");
    m_U.cameraPos = m_Program.Uniform("uCameraPos");
    m_U.bend = m_Program.Uniform("uBend");
    m_U.bendForward = m_Program.Uniform("uBendForward");
    m_U.bendRight = m_Program.Uniform("uBendRight");
    m_Stream.Init();
    m_ParticleDot = MakeParticleDot();
    // Room set aside in advance so that ordinary scenes do not grow these lists while drawing.
    m_Cameras.reserve(8);
    m_Candidates.reserve(1024);
    m_Opaque.reserve(1024);
    m_Transparent.reserve(256);
    (void)Ids();
    // Set last, so a failed Init leaves Render refusing to draw.
    m_Ready = true;
    return true;
}

// Fills m_Candidates with what could be drawn this frame, whichever camera looks, and picks up the
// light and ambient colour. Layers are kept but not tested here, because they depend on the
// camera.
void SceneRenderer::Collect(Scene& scene) {
    m_Candidates.clear();
    const Light* sun = nullptr;
    for (const auto& owned : scene.GetObjects()) {
        GameObject& o = *owned;
        if (o.IsDestroyed() || !o.ActiveInHierarchy()) continue;
        for (const auto& c : o.GetComponents()) {
            Component* comp = c.get();
            if (!comp->IsEnabled()) continue;
            // The first enabled directional light in scene order wins; further ones are ignored.
            if (sun == nullptr)
                if (auto* light = dynamic_cast<const Light*>(comp); light != nullptr && light->type == LightType::Directional)
                    sun = light;
            auto* renderer = dynamic_cast<Renderer*>(comp);
            if (renderer == nullptr) continue;
            Candidate cand;
            cand.renderer = renderer;
            cand.layer = o.GetLayer();
            cand.queue = QueueOf(*renderer);
            if (dynamic_cast<MeshRenderer*>(renderer) != nullptr) {
                const MeshFilter* filter = o.GetComponent<MeshFilter>();
                // A mesh renderer draws nothing without an enabled filter on the same object whose
                // mesh has a GL counterpart.
                if (filter == nullptr || !filter->IsEnabled()) continue;
                cand.mesh = m_Meshes.Get(filter->sharedMesh);
                if (cand.mesh == nullptr) continue;
                cand.kind = Kind::Mesh;
            } else if (auto* sprite = dynamic_cast<SpriteRenderer*>(renderer)) {
                if (sprite->color.a <= 0.0f) continue;
                cand.kind = Kind::Sprite;
                // Raises the queue so that a sprite with no material, or one with an opaque queue,
                // still sorts among the transparent draws.
                cand.queue = std::max(cand.queue, Material::kTransparentQueue);
            } else if (dynamic_cast<ParticleSystemRenderer*>(renderer) != nullptr) {
                const ParticleSystem* system = o.GetComponent<ParticleSystem>();
                if (system == nullptr || system->GetParticleCount() == 0) continue;
                cand.kind = Kind::Particles;
                cand.particles = system;
                cand.queue = std::max(cand.queue, Material::kTransparentQueue);
            } else {
                continue;
            }
            cand.model = WorldMatrixOf(o.GetTransform());
            // The translation column, that is the object's origin and not the middle of its
            // bounds. Depth sorting uses this point.
            cand.center = {cand.model.At(0, 3), cand.model.At(1, 3), cand.model.At(2, 3)};
            m_Candidates.push_back(cand);
        }
    }
    if (sun != nullptr) {
        // The direction the light travels; the shader negates it to get the direction toward the
        // light.
        m_LightDir = (sun->GetTransform().GetRotation() * Vector3::Forward()).Normalized();
        m_LightColor = Vector3{sun->color.r, sun->color.g, sun->color.b} * sun->intensity;
    } else {
        // A key light from above and behind the viewer's left, as a new scene has.
        m_LightDir = (Quaternion::Euler(50.0f, -30.0f, 0.0f) * Vector3::Forward()).Normalized();
        m_LightColor = {1.0f, 0.96f, 0.9f};
    }
    m_Settings = RenderSettings::Of(scene);
    if (m_Settings != nullptr) {
        const Color a = m_Settings->ambientLight;
        m_Ambient = Vector3{a.r, a.g, a.b} * m_Settings->ambientIntensity;
    } else {
        m_Ambient = {0.2f, 0.2f, 0.2f};
    }
}

void SceneRenderer::Render(Scene& scene, int width, int height) {
    m_DrawCount = 0;
    // The error is logged once, not on every frame.
    if (!m_Ready) {
        if (!m_WarnedNotReady) Log(LogLevel::Error, "scene renderer: Render before a successful Init; nothing drawn");
        m_WarnedNotReady = true;
        return;
    }
    // The frame goes wherever the host pointed it: the window, or its offscreen target.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_Target);
    // Runs before the early return for a scene without cameras, so unused GL objects are still
    // freed then.
    m_Textures->Collect();
    m_Meshes.Collect();
    Camera::GetAllCameras(scene, m_Cameras);
    if (m_Cameras.empty()) {
        // Nothing looks at the scene: the frame is black rather than last frame's leftovers.
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_Target));
        glViewport(0, 0, width, height);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    Collect(scene);
    m_Program.Use();
    // The texture sampler reads unit 0, the unit that the draw methods bind to.
    glUniform1i(m_U.tex, 0);
    glUniform3f(m_U.lightDir, m_LightDir.x, m_LightDir.y, m_LightDir.z);
    glUniform3f(m_U.lightColor, m_LightColor.x, m_LightColor.y, m_LightColor.z);
    glUniform3f(m_U.ambient, m_Ambient.x, m_Ambient.y, m_Ambient.z);
    if (m_Settings != nullptr && m_Settings->fog) {
        // These numbers must match the branches on uFogMode in the fragment shader, where 0 means
        // no fog and any value other than 1 and 2 takes the squared exponential.
        const int mode = m_Settings->fogMode == FogMode::Linear ? 1 : m_Settings->fogMode == FogMode::Exponential ? 2 : 3;
        glUniform1i(m_U.fogMode, mode);
        glUniform3f(m_U.fogParams, m_Settings->fogStartDistance, m_Settings->fogEndDistance, m_Settings->fogDensity);
        glUniform3f(m_U.fogColor, m_Settings->fogColor.r, m_Settings->fogColor.g, m_Settings->fogColor.b);
    } else {
        glUniform1i(m_U.fogMode, 0);
    }
    m_Pulse = m_Settings != nullptr ? m_Settings->emissionPulse : 0.0f;
    // A negative range would put the shader's clamp limits in the wrong order, which GLSL leaves
    // undefined; 0 simply disables the bend.
    if (m_Settings != nullptr)
        glUniform3f(m_U.bend, m_Settings->bendDown, m_Settings->bendSide, std::max(0.0f, m_Settings->bendRange));
    else
        glUniform3f(m_U.bend, 0.0f, 0.0f, 0.0f);
    for (const Camera* camera : m_Cameras) DrawCamera(*camera, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_Target));
    // The last camera's scissor box would otherwise go on clipping whatever the host draws or
    // clears next.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void SceneRenderer::DrawCamera(const Camera& camera, int screenWidth, int screenHeight) {
    int targetW = screenWidth;
    int targetH = screenHeight;
    // A camera whose target texture cannot be bound draws to the frame's own target instead, at
    // the screen size.
    if (camera.targetTexture && m_Textures->BindRenderTarget(camera.targetTexture)) {
        targetW = camera.targetTexture->width;
        targetH = camera.targetTexture->height;
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_Target));
    }
    const PixelViewport vp = ViewportOf(camera, targetW, targetH);
    if (vp.IsEmpty()) return;
    glViewport(vp.x, vp.y, vp.width, vp.height);
    // glClear ignores the viewport but obeys the scissor box, so this keeps one camera's clear
    // from wiping the rest of a shared target.
    glScissor(vp.x, vp.y, vp.width, vp.height);
    glEnable(GL_SCISSOR_TEST);

    GLbitfield clear = 0;
    switch (camera.clearFlags) {
        case CameraClearFlags::Skybox:
        case CameraClearFlags::SolidColor:
            clear = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
            break;
        case CameraClearFlags::Depth:
            clear = GL_DEPTH_BUFFER_BIT;
            break;
        case CameraClearFlags::Nothing:
            break;
    }
    if (clear != 0) {
        const Color& bg = camera.backgroundColor;
        // A skybox camera clears to its background colour too, but always opaque; a solid colour
        // keeps its own alpha, so a render texture can stay see-through.
        glClearColor(bg.r, bg.g, bg.b, camera.clearFlags == CameraClearFlags::Skybox ? 1.0f : bg.a);
        // A depth clear has no effect while depth writes are off.
        glDepthMask(GL_TRUE);
        glClear(clear);
    }

    const CameraMatrices matrices = CameraMatricesOf(camera, vp.Aspect());
    glUniformMatrix4fv(m_U.viewProj, 1, GL_FALSE, matrices.viewProj.m);
    glUniform3f(m_U.cameraPos, matrices.position.x, matrices.position.y, matrices.position.z);
    // The bend follows the camera's level heading, so looking down at the road bends it
    // as much as looking along it.
    const Quaternion heading = camera.GetTransform().GetRotation();
    Vector3 forward = heading * Vector3::Forward();
    // Dropping the height leaves the heading. A camera looking straight up or down has almost
    // nothing left to normalize, so it falls back to the world's forward axis.
    forward.y = 0.0f;
    forward = forward.Magnitude() > 1e-4f ? forward.Normalized() : Vector3::Forward();
    // A quarter turn about the vertical axis: a forward of (0, 0, 1) gives (1, 0, 0), and (1, 0,
    // 0) gives (0, 0, -1). It needs no normalizing, since forward is level and of length 1.
    const Vector3 right{forward.z, 0.0f, -forward.x};
    glUniform3f(m_U.bendForward, forward.x, forward.y, forward.z);
    glUniform3f(m_U.bendRight, right.x, right.y, right.z);

    m_Opaque.clear();
    m_Transparent.clear();
    for (const Candidate& c : m_Candidates) {
        if (!camera.DrawsLayer(c.layer)) continue;
        const Vector3 inView = matrices.view.MultiplyPoint(c.center);
        // A mesh is drawn once, in full, for each of its material slots, and once even if it has
        // none. Sprites and particles use slot 0 only.
        const size_t materials = c.kind == Kind::Mesh ? std::max<size_t>(1, c.renderer->sharedMaterials.size()) : 1;
        for (size_t i = 0; i < materials; ++i) {
            Draw d;
            d.item = &c;
            d.materialIndex = static_cast<int>(i);
            const Material* m =
                i < c.renderer->sharedMaterials.size() ? c.renderer->sharedMaterials[i].get() : nullptr;
            // A mesh pass follows its own material's queue. Sprites and particles may be moved
            // later by their material but not before the queue Collect gave them. An empty slot
            // takes the candidate's queue.
            d.queue = m != nullptr ? std::max(m->renderQueue, c.kind == Kind::Mesh ? 0 : c.queue) : c.queue;
            d.distance = inView.z;
            const bool additive = m != nullptr && Contains(m->shaderName, "Additive");
            // Only meshes are lit, and an empty slot counts as lit; the shader's name opts out
            // through "Additive" or "Unlit".
            d.lit = c.kind == Kind::Mesh && !(m != nullptr && (additive || Contains(m->shaderName, "Unlit")));
            // Additive wins over the queue, so such a draw joins the transparent list even with an
            // opaque queue number.
            d.blend = additive ? Blend::Additive : d.queue >= kTransparentFrom ? Blend::Alpha : Blend::Opaque;
            (d.blend == Blend::Opaque ? m_Opaque : m_Transparent).push_back(d);
        }
    }
    // Draws of equal queue stay in scene order, and a mesh's material passes stay in slot order,
    // because the sort is stable.
    std::stable_sort(m_Opaque.begin(), m_Opaque.end(), [](const Draw& a, const Draw& b) { return a.queue < b.queue; });
    // Queue comes first, then sortingOrder, then far to near. A sprite of order 0 is thus drawn
    // before one of order 1 even when it is the nearer of the two.
    std::stable_sort(m_Transparent.begin(), m_Transparent.end(), [](const Draw& a, const Draw& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.item->renderer->sortingOrder != b.item->renderer->sortingOrder)
            return a.item->renderer->sortingOrder < b.item->renderer->sortingOrder;
        return a.distance > b.distance;
    });

    glEnable(GL_DEPTH_TEST);
    // Equal depth has to pass, or a second material pass over the same mesh would be rejected by
    // the depth the first one wrote.
    glDepthFunc(GL_LEQUAL);
    // Front faces wind clockwise in this engine's left-handed space.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    for (const Draw& d : m_Opaque) DrawItem(d, camera);
    // Transparent items come after the whole opaque list so that they blend over finished colours
    // and are hidden by opaque depth.
    for (const Draw& d : m_Transparent) DrawItem(d, camera);
    glDepthMask(GL_TRUE);
}

void SceneRenderer::SetBlend(Blend blend) {
    switch (blend) {
        case Blend::Opaque:
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
            break;
        case Blend::Alpha:
            // Two layers of alpha 0.5 over a clear target leave a target alpha of 0.5 and then
            // 0.75.
            glEnable(GL_BLEND);
            // Colour blends by alpha; the target's alpha gathers coverage, so a render
            // texture shown in the UI keeps what was drawn into it.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            // Blended surfaces still test depth but do not write it, so one of them cannot hide
            // another that is drawn later.
            glDepthMask(GL_FALSE);
            break;
        case Blend::Additive:
            glEnable(GL_BLEND);
            // Adds the source colour scaled by its alpha and leaves the target's alpha alone, so a
            // glow brightens without counting as coverage.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            glDepthMask(GL_FALSE);
            break;
    }
}

// Uniforms keep their values between draws, so each one here is written every time, with a default
// where the renderer has no such property. The model matrix, normal matrix and texture are left to
// the calling draw method.
void SceneRenderer::SetMaterialUniforms(const Renderer& r, int materialIndex, bool lit, Blend blend,
                                        bool particles) {
    const PropertyIds& ids = Ids();
    Color color = Color::White();
    if (particles) {
        if (const ShaderPropertyValue* t = r.GetEffectiveProperty(ids.tint, materialIndex)) {
            const Color c = t->GetColor();
            // The tint is doubled, which makes a half grey of 0.5 neutral and lets brighter tints
            // go beyond 1. The plain colour property is used, undoubled, only when there is no
            // tint.
            color = {c.r * 2.0f, c.g * 2.0f, c.b * 2.0f, c.a * 2.0f};
        } else if (const ShaderPropertyValue* v = r.GetEffectiveProperty(ids.color, materialIndex)) {
            color = v->GetColor();
        }
    } else if (const ShaderPropertyValue* v = r.GetEffectiveProperty(ids.color, materialIndex)) {
        color = v->GetColor();
    }
    glUniform4f(m_U.color, color.r, color.g, color.b, color.a);
    Color emission = Color::Black();
    if (const ShaderPropertyValue* e = r.GetEffectiveProperty(ids.emission, materialIndex)) emission = e->GetColor();
    // Emission lifts a lit surface; at full strength the game's glow colours flatten its shape.
    constexpr float kLitEmissionStrength = 0.5f;
    float strength = lit ? kLitEmissionStrength : 1.0f;
    // The pulse scales the emission around its base. On a lit surface, a property of 0.4 with a
    // scene pulse of 0.5 gives 0.5 x (1 + 0.2) = 0.6.
    if (const ShaderPropertyValue* p = r.GetEffectiveProperty(ids.emissionPulse, materialIndex))
        strength *= 1.0f + p->GetFloat() * m_Pulse;
    glUniform3f(m_U.emission, emission.r * strength, emission.g * strength, emission.b * strength);
    // Scale in x and y, offset in z and w; the default leaves the uv unchanged.
    Vector4 st{1.0f, 1.0f, 0.0f, 0.0f};
    if (const ShaderPropertyValue* v = r.GetEffectiveProperty(ids.mainTexST, materialIndex)) st = v->vector;
    glUniform4f(m_U.texST, st.x, st.y, st.z, st.w);
    glUniform1i(m_U.lit, lit ? 1 : 0);
    glUniform1i(m_U.additive, blend == Blend::Additive ? 1 : 0);
    SetBlend(blend);
}

void SceneRenderer::DrawItem(const Draw& d, const Camera& camera) {
    switch (d.item->kind) {
        case Kind::Mesh:
            DrawMesh(d);
            break;
        case Kind::Sprite:
            DrawSprite(d);
            break;
        case Kind::Particles:
            DrawParticles(d, camera);
            break;
    }
}

void SceneRenderer::DrawMesh(const Draw& d) {
    const Candidate& c = *d.item;
    SetMaterialUniforms(*c.renderer, d.materialIndex, d.lit, d.blend, false);
    m_Textures->Bind(0, c.renderer->GetEffectiveTexture(Ids().mainTex, d.materialIndex), TextureWrap::Repeat);
    glUniformMatrix4fv(m_U.model, 1, GL_FALSE, c.model.m);
    float normal[9];
    NormalMatrix(c.model, normal);
    glUniformMatrix3fv(m_U.normalMat, 1, GL_FALSE, normal);
    // Switched on for each mesh because sprite and particle draws switch it off.
    glEnable(GL_CULL_FACE);
    glBindVertexArray(c.mesh->vertexArray);
    glDrawElements(GL_TRIANGLES, c.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    // The index buffer binding is part of the vertex array, so leaving this one bound would let a
    // later index buffer bind alter the mesh.
    glBindVertexArray(0);
    ++m_DrawCount;
}

void SceneRenderer::DrawSprite(const Draw& d) {
    const Candidate& c = *d.item;
    const auto& sr = static_cast<const SpriteRenderer&>(*c.renderer);
    SetMaterialUniforms(sr, 0, false, d.blend == Blend::Opaque ? Blend::Alpha : d.blend, false);
    // Without a sprite or texture, Bind supplies white, and the result is a plain rectangle in the
    // sprite's colour.
    std::shared_ptr<Texture> tex = sr.sprite ? sr.sprite->texture : nullptr;
    float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
    Vector2 pivot{0.5f, 0.5f};
    if (sr.sprite) {
        pivot = sr.sprite->pivot;
        if (tex && tex->width > 0 && tex->height > 0 && sr.sprite->width > 0 && sr.sprite->height > 0) {
            const float w = static_cast<float>(tex->width), h = static_cast<float>(tex->height);
            u0 = static_cast<float>(sr.sprite->x) / w;
            u1 = static_cast<float>(sr.sprite->x + sr.sprite->width) / w;
            // The sprite's rectangle counts y from the top of the picture, while v runs from the
            // bottom. In a texture 100 high, y 10 and height 20 give v1 = 0.9 and v0 = 0.7.
            v1 = 1.0f - static_cast<float>(sr.sprite->y) / h;
            v0 = 1.0f - static_cast<float>(sr.sprite->y + sr.sprite->height) / h;
        }
    }
    // Flipping swaps texture coordinates only, so the rectangle stays where its pivot puts it.
    if (sr.flipX) std::swap(u0, u1);
    if (sr.flipY) std::swap(v0, v1);
    m_Textures->Bind(0, tex, TextureWrap::Clamp);
    // The corners are already moved to world space on the CPU, so the shader must not apply the
    // model matrix again.
    const Matrix4 identity;
    glUniformMatrix4fv(m_U.model, 1, GL_FALSE, identity.m);
    // The pivot is a fraction of the size that lands on the object's origin: a width of 2 with a
    // pivot of 0.25 spans -0.5 to 1.5.
    const float left = -pivot.x * sr.size.x, right = (1.0f - pivot.x) * sr.size.x;
    const float bottom = -pivot.y * sr.size.y, top = (1.0f - pivot.y) * sr.size.y;
    const Color col = sr.color;
    m_Stream.PushQuad(V(c.model.MultiplyPoint({left, bottom, 0}), u0, v0, col),
                      V(c.model.MultiplyPoint({left, top, 0}), u0, v1, col),
                      V(c.model.MultiplyPoint({right, top, 0}), u1, v1, col),
                      V(c.model.MultiplyPoint({right, bottom, 0}), u1, v0, col));
    // Sprites are visible from behind, and a mirrored scale, which reverses the winding, does not
    // make them vanish.
    glDisable(GL_CULL_FACE);
    // Flushed for each sprite, since the next item may change the texture, uniforms or blending
    // that these vertices rely on.
    m_Stream.Flush();
    ++m_DrawCount;
}

// Builds a camera-specific quad for each particle, so the geometry is made anew for each camera.
// The system goes out as one draw, with its particles in stored order; depth sorting applies only
// between whole systems.
void SceneRenderer::DrawParticles(const Draw& d, const Camera& camera) {
    const Candidate& c = *d.item;
    const auto& pr = static_cast<const ParticleSystemRenderer&>(*c.renderer);
    SetMaterialUniforms(pr, 0, false, d.blend == Blend::Opaque ? Blend::Alpha : d.blend, true);
    std::shared_ptr<Texture> tex = pr.GetEffectiveTexture(Ids().mainTex);
    m_Textures->Bind(0, tex ? tex : m_ParticleDot, TextureWrap::Clamp);
    const Matrix4 identity;
    glUniformMatrix4fv(m_U.model, 1, GL_FALSE, identity.m);
    const Quaternion rot = camera.GetTransform().GetRotation();
    const Vector3 camRight = rot * Vector3::Right();
    const Vector3 camUp = rot * Vector3::Up();
    const Vector3 camPos = camera.GetTransform().GetPosition();
    const bool local = c.particles->main.simulationSpace == ParticleSystemSimulationSpace::Local;
    for (const Particle& p : c.particles->GetParticles()) {
        // Local particles follow the object through its matrix; others already hold world
        // positions. The matrix does not scale p.size.
        Vector3 pos = local ? c.model.MultiplyPoint(p.position) : p.position;
        const float half = p.size * 0.5f;
        Vector3 right = camRight * half;
        Vector3 up = camUp * half;
        // These quads lie flat in the world, whatever way the camera is turned.
        if (pr.renderMode == ParticleRenderMode::HorizontalBillboard) {
            right = Vector3::Right() * half;
            up = Vector3::Forward() * half;
        } else if (pr.renderMode == ParticleRenderMode::StretchedBillboard) {
            // Velocity is brought into the same space as the position, because the stretched quad
            // is worked out from both together with the camera's position.
            const Vector3 vel = local ? c.model.MultiplyVector(p.velocity) : p.velocity;
            const ParticleQuadAxes q = StretchedParticleQuad(pos, vel, p.size, pr.lengthScale, camPos, camRight, camUp);
            pos = q.center;
            right = q.right;
            up = q.up;
        }
        const Color col = p.color;
        // Corners run bottom left, top left, top right, bottom right, the order PushQuad splits
        // along its first and third corners.
        m_Stream.PushQuad(V(pos - right - up, 0, 0, col), V(pos - right + up, 0, 1, col),
                          V(pos + right + up, 1, 1, col), V(pos + right - up, 1, 0, col));
    }
    glDisable(GL_CULL_FACE);
    m_Stream.Flush();
    ++m_DrawCount;
}

}  // namespace engine
