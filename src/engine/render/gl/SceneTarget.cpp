/*
 * Renders the frame's 3D part at a reduced size into an offscreen colour and depth buffer, then
 * stretches the colour over the framebuffer that was bound on entry. DrawFrame drives it: it notes
 * that framebuffer in m_Outer and, below full scale, runs Bind, the scene, the optional bloom, the
 * world canvases and Present in that order. At full scale, or when Bind fails, it frees the
 * buffers and draws directly. Bind calls Make only when the computed size changes. Init comes
 * first, since Present does nothing without its vertex array.
 */
#include "engine/render/gl/SceneTarget.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/gl/BloomPass.h"
#include "engine/render/gl/FullScreenStrip.h"
#include "engine/render/gl/SceneRenderer.h"
#include "engine/render/gl/UiRenderer.h"

namespace engine {

namespace {

const char* kFragmentShader = R"(
in vec2 vUv;
uniform sampler2D uScene;
out vec4 oColor;
void main() {
    oColor = texture(uScene, vUv);
}
)";

}  // namespace

// The vertex array does not depend on the target's size, so Release leaves it alone and it is
// deleted here.
SceneTarget::~SceneTarget() {
    Release();
    if (m_VertexArray != 0) glDeleteVertexArrays(1, &m_VertexArray);
}

bool SceneTarget::Init(std::string& error) {
    if (!m_Program.Build("scene target", kFullScreenStripVertexShader, kFragmentShader, error)) return false;
    m_Program.Use();
    // Unit 0 matches the glActiveTexture in Present; the value stays with the program, so setting
    // it once is enough.
    glUniform1i(m_Program.Uniform("uScene"), 0);
    glGenVertexArrays(1, &m_VertexArray);
    return true;
}

void SceneTarget::DrawFrame(SceneRenderer& scene3d, UiRenderer& ui, Scene& scene, int windowWidth,
                            int windowHeight, float scale) {
    // The framebuffer the frame goes to: the window's, or the host's offscreen target.
    GLint outer = 0;
    // Read before Bind changes the binding; the failure paths and Present return to this
    // framebuffer, which need not be 0.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &outer);
    m_Outer = static_cast<GLuint>(outer);
    if (scale < 1.0f && Bind(windowWidth, windowHeight, scale)) {
        scene3d.Render(scene, m_Width, m_Height);
        // Bloom comes before the world canvases, so they add nothing to the glow, and is skipped
        // when the scene issued no draws.
        if (m_Bloom != nullptr && scene3d.GetLastDrawCount() > 0)
            m_Bloom->Apply(m_Framebuffer, m_Width, m_Height);
        // Must run before Present: these canvases are tested against the scene's depth, and
        // Present carries up only the colour.
        ui.RenderWorldCanvases(scene, m_Width, m_Height);
        Present(windowWidth, windowHeight);
        return;
    }
    Release();
    scene3d.Render(scene, windowWidth, windowHeight);
    if (m_Bloom != nullptr && scene3d.GetLastDrawCount() > 0)
        m_Bloom->Apply(m_Outer, windowWidth, windowHeight);
    ui.RenderWorldCanvases(scene, windowWidth, windowHeight);
}

int SceneTarget::ScaledSide(int windowSide, float scale) {
    // A side of 1080 at 0.75 gives 810, and 333 at 0.5 gives 166.5, rounded to 167; a side of 1 at
    // 0.25 rounds to 0 and is raised to 1.
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(windowSide) * scale)));
}

void SceneTarget::Release() {
    if (m_Framebuffer != 0) glDeleteFramebuffers(1, &m_Framebuffer);
    if (m_Depth != 0) glDeleteRenderbuffers(1, &m_Depth);
    if (m_Color != 0) glDeleteTextures(1, &m_Color);
    // Zeroed names make a second Release harmless and tell Bind that the target has to be made
    // again.
    m_Framebuffer = m_Depth = m_Color = 0;
    m_Width = m_Height = 0;
}

bool SceneTarget::Make(int width, int height) {
    Release();
    glGenTextures(1, &m_Color);
    glBindTexture(GL_TEXTURE_2D, m_Color);
    // Desktop GL: described as BGRA, the layout windows use, software GL filters it
    // faster when drawing it up.
    if (epoxy_is_desktop_gl())
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                     nullptr);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps, which this texture lacks; without this it
    // would be incomplete and not sample properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &m_Depth);
    glBindRenderbuffer(GL_RENDERBUFFER, m_Depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &m_Framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_Color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_Depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        // Rebound before Release, because deleting the bound framebuffer would drop the binding to
        // 0 instead of the one the frame began with.
        glBindFramebuffer(GL_FRAMEBUFFER, m_Outer);
        Release();
        return false;
    }
    m_Width = width;
    m_Height = height;
    return true;
}

bool SceneTarget::Bind(int windowWidth, int windowHeight, float scale) {
    const int w = ScaledSide(windowWidth, scale);
    const int h = ScaledSide(windowHeight, scale);
    // After a failed Make the framebuffer stays 0, so the next call tries again; m_Warned keeps
    // the log to one message.
    if ((m_Framebuffer == 0 || w != m_Width || h != m_Height) && !Make(w, h)) {
        if (!m_Warned)
            Log(LogLevel::Error, "renderer: no framebuffer for the scaled scene; drawing at full size");
        m_Warned = true;
        glBindFramebuffer(GL_FRAMEBUFFER, m_Outer);
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
    return true;
}

void SceneTarget::Present(int windowWidth, int windowHeight) {
    if (m_Framebuffer == 0 || m_VertexArray == 0) return;
    glBindFramebuffer(GL_FRAMEBUFFER, m_Outer);
    glViewport(0, 0, windowWidth, windowHeight);
    // The scene and the canvases leave their own state behind; a scissor, depth test, blend or
    // culling still on could cut or tint the full-window draw.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    m_Program.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_Color);
    // The texture's own filter and clamp, not a sampler a renderer left bound.
    glBindSampler(0, 0);
    glBindVertexArray(m_VertexArray);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
    // glClear obeys the depth mask, so leaving it off would stop a later depth clear from working.
    glDepthMask(GL_TRUE);
}

}  // namespace engine
