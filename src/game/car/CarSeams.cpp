/*
 * Passes each sound or music stop first to its hook and then to the audio manager, if there is
 * one; all hooks live in one static object made on first use.
 */
#include "game/car/CarSeams.h"

#include "audio_fx/EffectsAudioMgr.h"
#include "audio_fx/MusicAudioMgr.h"

namespace CarGame {

CarSeams::Hooks& CarSeams::GetHooks() {
    static Hooks hooks;
    return hooks;
}

void CarSeams::ResetHooks() {
    // Assigned in place, so references from GetHooks stay valid.
    GetHooks() = Hooks{};
}

void CarSeams::PlaySound(GlobalEnum::EffectAudioType type) {
    GetHooks().playSound(type);
    if (EffectsAudioMgr* effects = EffectsAudioMgr::Instance()) effects->Play(type);
}

void CarSeams::StopAllMusic() {
    GetHooks().stopAllMusic();
    if (MusicAudioMgr* music = MusicAudioMgr::Instance()) music->StopAll();
}

bool CarSeams::IsPlayingPanelOpen() {
    // Copied first, so the null test and the call use the same pointer.
    auto query = GetHooks().isPlayingPanelOpen;
    return query != nullptr && query();
}

}  // namespace CarGame
