// The sound card, through SDL2 audio. When no device can be opened (no sound card, no
// driver) it notes why in the log and carries on as the null device would: no sound,
// positions advanced by the engine clock. A device that goes away while playing
// (headphones unplugged) is the same from then on: the song plays on silently by the
// clock, the loss is said once, and the next device to arrive is opened in its place.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/IAudioDevice.h"

namespace engine {

struct SdlAudioConfig {
    int frequency = 48000;    // asked for; the driver may choose another
    int bufferFrames = 1024;  // per callback: about 21 ms at 48 kHz
};

// What the device needs of the sound library: SDL's own, or a stand-in in tests.
class AudioOutput {
public:
    struct Opened {
        std::uint32_t id = 0;  // 0: none could be opened
        int rate = 0;
        std::string description;
    };
    virtual ~AudioOutput() = default;
    // Brings the library's audio up; false (with why) when it cannot.
    virtual bool Init(std::string& error) = 0;
    virtual void Quit() = 0;
    // Opens the default output, pulling from mixer, and starts it playing.
    virtual Opened Open(AudioMixer& mixer, const SdlAudioConfig& config, std::string& error) = 0;
    virtual void Close(std::uint32_t id) = 0;
    // The output went away (SDL stops a device that was removed).
    virtual bool IsGone(std::uint32_t id) const = 0;
};

class SdlAudioDevice : public IAudioDevice {
public:
    explicit SdlAudioDevice(const SdlAudioConfig& config = {}, std::unique_ptr<AudioOutput> output = nullptr);
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    bool Start(AudioMixer& mixer) override;
    void Stop() override;
    bool HasOutput() const override { return m_Device != 0; }
    // Notices a lost output and, once one was announced, opens the new one; meanwhile
    // advances positions by the clock.
    void OnEngineFrame(AudioMixer& mixer, float dt) override;
    std::string GetDescription() const override { return m_Description; }
    // Seconds on the steady clock that stamps each mix.
    double Now() const override;

    // An output device arrived (SDL_AUDIODEVICEADDED): after a loss, the next frame opens it.
    void OnDeviceAdded() { m_Arrived = true; }
    // An output went away (SDL_AUDIODEVICEREMOVED): when it was this one, the next frame
    // plays on silently.
    void OnDeviceRemoved(std::uint32_t which) { m_Removed = m_Removed || (which != 0 && which == m_Device); }
    // Whether the device was lost while playing and none has replaced it yet.
    bool IsLost() const { return m_Lost; }

private:
    bool Open(AudioMixer& mixer);
    void Lose();

    SdlAudioConfig m_Config;
    std::unique_ptr<AudioOutput> m_Output;
    std::uint32_t m_Device = 0;  // SDL_AudioDeviceID
    bool m_Started = false;
    bool m_SubsystemUp = false;
    bool m_Lost = false;
    bool m_Arrived = false;
    bool m_Removed = false;
    std::string m_Description = "not started";
};

}  // namespace engine
