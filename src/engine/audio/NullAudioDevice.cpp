/*
 * Gives the mixer a fixed output rate, then advances play positions by frame dt; Start returns
 * false, so AudioSystem launches no decoder thread.
 */
#include "engine/audio/NullAudioDevice.h"

#include "engine/audio/AudioMixer.h"

namespace engine {

bool NullAudioDevice::Start(AudioMixer& mixer) {
    mixer.SetOutputRate(kOutputRate);
    return false;
}

void NullAudioDevice::OnEngineFrame(AudioMixer& mixer, float dt) {
    mixer.AdvanceByClock(dt);
}

}  // namespace engine
