// Draws the canvases: first world-space ones into the 3D frame (through the last camera
// drawing to the screen that sees their layer, behind nearer geometry, unclipped), then
// the screen-space ones over it: camera-mode canvases (those whose camera is on and sees
// the canvas's layer, or with no camera) and then overlay canvases, each group in
// sorting order. Inside a
// canvas graphics draw in hierarchy order (a nested canvas with overrideSorting draws
// in its own place). Images (simple, sliced, tiled, filled), raw images (render
// textures too, through the texture cache shared with the scene renderer), text from a
// TrueType font, and the meshes shaped graphics build for themselves, each clipped by
// its RectMask2Ds and faded by its CanvasGroups.
// Inactive objects and disabled graphics are skipped.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/render/IFrameRenderer.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlVertexStream.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/Rect.h"
#include "engine/ui/VertexHelper.h"

namespace engine {

class Camera;
class Canvas;
class GameObject;
class GlTextureCache;
class Graphic;
class Image;
class RawImage;
class Scene;
class Text;

class UiRenderer : public IFrameRenderer {
public:
    // Uses (never owns) the texture cache it shares with the scene renderer.
    explicit UiRenderer(GlTextureCache& textures);
    ~UiRenderer() override;

    // The TrueType font texts are drawn with (DejaVu Sans at its Debian path unless set
    // before Init).
    void SetFontPath(std::string path) { m_Fonts[0].path = std::move(path); }
    // The display font (texts whose font is FontAtlas::kDisplayFontName); while it cannot
    // be read those texts use the default font.
    void SetDisplayFontPath(std::string path) { m_Fonts[1].path = std::move(path); }
    // Fails only when the context lacks what drawing needs; a font that cannot be read
    // is said in the log and texts are then not drawn.
    bool Init(std::string& error) override;
    // Both kinds of canvas, into the window's framebuffer.
    void Render(Scene& scene, int width, int height) override;
    // The two halves of Render, for a scene drawn into its own framebuffer: the world
    // canvases into the framebuffer bound now (the scene's, its depth still there), and
    // the screen canvases into the window's.
    void RenderWorldCanvases(Scene& scene, int width, int height);
    void RenderScreenCanvases(Scene& scene, int width, int height);

    FontAtlas& GetFont() { return m_Fonts[0].atlas; }
    FontAtlas& GetDisplayFont() { return m_Fonts[1].atlas; }
    // Batches sent to GL by the last Render, for tests and benchmarks.
    int GetLastDrawCount() const { return m_DrawCount; }

private:
    struct CanvasEntry {
        const Canvas* canvas = nullptr;
        int group = 0;  // 0 camera-mode, 1 overlay
        int order = 0;
        size_t sceneIndex = 0;
    };
    struct Font {
        FontAtlas atlas;
        std::string path;
        unsigned texture = 0;
    };
    struct Quad {
        float x0, y0, x1, y1;  // framebuffer pixels, bottom-left origin
        float u0, v0, u1, v1;
    };

    void Draw(Scene& scene, int width, int height, bool world, bool screen);
    void CollectCanvases(Scene& scene);
    void DrawWorldCanvases(Scene& scene);
    void DrawTree(const GameObject& object, bool isCanvasRoot);
    void DrawGraphic(Graphic& g);
    // The graphic's own mesh (m_Mesh), its rectangle's units mapped onto rect.
    void DrawMesh(const Graphic& g, const Rect& rect, float alpha);
    void DrawImage(const Image& image, const Rect& rect, float pixelScale, const float color[4]);
    void DrawRawImage(const RawImage& raw, const Rect& rect, const float color[4]);
    void DrawText(const Text& text, const Rect& rect, float pixelScale, const float color[4]);
    // Reads the font's file and makes its atlas texture; false (and said) when it cannot.
    bool LoadFont(Font& font);
    void DrawFilled(const Image& image, const Rect& rect, const Quad& uv, const float color[4]);
    // Starts or continues a batch with this texture and the current graphic's clip;
    // flushes the open batch on any change.
    void UseState(unsigned texture, bool alphaTexture);
    void PushQuad(const Quad& q, const float color[4]);
    void PushVertex(float x, float y, float u, float v, const float color[4]);
    void Flush();

    GlTextureCache* m_Textures;
    GlProgram m_Program;
    GlVertexStream m_Stream;
    // The default font, then the display font.
    Font m_Fonts[2] = {{{}, FontAtlas::kDefaultFontPath}, {{}, FontAtlas::kDisplayFontPath}};
    bool m_Ready = false;
    bool m_WarnedNotReady = false;

    std::vector<CanvasEntry> m_Canvases;
    std::vector<const Canvas*> m_WorldCanvases;
    std::vector<Camera*> m_Cameras;
    bool m_World = false;        // drawing a world canvas
    Vector2 m_WorldScale{1, 1};  // its lossy scale: canvas units to its own units
    struct Line {
        size_t begin, end;
        float width;
    };
    std::vector<Line> m_Lines;
    VertexHelper m_Mesh;  // the shaped graphic being drawn, kept for its room
    const Canvas* m_Current = nullptr;
    float m_ScaleX = 1.0f;  // scene screen pixels to framebuffer pixels
    float m_ScaleY = 1.0f;
    int m_Width = 0;
    int m_Height = 0;
    int m_DrawCount = 0;

    // The open batch.
    unsigned m_BatchTexture = 0;
    bool m_BatchAlpha = false;
    bool m_BatchClipped = false;
    Rect m_BatchClip;
    // The clip of the graphic being drawn.
    bool m_GraphicClipped = false;
    Rect m_GraphicClip;

    int m_UScreen = -1;
    int m_UTex = -1;
    int m_UAlphaTex = -1;
    int m_UWorld = -1;
    int m_UMvp = -1;
};

}  // namespace engine
