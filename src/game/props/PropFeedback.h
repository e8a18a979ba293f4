// The sounds and vibrations props ask for when touched: EffectsAudioMgr::Play(SoundPath(n),
// no loop, volume 1, no completion) and the device tools' 30 ms vibration, and an optional
// listener that follows them.
#pragma once

#include <string_view>

#include "foundation/GlobalEnum.h"

namespace CarGame {

class PropFeedback {
public:
    static constexpr int kVibrateMilliseconds = 30;

    // Whoever wants to follow the requests (the audio wiring, tests).
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void OnSound(GlobalEnum::EffectAudioType type) { (void)type; }
        virtual void OnVibrate(int milliseconds) { (void)milliseconds; }
    };

    // "sound N": the effect sound of that number.
    static void PlaySound(GlobalEnum::EffectAudioType type);
    // The sound of a touch made secondsAgo before this frame's start (its moment within
    // the frame), so it follows the touch by the same delay at any frame rate.
    static void PlaySoundAsOf(GlobalEnum::EffectAudioType type, double secondsAgo);
    // A short vibration, only when the player has vibration on.
    static void VibrateIfOn(int milliseconds = kVibrateMilliseconds);
    // "Audio/N" for sound N, built once so playing a sound never builds a string.
    static std::string_view SoundPath(GlobalEnum::EffectAudioType type);

    // One listener at a time; null removes it.
    static void SetListener(Listener* listener) { s_Listener = listener; }

private:
    static inline Listener* s_Listener = nullptr;
};

}  // namespace CarGame
