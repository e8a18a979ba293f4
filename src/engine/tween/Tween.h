// Handle to one tween of a value (a number, vector, colour or rotation) made by
// TweenManager. See TweenControl for what every handle offers.
#pragma once

#include "engine/tween/TweenControl.h"

namespace engine {

class Tween : public TweenControl<Tween> {
public:
    Tween() = default;

    // The end value is added to the value read at the start.
    Tween& SetRelative(bool relative = true);
    // Plays backwards: the target jumps now to the end value (the current value plus the
    // end value when relative) and tweens back to the value it has now.
    Tween& From(bool relative = false);

private:
    friend class TweenManager;
    friend class Sequence;
    Tween(TweenManager* manager, TweenId id) : TweenControl(manager, id) {}
};

}  // namespace engine
