// Easing curves: map a tween's linear progress in [0, 1] to the progress it shows.
#pragma once

namespace engine {

// Every curve starts at 0 and ends at 1; Back and Elastic overshoot in between.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The number of curves, for code that walks them all.
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// The curve's value at progress t; t is clamped to [0, 1].
float EvaluateEase(Ease ease, float t);

}  // namespace engine
