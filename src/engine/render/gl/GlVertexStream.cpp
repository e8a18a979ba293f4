/*
 * Gathers triangles in a list on the CPU and draws them with a single call. Init records the
 * vertex layout once, the push methods append, and Flush uploads, draws and empties the list for
 * the next batch. The program, textures and blend state are the caller's to set before Flush.
 */
#include "engine/render/gl/GlVertexStream.h"

#include <cstddef>

namespace engine {

GlVertexStream::~GlVertexStream() {
    if (m_Buffer != 0) glDeleteBuffers(1, &m_Buffer);
    if (m_VertexArray != 0) glDeleteVertexArrays(1, &m_VertexArray);
}

void GlVertexStream::Init() {
    // A second call changes nothing.
    if (m_VertexArray != 0) return;
    m_Vertices.reserve(4096);
    glGenVertexArrays(1, &m_VertexArray);
    glGenBuffers(1, &m_Buffer);
    glBindVertexArray(m_VertexArray);
    // Each attribute pointer remembers the buffer bound at that moment, so this bind must come
    // before them.
    glBindBuffer(GL_ARRAY_BUFFER, m_Buffer);
    const GLsizei stride = sizeof(StreamVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(StreamVertex, x)));
    glDisableVertexAttribArray(1);
    // With its array off, attribute 1 reads this constant. The value belongs to the context, not
    // to the vertex array.
    glVertexAttrib3f(1, 0.0f, 0.0f, -1.0f);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(StreamVertex, u)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(StreamVertex, r)));
    glBindVertexArray(0);
}

void GlVertexStream::PushQuad(const StreamVertex& a, const StreamVertex& b, const StreamVertex& c,
                              const StreamVertex& d) {
    m_Vertices.push_back(a);
    m_Vertices.push_back(b);
    m_Vertices.push_back(c);
    m_Vertices.push_back(a);
    m_Vertices.push_back(c);
    m_Vertices.push_back(d);
}

void GlVertexStream::Flush() {
    // Vertices pushed before Init are dropped, so the list cannot pile up.
    if (m_Vertices.empty() || m_VertexArray == 0) {
        m_Vertices.clear();
        return;
    }
    glBindVertexArray(m_VertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, m_Buffer);
    const size_t bytes = m_Vertices.size() * sizeof(StreamVertex);
    if (m_Vertices.size() > m_BufferCapacity) {
        // Sized by the list's capacity rather than its count: after the reserve in Init, a first
        // batch of 6 vertices already makes room for at least 4096.
        m_BufferCapacity = m_Vertices.capacity();
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_BufferCapacity * sizeof(StreamVertex)), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), m_Vertices.data());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(m_Vertices.size()));
    glBindVertexArray(0);
    m_Vertices.clear();
}

}  // namespace engine
