// The 3D scene's own framebuffer at a fraction of the window's size (the render scale),
// drawn up over the whole window with a bilinear filter, so the scene's cost follows the
// scale while whatever is drawn after it (the UI) keeps the window's full resolution. A
// colour texture and a depth buffer, remade when the size it is asked for changes. Its
// GL objects go with it, so it must go while the context is still current.
#pragma once

#include <epoxy/gl.h>

#include <string>

#include "engine/render/gl/GlProgram.h"

namespace engine {

class Scene;
class SceneRenderer;
class UiRenderer;

class SceneTarget {
public:
    SceneTarget() = default;
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;
    ~SceneTarget();

    // Builds the program that draws it up; false with the reason.
    bool Init(std::string& error);

    // The 3D frame into the window: the scene and its world-space canvases, below full
    // scale into the target and then drawn up (at full scale straight into the window,
    // the target's memory given back). The screen's canvases go over it afterwards.
    void DrawFrame(SceneRenderer& scene3d, UiRenderer& ui, Scene& scene, int windowWidth, int windowHeight,
                   float scale);

    // The target's size for a window of windowWidth x windowHeight at the scale: each side
    // rounded, at least one pixel.
    static int ScaledSide(int windowSide, float scale);

    // Makes the target for the window's size at the scale (when that size changed) and
    // binds it for drawing; false when it cannot be made (the window's framebuffer is
    // then bound, and said once in the log).
    bool Bind(int windowWidth, int windowHeight, float scale);
    // Draws the target over the whole window's framebuffer (left bound), filtered, as one
    // textured triangle: software GL stretches a blit far more slowly than it draws one.
    void Present(int windowWidth, int windowHeight);
    // Gives its memory back (while the scene is drawn at full size); Bind makes it again.
    void Release();

    GLuint GetFramebuffer() const { return m_Framebuffer; }
    GLuint GetColorTexture() const { return m_Color; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }

private:
    bool Make(int width, int height);

    GlProgram m_Program;
    GLuint m_VertexArray = 0;
    GLuint m_Framebuffer = 0;
    GLuint m_Color = 0;
    GLuint m_Depth = 0;
    GLuint m_Outer = 0;  // the framebuffer bound when the frame began, where it is presented
    int m_Width = 0;
    int m_Height = 0;
    bool m_Warned = false;
};

}  // namespace engine
