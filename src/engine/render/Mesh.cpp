/*
 * Checks, measures and combines triangle meshes held as parallel vertex lists plus an index list.
 * The code treats normals and uv as usable only when they have one entry per vertex, so each
 * operation either keeps that match or empties the list. IsValid is a separate check that the
 * other methods don't call; RecalculateNormals tolerates bad indices by itself, while Append
 * copies indices on trust.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

namespace engine {

void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    uv.clear();
    triangles.clear();
}

bool Mesh::IsValid(std::string* why) const {
    auto fail = [why](std::string text) {
        if (why != nullptr) *why = std::move(text);
        return false;
    };
    // The order matters: the multiple-of-3 test comes first, and the first failure found is the
    // one reported.
    if (triangles.size() % 3 != 0)
        return fail("index count " + std::to_string(triangles.size()) + " is not a multiple of 3");
    const int count = GetVertexCount();
    for (size_t i = 0; i < triangles.size(); ++i)
        if (triangles[i] < 0 || triangles[i] >= count)
            return fail("index " + std::to_string(i) + " = " + std::to_string(triangles[i]) +
                        " is outside 0.." + std::to_string(count - 1));
    if (!normals.empty() && normals.size() != vertices.size())
        return fail("normal count " + std::to_string(normals.size()) + " differs from vertex count " +
                    std::to_string(count));
    if (!uv.empty() && uv.size() != vertices.size())
        return fail("uv count " + std::to_string(uv.size()) + " differs from vertex count " +
                    std::to_string(count));
    return true;
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3::Zero());
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const int a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
        // A triangle with an index out of range is skipped rather than read, so this also runs on
        // meshes that IsValid rejects.
        if (a < 0 || b < 0 || c < 0 || a >= GetVertexCount() || b >= GetVertexCount() ||
            c >= GetVertexCount())
            continue;
        // Unnormalised: its length is twice the triangle's area, which weights the sum.
        const Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vector3& n : normals) n = n.Normalized();
}

void Mesh::GetBounds(Vector3& min, Vector3& max) const {
    if (vertices.empty()) {
        min = max = Vector3::Zero();
        return;
    }
    // Starting from a real vertex instead of zero keeps the origin out of the box: vertices
    // spanning x 5 to 6 give 5..6, not 0..6.
    min = max = vertices.front();
    for (const Vector3& v : vertices) {
        min = {std::min(min.x, v.x), std::min(min.y, v.y), std::min(min.z, v.z)};
        max = {std::max(max.x, v.x), std::max(max.y, v.y), std::max(max.z, v.z)};
    }
}

void Mesh::Append(const Mesh& other, const Vector3& offset, const Quaternion& rotation,
                  const Vector3& scale) {
    // base and both keep flags must be taken before any vertex is pushed, since they compare the
    // old sizes. An empty mesh passes (0 == 0) and so takes over other's normals and uv. If either
    // side lacks a list, the result drops it instead of leaving it partly filled.
    const int base = GetVertexCount();
    const bool keepNormals =
        (normals.size() == vertices.size()) && (other.normals.size() == other.vertices.size());
    const bool keepUv = (uv.size() == vertices.size()) && (other.uv.size() == other.vertices.size());
    for (const Vector3& v : other.vertices) vertices.push_back(offset + rotation * Vector3::Scale(scale, v));
    if (keepNormals) {
        // Normals transform by the inverse scale so they stay perpendicular to stretched faces.
        auto inv = [](float s) { return s == 0.0f ? 0.0f : 1.0f / s; };
        // A scale of 0 maps to 0 here, which avoids a division by zero on flattened axes.
        const Vector3 invScale{inv(scale.x), inv(scale.y), inv(scale.z)};
        for (const Vector3& n : other.normals)
            normals.push_back((rotation * Vector3::Scale(invScale, n)).Normalized());
    } else {
        normals.clear();
    }
    if (keepUv)
        uv.insert(uv.end(), other.uv.begin(), other.uv.end());
    else
        uv.clear();
    // A negative scale on an odd number of axes mirrors the triangles: flip their winding.
    const bool mirrored = (scale.x * scale.y * scale.z) < 0.0f;
    // With 4 vertices already present, other's triangle (0, 1, 2) becomes (4, 5, 6), or (4, 6, 5)
    // when mirrored.
    for (size_t t = 0; t + 2 < other.triangles.size(); t += 3) {
        triangles.push_back(base + other.triangles[t]);
        triangles.push_back(base + other.triangles[mirrored ? t + 2 : t + 1]);
        triangles.push_back(base + other.triangles[mirrored ? t + 1 : t + 2]);
    }
}

}  // namespace engine
