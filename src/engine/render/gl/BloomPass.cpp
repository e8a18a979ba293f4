#include "engine/render/gl/BloomPass.h"

#include "engine/core/Log.h"

namespace engine {

namespace {

// The target's rectangle as a strip of two triangles; uv runs 0 to 1 across it.
const char* kVertexShader = R"(
out vec2 vUv;
void main() {
    vUv = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1));
    gl_Position = vec4(vUv * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Five taps along uStep with binomial weights; the first pass also keeps only what is
// above the threshold, rising smoothly to the whole pixel at full brightness.
const char* kBlurShader = R"(
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uStep;
uniform float uThreshold;
uniform int uKeepBright;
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
    vec3 sum = Tap(vUv) * 0.375;
    sum += (Tap(vUv + uStep) + Tap(vUv - uStep)) * 0.25;
    sum += (Tap(vUv + 2.0 * uStep) + Tap(vUv - 2.0 * uStep)) * 0.0625;
    oColor = vec4(sum, 1.0);
}
)";

const char* kCombineShader = R"(
in vec2 vUv;
uniform sampler2D uSource;
uniform float uIntensity;
out vec4 oColor;
void main() {
    // The blur's faint far tail is dropped, so black away from any light stays black.
    vec3 glow = max(texture(uSource, vUv).rgb * uIntensity - 0.03, 0.0);
    oColor = vec4(clamp(glow, 0.0, 1.0), 0.0);
}
)";

int Divided(int side) {
    return side <= 0 ? 1 : (side + BloomPass::kDivisor - 1) / BloomPass::kDivisor;
}

}  // namespace

BloomPass::~BloomPass() {
    Release();
    if (m_VertexArray != 0) glDeleteVertexArrays(1, &m_VertexArray);
}

bool BloomPass::Init(std::string& error) {
    if (!m_Blur.Build("bloom blur", kVertexShader, kBlurShader, error)) return false;
    if (!m_Combine.Build("bloom combine", kVertexShader, kCombineShader, error)) return false;
    m_Blur.Use();
    glUniform1i(m_Blur.Uniform("uSource"), 0);
    m_UStep = m_Blur.Uniform("uStep");
    m_UThreshold = m_Blur.Uniform("uThreshold");
    m_UKeepBright = m_Blur.Uniform("uKeepBright");
    m_Combine.Use();
    glUniform1i(m_Combine.Uniform("uSource"), 0);
    m_UIntensity = m_Combine.Uniform("uIntensity");
    glGenVertexArrays(1, &m_VertexArray);
    return true;
}

void BloomPass::Release() {
    for (int i = 0; i < 2; ++i) {
        if (m_Framebuffer[i] != 0) glDeleteFramebuffers(1, &m_Framebuffer[i]);
        if (m_Texture[i] != 0) glDeleteTextures(1, &m_Texture[i]);
        m_Framebuffer[i] = m_Texture[i] = 0;
    }
    m_Width = m_Height = m_SourceWidth = m_SourceHeight = 0;
}

bool BloomPass::Make(int width, int height) {
    Release();
    const int w = Divided(width);
    const int h = Divided(height);
    glGenTextures(2, m_Texture);
    glGenFramebuffers(2, m_Framebuffer);
    for (int i = 0; i < 2; ++i) {
        glBindTexture(GL_TEXTURE_2D, m_Texture[i]);
        // As the scene's target: BGRA on desktop GL, the layout software GL handles fastest.
        if (epoxy_is_desktop_gl())
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
        else
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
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
    // Down to the small buffer, filtered: the driver's blit costs the small side's pixels.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_Framebuffer[0]);
    glBlitFramebuffer(0, 0, width, height, 0, 0, m_Width, m_Height, GL_COLOR_BUFFER_BIT, GL_LINEAR);

    glViewport(0, 0, m_Width, m_Height);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, 0);
    glBindVertexArray(m_VertexArray);
    const float dx = 1.0f / static_cast<float>(m_Width);
    const float dy = 1.0f / static_cast<float>(m_Height);
    m_Blur.Use();
    glUniform1f(m_UThreshold, threshold);
    glUniform1i(m_UKeepBright, 1);
    Pass(m_Blur, m_Texture[0], m_Framebuffer[1], dx, 0.0f);
    glUniform1i(m_UKeepBright, 0);
    Pass(m_Blur, m_Texture[1], m_Framebuffer[0], 0.0f, dy);
    // A second round twice as wide softens the glow's edge.
    Pass(m_Blur, m_Texture[0], m_Framebuffer[1], 2.0f * dx, 0.0f);
    Pass(m_Blur, m_Texture[1], m_Framebuffer[0], 0.0f, 2.0f * dy);

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    glEnable(GL_BLEND);
    // Screen: picture + glow x (1 - picture); the picture's alpha stays.
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_COLOR, GL_ZERO, GL_ONE);
    m_Combine.Use();
    glUniform1f(m_UIntensity, intensity);
    glBindTexture(GL_TEXTURE_2D, m_Texture[0]);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

}  // namespace engine
