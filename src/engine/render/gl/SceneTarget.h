// The 3D scene's own framebuffer at a fraction of the window's size (the render scale),
// drawn up over the whole window with a bilinear filter, so the scene's cost follows the
// scale while whatever is drawn after it (the UI) keeps the window's full resolution. One
// colour texture and depth buffer serve every scale below full: a smaller scale draws
// into their lower left corner, and they are remade only when a scale needs more than
// they hold (or the window changed size), so the scale moving does not make the driver
// free and allocate megabytes each time (which splinters its heap). Its GL objects go
// with it, so it must go while the context is still current.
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

    // Makes the target for the window's size at the scale (when what it holds is too
    // small, or the window's size changed) and binds it for drawing, with the viewport on
    // the scaled size; false when it cannot be made (the window's framebuffer is then
    // bound, and said once in the log).
    bool Bind(int windowWidth, int windowHeight, float scale);
    // Draws the scaled scene over the whole window's framebuffer (left bound), filtered,
    // as one textured triangle: software GL stretches a blit far more slowly than it
    // draws one.
    void Present(int windowWidth, int windowHeight);
    // Gives its memory back (while the scene is drawn at full size); Bind makes it again.
    void Release();

    GLuint GetFramebuffer() const { return m_Framebuffer; }
    GLuint GetColorTexture() const { return m_Color; }
    // The scaled scene's size: the part of the buffers the last Bind drew into.
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    // The buffers' own size.
    int GetBufferWidth() const { return m_BufferWidth; }
    int GetBufferHeight() const { return m_BufferHeight; }

private:
    bool Make(int width, int height);

    GlProgram m_Program;
    GLuint m_VertexArray = 0;
    GLuint m_Framebuffer = 0;
    GLuint m_Color = 0;
    GLuint m_Depth = 0;
    GLuint m_Outer = 0;  // the framebuffer bound when the frame began, where it is presented
    GLint m_UvMax = -1;
    int m_Width = 0;
    int m_Height = 0;
    int m_BufferWidth = 0;
    int m_BufferHeight = 0;
    // The window the buffers were made for: a new window size makes them again.
    int m_ForWidth = 0;
    int m_ForHeight = 0;
    bool m_Warned = false;
};

}  // namespace engine
