// A named clip of a given length. Optionally it moves transforms: curves of linear
// keyframes for the local position, rotation (Euler degrees) or scale of the animated
// object or of a descendant named by a path ("Body/Wheel"). Shared by every animator that
// plays it.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Vector3.h"

namespace engine {

class Transform;

enum class AnimatedProperty { LocalPosition, LocalEulerAngles, LocalScale };

struct AnimationKeyframe {
    float time = 0.0f;  // seconds from the clip's start
    Vector3 value;
};

struct AnimationCurve3 {
    std::string path;  // descendant names from the animated object, '/' between; empty: itself
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    std::vector<AnimationKeyframe> keys;  // in increasing time

    // Linear between keys; the first or last value outside them.
    Vector3 Evaluate(float time) const;
};

class AnimationClip {
public:
    AnimationClip() = default;
    AnimationClip(std::string clipName, float clipLength, bool looping = false)
        : name(std::move(clipName)), length(clipLength), loop(looping) {}

    std::string name;
    float length = 1.0f;  // seconds
    bool loop = false;
    std::vector<AnimationCurve3> curves;

    AnimationCurve3& AddCurve(std::string path, AnimatedProperty property,
                              std::vector<AnimationKeyframe> keys);
    // Poses root (and the descendants the curves name) as at `time` seconds into the clip.
    // A curve whose path names no object is skipped.
    void SampleAnimation(Transform& root, float time) const;

    // The descendant of root along a '/'-separated path of names, or null.
    static Transform* FindByPath(Transform& root, std::string_view path);
};

}  // namespace engine
