// Small shared types of the tween module: loop kinds, rotation modes, tween identity.
#pragma once

#include <cstdint>

namespace engine {

// How a looping tween begins its next loop.
enum class LoopType : unsigned char {
    Restart,      // jump back to the start value
    Yoyo,         // play backwards, then forwards again
    Incremental,  // continue from where the last loop ended (a move keeps going)
};

// How a tween of Euler angles finds its way to the end angles.
enum class RotateMode : unsigned char {
    Fast,           // each angle takes the shorter way round (never more than 180 degrees)
    FastBeyond360,  // the angles are interpolated as given, so 0 to 720 turns twice
};

inline constexpr int kInfiniteLoops = -1;

// A pooled slot and the generation it was handed out in; a handle whose generation no
// longer matches refers to a tween that is gone.
struct TweenId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 is never handed out
    bool operator==(const TweenId&) const = default;
};

}  // namespace engine
