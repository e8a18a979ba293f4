// The car's few calls into parts of the game built elsewhere (effect sounds, the song
// player, the panel manager), kept in one place so wiring them is one edit each. Until
// a hook is installed a call does nothing (the panel query answers "not open").
#pragma once

#include "foundation/Action.h"
#include "foundation/GlobalEnum.h"

namespace CarGame {

class CarSeams {
public:
    // Wired to EffectsAudioMgr::Play when it lands.
    static void PlaySound(GlobalEnum::EffectAudioType type);
    // Wired to MusicAudioMgr::StopAll when it lands.
    static void StopAllMusic();
    // Wired to UIManager::IsOpen for PlayingPanel when it lands.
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
