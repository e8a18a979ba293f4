/*
 * Evaluates keyframe curves and writes the results into a transform tree. SampleAnimation goes
 * through the clip's curves in order, finds each target by path from the root and sets the one
 * local property the curve drives, so of two curves for the same property the later wins. Paths
 * are resolved again at every sample.
 */
#include "engine/render/AnimationClip.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

Vector3 AnimationCurve3::Evaluate(float time) const {
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        const AnimationKeyframe& b = keys[i];
        // Stops at the first key not before the time. With keys at 1 s and 3 s, a time of 1.5 s
        // gives t = 0.5 / 2 = 0.25.
        if (time > b.time) continue;
        const AnimationKeyframe& a = keys[i - 1];
        const float span = b.time - a.time;
        const float t = span > 0.0f ? (time - a.time) / span : 1.0f;
        return Vector3::Lerp(a.value, b.value, t);
    }
    return keys.back().value;
}

// The returned reference points into the curves vector, so adding another curve may invalidate it.
AnimationCurve3& AnimationClip::AddCurve(std::string path, AnimatedProperty property,
                                         std::vector<AnimationKeyframe> keys) {
    AnimationCurve3& c = curves.emplace_back();
    c.path = std::move(path);
    c.property = property;
    c.keys = std::move(keys);
    return c;
}

void AnimationClip::SampleAnimation(Transform& root, float time) const {
    for (const AnimationCurve3& curve : curves) {
        Transform* target = FindByPath(root, curve.path);
        // A curve without keys would evaluate to zero and, for a scale, collapse the object.
        if (target == nullptr || curve.keys.empty()) continue;
        const Vector3 v = curve.Evaluate(time);
        switch (curve.property) {
            case AnimatedProperty::LocalPosition:
                target->SetLocalPosition(v);
                break;
            case AnimatedProperty::LocalEulerAngles:
                target->SetLocalEulerAngles(v);
                break;
            case AnimatedProperty::LocalScale:
                target->SetLocalScale(v);
                break;
        }
    }
}

Transform* AnimationClip::FindByPath(Transform& root, std::string_view path) {
    Transform* at = &root;
    while (!path.empty() && at != nullptr) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are passed over, so "Body//Wheel" finds the same object as "Body/Wheel".
        if (part.empty()) continue;
        Transform* next = nullptr;
        // Only direct children are compared, and the first wins when siblings share a name.
        for (Transform* child : at->GetChildren())
            if (child->GetGameObject().GetName() == part) {
                next = child;
                break;
            }
        at = next;
    }
    return at;
}

}  // namespace engine
