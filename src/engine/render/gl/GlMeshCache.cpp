/*
 * Keeps GPU copies of meshes, keyed by mesh address. Get uploads a mesh when it is new or its
 * counts have changed, and Upload replaces the entry's vertex array and buffers. Collect drops
 * entries whose mesh has died. The GL context must be current for uploads and releases, including
 * those in the destructor.
 */
#include "engine/render/gl/GlMeshCache.h"

#include <cstdint>
#include <string>

#include "engine/core/Log.h"

namespace engine {

GlMeshCache::~GlMeshCache() {
    for (auto& [key, e] : m_Entries) Release(e);
}

void GlMeshCache::Release(Entry& e) {
    if (e.gpu.vertexArray != 0) glDeleteVertexArrays(1, &e.gpu.vertexArray);
    if (e.vertexBuffer != 0) glDeleteBuffers(1, &e.vertexBuffer);
    if (e.indexBuffer != 0) glDeleteBuffers(1, &e.indexBuffer);
    // Zeroed handles let Release run again on the same entry without deleting anything twice.
    e.gpu = {};
    e.vertexBuffer = e.indexBuffer = 0;
}

const GlMeshCache::GpuMesh* GlMeshCache::Get(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh || mesh->vertices.empty() || mesh->triangles.empty()) return nullptr;
    Entry& e = m_Entries[mesh.get()];
    // A new mesh can be allocated at a dead one's address and find its entry. Comparing ownership
    // both ways shows whether the two share a control block; if not, the old buffers go and the
    // entry starts afresh.
    if (e.owner.owner_before(mesh) || mesh.owner_before(e.owner)) {
        Release(e);
        e = Entry{};
        e.owner = mesh;
    }
    if (e.vertexCount != mesh->GetVertexCount() || e.indexCount != static_cast<int>(mesh->triangles.size())) {
        // Recorded before the validity check, so a broken mesh is checked and warned about once,
        // not on each call, until its counts change.
        e.vertexCount = mesh->GetVertexCount();
        e.indexCount = static_cast<int>(mesh->triangles.size());
        std::string why;
        e.invalid = !mesh->IsValid(&why);
        if (e.invalid) {
            Release(e);
            Log(LogLevel::Warning, "renderer: mesh '" + mesh->name + "' is not drawn: " + why);
        } else {
            Upload(e, *mesh);
        }
    }
    return e.invalid ? nullptr : &e.gpu;
}

void GlMeshCache::Upload(Entry& e, const Mesh& source) {
    Release(e);
    const Mesh* mesh = &source;
    Mesh withNormals;
    // Missing normals are computed on a copy, leaving the caller's mesh unchanged.
    if (source.normals.size() != source.vertices.size()) {
        withNormals = source;
        withNormals.RecalculateNormals();
        mesh = &withNormals;
    }
    const size_t n = mesh->vertices.size();
    // Eight floats a vertex: position at 0, normal at 3, uv at 6, so the stride is 32 bytes. The
    // attribute pointers below must match this layout.
    m_Scratch.resize(n * 8);
    for (size_t i = 0; i < n; ++i) {
        float* v = &m_Scratch[i * 8];
        v[0] = mesh->vertices[i].x, v[1] = mesh->vertices[i].y, v[2] = mesh->vertices[i].z;
        v[3] = mesh->normals[i].x, v[4] = mesh->normals[i].y, v[5] = mesh->normals[i].z;
        const bool hasUv = mesh->uv.size() == n;
        v[6] = hasUv ? mesh->uv[i].x : 0.0f;
        v[7] = hasUv ? mesh->uv[i].y : 0.0f;
    }
    glGenVertexArrays(1, &e.gpu.vertexArray);
    glBindVertexArray(e.gpu.vertexArray);
    glGenBuffers(1, &e.vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, e.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_Scratch.size() * sizeof(float)), m_Scratch.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
    // Vertex colour unused by meshes: a constant white.
    glDisableVertexAttribArray(3);
    glVertexAttrib4f(3, 1.0f, 1.0f, 1.0f, 1.0f);
    glGenBuffers(1, &e.indexBuffer);
    // The vertex array records this binding, so it must be made while that array is bound and stay
    // until the array is unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.indexBuffer);
    std::vector<uint32_t> indices(mesh->triangles.begin(), mesh->triangles.end());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    e.gpu.indexCount = static_cast<GLsizei>(indices.size());
    ++m_Uploads;
}

void GlMeshCache::Collect() {
    for (auto it = m_Entries.begin(); it != m_Entries.end();) {
        if (it->second.owner.expired()) {
            Release(it->second);
            // Erasing invalidates the iterator, so the loop goes on from the one returned.
            it = m_Entries.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
