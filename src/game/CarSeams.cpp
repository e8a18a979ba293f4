/*
 * Routes the car's sound, music and panel calls through one static set of hooks; the panel query
 * is a plain pointer, so null is tested first.
 */
#include "game/CarSeams.h"

namespace CarGame {

CarSeams::Hooks& CarSeams::GetHooks() {
    static Hooks hooks;
    return hooks;
}

void CarSeams::ResetHooks() {
    GetHooks() = Hooks{};
}

void CarSeams::PlaySound(GlobalEnum::EffectAudioType type) {
    GetHooks().playSound(type);
}

void CarSeams::StopAllMusic() {
    GetHooks().stopAllMusic();
}

bool CarSeams::IsPlayingPanelOpen() {
    auto query = GetHooks().isPlayingPanelOpen;
    return query != nullptr && query();
}

}  // namespace CarGame
