/*
 * Hands an effect sound's number to the listener, then plays it if the manager exists.
 */
#include "game/camera/CameraSounds.h"

#include "audio_fx/EffectsAudioMgr.h"

namespace CarGame {

void CameraSounds::Play(GlobalEnum::EffectAudioType n) {
    s_Listener(static_cast<int>(n));
    if (EffectsAudioMgr* effects = EffectsAudioMgr::Instance()) effects->Play(n);
}

}  // namespace CarGame
