#include "engine/render/ParticleSystemRenderer.h"

namespace engine {

ParticleQuadAxes StretchedParticleQuad(const Vector3& pos, const Vector3& velocity, float size,
                                       float lengthScale, const Vector3& cameraPos, const Vector3& camRight,
                                       const Vector3& camUp) {
    const float half = size * 0.5f;
    ParticleQuadAxes q{pos, camRight * half, camUp * half};
    const float speed = velocity.Magnitude();
    if (speed <= 1e-4f) return q;
    const Vector3 dir = velocity / speed;
    const Vector3 side = Vector3::Cross(dir, cameraPos - pos);
    const float sideLength = side.Magnitude();
    if (sideLength <= 1e-4f) return q;
    // The streak runs from the particle back to where it was lengthScale seconds ago,
    // half its size beyond each end, so a slow spark is still a round-ended dot.
    const float tail = speed * lengthScale;
    q.center = pos - dir * (tail * 0.5f);
    q.up = dir * (tail * 0.5f + half);
    q.right = side / sideLength * half;
    return q;
}

}  // namespace engine
