// The car's few calls into parts of the game built elsewhere (effect sounds, the song
// player, the panel manager), kept in one place. Sounds and the song stop reach their
// managers and also tell an installed hook (tests listen there); the panel query asks
// its hook and answers "not open" without one.
#pragma once

#include "foundation/Action.h"
#include "foundation/GlobalEnum.h"

namespace CarGame {

class CarSeams {
public:
    // EffectsAudioMgr::Play.
    static void PlaySound(GlobalEnum::EffectAudioType type);
    // MusicAudioMgr::StopAll.
    static void StopAllMusic();
    // Whether the playing screen shows (installed by the playing screen when it exists).
    static bool IsPlayingPanelOpen();

    // The hooks behind the calls above; an empty hook makes its call do nothing.
    struct Hooks {
        Action<GlobalEnum::EffectAudioType> playSound;
        Action<> stopAllMusic;
        bool (*isPlayingPanelOpen)() = nullptr;
    };
    static Hooks& GetHooks();
    // Empties every hook.
    static void ResetHooks();
};

}  // namespace CarGame
