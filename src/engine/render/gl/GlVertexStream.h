// Geometry rebuilt every frame (sprites, particles, UI quads) as plain triangles of
// position, uv and colour, sent to one buffer that is reused and only grows, so a steady
// frame allocates nothing.
#pragma once

#include <epoxy/gl.h>

#include <vector>

namespace engine {

struct StreamVertex {
    float x, y, z;
    float u, v;
    float r, g, b, a;
};

class GlVertexStream {
public:
    GlVertexStream() = default;
    GlVertexStream(const GlVertexStream&) = delete;
    GlVertexStream& operator=(const GlVertexStream&) = delete;
    ~GlVertexStream();

    // Makes the buffer and vertex array; the GL context must be current.
    void Init();
    void Push(const StreamVertex& v) { m_Vertices.push_back(v); }
    // Two triangles a-b-c and a-c-d.
    void PushQuad(const StreamVertex& a, const StreamVertex& b, const StreamVertex& c, const StreamVertex& d);
    bool IsEmpty() const { return m_Vertices.empty(); }
    size_t GetVertexCount() const { return m_Vertices.size(); }
    // Draws what was pushed with the program in use, then empties the list.
    void Flush();
    void Discard() { m_Vertices.clear(); }

private:
    std::vector<StreamVertex> m_Vertices;
    GLuint m_VertexArray = 0;
    GLuint m_Buffer = 0;
    size_t m_BufferCapacity = 0;  // vertices the GL buffer holds
};

}  // namespace engine
