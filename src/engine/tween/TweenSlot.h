// One pooled tween or sequence as the manager stores it. Internal to the tween module:
// game code holds Tween and Sequence handles, never a slot.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"
#include "engine/tween/TweenValue.h"

namespace engine {

inline constexpr std::int32_t kNoSlot = -1;

// A tween or callback placed on a sequence's timeline.
struct SequenceItem {
    float at = 0.0f;               // start on the sequence's timeline
    float length = 0.0f;           // delay plus every loop of the child
    std::int32_t child = kNoSlot;  // the nested tween, or kNoSlot for a callback
    std::function<void()> callback;
    bool fired = false;  // the callback ran in this forward pass
};

struct TweenSlot {
    enum class State : unsigned char { Free, Alive, Dead };
    enum class Kind : unsigned char { Tween, Sequence };

    std::uint32_t generation = 1;
    std::uint32_t epoch = 0;  // bumped by every jump in time, so an interrupted walk can tell
    State state = State::Free;
    Kind kind = Kind::Tween;
    TweenValueKind valueKind = TweenValueKind::Float;
    RotateMode rotateMode = RotateMode::Fast;
    Ease ease = Ease::Linear;
    LoopType loopType = LoopType::Restart;
    bool playing = true;
    bool autoKill = true;
    bool relative = false;
    bool from = false;            // values were taken at From()
    bool started = false;         // the delay has passed and OnStart ran
    bool valuesCaptured = false;  // start and end values are known
    bool completeFired = false;   // OnComplete ran in this play-through

    int loops = 1;
    float delay = 0.0f;
    float duration = 0.0f;
    double elapsed = 0.0;  // since the beginning, delay included; for a nested one, in its parent's time
    int completedLoops = 0;

    std::int32_t parent = kNoSlot;     // the sequence this one is nested in
    std::int32_t activePos = kNoSlot;  // place in the manager's list of top-level tweens
    const void* target = nullptr;

    // Values. For quaternions the change is kept as an angle about an axis.
    TweenValue endGiven;  // as the caller gave it (relative or absolute)
    TweenValue start;
    TweenValue change;
    float angle = 0.0f;
    Vector3 axis;
    AnyTweenAccessor access;

    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onStepComplete;
    std::function<void()> onComplete;
    std::function<void()> onKill;

    // Sequences: the timeline, where the next Join goes, the playhead last driven.
    std::vector<SequenceItem> items;
    float lastInsertAt = 0.0f;
    int seqLoop = 0;
    float seqPos = 0.0f;
    bool locked = false;  // sorted and started; nothing more may be added
};

}  // namespace engine
