// Handle to a sequence: a timeline of tweens, intervals and callbacks played as one
// tween. Build it before it starts (the first update after it is created); a tween put
// into a sequence is driven by it from then on and cannot be controlled on its own.
#pragma once

#include <functional>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenControl.h"

namespace engine {

class Sequence : public TweenControl<Sequence> {
public:
    Sequence() = default;

    // At the end of the timeline.
    Sequence& Append(const Tween& tween);
    Sequence& Append(const Sequence& sequence);
    // At the start time of the item added last.
    Sequence& Join(const Tween& tween);
    Sequence& Join(const Sequence& sequence);
    // At the given time; the timeline grows when the tween ends past its end.
    Sequence& Insert(float at, const Tween& tween);
    Sequence& Insert(float at, const Sequence& sequence);
    Sequence& AppendInterval(float seconds);
    // Moves everything already placed later by the interval.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float at, std::function<void()> callback);

private:
    friend class TweenManager;
    Sequence(TweenManager* manager, TweenId id) : TweenControl(manager, id) {}
};

}  // namespace engine
