// The scene's audio service: owns the mixer and the device, keeps every AudioSource's
// state in step with the mixer once per frame, and runs the stream decoder thread when
// there is real output. The host creates it, registers it with
// scene.SetService<AudioSystem>() and adds it as a FrameStart hook of the main loop; it
// must outlive the scene's sources.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/IAudioDevice.h"
#include "engine/core/MainLoop.h"

namespace engine {

class AudioSource;

class AudioSystem : public IFrameHook {
public:
    // Starts the device at once; a device that cannot play leaves the system silent but
    // fully working (positions follow the engine clock).
    explicit AudioSystem(std::unique_ptr<IAudioDevice> device);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    AudioMixer& GetMixer() { return *m_Mixer; }
    IAudioDevice& GetDevice() { return *m_Device; }
    bool HasOutput() const { return m_Device->HasOutput(); }

    void SetMasterVolume(float volume) { m_Mixer->SetMasterVolume(volume); }
    float GetMasterVolume() const { return m_Mixer->GetMasterVolume(); }

    // FrameStart: the device advances positions (clock-driven devices), then every source
    // reads its voice, so a frame sees one consistent time per source.
    void OnFrame(FramePhase phase, float dt) override;

    // Asks the decoder thread to fill the streams now (after a play or a seek).
    void WakeDecoder();
    // The device's clock as this frame started (the moment the sources' heard positions
    // were read for): 0 without a device clock.
    double GetFrameNow() const { return m_FrameNow; }

private:
    friend class AudioSource;
    void Register(AudioSource* source);
    void Unregister(AudioSource* source);
    void DecoderLoop();

    std::unique_ptr<AudioMixer> m_Mixer;
    std::unique_ptr<IAudioDevice> m_Device;
    std::vector<AudioSource*> m_Sources;
    double m_FrameNow = 0.0;

    std::thread m_Decoder;
    std::mutex m_WakeLock;
    std::condition_variable m_Wake;
    bool m_WakeRequested = false;
    bool m_Quit = false;
};

}  // namespace engine
