/*
 * Builds rotations from angles in degrees, reads such angles back and rescales to unit length.
 * Euler and EulerAngles depend on the same rotation order, so a change to one must be matched in
 * the other.
 */
#include "engine/core/Quaternion.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

// Maps an angle into 0 to 360: -90 becomes 270, and 359.99995 snaps to 0 so that rounding noise
// does not read as a full turn.
float WrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0.0f) d += 360.0f;
    if (d >= 360.0f - 1e-4f) d = 0.0f;
    return d;
}
}  // namespace

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
    Vector3 n = axis.Normalized();
    float half = degrees * kDegToRad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(const Vector3& d) {
    // Z first, then X, then Y (yaw applied last), the usual order for a Y-up world.
    Quaternion qx = AngleAxis(d.x, Vector3::Right());
    Quaternion qy = AngleAxis(d.y, Vector3::Up());
    Quaternion qz = AngleAxis(d.z, Vector3::Forward());
    return (qy * qx * qz).Normalized();
}

Vector3 Quaternion::EulerAngles() const {
    // Inverse of Euler(): rotation matrix R = Ry * Rx * Rz.
    float r21 = 2.0f * (y * z - w * x);  // m[1][2]
    float sinX = -r21;
    // Rounding can push the sine slightly past 1, where asin would return NaN.
    sinX = std::fmax(-1.0f, std::fmin(1.0f, sinX));
    float ex = std::asin(sinX);
    float ey, ez;
    if (std::fabs(sinX) < 0.9999f) {
        ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
        ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
    } else {
        // Near 90 degrees up or down, the Y and Z turns share an axis and cannot be told apart, so
        // yaw takes the whole turn and Z becomes 0.
        ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
        ez = 0.0f;
    }
    return {WrapDegrees(ex * kRadToDeg), WrapDegrees(ey * kRadToDeg), WrapDegrees(ez * kRadToDeg)};
}

Quaternion Quaternion::Normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    // Too short to divide by, so it becomes no rotation.
    if (m < 1e-9f) return Identity();
    return {x / m, y / m, z / m, w / m};
}

}  // namespace engine
