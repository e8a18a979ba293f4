// The camera's way to effect sounds (the countdown of the lead-in).
#pragma once

#include "foundation/Action.h"
#include "foundation/GlobalEnum.h"

namespace CarGame {

class CameraSounds {
public:
    CameraSounds() = delete;

    // Plays effect sound n, and tells the listener set below, if any.
    static void Play(GlobalEnum::EffectAudioType n);

    // Where Play goes; an empty Action silences it. Heap-free, like every call of a run.
    static void SetListener(const Action<int>& listener) { s_Listener = listener; }

private:
    static inline Action<int> s_Listener{};
};

}  // namespace CarGame
