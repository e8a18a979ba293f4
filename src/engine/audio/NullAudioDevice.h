// The device of headless runs: no output; play positions advance by the engine's frame
// time, so a run gives the same positions on every machine.
#pragma once

#include "engine/audio/IAudioDevice.h"

namespace engine {

class NullAudioDevice : public IAudioDevice {
public:
    static constexpr int kOutputRate = 48000;

    bool Start(AudioMixer& mixer) override;
    void Stop() override {}
    bool HasOutput() const override { return false; }
    void OnEngineFrame(AudioMixer& mixer, float dt) override;
    std::string GetDescription() const override { return "no sound (engine clock)"; }
};

}  // namespace engine
