/*
 * Treats the prop's move in one frame as a line segment and tests the car as a point against it.
 * The yes-or-no test finds the segment's nearest point; the fraction solves a quadratic for the
 * moment of entry.
 */
#include "game/props/SweptContact.h"

#include <algorithm>
#include <cmath>

namespace CarGame {

float SweptDistance(const engine::Vector3& prevPos, const engine::Vector3& curPos,
                    const engine::Vector3& point) {
    const engine::Vector3 seg = curPos - prevPos;
    const float len2 = engine::Vector3::Dot(seg, seg);
    float t = 0.0f;
    // A prop that stood still has length 0, so t stays 0 and nothing is divided by it. From x 10
    // to -10 with the car at 0, t = 200 / 400 = 0.5.
    if (len2 > 0.0f) t = std::clamp(engine::Vector3::Dot(point - prevPos, seg) / len2, 0.0f, 1.0f);
    return engine::Vector3::Distance(prevPos + seg * t, point);
}

bool SweptContact(const engine::Vector3& prevPos, const engine::Vector3& curPos,
                  const engine::Vector3& carPos, float reach) {
    return SweptDistance(prevPos, curPos, carPos) <= reach;
}

float SweptContactFraction(const engine::Vector3& prevPos, const engine::Vector3& curPos,
                           const engine::Vector3& carPos, float reach) {
    const engine::Vector3 seg = curPos - prevPos;
    const engine::Vector3 from = prevPos - carPos;
    const double c = static_cast<double>(engine::Vector3::Dot(from, from)) - static_cast<double>(reach) * reach;
    if (c <= 0.0) return 0.0f;
    const double a = engine::Vector3::Dot(seg, seg);
    if (!(a > 0.0)) return 0.0f;
    // |from + seg t| = reach: the smaller root is where the segment enters the reach.
    const double halfB = engine::Vector3::Dot(from, seg);
    const double closest = std::clamp(-halfB / a, 0.0, 1.0);
    const double disc = halfB * halfB - a * c;
    if (disc < 0.0) return static_cast<float>(closest);
    // The same move with reach 2: a 400, halfB -200, c 96, disc 1600, so t = (200 - 40) / 400 =
    // 0.4, which is x = 2.
    const double t = (-halfB - std::sqrt(disc)) / a;
    return static_cast<float>(t >= 0.0 && t <= 1.0 ? t : closest);
}

}  // namespace CarGame
