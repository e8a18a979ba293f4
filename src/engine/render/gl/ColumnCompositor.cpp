/*
 * Wraps the drawing of a frame between Begin and End. Begin picks the framebuffer the renderers
 * draw into and keeps the choice in m_Composing; End returns at once unless that was the offscreen
 * one. Otherwise it shrinks and blurs the frame into a second small target, fills the window
 * around the screen's area with that, and copies the frame into the area. Both targets are made
 * when first needed and kept until the screen's size changes. Init has to succeed before End can
 * draw.
 */
#include "engine/render/gl/ColumnCompositor.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"

namespace engine {

namespace {

// A quad over the viewport, from the vertex number alone.
const char* kVertexShader = R"(
uniform vec4 uUvRect;
out vec2 vUv;
void main() {
    vec2 p = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    vUv = mix(uUvRect.xy, uUvRect.zw, p);
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// A Gaussian over (2 * uRadius + 1)^2 taps uStep apart, at mip level uLod.
const char* kFragmentShader = R"(
in vec2 vUv;
uniform sampler2D uTex;
uniform float uLod;
uniform vec2 uStep;
uniform int uRadius;
uniform float uBrightness;
out vec4 oColor;
void main() {
    vec3 sum = vec3(0.0);
    float weights = 0.0;
    for (int j = -uRadius; j <= uRadius; ++j) {
        for (int i = -uRadius; i <= uRadius; ++i) {
            float w = exp(-float(i * i + j * j) / 4.5);
            sum += w * textureLod(uTex, vUv + vec2(float(i), float(j)) * uStep, uLod).rgb;
            weights += w;
        }
    }
    oColor = vec4(sum / weights * uBrightness, 1.0);
}
)";

// The blurred copy enlarged over the window's sides: one sample a pixel, as the sides
// are most of a landscape window's pixels.
const char* kCoverShader = R"(
in vec2 vUv;
uniform sampler2D uTex;
uniform float uBrightness;
out vec4 oColor;
void main() {
    oColor = vec4(texture(uTex, vUv).rgb * uBrightness, 1.0);
}
)";

// Gives 7 x 7 = 49 fetches a pixel, affordable because only the small target is drawn with it.
// Weights fall from 1 in the middle to exp(-9 / 4.5), about 0.14, three taps along an axis.
constexpr int kBlurRadius = 3;

}  // namespace

// The vertex array does not depend on the frame's size, so it is freed here and not in
// ReleaseTargets, which also runs on a resize.
ColumnCompositor::~ColumnCompositor() {
    ReleaseTargets();
    if (m_VertexArray != 0) glDeleteVertexArrays(1, &m_VertexArray);
}

bool ColumnCompositor::Init(std::string& error) {
    if (!m_Program.Build("window sides", kVertexShader, kFragmentShader, error)) return false;
    m_UTex = m_Program.Uniform("uTex");
    m_ULod = m_Program.Uniform("uLod");
    m_UStep = m_Program.Uniform("uStep");
    m_URadius = m_Program.Uniform("uRadius");
    m_UBrightness = m_Program.Uniform("uBrightness");
    m_UUvRect = m_Program.Uniform("uUvRect");
    if (!m_Cover.Build("window sides cover", kVertexShader, kCoverShader, error)) return false;
    m_UCoverTex = m_Cover.Uniform("uTex");
    m_UCoverBrightness = m_Cover.Uniform("uBrightness");
    m_UCoverUvRect = m_Cover.Uniform("uUvRect");
    // It holds no attributes, as the shader works from gl_VertexID, but a core profile refuses to
    // draw without one bound. The check keeps a repeated Init from leaking it.
    if (m_VertexArray == 0) glGenVertexArrays(1, &m_VertexArray);
    return true;
}

// Copes with a half-built set, since names still 0 are skipped. Zeroing m_Frame is what makes
// EnsureTargets build again.
void ColumnCompositor::ReleaseTargets() {
    if (m_Frame != 0) glDeleteFramebuffers(1, &m_Frame);
    if (m_FrameTexture != 0) glDeleteTextures(1, &m_FrameTexture);
    if (m_FrameDepth != 0) glDeleteRenderbuffers(1, &m_FrameDepth);
    if (m_Blur != 0) glDeleteFramebuffers(1, &m_Blur);
    if (m_BlurTexture != 0) glDeleteTextures(1, &m_BlurTexture);
    m_Frame = m_FrameTexture = m_FrameDepth = m_Blur = m_BlurTexture = 0;
    m_Width = m_Height = m_BlurWidth = m_BlurHeight = 0;
}

// Returns early without touching any binding when the size is unchanged; after a build, texture
// and framebuffer 0 are bound, so the caller binds what it needs.
bool ColumnCompositor::EnsureTargets(int width, int height) {
    if (m_Frame != 0 && width == m_Width && height == m_Height) return true;
    ReleaseTargets();
    glGenTextures(1, &m_FrameTexture);
    glBindTexture(GL_TEXTURE_2D, m_FrameTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Allocates the smaller levels, without which a texture with a mipmapped filter is incomplete.
    // Their content means nothing until End regenerates them from a drawn frame.
    glGenerateMipmap(GL_TEXTURE_2D);
    glGenRenderbuffers(1, &m_FrameDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, m_FrameDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glGenFramebuffers(1, &m_Frame);
    glBindFramebuffer(GL_FRAMEBUFFER, m_Frame);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_FrameTexture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_FrameDepth);
    const bool frameOk = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

    // The shift rounds down, so 1080 x 1920 gives 135 x 240, and a side under 8 would give 0
    // without the max.
    m_BlurWidth = std::max(1, width >> kBlurLevel);
    m_BlurHeight = std::max(1, height >> kBlurLevel);
    glGenTextures(1, &m_BlurTexture);
    glBindTexture(GL_TEXTURE_2D, m_BlurTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, m_BlurWidth, m_BlurHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &m_Blur);
    glBindFramebuffer(GL_FRAMEBUFFER, m_Blur);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_BlurTexture, 0);
    const bool blurOk = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!frameOk || !blurOk) {
        Log(LogLevel::Error, "window: no offscreen target of " + std::to_string(width) + " x " +
                                 std::to_string(height) + "; the game is drawn over the whole window");
        ReleaseTargets();
        return false;
    }
    m_Width = width;
    m_Height = height;
    return true;
}

void ColumnCompositor::Begin(const Screen& screen) {
    // The order of the test matters: a screen that fills the window never allocates targets. If
    // they cannot be made, m_Composing is false and the frame goes straight to the window.
    m_Composing = !screen.FillsWindow() && EnsureTargets(screen.GetWidth(), screen.GetHeight());
    glBindFramebuffer(GL_FRAMEBUFFER, m_Composing ? m_Frame : 0);
    if (m_Composing)
        glViewport(0, 0, m_Width, m_Height);
    else
        glViewport(0, 0, screen.GetWindowWidth(), screen.GetWindowHeight());
}

// Sets uniforms of m_Program, which must be in use with the vertex array bound and texture unit 0
// active. uv holds the left, bottom, right and top edges.
void ColumnCompositor::Draw(GLuint texture, float lod, float stepU, float stepV, int radius, float brightness,
                            const float uv[4]) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1f(m_ULod, lod);
    glUniform2f(m_UStep, stepU, stepV);
    glUniform1i(m_URadius, radius);
    glUniform1f(m_UBrightness, brightness);
    glUniform4f(m_UUvRect, uv[0], uv[1], uv[2], uv[3]);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void ColumnCompositor::End(const Screen& screen) {
    if (!m_Composing) return;
    // State left by the renderers could hide, blend or clip the quads. The depth mask is turned on
    // because a later depth clear obeys it.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    m_Program.Use();
    glBindVertexArray(m_VertexArray);
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(m_UTex, 0);

    // The frame, scaled down through its mipmaps and blurred into the small target.
    glBindTexture(GL_TEXTURE_2D, m_FrameTexture);
    // Has to come after the renderers and before Draw, which reads level kBlurLevel.
    glGenerateMipmap(GL_TEXTURE_2D);
    glBindFramebuffer(GL_FRAMEBUFFER, m_Blur);
    glViewport(0, 0, m_BlurWidth, m_BlurHeight);
    const float whole[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    // That level has the same sides as the blur target, so a step of one target pixel is one texel
    // and each tap lands on a texel's middle.
    Draw(m_FrameTexture, static_cast<float>(kBlurLevel), 1.0f / static_cast<float>(m_BlurWidth),
         1.0f / static_cast<float>(m_BlurHeight), kBlurRadius, 1.0f, whole);

    // The blurred copy covers the window, keeping its shape: the middle of the frame,
    // enlarged until it reaches every edge.
    const float ww = static_cast<float>(screen.GetWindowWidth());
    const float wh = static_cast<float>(screen.GetWindowHeight());
    // The larger ratio keeps both spans at 1 or less. A 540 x 960 frame in a 1920 x 1080 window
    // gives max(3.56, 1.125) = 3.56, so spanU is 1, spanV about 0.316, and v runs from 0.342 to
    // 0.658.
    const float scale = std::max(ww / static_cast<float>(m_Width), wh / static_cast<float>(m_Height));
    const float spanU = ww / scale / static_cast<float>(m_Width);
    const float spanV = wh / scale / static_cast<float>(m_Height);
    const float cover[4] = {0.5f - spanU * 0.5f, 0.5f - spanV * 0.5f, 0.5f + spanU * 0.5f,
                            0.5f + spanV * 0.5f};
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screen.GetWindowWidth(), screen.GetWindowHeight());
    m_Cover.Use();
    glUniform1i(m_UCoverTex, 0);
    glUniform1f(m_UCoverBrightness, kSideBrightness);
    glUniform4f(m_UCoverUvRect, cover[0], cover[1], cover[2], cover[3]);
    glBindTexture(GL_TEXTURE_2D, m_BlurTexture);
    // Only the sides (or the bands) are filled: the frame covers the rest.
    const ScreenArea& a = screen.GetArea();
    const int w = screen.GetWindowWidth(), h = screen.GetWindowHeight();
    glEnable(GL_SCISSOR_TEST);
    // Each call draws the same full-window quad and lets the scissor cut it, so the pieces line up
    // as one picture. Empty strips are skipped; a negative size would be a GL error.
    auto fill = [](int x, int y, int width, int height) {
        if (width <= 0 || height <= 0) return;
        glScissor(x, y, width, height);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    };
    // The sides take the full height and the bands only the area's width, so the strips do not
    // overlap.
    fill(0, 0, a.x, h);                                      // left
    fill(a.x + a.width, 0, w - a.x - a.width, h);            // right
    fill(a.x, 0, a.width, a.y);                              // below
    fill(a.x, a.y + a.height, a.width, h - a.y - a.height);  // above
    // The scissor clips blits too, and would cut the frame to the last strip.
    glDisable(GL_SCISSOR_TEST);

    // The frame itself, pixel for pixel, in its part of the window.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_Frame);
    // Only the read binding was changed, so this still writes to the window bound for the sides.
    glBlitFramebuffer(0, 0, m_Width, m_Height, a.x, a.y, a.x + a.width, a.y + a.height, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindVertexArray(0);
}

}  // namespace engine
