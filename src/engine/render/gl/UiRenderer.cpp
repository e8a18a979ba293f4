/*
 * Draws the canvases' images, raw images, texts and custom meshes as coloured, textured triangles,
 * merging neighbours that share a texture and clip into one draw call. The public render calls all
 * go to Draw, which has CollectCanvases pick and order the canvases and then walks each one's
 * objects through DrawTree and DrawGraphic. DrawGraphic works out the rectangle and has UseState
 * flush the pending batch if the state differs, before new vertices are pushed. World canvases go
 * first, with their own matrix and depth test. Init has to succeed before anything is drawn.
 */
#include "engine/render/gl/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/gl/CameraMatrices.h"
#include "engine/render/gl/GlTextureCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Screen vertices arrive in framebuffer pixels counted from the bottom left: with uScreen.x at
// 1920, x = 0 maps to -1, 960 to 0 and 1920 to 1. World vertices take uMvp instead, which brings
// in the perspective and the depth.
const char* kVertexShader = R"(
in vec3 aPosition;
in vec2 aUv;
in vec4 aColor;
uniform vec2 uScreen;
uniform int uWorld;
uniform mat4 uMvp;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    // A world canvas's vertices are in its own rectangle's units.
    gl_Position = uWorld == 1 ? uMvp * vec4(aPosition.xy, 0.0, 1.0)
                              : vec4(aPosition.xy / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// With uAlphaTex set, the texture's single red channel is read as coverage and the vertex colour
// supplies the rest; this is how the font atlas is drawn.
const char* kFragmentShader = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uAlphaTex;
out vec4 oColor;
void main() {
    vec4 t = texture(uTex, vUv);
    if (uAlphaTex == 1) t = vec4(1.0, 1.0, 1.0, t.r);
    oColor = t * vColor;
}
)";

constexpr float kPi = 3.14159265358979f;
// Caps a tiled image at 128 x 128 quads; above that DrawImage stretches one quad instead.
constexpr int kMaxTilesPerAxis = 128;

// Rectangles that do not overlap give a width or height of 0, never a negative one: x spans 0 to
// 10 and 15 to 20 give x0 = 15, x1 = 10 and so width 0.
Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Distance from c along the unit direction d to the edge of the unit square.
float ToSquareEdge(float cx, float cy, float dx, float dy) {
    // Takes the nearest of the edges the direction heads for. From (0, 0) along (0.6, 0.8) the
    // right edge is at 1.667 and the top at 1.25, so 1.25 wins. Components within 1e-6 of zero
    // count as parallel: the cosine of 90 degrees can come out slightly negative, which at cx = 0
    // would otherwise give a distance of 0.
    float t = 1e9f;
    if (dx > 1e-6f) t = std::min(t, (1.0f - cx) / dx);
    if (dx < -1e-6f) t = std::min(t, -cx / dx);
    if (dy > 1e-6f) t = std::min(t, (1.0f - cy) / dy);
    if (dy < -1e-6f) t = std::min(t, -cy / dy);
    return t;
}

float Wrap360(float degrees) {
    // fmod keeps the sign of its argument, so -45 stays -45 and needs the added turn to become
    // 315.
    float r = std::fmod(degrees, 360.0f);
    return r < 0.0f ? r + 360.0f : r;
}

}  // namespace

UiRenderer::UiRenderer(GlTextureCache& textures) : m_Textures(&textures) {}

// Only the font textures are deleted here; the sprites' textures stay with the cache. The GL
// context must still be current.
UiRenderer::~UiRenderer() {
    for (Font& font : m_Fonts)
        if (font.texture != 0) glDeleteTextures(1, &font.texture);
}

bool UiRenderer::Init(std::string& error) {
    // The version comes as ten times the major number plus the minor, so 33 is 3.3; desktop GL and
    // ES have separate minimums.
    const int version = epoxy_gl_version();
    if (epoxy_is_desktop_gl() ? version < 33 : version < 30) {
        error = "UI renderer: needs OpenGL 3.3 or OpenGL ES 3.0, the context has version " +
                std::to_string(version / 10) + "." + std::to_string(version % 10);
        return false;
    }
    if (!m_Program.Build("ui", kVertexShader, kFragmentShader, error)) return false;
    m_UScreen = m_Program.Uniform("uScreen");
    m_UTex = m_Program.Uniform("uTex");
    m_UAlphaTex = m_Program.Uniform("uAlphaTex");
    m_UWorld = m_Program.Uniform("uWorld");
    m_UMvp = m_Program.Uniform("uMvp");
    m_Stream.Init();
    m_Canvases.reserve(64);
    m_WorldCanvases.reserve(64);
    m_Cameras.reserve(8);
    m_Lines.reserve(64);

    // A missing font does not fail Init. Without the first, its texture stays 0 and DrawText
    // returns early; without the second, DrawText falls back to the first.
    if (!LoadFont(m_Fonts[0])) Log(LogLevel::Error, "UI renderer: texts are not drawn");
    if (!LoadFont(m_Fonts[1])) Log(LogLevel::Warning, "UI renderer: display texts use the default font");
    m_Ready = true;
    return true;
}

// Fills both lists afresh: world canvases in scene order, screen canvases sorted. A canvas whose
// sorting canvas is another one gets no entry, because DrawTree reaches it through its parent; an
// entry as well would draw it twice.
void UiRenderer::CollectCanvases(Scene& scene) {
    m_Canvases.clear();
    m_WorldCanvases.clear();
    const auto& objects = scene.GetObjects();
    for (size_t i = 0; i < objects.size(); ++i) {
        const GameObject& o = *objects[i];
        if (o.IsDestroyed() || !o.ActiveInHierarchy()) continue;
        const Canvas* canvas = o.GetComponent<Canvas>();
        if (canvas == nullptr || !canvas->IsEnabled() || canvas->GetSortingCanvas() != canvas) continue;
        const Canvas* root = canvas->GetRootCanvas();
        if (root == nullptr || !root->IsEnabled()) continue;
        if (root->renderMode == RenderMode::WorldSpace) {
            m_WorldCanvases.push_back(canvas);
            continue;
        }
        // Group 1 draws after group 0, so it lies on top. A camera canvas with no camera assigned
        // stays in group 1 along with the overlay canvases.
        int group = 1;
        if (root->renderMode == RenderMode::ScreenSpaceCamera && root->worldCamera != nullptr) {
            // Drawn by its camera: only while that camera is on and sees the canvas.
            const auto* cam = dynamic_cast<const Camera*>(root->worldCamera);
            if (cam == nullptr || !cam->IsActiveAndEnabled() || !cam->DrawsLayer(root->GetGameObject().GetLayer()))
                continue;
            group = 0;
        }
        m_Canvases.push_back({canvas, group, canvas->sortingOrder, i});
    }
    // Sorts by group, then by sorting order; the stable sort leaves equal canvases in scene order,
    // so the later one is drawn on top.
    std::stable_sort(m_Canvases.begin(), m_Canvases.end(), [](const CanvasEntry& a, const CanvasEntry& b) {
        if (a.group != b.group) return a.group < b.group;
        return a.order < b.order;
    });
}

void UiRenderer::Render(Scene& scene, int width, int height) { Draw(scene, width, height, true, true); }

void UiRenderer::RenderWorldCanvases(Scene& scene, int width, int height) {
    Draw(scene, width, height, true, false);
}

void UiRenderer::RenderScreenCanvases(Scene& scene, int width, int height) {
    Draw(scene, width, height, false, true);
}

void UiRenderer::Draw(Scene& scene, int width, int height, bool world, bool screen) {
    // Counts one call only: when world and screen canvases are drawn by separate calls, each
    // starts from zero again.
    m_DrawCount = 0;
    if (!m_Ready) {
        if (!m_WarnedNotReady) Log(LogLevel::Error, "UI renderer: Render before a successful Init; nothing drawn");
        m_WarnedNotReady = true;
        return;
    }
    if (width <= 0 || height <= 0) return;
    m_Width = width;
    m_Height = height;
    // Layout works in the scene's screen pixels; the framebuffer may be another size.
    m_ScaleX = static_cast<float>(width) / static_cast<float>(scene.GetScreen().GetWidth());
    // Kept per axis, since the two ratios may differ: a layout 1080 high drawn into 540 rows has a
    // scale of 0.5, so y = 100 lands on row 50.
    m_ScaleY = static_cast<float>(height) / static_cast<float>(scene.GetScreen().GetHeight());
    CollectCanvases(scene);
    // The collected list of the kind not asked for is dropped, so the code below needs no further
    // checks.
    if (!world) m_WorldCanvases.clear();
    if (!screen) m_Canvases.clear();
    if (m_Canvases.empty() && m_WorldCanvases.empty()) return;

    // Drawn into the framebuffer bound now: the host's (the window, or its offscreen
    // target), or for world canvases alone the scaled scene's, whose depth the scene left.
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // Drawing with depth writes off leaves the scene's depth as it was, so blended quads do not
    // hide what is drawn behind them later.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // The alpha channel has factors of its own so that it builds up coverage. Alpha 0.5 over an
    // opaque pixel gives 0.5 + 1 x 0.5 = 1; with the colour's factors it would give 0.25 + 0.5 =
    // 0.75 and make the target partly see-through.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_SCISSOR_TEST);
    m_Program.Use();
    glUniform2f(m_UScreen, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(m_UTex, 0);
    glUniform1i(m_UWorld, 0);
    // Starts the batch state afresh, so a texture or clip from the previous call is not taken for
    // the current one.
    m_BatchTexture = 0;
    m_BatchClipped = false;
    if (!m_WorldCanvases.empty()) DrawWorldCanvases(scene);
    for (const CanvasEntry& entry : m_Canvases) {
        m_Current = entry.canvas;
        DrawTree(entry.canvas->GetGameObject(), true);
    }
    // The last batch is still waiting in the stream; nothing else would send it.
    Flush();
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    // A later glClear of the depth buffer would do nothing while the mask is off.
    glDepthMask(GL_TRUE);
}

// Each canvas has its own matrix, a uniform shared by the whole batch, so canvases cannot be
// merged: every change of viewport or matrix comes after a Flush. Leaves the full viewport, no
// depth test and uWorld at 0 for the screen canvases that follow.
void UiRenderer::DrawWorldCanvases(Scene& scene) {
    // They belong to the 3D frame: seen by the last camera drawing to the screen that sees
    // their layer, hidden behind nearer geometry (the scene's depth is still there).
    Camera::GetAllCameras(scene, m_Cameras);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glUniform1i(m_UWorld, 1);
    m_World = true;
    // The labels of a run all share one camera: its view is worked out when it changes.
    const Camera* viewCamera = nullptr;
    PixelViewport vp;
    CameraMatrices view;
    for (const Canvas* canvas : m_WorldCanvases) {
        const GameObject& object = canvas->GetGameObject();
        const Camera* camera = nullptr;
        // Runs through to the end on purpose, so the last matching camera wins; cameras with a
        // render texture are passed over.
        for (const Camera* c : m_Cameras)
            if (!c->targetTexture && c->DrawsLayer(object.GetLayer())) camera = c;
        if (camera == nullptr) continue;
        if (camera != viewCamera) {
            // Remembered even when its viewport is empty, so further canvases of the same camera
            // are skipped without working it out again.
            viewCamera = camera;
            vp = ViewportOf(*camera, m_Width, m_Height);
            if (!vp.IsEmpty()) {
                Flush();
                glViewport(vp.x, vp.y, vp.width, vp.height);
                view = CameraMatricesOf(*camera, vp.Aspect());
            }
        }
        if (vp.IsEmpty()) continue;
        // Vertices already pushed belong to the previous canvas and must be drawn before its
        // matrix is replaced.
        Flush();
        const Matrix4 mvp = view.viewProj * WorldMatrixOf(object.GetTransform());
        glUniformMatrix4fv(m_UMvp, 1, GL_FALSE, mvp.m);
        const Vector3 lossy = object.GetTransform().GetLossyScale();
        // DrawGraphic divides by this scale; a side scaled to almost nothing uses 1 instead, so
        // there is no division by zero.
        m_WorldScale = {std::fabs(lossy.x) > 1e-9f ? lossy.x : 1.0f, std::fabs(lossy.y) > 1e-9f ? lossy.y : 1.0f};
        m_Current = canvas;
        DrawTree(object, true);
    }
    // The last canvas's vertices still need uWorld at 1 and the depth test, so they go out before
    // both are switched back.
    Flush();
    m_World = false;
    glUniform1i(m_UWorld, 0);
    glViewport(0, 0, m_Width, m_Height);
    glDisable(GL_DEPTH_TEST);
}

// Walks depth first: an object's own graphics, then its children in order, so children cover their
// parent and later siblings cover earlier ones. An inactive object ends the walk for its whole
// subtree, which is why checking its own flag is enough here.
void UiRenderer::DrawTree(const GameObject& object, bool isCanvasRoot) {
    if (!object.ActiveSelf() || object.IsDestroyed()) return;
    if (!isCanvasRoot) {
        // A nested canvas with its own sorting draws in its own turn.
        const Canvas* nested = object.GetComponent<Canvas>();
        if (nested != nullptr && nested->IsEnabled() && nested->overrideSorting) return;
    }
    for (const auto& c : object.GetComponents())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g != nullptr && g->IsEnabled()) DrawGraphic(*g);
    for (const Transform* child : object.GetTransform().GetChildren()) DrawTree(child->GetGameObject(), false);
}

// Turns one graphic into vertices. The rectangle ends up in framebuffer pixels on a screen canvas
// and in the canvas's own units in the world, and pixelScale converts the graphic's units, such as
// font sizes and sprite borders, to the same measure.
void UiRenderer::DrawGraphic(Graphic& g) {
    const float alpha = g.GetInheritedAlpha();
    if (alpha <= 0.0f) return;
    const RectTransform::Space space = RectTransform::ResolveSpace(g.GetGameObject());
    Rect rect;
    float pixelScale = 1.0f;
    if (m_World) {
        // In units of the world canvas's own rectangle, which its world matrix places.
        const Rect r = space.CanvasRect();
        // Takes the canvas's own scale out again, because the matrix applies it: 2 units wide at a
        // scale of 0.01 becomes 200 here, and uMvp shrinks it back to 2.
        rect = {r.x / m_WorldScale.x, r.y / m_WorldScale.y, r.width / m_WorldScale.x, r.height / m_WorldScale.y};
        pixelScale = std::fabs(space.scale.y / m_WorldScale.y);
    } else {
        const Rect screen = space.ScreenRect();
        rect = {screen.x * m_ScaleX, screen.y * m_ScaleY, screen.width * m_ScaleX, screen.height * m_ScaleY};
        // Framebuffer pixels per unit of the graphic's own rectangle.
        pixelScale = std::fabs(space.scale.y) * space.screenScale * m_ScaleY;
    }
    if (rect.IsEmpty()) return;

    Rect clip;
    // Clips are screen rectangles: a world canvas has none.
    bool clipped = !m_World && g.GetClipRect(clip);
    if (clipped) {
        clip = {clip.x * m_ScaleX, clip.y * m_ScaleY, clip.width * m_ScaleX, clip.height * m_ScaleY};
        // A graphic wholly outside its clip is dropped here, before it can break up the batch.
        if (clip.IsEmpty() || Intersect(clip, rect).IsEmpty()) return;
    }
    // Left in members for UseState, which compares them with the pending batch's clip.
    m_GraphicClipped = clipped;
    m_GraphicClip = clipped ? clip : Rect{};
    const float color[4] = {g.color.r, g.color.g, g.color.b, alpha};

    const auto* image = dynamic_cast<const Image*>(&g);
    m_Mesh.Clear();
    // A graphic that fills the mesh itself takes precedence over the built-in drawing by type
    // below; an image's sprite still supplies its texture.
    if (g.OnPopulateMesh(m_Mesh)) {
        const bool textured = image != nullptr && image->sprite;
        UseState(textured ? m_Textures->GetId(image->sprite->texture) : m_Textures->White(), false);
        DrawMesh(g, rect, alpha);
        return;
    }
    if (image != nullptr) {
        GLuint tex = image->sprite ? m_Textures->GetId(image->sprite->texture) : m_Textures->White();
        UseState(tex, false);
        DrawImage(*image, rect, pixelScale, color);
    } else if (const auto* raw = dynamic_cast<const RawImage*>(&g)) {
        UseState(m_Textures->GetId(raw->texture), false);
        DrawRawImage(*raw, rect, color);
    } else if (const auto* text = dynamic_cast<const Text*>(&g)) {
        if (m_Fonts[0].texture == 0) return;
        DrawText(*text, rect, pixelScale, color);
    }
}

// Maps the mesh from the graphic's local rectangle onto rect by offset and scale. With a local x
// from -50 to 50 and a rect from 200 to 400, sx is 2 and the vertex at x = 0 lands on 300.
void UiRenderer::DrawMesh(const Graphic& g, const Rect& rect, float alpha) {
    const RectTransform* rt = g.GetRectTransform();
    if (rt == nullptr) return;
    const Rect local = rt->GetRect();
    // Written as a negated comparison so that a NaN size is turned away along with zero and
    // negative ones.
    if (!(local.width > 0.0f) || !(local.height > 0.0f)) return;
    const float sx = rect.width / local.width, sy = rect.height / local.height;
    // The vertices carry the graphic's colour; the enclosing groups' fade comes on top.
    const float fade = g.color.a > 0.0f ? alpha / g.color.a : 0.0f;
    const int count = m_Mesh.GetCurrentVertCount();
    const std::vector<int>& indices = m_Mesh.triangles;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        // A triangle with an index out of range is skipped whole, which keeps the stream in groups
        // of three vertices.
        if (indices[i] < 0 || indices[i] >= count || indices[i + 1] < 0 || indices[i + 1] >= count ||
            indices[i + 2] < 0 || indices[i + 2] >= count)
            continue;
        for (size_t k = 0; k < 3; ++k) {
            const UIVertex& v = m_Mesh.vertices[static_cast<size_t>(indices[i + k])];
            const float c[4] = {v.color.r, v.color.g, v.color.b, v.color.a * fade};
            PushVertex(rect.x + (v.position.x - local.x) * sx, rect.y + (v.position.y - local.y) * sy, v.uv.x,
                       v.uv.y, c);
        }
    }
}

// Must come before a graphic's vertices are pushed, since the whole batch is drawn with one
// texture, alpha mode and clip. Clip rectangles are compared only when both sides are clipped.
void UiRenderer::UseState(unsigned texture, bool alphaTexture) {
    const bool sameClip = m_GraphicClipped == m_BatchClipped && (!m_GraphicClipped || m_GraphicClip == m_BatchClip);
    if (texture == m_BatchTexture && alphaTexture == m_BatchAlpha && sameClip) return;
    Flush();
    m_BatchTexture = texture;
    m_BatchAlpha = alphaTexture;
    m_BatchClipped = m_GraphicClipped;
    m_BatchClip = m_GraphicClip;
}

void UiRenderer::Flush() {
    // An empty stream costs no draw call, so callers may flush whenever state is about to change.
    if (m_Stream.IsEmpty()) return;
    if (m_BatchClipped) {
        // Both edges are rounded, not the width, so clips that share an edge also meet on the same
        // pixel. From x = 10.4 with width 20.3, the edges 10.4 and 30.7 become 10 and 31, a width
        // of 21.
        const int x0 = static_cast<int>(std::floor(m_BatchClip.x + 0.5f));
        const int y0 = static_cast<int>(std::floor(m_BatchClip.y + 0.5f));
        const int x1 = static_cast<int>(std::floor(m_BatchClip.XMax() + 0.5f));
        const int y1 = static_cast<int>(std::floor(m_BatchClip.YMax() + 0.5f));
        glEnable(GL_SCISSOR_TEST);
        glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    m_Textures->BindId(0, m_BatchTexture, TextureWrap::Clamp);
    glUniform1i(m_UAlphaTex, m_BatchAlpha ? 1 : 0);
    m_Stream.Flush();
    ++m_DrawCount;
}

void UiRenderer::PushVertex(float x, float y, float u, float v, const float color[4]) {
    m_Stream.Push({x, y, 0.0f, u, v, color[0], color[1], color[2], color[3]});
}

void UiRenderer::PushQuad(const Quad& q, const float color[4]) {
    // Drops empty and reversed quads, which lets callers pass collapsed pieces such as the middle
    // of a squeezed sliced image.
    if (q.x1 <= q.x0 || q.y1 <= q.y0) return;
    const StreamVertex a{q.x0, q.y0, 0, q.u0, q.v0, color[0], color[1], color[2], color[3]};
    const StreamVertex b{q.x0, q.y1, 0, q.u0, q.v1, color[0], color[1], color[2], color[3]};
    const StreamVertex c{q.x1, q.y1, 0, q.u1, q.v1, color[0], color[1], color[2], color[3]};
    const StreamVertex d{q.x1, q.y0, 0, q.u1, q.v0, color[0], color[1], color[2], color[3]};
    m_Stream.PushQuad(a, b, c, d);
}

void UiRenderer::DrawImage(const Image& image, const Rect& rect, float pixelScale, const float color[4]) {
    // Starts with the whole texture, which also serves an image without a sprite; spriteW and
    // spriteH then stay 0, and the sliced and tiled cases fall back to this one quad.
    Quad q{rect.x, rect.y, rect.XMax(), rect.YMax(), 0.0f, 0.0f, 1.0f, 1.0f};
    const Sprite* sprite = image.sprite.get();
    const Texture* tex = sprite != nullptr ? sprite->texture.get() : nullptr;
    float spriteW = 0.0f, spriteH = 0.0f;
    if (tex != nullptr && tex->width > 0 && tex->height > 0) {
        // A sprite size of zero or less stands for the texture's full size.
        const int sw = sprite->width > 0 ? sprite->width : tex->width;
        const int sh = sprite->height > 0 ? sprite->height : tex->height;
        spriteW = static_cast<float>(sw);
        spriteH = static_cast<float>(sh);
        const float W = static_cast<float>(tex->width), H = static_cast<float>(tex->height);
        // Sprite rectangles count rows from the top; textures are stored bottom row first.
        q.u0 = static_cast<float>(sprite->x) / W;
        // In a 256 x 256 texture, a 32 x 32 sprite at x = 64, y = 0 gets u from 0.25 to 0.375 and
        // v from 0.875 to 1, since row 0 is the top one.
        q.u1 = static_cast<float>(sprite->x + sw) / W;
        q.v1 = 1.0f - static_cast<float>(sprite->y) / H;
        q.v0 = 1.0f - static_cast<float>(sprite->y + sh) / H;
    }

    switch (image.type) {
        case ImageType::Simple: {
            if (image.preserveAspect && spriteW > 0.0f && spriteH > 0.0f) {
                const float aspect = spriteW / spriteH;
                float w = rect.width, h = rect.height;
                // Fits the sprite inside the rectangle and centres it: a square sprite in 200 x
                // 100 is drawn 100 x 100, starting 50 from the left.
                if (w / h > aspect)
                    w = h * aspect;
                else
                    h = w / aspect;
                q.x0 = rect.x + (rect.width - w) * 0.5f;
                q.y0 = rect.y + (rect.height - h) * 0.5f;
                q.x1 = q.x0 + w;
                q.y1 = q.y0 + h;
            }
            PushQuad(q, color);
            return;
        }
        case ImageType::Sliced: {
            // The border holds left, bottom, right and top in x, y, z and w, in sprite pixels.
            const Vector4 b = sprite != nullptr ? sprite->border : Vector4{};
            if (spriteW <= 0.0f || (b.x <= 0 && b.y <= 0 && b.z <= 0 && b.w <= 0)) {
                PushQuad(q, color);
                return;
            }
            // Edges keep their size on screen, shrunk together when the rectangle is smaller.
            float L = b.x * pixelScale, B = b.y * pixelScale, R = b.z * pixelScale, T = b.w * pixelScale;
            if (L + R > rect.width) {
                // Opposite edges shrink by the same factor: 30 and 10 in a width of 20 give f =
                // 0.5, so 15 and 5. The middle column is then 0 wide and PushQuad drops it.
                const float f = rect.width / (L + R);
                L *= f, R *= f;
            }
            if (B + T > rect.height) {
                const float f = rect.height / (B + T);
                B *= f, T *= f;
            }
            // Texture coordinates per sprite pixel. The borders are cut from the texture at their
            // full size even when drawn smaller, so they are squeezed and not cropped.
            const float du = (q.u1 - q.u0) / spriteW, dv = (q.v1 - q.v0) / spriteH;
            const float xs[4] = {rect.x, rect.x + L, rect.XMax() - R, rect.XMax()};
            const float ys[4] = {rect.y, rect.y + B, rect.YMax() - T, rect.YMax()};
            const float us[4] = {q.u0, q.u0 + b.x * du, q.u1 - b.z * du, q.u1};
            const float vs[4] = {q.v0, q.v0 + b.y * dv, q.v1 - b.w * dv, q.v1};
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i)
                    PushQuad({xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j], us[i + 1], vs[j + 1]}, color);
            return;
        }
        case ImageType::Tiled: {
            // Repeats the sprite with separate quads, as it may cover only part of its texture and
            // a wrapping sampler would repeat all of it. Tiles under one unit, or too many of
            // them, fall back to one stretched quad.
            const float tw = spriteW * pixelScale, th = spriteH * pixelScale;
            if (tw < 1.0f || th < 1.0f || rect.width / tw > kMaxTilesPerAxis || rect.height / th > kMaxTilesPerAxis) {
                PushQuad(q, color);
                return;
            }
            for (float y = rect.y; y < rect.YMax() - 0.01f; y += th) {
                const float y1 = std::min(y + th, rect.YMax());
                const float fv = (y1 - y) / th;
                // The last tile is cut, not squeezed: a width of 250 with tiles of 100 gives quads
                // of 100, 100 and 50, the last with fu = 0.5 of the sprite's width. The 0.01
                // margin keeps rounding in the running sum from adding a sliver.
                for (float x = rect.x; x < rect.XMax() - 0.01f; x += tw) {
                    const float x1 = std::min(x + tw, rect.XMax());
                    const float fu = (x1 - x) / tw;
                    PushQuad({x, y, x1, y1, q.u0, q.v0, q.u0 + (q.u1 - q.u0) * fu, q.v0 + (q.v1 - q.v0) * fv}, color);
                }
            }
            return;
        }
        case ImageType::Filled:
            DrawFilled(image, rect, q, color);
            return;
    }
}

// Draws the filled part of an image by cutting position and texture coordinates alike, so the
// picture is uncovered and not squashed. Straight fills give one quad; radial ones give a fan of
// triangles around a pivot.
void UiRenderer::DrawFilled(const Image& image, const Rect& rect, const Quad& uv, const float color[4]) {
    const float f = image.GetClampedFillAmount();
    if (f <= 0.0f) return;
    const int origin = image.fillOrigin;
    Quad q = uv;
    q.x0 = rect.x, q.y0 = rect.y, q.x1 = rect.XMax(), q.y1 = rect.YMax();
    if (image.fillMethod == FillMethod::Horizontal) {
        // At f = 0.25, a rectangle 200 wide keeps 50 units and a quarter of the u range; origin 1
        // keeps them at the right, any other value at the left.
        const float cut = rect.width * f, ucut = (uv.u1 - uv.u0) * f;
        if (origin == 1)
            q.x0 = q.x1 - cut, q.u0 = uv.u1 - ucut;
        else
            q.x1 = q.x0 + cut, q.u1 = uv.u0 + ucut;
        PushQuad(q, color);
        return;
    }
    if (image.fillMethod == FillMethod::Vertical) {
        // The same cut upwards: origin 1 keeps the top part, any other value the bottom.
        const float cut = rect.height * f, vcut = (uv.v1 - uv.v0) * f;
        if (origin == 1)
            q.y0 = q.y1 - cut, q.v0 = uv.v1 - vcut;
        else
            q.y1 = q.y0 + cut, q.v1 = uv.v0 + vcut;
        PushQuad(q, color);
        return;
    }
    // Radial fills: a fan from the centre (a corner, an edge's middle or the middle),
    // sweeping from the origin's side clockwise (angles falling) or the other way.
    float cx = 0.5f, cy = 0.5f, span = 360.0f, start = 0.0f;
    const bool cw = image.fillClockwise;
    if (image.fillMethod == FillMethod::Radial90) {
        span = 90.0f;
        static constexpr float kCorner[4][3] = {{0, 0, 0}, {0, 1, -90}, {1, 1, -180}, {1, 0, 90}};  // cx, cy, low angle
        // The remainder keeps its sign in C++, so 4 is added before the second one: an origin of
        // -1 picks entry 3 and not a place before the table.
        const auto& k = kCorner[((origin % 4) + 4) % 4];
        cx = k[0], cy = k[1];
        // The table holds the low end of the quarter turn; a clockwise sweep starts at the high
        // end and falls, so it begins 90 degrees further on.
        start = cw ? k[2] + 90.0f : k[2];
    } else if (image.fillMethod == FillMethod::Radial180) {
        span = 180.0f;
        static constexpr float kEdge[4][3] = {{0.5f, 0, 180}, {0, 0.5f, 90}, {0.5f, 1, 0}, {1, 0.5f, -90}};  // cx, cy, cw start
        const auto& k = kEdge[((origin % 4) + 4) % 4];
        cx = k[0], cy = k[1];
        start = cw ? k[2] : k[2] - 180.0f;
    } else {
        static constexpr float kSide[4] = {-90, 0, 90, 180};
        start = kSide[((origin % 4) + 4) % 4];
    }
    const float dir = cw ? -1.0f : 1.0f;
    // Angles count up from the right; t below counts degrees from the start in the sweep's own
    // direction, so it rises from 0 to sweep for both directions.
    const float sweep = span * f;
    // Boundary points: the two ends and every rectangle corner in between, in sweep order.
    float ts[6];
    int n = 0;
    ts[n++] = 0.0f;
    static constexpr float kCorners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    float cornerTs[4];
    int nc = 0;
    for (const auto& c : kCorners) {
        const float dx = c[0] - cx, dy = c[1] - cy;
        // The pivot itself may be a corner, as in a quarter fill; it has no angle and is no
        // boundary point.
        if (std::fabs(dx) < 1e-6f && std::fabs(dy) < 1e-6f) continue;
        const float angle = std::atan2(dy, dx) * 180.0f / kPi;
        // For a full-circle fill from the top (start 90), clockwise at f = 0.5, the corners give t
        // = 225, 135, 45 and 315. Only 135 and 45 lie inside the sweep of 180; sorted, ts becomes
        // 0, 45, 135, 180, which makes three triangles.
        const float t = Wrap360((angle - start) * dir);
        // Corners that fall on either end are left out, as the end point already covers them and a
        // triangle of no area would follow.
        if (t > 1e-4f && t < sweep - 1e-4f) cornerTs[nc++] = t;
    }
    // Four values at most: an insertion sort (std::sort here trips a false bounds warning).
    for (int i = 1; i < nc; ++i)
        for (int j = i; j > 0 && cornerTs[j - 1] > cornerTs[j]; --j) std::swap(cornerTs[j - 1], cornerTs[j]);
    for (int i = 0; i < nc; ++i) ts[n++] = cornerTs[i];
    ts[n++] = sweep;
    // Turns a sweep angle into a point on the unit square's edge. The clamp takes off rounding
    // that would put it slightly outside the rectangle.
    const auto point = [&](float t, float& px, float& py) {
        const float a = (start + dir * t) * kPi / 180.0f;
        const float dx = std::cos(a), dy = std::sin(a);
        const float d = ToSquareEdge(cx, cy, dx, dy);
        px = std::clamp(cx + dx * d, 0.0f, 1.0f);
        py = std::clamp(cy + dy * d, 0.0f, 1.0f);
    };
    const auto emit = [&](float nx, float ny) {
        PushVertex(rect.x + nx * rect.width, rect.y + ny * rect.height, uv.u0 + nx * (uv.u1 - uv.u0),
                   uv.v0 + ny * (uv.v1 - uv.v0), color);
    };
    float px = 0, py = 0;
    point(ts[0], px, py);
    // Each triangle joins the pivot to two neighbouring boundary points. Corners being among the
    // points, the straight lines between them follow the rectangle's outline.
    for (int i = 1; i < n; ++i) {
        float qx = 0, qy = 0;
        point(ts[i], qx, qy);
        emit(cx, cy);
        emit(px, py);
        emit(qx, qy);
        px = qx, py = qy;
    }
}

void UiRenderer::DrawRawImage(const RawImage& raw, const Rect& rect, const float color[4]) {
    const Rect& uv = raw.uvRect;
    PushQuad({rect.x, rect.y, rect.XMax(), rect.YMax(), uv.x, uv.y, uv.x + uv.width, uv.y + uv.height}, color);
}

bool UiRenderer::LoadFont(Font& font) {
    std::string error;
    if (!font.atlas.Load(font.path, error)) {
        Log(LogLevel::Error, "UI renderer: " + error);
        return false;
    }
    glGenTextures(1, &font.texture);
    glBindTexture(GL_TEXTURE_2D, font.texture);
    // Rows hold one byte per texel without padding; the default alignment of 4 would misread rows
    // whose length is not a multiple of four.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kAtlasSize, FontAtlas::kAtlasSize, 0, GL_RED,
                 GL_UNSIGNED_BYTE, font.atlas.GetPixels().data());
    // No mipmaps are uploaded, so the default minifying filter would leave the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    font.atlas.ClearDirty();
    return true;
}

// Lays the text out in two passes. The first measures the glyphs and fills m_Lines with byte
// ranges and widths, which also bakes new glyphs; the atlas is then uploaded, and the second pass
// pushes one quad per visible glyph. The order matters, since the quads need the uploaded glyphs.
void UiRenderer::DrawText(const Text& text, const Rect& rect, float pixelScale, const float color[4]) {
    if (text.text.empty() || text.fontSize <= 0) return;
    Font& font = text.font == FontAtlas::kDisplayFontName && m_Fonts[1].texture != 0 ? m_Fonts[1] : m_Fonts[0];
    FontAtlas& atlas = font.atlas;
    // On a world canvas this counts canvas units instead of pixels, and so does the rounding of
    // positions below.
    const float px = static_cast<float>(text.fontSize) * pixelScale;
    if (px < 1.0f) return;
    const float scale = px / FontAtlas::kBakePixelHeight;
    const std::string_view s = text.text;

    // Lines: explicit breaks, then word wrap at the rectangle's width.
    m_Lines.clear();
    size_t lineBegin = 0, lastSpace = std::string_view::npos;
    float width = 0.0f, widthAtSpace = 0.0f;
    for (size_t pos = 0; pos < s.size();) {
        const size_t at = pos;
        const uint32_t c = FontAtlas::NextCodepoint(s, pos);
        // The break itself belongs to neither line. A text ending in one gets an empty last line,
        // which counts towards the block's height.
        if (c == '\n') {
            m_Lines.push_back({lineBegin, at, width});
            lineBegin = pos, lastSpace = std::string_view::npos, width = 0.0f;
            continue;
        }
        const float advance = atlas.GetGlyph(c).advance * scale;
        if (c == ' ') {
            lastSpace = at;
            widthAtSpace = width;
        } else if (width + advance > rect.width + 0.5f && lastSpace != std::string_view::npos) {
            // Breaks at the last space and drops it. With advances of 10 and a width of 35, "aa
            // bb" overflows at the first b (30 + 10): the line is "aa" with width 20, and width
            // becomes 30 - (20 + 10) = 0 for the new line. A word with no space before it on its
            // line is not broken and runs over the edge.
            m_Lines.push_back({lineBegin, lastSpace, widthAtSpace});
            const float spaceAdvance = atlas.GetGlyph(' ').advance * scale;
            width -= widthAtSpace + spaceAdvance;
            lineBegin = lastSpace + 1;
            lastSpace = std::string_view::npos;
        }
        width += advance;
    }
    // Adds the remaining line, so m_Lines is never empty and the size minus one below cannot wrap
    // around.
    m_Lines.push_back({lineBegin, s.size(), width});

    // Glyphs first seen this frame were baked above: the atlas goes up before they draw.
    if (atlas.IsDirty()) {
        // Quads waiting in the batch may use this very texture, so they are drawn before its
        // contents are replaced.
        Flush();
        glBindTexture(GL_TEXTURE_2D, font.texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, FontAtlas::kAtlasSize, FontAtlas::kAtlasSize, GL_RED,
                        GL_UNSIGNED_BYTE, atlas.GetPixels().data());
        atlas.ClearDirty();
    }
    UseState(font.texture, true);

    const float ascent = atlas.GetAscent() * scale;
    const float descent = atlas.GetDescent() * scale;
    const float lineHeight = atlas.LineHeight(px) * text.lineSpacing;
    // The descent is negative, below the baseline, so subtracting it adds to the height; line
    // spacing applies only between lines.
    const float block = static_cast<float>(m_Lines.size() - 1) * lineHeight + (ascent - descent);
    // The alignment counts row by row, three to a row: 5 gives column 2 and row 1, so middle
    // right.
    const int column = static_cast<int>(text.alignment) % 3;  // left, centre, right
    const int row = static_cast<int>(text.alignment) / 3;     // upper, middle, lower
    float top = rect.YMax();
    if (row == 1) top = rect.y + rect.height * 0.5f + block * 0.5f;
    if (row == 2) top = rect.y + block;
    for (size_t i = 0; i < m_Lines.size(); ++i) {
        const Line& line = m_Lines[i];
        float x = rect.x;
        if (column == 1) x = rect.x + (rect.width - line.width) * 0.5f;
        if (column == 2) x = rect.XMax() - line.width;
        // Whole pixels keep the glyphs crisp.
        x = std::round(x);
        // Heights grow upwards, so the first baseline lies one ascent below the top and each
        // further line is lower by lineHeight.
        const float baseline = std::round(top - ascent - static_cast<float>(i) * lineHeight);
        for (size_t pos = line.begin; pos < line.end;) {
            const uint32_t c = FontAtlas::NextCodepoint(s, pos);
            const FontAtlas::Glyph& g = atlas.GetGlyph(c);
            // Glyphs without a bitmap, such as a space, only move the pen on. The v coordinates go
            // in swapped, g.v1 at the bottom edge, because the atlas stores its rows from the top.
            if (g.hasBitmap)
                PushQuad({x + g.x0 * scale, baseline + g.y0 * scale, x + g.x1 * scale, baseline + g.y1 * scale, g.u0,
                          g.v1, g.u1, g.v0},
                         color);
            x += g.advance * scale;
        }
    }
}

}  // namespace engine
