// What an Animator is playing now: which state, how far through it, and its clip's length.
#pragma once

#include <string_view>

namespace engine {

struct AnimatorStateInfo {
    int shortNameHash = 0;
    int fullPathHash = 0;
    // Loops played so far plus the fraction of the current one: 0 at the start, 1 at the
    // end of the first pass; keeps growing past 1 (a clip that does not loop holds its
    // last pose).
    float normalizedTime = 0.0f;
    float length = 0.0f;           // seconds of the state's clip (0 without one)
    float speed = 1.0f;            // the state's own speed
    float speedMultiplier = 1.0f;  // the animator's speed
    bool loop = false;

    // True for the state's name or its full path ("Base Layer.<name>").
    bool IsName(std::string_view name) const;
};

}  // namespace engine
