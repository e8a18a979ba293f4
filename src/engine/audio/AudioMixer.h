// Mixes the playing voices into interleaved float stereo at the output rate.
//
// Threads: the main thread configures voices; the device's audio thread calls Mix; a
// decoder thread (or a test, by hand) calls DecodeAhead to keep each streamed voice's
// ring of decoded frames full. One mutex guards the voice table and is held only for
// table work and the mix itself (no file access, decoding or allocation happens under
// it), so the audio thread never waits on a decode. Clips are resampled to the output
// rate by linear interpolation between neighbouring frames: cheap, and clean enough for
// music and effects that are already near the output rate.
//
// Play positions advance in one of two ways: by what Mix actually renders (a real
// device) or by AdvanceByClock, the engine's frame time (no device, deterministic).
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

namespace engine {

class AudioClip;
class VorbisDecoder;

enum class VoiceState { Stopped, Playing, Paused };

// What the main thread may read back about a voice.
struct VoiceStatus {
    VoiceState state = VoiceState::Stopped;
    double seconds = 0.0;  // play position within the clip (the next sample to be mixed)
    // The clip position of the sample being heard at the time asked for: interpolated from
    // the last mix's time stamp, less the output latency; equals seconds without a device.
    double heardSeconds = 0.0;
    bool ended = false;  // a one-shot voice reached the end of its clip
};

struct VoiceSettings {
    bool loop = false;
    float volume = 1.0f;  // 0..1
    float pitch = 1.0f;   // playback rate, 0..kMaxPitch
    bool mute = false;
};

class AudioMixer {
public:
    using VoiceId = int;
    static constexpr VoiceId kNoVoice = -1;
    static constexpr int kMaxVoices = 128;
    static constexpr float kMaxPitch = 3.0f;
    // A one-shot voice within half a frame of its clip's end has ended: frame times summed
    // in float never land on the end exactly.
    static constexpr double kEndTolerance = 0.5;
    // Decoded look-ahead of a streamed voice, in floats (0.68 s of 48 kHz stereo).
    static constexpr int kRingFloats = 65536;

    explicit AudioMixer(int outputRate = 48000);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // Set before a device starts pulling; later changes apply from the next mix.
    void SetOutputRate(int rate);
    int GetOutputRate() const;
    void SetMasterVolume(float volume);
    float GetMasterVolume() const;

    // --- main thread ---
    // A free voice, stopped and empty; kNoVoice when all are busy.
    VoiceId AcquireVoice();
    void ReleaseVoice(VoiceId voice);
    // Changing the clip stops the voice and moves it to the start.
    void SetVoiceClip(VoiceId voice, std::shared_ptr<const AudioClip> clip);
    void SetVoiceSettings(VoiceId voice, const VoiceSettings& settings);
    void SetVoiceState(VoiceId voice, VoiceState state);
    void SeekVoice(VoiceId voice, double seconds);
    // The voice's first sample is mixed at that moment on the clock that stamps Mix (its
    // frame within the buffer, or a later buffer), not at the start of the next mix.
    // Cleared by that mix; a moment not after 0 (no device clock) starts at the next mix.
    void StartVoiceAt(VoiceId voice, double when);
    // Seconds each device call mixes (its frames at the output rate); 0 before the first.
    double GetMixPeriod() const { return m_MixPeriod.load(std::memory_order_relaxed); }
    // now: seconds on the clock that stamps Mix (the device's), for heardSeconds.
    VoiceStatus GetVoiceStatus(VoiceId voice, double now = 0.0) const;
    // Seconds from a sample's mix to its being heard: the device's estimate of its queue.
    void SetOutputLatency(double seconds);
    double GetOutputLatency() const;
    // Moves every playing voice on by seconds of engine time (devices without output).
    void AdvanceByClock(double seconds);
    // Refills every streamed voice from where it now is (its positions moved by the clock
    // while no device played it).
    void RestartStreams();

    // --- audio thread ---
    // Writes frames of interleaved stereo to out and advances the voices by what it wrote.
    // callbackTime: when the device asked for them, on the device's clock; the voices'
    // heard positions are interpolated from it.
    void Mix(float* out, int frames, double callbackTime = 0.0);

    // --- decoder thread ---
    // Opens, seeks and refills the rings of streamed voices. Serialised with itself.
    void DecodeAhead();

    // Frames rendered by Mix so far, and output frames a streamed voice sat silent
    // because its ring had not been filled in time.
    unsigned long long GetMixedFrames() const { return m_MixedFrames.load(); }
    unsigned long long GetUnderrunFrames() const { return m_UnderrunFrames.load(); }

private:
    struct Voice;
    struct Producer;

    bool Valid(VoiceId voice) const;
    void EndVoice(Voice& v);
    // Wraps a looping voice past its end; ends a one-shot one there. False once ended.
    bool WrapOrEnd(Voice& v, double endAt);
    // Renders one voice into out; returns underrun frames.
    int MixVoice(Voice& v, float* out, int frames, float gain);
    void DecodeVoice(int index);

    mutable std::mutex m_Lock;
    std::unique_ptr<Voice[]> m_Voices;
    int m_OutputRate;
    double m_OutputLatency = 0.0;
    std::atomic<double> m_MixPeriod{0.0};
    float m_MasterVolume = 1.0f;
    bool m_WarnedBusy = false;

    std::mutex m_DecodeLock;  // held for a whole DecodeAhead pass
    std::unique_ptr<Producer[]> m_Producers;

    std::atomic<unsigned long long> m_MixedFrames{0};
    std::atomic<unsigned long long> m_UnderrunFrames{0};
};

}  // namespace engine
