// A 4x4 float matrix in GL's column-major layout, with the few constructions the
// renderers need: object placement, a camera's view and its projection.
#pragma once

#include <cmath>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

// Vectors are columns on the right of the matrix, so a translation sits in column 3, at m[12] to
// m[14].
struct Matrix4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // m[column * 4 + row]

    float& At(int row, int col) { return m[col * 4 + row]; }
    float At(int row, int col) const { return m[col * 4 + row]; }

    static Matrix4 Identity() { return {}; }

    // The right-hand matrix acts first: in a * b, a point goes through b and then a.
    Matrix4 operator*(const Matrix4& o) const {
        Matrix4 r;
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row) {
                float s = 0.0f;
                for (int k = 0; k < 4; ++k) s += At(row, k) * o.At(k, c);
                r.At(row, c) = s;
            }
        return r;
    }

    // Leaves out the bottom row and any division by w, so it suits placement and view matrices but
    // not a perspective one.
    Vector3 MultiplyPoint(const Vector3& p) const {
        return {At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3),
                At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3),
                At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3)};
    }
    // For directions and velocities: column 3 is ignored, while scale still counts.
    Vector3 MultiplyVector(const Vector3& v) const {
        return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z, At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z,
                At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z};
    }

    // Scale, then rotation, then translation (how a Transform places its children).
    static Matrix4 TRS(const Vector3& t, const Quaternion& q, const Vector3& s) {
        // Each column is where a unit axis ends up. Without rotation, scale (2, 1, 1) and
        // translation (5, 0, 0) take the point (1, 0, 0) to (7, 0, 0).
        const Vector3 xAxis = q * Vector3{1, 0, 0};
        const Vector3 yAxis = q * Vector3{0, 1, 0};
        const Vector3 zAxis = q * Vector3{0, 0, 1};
        Matrix4 r;
        r.At(0, 0) = xAxis.x * s.x, r.At(1, 0) = xAxis.y * s.x, r.At(2, 0) = xAxis.z * s.x;
        r.At(0, 1) = yAxis.x * s.y, r.At(1, 1) = yAxis.y * s.y, r.At(2, 1) = yAxis.z * s.y;
        r.At(0, 2) = zAxis.x * s.z, r.At(1, 2) = zAxis.y * s.z, r.At(2, 2) = zAxis.z * s.z;
        r.At(0, 3) = t.x, r.At(1, 3) = t.y, r.At(2, 3) = t.z;
        return r;
    }

    // World to camera space for a camera at position with rotation (it looks along +z).
    static Matrix4 View(const Vector3& position, const Quaternion& rotation) {
        const Quaternion inv = rotation.Inverse();
        const Vector3 xAxis = inv * Vector3{1, 0, 0};
        const Vector3 yAxis = inv * Vector3{0, 1, 0};
        const Vector3 zAxis = inv * Vector3{0, 0, 1};
        Matrix4 r;
        r.At(0, 0) = xAxis.x, r.At(1, 0) = xAxis.y, r.At(2, 0) = xAxis.z;
        r.At(0, 1) = yAxis.x, r.At(1, 1) = yAxis.y, r.At(2, 1) = yAxis.z;
        r.At(0, 2) = zAxis.x, r.At(1, 2) = zAxis.y, r.At(2, 2) = zAxis.z;
        // The camera's position has to land on the origin, so it is negated and turned into camera
        // axes. An unrotated camera at z = -10 sees the world origin at z = 10.
        const Vector3 t = inv * (-position);
        r.At(0, 3) = t.x, r.At(1, 3) = t.y, r.At(2, 3) = t.z;
        return r;
    }

    // Camera space (+z ahead) to clip space: depth near..far maps to -1..1.
    static Matrix4 Perspective(float fovYDegrees, float aspect, float nearClip, float farClip) {
        // The cotangent of half the angle: 90 degrees gives 1. The angle must lie between 0 and
        // 180, and aspect must not be 0.
        const float f = 1.0f / std::tan(fovYDegrees * 0.5f * 3.14159265f / 180.0f);
        Matrix4 r;
        r.At(0, 0) = f / aspect;
        r.At(1, 1) = f;
        // With near 1 and far 3 these are 2 and -3: z = 1 gives -1 over w 1, z = 3 gives 3 over w
        // 3, so -1 and 1. Equal planes would divide by zero.
        r.At(2, 2) = (farClip + nearClip) / (farClip - nearClip);
        r.At(2, 3) = -2.0f * farClip * nearClip / (farClip - nearClip);
        // Puts the camera-space depth in w, so the division by w shrinks distant things; the 1
        // left by the identity must go from the corner.
        r.At(3, 2) = 1.0f;
        r.At(3, 3) = 0.0f;
        return r;
    }
    static Matrix4 Orthographic(float halfWidth, float halfHeight, float nearClip, float farClip) {
        Matrix4 r;
        r.At(0, 0) = 1.0f / halfWidth;
        r.At(1, 1) = 1.0f / halfHeight;
        // With near 1 and far 3 these are 1 and -2, so z = 1 gives -1 and z = 3 gives 1. w stays
        // 1, so size does not depend on depth.
        r.At(2, 2) = 2.0f / (farClip - nearClip);
        r.At(2, 3) = -(farClip + nearClip) / (farClip - nearClip);
        return r;
    }
};

}  // namespace engine
