// The options and controls every tween handle shares, tweens and sequences alike. A
// handle is a slot index plus a generation: copy it, keep it across frames; once its
// tween is killed or finished (and its slot reused), every call does nothing and the
// queries report an inactive tween. Options are set before the tween starts.
#pragma once

#include <functional>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

namespace engine {

class TweenManager;
struct TweenSlot;

template <class Self>
class TweenControl {
public:
    TweenControl() = default;

    Self& SetEase(Ease ease);
    // Seconds to wait before starting; start values are read when the wait is over.
    Self& SetDelay(float seconds);
    // loops of kInfiniteLoops (-1) never end; 0 counts as 1.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart);
    // A finished tween is killed at once unless told otherwise; then it stays, complete,
    // until Restart or Kill.
    Self& SetAutoKill(bool autoKill);
    // What Kill(target) and IsTweening(target) match; the builders of TweenManager set it.
    Self& SetTarget(const void* target);

    Self& OnStart(std::function<void()> callback);         // once, when the delay is over
    Self& OnUpdate(std::function<void()> callback);        // after each change of value
    Self& OnStepComplete(std::function<void()> callback);  // at the end of each loop
    Self& OnComplete(std::function<void()> callback);      // once, at the end of the last loop
    Self& OnKill(std::function<void()> callback);          // once, when the tween goes away

    Self& Pause();
    Self& Play();
    // Back to the beginning, playing; start values already read are kept.
    Self& Restart(bool includeDelay = true);
    // Jumps to the end (of the current loop, when loops are infinite), firing what is due.
    void Complete();
    void Kill(bool complete = false);

    bool IsActive() const;    // alive: not killed, not handed out again
    bool IsPlaying() const;   // alive, not paused and not finished
    bool IsComplete() const;  // alive and finished (only with SetAutoKill(false))
    // 0 to 1 over the whole tween (every loop) or over the current loop.
    float ElapsedPercentage(bool includeLoops = true) const;
    // Seconds without the delay; infinite loops give infinity.
    float Duration(bool includeLoops = true) const;
    int CompletedLoops() const;
    const void* GetTarget() const;
    TweenId GetId() const { return m_Id; }

    bool operator==(const TweenControl&) const = default;

protected:
    TweenControl(TweenManager* manager, TweenId id) : m_Manager(manager), m_Id(id) {}
    TweenSlot* Slot() const;
    Self& Me() { return static_cast<Self&>(*this); }

    TweenManager* m_Manager = nullptr;
    TweenId m_Id;
};

}  // namespace engine
