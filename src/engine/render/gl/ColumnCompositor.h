// Puts the game's frame into a window of a shape the game is not laid out for (see
// ScreenFit): the renderers draw into an offscreen target of the screen's size, which is
// then copied into its part of the window, and the rest of the window shows a dimmed,
// blurred copy of the same frame, stretched to cover it, so a landscape window has soft
// sides rather than black bars or stretched UI. When the screen fills the window the
// renderers draw straight into the window and nothing else happens.
//
// Used by the window host around its renderers each frame; needs a current GL context
// (desktop GL 3.3 or GLES 3.0). Main thread only.
#pragma once

#include <epoxy/gl.h>

#include <string>

#include "engine/render/gl/GlProgram.h"

namespace engine {

class Screen;

class ColumnCompositor {
public:
    // How much of its brightness the blurred copy keeps.
    static constexpr float kSideBrightness = 0.42f;
    // The blur works on the frame scaled down by 2^kBlurLevel in each direction.
    static constexpr int kBlurLevel = 3;

    ColumnCompositor() = default;
    ~ColumnCompositor();
    ColumnCompositor(const ColumnCompositor&) = delete;
    ColumnCompositor& operator=(const ColumnCompositor&) = delete;

    // Builds the shader; false with the reason when the context cannot.
    bool Init(std::string& error);
    // Before the renderers: binds the framebuffer they draw into, the offscreen target
    // when the screen does not fill the window, else the window's own.
    void Begin(const Screen& screen);
    // After the renderers: draws the target into the window, sides first.
    void End(const Screen& screen);
    // Whether the last frame went through the offscreen target.
    bool IsComposing() const { return m_Composing; }

private:
    bool EnsureTargets(int width, int height);
    void ReleaseTargets();
    void Draw(GLuint texture, float lod, float stepU, float stepV, int radius, float brightness,
              const float uv[4]);

    GlProgram m_Program;
    GLint m_UTex = -1, m_ULod = -1, m_UStep = -1, m_URadius = -1, m_UBrightness = -1, m_UUvRect = -1;
    GlProgram m_Cover;
    GLint m_UCoverTex = -1, m_UCoverBrightness = -1, m_UCoverUvRect = -1;
    GLuint m_VertexArray = 0;
    // The frame as the renderers drew it, with its mipmaps for the blur.
    GLuint m_Frame = 0, m_FrameTexture = 0, m_FrameDepth = 0;
    // The blurred frame, small.
    GLuint m_Blur = 0, m_BlurTexture = 0;
    int m_Width = 0, m_Height = 0;
    int m_BlurWidth = 0, m_BlurHeight = 0;
    bool m_Composing = false;
};

}  // namespace engine
