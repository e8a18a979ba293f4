// Meshes on the GPU: each engine Mesh is uploaded once (vertex array, interleaved
// position, normal and uv, and its index list) and again when its vertex or index count
// changes. Entries of meshes nobody holds are freed by Collect. GL objects die with the
// cache, so it must go while the context is current.
#pragma once

#include <epoxy/gl.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine {

class GlMeshCache {
public:
    struct GpuMesh {
        GLuint vertexArray = 0;
        GLsizei indexCount = 0;
    };

    GlMeshCache() = default;
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;
    ~GlMeshCache();

    // The uploaded mesh, or null for a null, empty or malformed mesh (said once in the log).
    const GpuMesh* Get(const std::shared_ptr<Mesh>& mesh);
    void Collect();
    size_t GetUploadCount() const { return m_Uploads; }

private:
    struct Entry {
        std::weak_ptr<Mesh> owner;
        GpuMesh gpu;
        GLuint vertexBuffer = 0;
        GLuint indexBuffer = 0;
        int vertexCount = -1;
        int indexCount = -1;
        bool invalid = false;
    };
    void Upload(Entry& e, const Mesh& mesh);
    static void Release(Entry& e);

    std::unordered_map<const Mesh*, Entry> m_Entries;
    std::vector<float> m_Scratch;
    size_t m_Uploads = 0;
};

}  // namespace engine
