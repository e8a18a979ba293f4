// The glow around bright things: what of the 3D picture is brighter than a threshold is
// taken down to an eighth of the picture's sides, blurred there in a few passes, and added
// back over the picture with a screen blend (which never passes white and leaves black
// black). Applied to the scene's picture before the UI, which stays sharp and unbloomed.
// Its two small buffers are made at the first use and remade when the picture's size
// changes; its GL objects go with it, so it must go while the context is still current.
#pragma once

#include <epoxy/gl.h>

#include <string>

#include "engine/render/gl/GlProgram.h"

namespace engine {

class BloomPass {
public:
    // The buffers' sides are the picture's divided by this (rounded up): small enough that
    // the blur costs next to nothing beside the one pass over the picture.
    static constexpr int kDivisor = 8;

    BloomPass() = default;
    BloomPass(const BloomPass&) = delete;
    BloomPass& operator=(const BloomPass&) = delete;
    ~BloomPass();

    // Builds its programs; false with the reason.
    bool Init(std::string& error);
    // Blooms the picture in framebuffer (width x height, drawn over in place); leaves that
    // framebuffer bound, its depth untouched. Does nothing before a successful Init.
    void Apply(GLuint framebuffer, int width, int height);
    // Gives its buffers back; the next Apply makes them again.
    void Release();

    // The small buffers' size.
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }

    // Brightness (of a pixel's brightest channel, 0 to 1) from which a pixel glows, fully
    // from 1; and how strongly the glow is added back.
    float threshold = 0.8f;
    float intensity = 2.4f;

private:
    bool Make(int width, int height);
    void Pass(const GlProgram& program, GLuint from, GLuint toFramebuffer, float stepX, float stepY);

    GlProgram m_Blur;     // one direction of a five-tap blur, optionally keeping the bright part
    GlProgram m_Combine;  // the blurred glow over the picture
    GLuint m_VertexArray = 0;
    // Two small buffers the blur goes back and forth between, and the half-way one.
    static constexpr int kBuffers = 3;
    static constexpr int kHalfWay = 2;
    GLuint m_Texture[kBuffers] = {0, 0, 0};
    GLuint m_Framebuffer[kBuffers] = {0, 0, 0};
    int m_Width = 0;
    int m_Height = 0;
    int m_SourceWidth = 0;
    int m_SourceHeight = 0;
    GLint m_UStep = -1, m_UThreshold = -1, m_UKeepBright = -1, m_UIntensity = -1, m_ULast = -1;
    bool m_Warned = false;
};

}  // namespace engine
