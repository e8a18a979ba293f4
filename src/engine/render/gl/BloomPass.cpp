#include "engine/render/gl/BloomPass.h"

#include "engine/core/Log.h"
#include "engine/render/gl/FullScreenStrip.h"

namespace engine {

namespace {

// Five taps along uStep with binomial weights; the first pass instead keeps only what is
// above the threshold, rising smoothly to the whole pixel at full brightness, and the last
// one scales the glow to its strength and drops its faint far tail, so black away from
// any light stays black.
const char* kBlurShader = R"(
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uStep;
uniform float uThreshold;
uniform int uKeepBright;
uniform float uIntensity;
uniform int uLast;
out vec4 oColor;
vec3 Tap(vec2 uv) {
    vec3 c = texture(uSource, uv).rgb;
    if (uKeepBright == 1) {
        float peak = max(c.r, max(c.g, c.b));
        c *= clamp((peak - uThreshold) / max(1.0 - uThreshold, 1e-3), 0.0, 1.0);
    }
    return c;
}
void main() {
    if (uKeepBright == 1) {
        // From the half-way buffer, unfiltered, the four by two of its pixels under this
        // one: filtering first would average a small bright thing below the threshold.
        vec3 bright = vec3(0.0);
        const float weight[4] = float[4](0.125, 0.375, 0.375, 0.125);
        for (int i = 0; i < 4; ++i) {
            float x = (float(i) - 1.5) * uStep.x;
            bright += (Tap(vUv + vec2(x, -0.5 * uStep.y)) + Tap(vUv + vec2(x, 0.5 * uStep.y))) * 0.5 * weight[i];
        }
        oColor = vec4(bright, 1.0);
        return;
    }
    vec3 sum = Tap(vUv) * 0.375;
    sum += (Tap(vUv + uStep) + Tap(vUv - uStep)) * 0.25;
    sum += (Tap(vUv + 2.0 * uStep) + Tap(vUv - 2.0 * uStep)) * 0.0625;
    if (uLast == 1) sum = max(sum * uIntensity - 0.03, 0.0);
    oColor = vec4(sum, 1.0);
}
)";

// The picture costs one plain fetch a pixel: all the work was done small.
const char* kCombineShader = R"(
in vec2 vUv;
uniform sampler2D uSource;
out vec4 oColor;
void main() {
    oColor = vec4(texture(uSource, vUv).rgb, 0.0);
}
)";

int Divided(int side, int divisor) {
    return side <= 0 ? 1 : (side + divisor - 1) / divisor;
}

}  // namespace

BloomPass::~BloomPass() {
    Release();
    if (m_VertexArray != 0) glDeleteVertexArrays(1, &m_VertexArray);
}

bool BloomPass::Init(std::string& error) {
    if (!m_Blur.Build("bloom blur", kFullScreenStripVertexShader, kBlurShader, error)) return false;
    if (!m_Combine.Build("bloom combine", kFullScreenStripVertexShader, kCombineShader, error)) return false;
    m_Blur.Use();
    glUniform1i(m_Blur.Uniform("uSource"), 0);
    m_UStep = m_Blur.Uniform("uStep");
    m_UThreshold = m_Blur.Uniform("uThreshold");
    m_UKeepBright = m_Blur.Uniform("uKeepBright");
    m_UIntensity = m_Blur.Uniform("uIntensity");
    m_ULast = m_Blur.Uniform("uLast");
    m_Combine.Use();
    glUniform1i(m_Combine.Uniform("uSource"), 0);
    glGenVertexArrays(1, &m_VertexArray);
    return true;
}

void BloomPass::Release() {
    for (int i = 0; i < kBuffers; ++i) {
        if (m_Framebuffer[i] != 0) glDeleteFramebuffers(1, &m_Framebuffer[i]);
        if (m_Texture[i] != 0) glDeleteTextures(1, &m_Texture[i]);
        m_Framebuffer[i] = m_Texture[i] = 0;
    }
    m_Width = m_Height = m_SourceWidth = m_SourceHeight = 0;
}

bool BloomPass::Make(int width, int height) {
    Release();
    const int w = Divided(width, kDivisor);
    const int h = Divided(height, kDivisor);
    glGenTextures(kBuffers, m_Texture);
    glGenFramebuffers(kBuffers, m_Framebuffer);
    for (int i = 0; i < kBuffers; ++i) {
        // The last buffer is twice the others' sides: the blit's target.
        const int bw = i == kHalfWay ? Divided(width, kDivisor / 2) : w;
        const int bh = i == kHalfWay ? Divided(height, kDivisor / 2) : h;
        glBindTexture(GL_TEXTURE_2D, m_Texture[i]);
        // As the scene's target: BGRA on desktop GL, the layout software GL handles fastest.
        if (epoxy_is_desktop_gl())
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, bw, bh, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                         nullptr);
        else
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, bw, bh, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        const GLint filter = i == kHalfWay ? GL_NEAREST : GL_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer[i]);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_Texture[i], 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Release();
            return false;
        }
    }
    m_Width = w;
    m_Height = h;
    m_SourceWidth = width;
    m_SourceHeight = height;
    return true;
}

void BloomPass::Pass(const GlProgram& program, GLuint from, GLuint toFramebuffer, float stepX, float stepY) {
    glBindFramebuffer(GL_FRAMEBUFFER, toFramebuffer);
    program.Use();
    glUniform2f(m_UStep, stepX, stepY);
    glBindTexture(GL_TEXTURE_2D, from);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void BloomPass::Apply(GLuint framebuffer, int width, int height) {
    if (m_VertexArray == 0 || width <= 0 || height <= 0) return;
    if ((m_Framebuffer[0] == 0 || width != m_SourceWidth || height != m_SourceHeight) &&
        !Make(width, height)) {
        if (!m_Warned) Log(LogLevel::Error, "renderer: no framebuffer for the bloom; drawing without it");
        m_Warned = true;
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        return;
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    // Down to the half-way buffer, filtered (the driver's blit costs the small side's
    // pixels); the first blur pass reads all of it into the small buffers, so nothing a
    // few pixels across falls between two samples.
    const int halfW = Divided(width, kDivisor / 2);
    const int halfH = Divided(height, kDivisor / 2);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_Framebuffer[kHalfWay]);
    glBlitFramebuffer(0, 0, width, height, 0, 0, halfW, halfH, GL_COLOR_BUFFER_BIT, GL_LINEAR);

    glViewport(0, 0, m_Width, m_Height);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, 0);
    glBindVertexArray(m_VertexArray);
    const float dx = 1.0f / static_cast<float>(m_Width);
    const float dy = 1.0f / static_cast<float>(m_Height);
    m_Blur.Use();
    glUniform1f(m_UThreshold, threshold);
    glUniform1f(m_UIntensity, intensity);
    glUniform1i(m_ULast, 0);
    glUniform1i(m_UKeepBright, 1);
    Pass(m_Blur, m_Texture[kHalfWay], m_Framebuffer[1], 1.0f / static_cast<float>(halfW),
         1.0f / static_cast<float>(halfH));
    glUniform1i(m_UKeepBright, 0);
    Pass(m_Blur, m_Texture[1], m_Framebuffer[0], 0.0f, dy);
    // A second round twice as wide softens the glow's edge.
    Pass(m_Blur, m_Texture[0], m_Framebuffer[1], 2.0f * dx, 0.0f);
    glUniform1i(m_ULast, 1);
    Pass(m_Blur, m_Texture[1], m_Framebuffer[0], 0.0f, 2.0f * dy);

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    glEnable(GL_BLEND);
    // Screen: picture + glow x (1 - picture); the picture's alpha stays.
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_COLOR, GL_ZERO, GL_ONE);
    m_Combine.Use();
    glBindTexture(GL_TEXTURE_2D, m_Texture[0]);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

}  // namespace engine
