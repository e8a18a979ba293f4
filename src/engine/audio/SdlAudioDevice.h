// The sound card, through SDL2 audio. When no device can be opened (no sound card, no
// driver) it says so once in the log and carries on as the null device would: no sound,
// positions advanced by the engine clock.
#pragma once

#include <chrono>
#include <cstdint>

#include "engine/audio/IAudioDevice.h"

namespace engine {

struct SdlAudioConfig {
    int frequency = 48000;    // asked for; the driver may choose another
    int bufferFrames = 1024;  // per callback: about 21 ms at 48 kHz
};

class SdlAudioDevice : public IAudioDevice {
public:
    explicit SdlAudioDevice(const SdlAudioConfig& config = {});
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    bool Start(AudioMixer& mixer) override;
    void Stop() override;
    bool HasOutput() const override { return m_Device != 0; }
    void OnEngineFrame(AudioMixer& mixer, float dt) override;
    std::string GetDescription() const override { return m_Description; }
    // Seconds since the device was made, on the steady clock.
    double Now() const override;

private:
    static void FillBuffer(void* userdata, std::uint8_t* stream, int len);

    SdlAudioConfig m_Config;
    AudioMixer* m_Mixer = nullptr;
    const std::chrono::steady_clock::time_point m_Epoch = std::chrono::steady_clock::now();
    std::uint32_t m_Device = 0;  // SDL_AudioDeviceID
    bool m_Started = false;
    bool m_SubsystemUp = false;
    std::string m_Description = "not started";
};

}  // namespace engine
