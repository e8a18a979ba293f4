#include "engine/audio/SdlAudioDevice.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// The clock that stamps each mix, read by the main thread to interpolate heard
// positions between callbacks: seconds on the steady clock since the program began.
const std::chrono::steady_clock::time_point kEpoch = std::chrono::steady_clock::now();

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - kEpoch).count();
}

// Runs on SDL's audio thread.
void SDLCALL FillBuffer(void* userdata, Uint8* stream, int len) {
    const int frames = len / static_cast<int>(2 * sizeof(float));
    static_cast<AudioMixer*>(userdata)->Mix(reinterpret_cast<float*>(stream), frames, SteadySeconds());
}

// The sound libraries below SDL (ALSA's above all) print their own complaints to
// standard error when there is no card; SDL_GetError says the same in one line, which
// goes to the log instead. Standard error is quiet only for the duration of the call.
class QuietStandardError {
public:
    QuietStandardError() {
        std::fflush(stderr);
        m_Saved = ::dup(STDERR_FILENO);
        const int devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (m_Saved >= 0 && devNull >= 0) ::dup2(devNull, STDERR_FILENO);
        if (devNull >= 0) ::close(devNull);
    }
    ~QuietStandardError() {
        if (m_Saved < 0) return;
        ::dup2(m_Saved, STDERR_FILENO);
        ::close(m_Saved);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int m_Saved = -1;
};

class SdlOutput : public AudioOutput {
public:
    bool Init(std::string& error) override {
        QuietStandardError quiet;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) return true;
        error = std::string("audio init failed: ") + SDL_GetError();
        return false;
    }
    void Quit() override { SDL_QuitSubSystem(SDL_INIT_AUDIO); }

    Opened Open(AudioMixer& mixer, const SdlAudioConfig& config, std::string& error) override {
        SDL_AudioSpec want{};
        want.freq = config.frequency > 0 ? config.frequency : 48000;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = static_cast<Uint16>(config.bufferFrames > 0 ? config.bufferFrames : 1024);
        want.callback = FillBuffer;
        want.userdata = &mixer;
        SDL_AudioSpec have{};
        // SDL converts from float stereo itself when the hardware wants something else;
        // only the rate and buffer size may follow the device, and the mixer resamples.
        SDL_AudioDeviceID device = 0;
        {
            QuietStandardError quiet;
            device = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                         SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
        }
        if (device == 0) {
            error = std::string("no device opened: ") + SDL_GetError();
            return {};
        }
        mixer.SetOutputRate(have.freq);  // the device starts paused, so no mix has run yet
        // SDL reports no latency. A callback fills the buffer that plays after the one being
        // heard, so a mixed sample is heard about one buffer after its callback.
        mixer.SetOutputLatency(static_cast<double>(have.samples) / have.freq);
        const char* driver = SDL_GetCurrentAudioDriver();
        Opened opened{device, have.freq,
                      std::string("SDL ") + (driver ? driver : "?") + " at " + std::to_string(have.freq) +
                          " Hz, " + std::to_string(have.samples) + " frames a buffer"};
        SDL_PauseAudioDevice(device, 0);
        return opened;
    }
    void Close(std::uint32_t id) override { SDL_CloseAudioDevice(id); }  // waits for a callback in progress
    bool IsGone(std::uint32_t id) const override { return SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_STOPPED; }
};

}  // namespace

double SdlAudioDevice::Now() const {
    return SteadySeconds();
}

SdlAudioDevice::SdlAudioDevice(const SdlAudioConfig& config, std::unique_ptr<AudioOutput> output)
    : m_Config(config), m_Output(output ? std::move(output) : std::make_unique<SdlOutput>()) {}

SdlAudioDevice::~SdlAudioDevice() {
    Stop();
}

bool SdlAudioDevice::Start(AudioMixer& mixer) {
    if (m_Started) return HasOutput();
    m_Started = true;
    std::string error;
    if (!m_Output->Init(error)) {
        m_Description = "no sound (" + error + ")";
        Log(LogLevel::Info, "audio: no sound device: playing silently; " + m_Description);
        return false;
    }
    m_SubsystemUp = true;
    if (!Open(mixer)) {
        Log(LogLevel::Info, "audio: no sound device: playing silently; " + m_Description);
        m_Output->Quit();
        m_SubsystemUp = false;
        return false;
    }
    Log(LogLevel::Info, "audio: " + m_Description);
    return true;
}

bool SdlAudioDevice::Open(AudioMixer& mixer) {
    std::string error;
    AudioOutput::Opened opened = m_Output->Open(mixer, m_Config, error);
    if (opened.id == 0) {
        m_Description = "no sound (" + error + ")";
        return false;
    }
    m_Device = opened.id;
    m_Description = std::move(opened.description);
    return true;
}

void SdlAudioDevice::Lose() {
    m_Output->Close(m_Device);
    m_Device = 0;
    m_Lost = true;
    m_Arrived = false;
    m_Description = "the sound device went away";
    // Said once per loss, in a fixed text: it may come in the middle of a run.
    Log(LogLevel::Warning, "audio: the sound device went away: playing on silently");
}

void SdlAudioDevice::Stop() {
    if (m_Device != 0) {
        m_Output->Close(m_Device);
        m_Device = 0;
    }
    if (m_SubsystemUp) {
        m_Output->Quit();
        m_SubsystemUp = false;
    }
}

void SdlAudioDevice::OnEngineFrame(AudioMixer& mixer, float dt) {
    if (m_Device != 0 && (m_Removed || m_Output->IsGone(m_Device))) Lose();
    m_Removed = false;
    // With a device, positions follow what the callback mixed; without one, the clock.
    if (m_Device != 0) return;
    mixer.AdvanceByClock(dt);
    if (!m_Lost || !m_Arrived) return;
    m_Arrived = false;
    mixer.RestartStreams();
    if (!Open(mixer)) {
        Log(LogLevel::Info, "audio: a sound device arrived but cannot be opened; " + m_Description);
        return;
    }
    m_Lost = false;
    Log(LogLevel::Info, "audio: sound again: " + m_Description);
}

}  // namespace engine
