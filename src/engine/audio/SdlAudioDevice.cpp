#include "engine/audio/SdlAudioDevice.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <chrono>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"

namespace engine {

namespace {}  // namespace

// Runs on SDL's audio thread.
void SdlAudioDevice::FillBuffer(void* userdata, Uint8* stream, int len) {
    auto* self = static_cast<SdlAudioDevice*>(userdata);
    const int frames = len / static_cast<int>(2 * sizeof(float));
    self->m_Mixer->Mix(reinterpret_cast<float*>(stream), frames, self->Now());
}

double SdlAudioDevice::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_Epoch).count();
}

SdlAudioDevice::SdlAudioDevice(const SdlAudioConfig& config) : m_Config(config) {}

SdlAudioDevice::~SdlAudioDevice() {
    Stop();
}

bool SdlAudioDevice::Start(AudioMixer& mixer) {
    if (m_Started) return HasOutput();
    m_Started = true;
    auto fallBack = [&](const char* step) {
        m_Description = std::string("no sound (") + step + ": " + SDL_GetError() + ")";
        Log(LogLevel::Warning, "audio: no sound device, playing on without sound; " + m_Description);
        return false;
    };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fallBack("audio init failed");
    m_SubsystemUp = true;

    SDL_AudioSpec want{};
    want.freq = m_Config.frequency > 0 ? m_Config.frequency : 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(m_Config.bufferFrames > 0 ? m_Config.bufferFrames : 1024);
    want.callback = FillBuffer;
    want.userdata = this;
    m_Mixer = &mixer;
    SDL_AudioSpec have{};
    // SDL converts from float stereo itself when the hardware wants something else; only
    // the rate and buffer size may follow the device, and the mixer resamples to the rate.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(
        nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (device == 0) {
        fallBack("no device opened");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_SubsystemUp = false;
        return false;
    }
    m_Device = device;
    mixer.SetOutputRate(have.freq);  // the device starts paused, so no mix has run yet
    // SDL reports no latency. A callback fills the buffer that plays after the one being
    // heard, so a mixed sample is heard about one buffer after its callback.
    mixer.SetOutputLatency(static_cast<double>(have.samples) / have.freq);
    const char* driver = SDL_GetCurrentAudioDriver();
    m_Description = std::string("SDL ") + (driver ? driver : "?") + " at " + std::to_string(have.freq) +
                    " Hz, " + std::to_string(have.samples) + " frames a buffer";
    Log(LogLevel::Info, "audio: " + m_Description);
    SDL_PauseAudioDevice(m_Device, 0);
    return true;
}

void SdlAudioDevice::Stop() {
    if (m_Device != 0) {
        SDL_CloseAudioDevice(m_Device);  // waits for a callback in progress
        m_Device = 0;
    }
    if (m_SubsystemUp) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_SubsystemUp = false;
    }
}

void SdlAudioDevice::OnEngineFrame(AudioMixer& mixer, float dt) {
    // With a device, positions follow what the callback mixed; without one, the clock.
    if (m_Device == 0) mixer.AdvanceByClock(dt);
}

}  // namespace engine
