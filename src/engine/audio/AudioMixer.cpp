#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioClip.h"
#include "engine/audio/VorbisDecoder.h"
#include "engine/core/Log.h"

namespace engine {

// One voice of the table. Everything here is read and written under m_Lock; the ring's
// samples are the one exception, written by the producer into the free part of the ring
// (beyond writeIndex) before it publishes them by moving writeIndex under the lock.
struct AudioMixer::Voice {
    bool inUse = false;
    std::shared_ptr<const AudioClip> clip;
    const float* data = nullptr;  // decoded clips
    long long frames = 0;
    int channels = 1;
    int rate = 48000;
    bool streamed = false;

    VoiceSettings settings;
    VoiceState state = VoiceState::Stopped;
    long long frame = 0;  // play position: whole frames into the clip...
    double frac = 0.0;    // ...and the fraction towards the next one
    bool ended = false;

    // The last mix of this voice: the position it started at, when, and how far it went
    // (clip seconds). Invalid until a mix follows a play, seek or clip change.
    bool mixKnown = false;
    double mixStart = 0.0;
    double mixTime = 0.0;
    double mixSpan = 0.0;
    // When its first sample is due, on the clock that stamps Mix; negative: at the next mix.
    double startAt = -1.0;

    // Streaming. The main thread bumps seekGen whenever the ring's contents become wrong
    // (new clip, seek); the producer refills from the new position and then sets ringGen to
    // match. Until they match, the voice is silent and holds its position.
    unsigned seekGen = 1;
    unsigned ringGen = 0;
    float* ring = nullptr;             // kRingFloats floats, owned by the voice's Producer
    // Ring frame n sits at slot n % capacity, so writeIndex - readIndex is the number of frames
    // waiting, even after both have passed the capacity.
    unsigned long long readIndex = 0;  // ring frames, counted up forever
    unsigned long long writeIndex = 0;
    bool ringAtEnd = false;  // the producer reached the end of a one-shot stream
    bool streamFailed = false;
};

// The decoder side of a streamed voice, touched only under m_DecodeLock.
struct AudioMixer::Producer {
    std::shared_ptr<const AudioClip> clip;
    std::unique_ptr<VorbisDecoder> decoder;
    // Allocated on the voice's first stream and kept afterwards, so the raw pointer in Voice::ring
    // stays valid for later clips too.
    std::unique_ptr<float[]> ring;
    bool atEnd = false;
};

AudioMixer::AudioMixer(int outputRate)
    : m_Voices(std::make_unique<Voice[]>(kMaxVoices)),
      m_OutputRate(outputRate > 0 ? outputRate : 48000),
      m_Producers(std::make_unique<Producer[]>(kMaxVoices)) {}

// Defined here because the unique_ptr arrays need the full Voice and Producer types to destroy
// them.
AudioMixer::~AudioMixer() = default;

void AudioMixer::SetOutputRate(int rate) {
    std::lock_guard lock(m_Lock);
    if (rate > 0) m_OutputRate = rate;
}

int AudioMixer::GetOutputRate() const {
    std::lock_guard lock(m_Lock);
    return m_OutputRate;
}

void AudioMixer::SetMasterVolume(float volume) {
    std::lock_guard lock(m_Lock);
    m_MasterVolume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

float AudioMixer::GetMasterVolume() const {
    std::lock_guard lock(m_Lock);
    return m_MasterVolume;
}

// Reads the table, so callers hold m_Lock already; a std::mutex must not be locked twice by one
// thread.
bool AudioMixer::Valid(VoiceId voice) const {
    return voice >= 0 && voice < kMaxVoices && m_Voices[voice].inUse;
}

AudioMixer::VoiceId AudioMixer::AcquireVoice() {
    {
        std::lock_guard lock(m_Lock);
        for (int i = 0; i < kMaxVoices; ++i) {
            Voice& v = m_Voices[i];
            if (v.inUse) continue;
            v.inUse = true;
            v.settings = {};
            v.state = VoiceState::Stopped;
            v.frame = 0;
            v.frac = 0.0;
            v.ended = false;
            v.streamFailed = false;
            v.mixKnown = false;
            v.startAt = -1.0;
            ++v.seekGen;
            m_WarnedBusy = false;
            return i;
        }
        if (m_WarnedBusy) return kNoVoice;
        m_WarnedBusy = true;
    }
    Log(LogLevel::Warning,
        "audio: all " + std::to_string(kMaxVoices) + " voices are busy; a sound is dropped");
    return kNoVoice;
}

void AudioMixer::ReleaseVoice(VoiceId voice) {
    std::shared_ptr<const AudioClip> old;  // freed after the lock, not under it
    std::lock_guard lock(m_Lock);
    if (!Valid(voice)) return;
    Voice& v = m_Voices[voice];
    old = std::move(v.clip);
    v.inUse = false;
    v.data = nullptr;
    v.streamed = false;
    v.state = VoiceState::Stopped;
    ++v.seekGen;
}

void AudioMixer::SetVoiceClip(VoiceId voice, std::shared_ptr<const AudioClip> clip) {
    std::shared_ptr<const AudioClip> old;
    std::lock_guard lock(m_Lock);
    if (!Valid(voice)) return;
    Voice& v = m_Voices[voice];
    old = std::move(v.clip);
    v.clip = std::move(clip);
    v.state = VoiceState::Stopped;
    v.frame = 0;
    v.frac = 0.0;
    v.ended = false;
    v.streamFailed = false;
    v.mixKnown = false;
    v.startAt = -1.0;
    ++v.seekGen;
    if (v.clip) {
        v.streamed = v.clip->IsStreamed();
        v.data = v.streamed ? nullptr : v.clip->GetData().data();
        v.frames = v.clip->GetSamples();
        v.channels = v.clip->GetChannels();
        v.rate = v.clip->GetFrequency();
    } else {
        v.streamed = false;
        v.data = nullptr;
        v.frames = 0;
    }
}

void AudioMixer::SetVoiceSettings(VoiceId voice, const VoiceSettings& settings) {
    std::lock_guard lock(m_Lock);
    if (!Valid(voice)) return;
    VoiceSettings& s = m_Voices[voice].settings;
    s.loop = settings.loop;
    s.mute = settings.mute;
    // std::clamp does not filter out NaN, so it is caught first: a bad volume becomes silence, a
    // bad pitch normal speed.
    s.volume = std::isfinite(settings.volume) ? std::clamp(settings.volume, 0.0f, 1.0f) : 0.0f;
    s.pitch = std::isfinite(settings.pitch) ? std::clamp(settings.pitch, 0.0f, kMaxPitch) : 1.0f;
}

void AudioMixer::SetVoiceState(VoiceId voice, VoiceState state) {
    std::lock_guard lock(m_Lock);
    if (!Valid(voice)) return;
    Voice& v = m_Voices[voice];
    if (state == VoiceState::Playing && !v.clip) return;
    if (v.state != state) v.mixKnown = false;
    v.state = state;
    if (state != VoiceState::Stopped) v.ended = false;
}

void AudioMixer::SeekVoice(VoiceId voice, double seconds) {
    std::lock_guard lock(m_Lock);
    if (!Valid(voice)) return;
    Voice& v = m_Voices[voice];
    if (v.frames <= 0) return;
    const double pos =
        std::clamp(std::isfinite(seconds) ? seconds * v.rate : 0.0, 0.0, static_cast<double>(v.frames));
    v.frame = static_cast<long long>(pos);
    v.frac = pos - static_cast<double>(v.frame);
    v.ended = false;
    v.mixKnown = false;
    ++v.seekGen;
}

void AudioMixer::StartVoiceAt(VoiceId voice, double when) {
    std::lock_guard lock(m_Lock);
    if (!Valid(voice)) return;
    m_Voices[voice].startAt = std::isfinite(when) && when > 0.0 ? when : -1.0;
}

void AudioMixer::SetOutputLatency(double seconds) {
    std::lock_guard lock(m_Lock);
    m_OutputLatency = std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0;
}

double AudioMixer::GetOutputLatency() const {
    std::lock_guard lock(m_Lock);
    return m_OutputLatency;
}

VoiceStatus AudioMixer::GetVoiceStatus(VoiceId voice, double now) const {
    std::lock_guard lock(m_Lock);
    if (!Valid(voice)) return {};
    const Voice& v = m_Voices[voice];
    const double seconds = (static_cast<double>(v.frame) + v.frac) / v.rate;
    double heard = seconds;
    if (v.state == VoiceState::Playing) {
        const double lag = m_OutputLatency * v.settings.pitch;
        if (v.mixKnown) {
            // Between callbacks the sound moves on in real time, but never past what was
            // mixed: a device that stops calling holds the position.
            const double since = std::max(0.0, now - v.mixTime) * v.settings.pitch;
            heard = v.mixStart - lag + std::min(since, v.mixSpan);
        } else {
            heard = seconds - lag;  // nothing mixed from here yet: heard a latency later
        }
    }
    return {v.state, seconds, heard, v.ended};
}

void AudioMixer::EndVoice(Voice& v) {
    v.state = VoiceState::Stopped;
    v.ended = true;
    v.mixKnown = false;
    v.frame = 0;
    v.frac = 0.0;
    ++v.seekGen;  // a replay starts from a fresh ring
}

void AudioMixer::AdvanceByClock(double seconds) {
    // Written this way round so that NaN is refused along with zero and negatives.
    if (!(seconds > 0.0)) return;
    std::lock_guard lock(m_Lock);
    for (int i = 0; i < kMaxVoices; ++i) {
        Voice& v = m_Voices[i];
        if (!v.inUse || v.state != VoiceState::Playing || v.frames <= 0) continue;
        const double total = static_cast<double>(v.frames);
        double pos = static_cast<double>(v.frame) + v.frac + seconds * v.settings.pitch * v.rate;
        if (v.settings.loop) {
            // fmod keeps the overshoot and copes with several loops in one step: 1470 in a clip of
            // 1000 frames becomes 470.
            pos = std::fmod(pos, total);
        } else if (pos >= total - kEndTolerance) {
            EndVoice(v);
            continue;
        }
        v.frame = static_cast<long long>(pos);
        v.frac = pos - static_cast<double>(v.frame);
    }
}

void AudioMixer::RestartStreams() {
    std::lock_guard lock(m_Lock);
    for (int i = 0; i < kMaxVoices; ++i)
        if (m_Voices[i].inUse && m_Voices[i].streamed) ++m_Voices[i].seekGen;
}

void AudioMixer::Mix(float* out, int frames, double callbackTime) {
    if (out == nullptr || frames <= 0) return;
    std::memset(out, 0, sizeof(float) * 2 * static_cast<size_t>(frames));
    int underruns = 0;
    {
        std::lock_guard lock(m_Lock);
        for (int i = 0; i < kMaxVoices; ++i) {
            Voice& v = m_Voices[i];
            if (!v.inUse || v.state != VoiceState::Playing || v.frames <= 0) continue;
            const float gain = v.settings.mute ? 0.0f : v.settings.volume * m_MasterVolume;
            // A voice started at a moment goes in at its frame of the buffer (or waits for
            // a later buffer), so its delay does not depend on when in the device's cycle
            // it was started.
            int offset = 0;
            if (v.startAt >= 0.0 && callbackTime > 0.0) {
                const double due = (v.startAt - callbackTime) * m_OutputRate;
                if (due >= static_cast<double>(frames)) continue;
                offset = std::max(0, static_cast<int>(std::lround(due)));
            }
            v.startAt = -1.0;
            const double start = (static_cast<double>(v.frame) + v.frac) / v.rate;
            underruns += MixVoice(v, out + 2 * offset, frames - offset, gain);
            if (v.state != VoiceState::Playing) continue;  // ended in this mix
            double end = (static_cast<double>(v.frame) + v.frac) / v.rate;
            if (end < start) end += static_cast<double>(v.frames) / v.rate;  // a loop wrapped
            v.mixKnown = true;
            v.mixStart = start;
            v.mixTime = callbackTime + static_cast<double>(offset) / m_OutputRate;
            v.mixSpan = end - start;
        }
    }
    for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    if (m_OutputRate > 0) m_MixPeriod.store(static_cast<double>(frames) / m_OutputRate, std::memory_order_relaxed);
    m_MixedFrames += static_cast<unsigned long long>(frames);
    m_UnderrunFrames += static_cast<unsigned long long>(underruns);
}

bool AudioMixer::WrapOrEnd(Voice& v, double endAt) {
    if (v.settings.loop) {
        // The remainder covers a step longer than the clip: frame 7 of a 2-frame clip becomes 1.
        // Mix skips voices whose frames is zero, so the division is defined.
        if (v.frame >= v.frames) v.frame %= v.frames;
        return true;
    }
    if (static_cast<double>(v.frame) + v.frac < endAt) return true;
    EndVoice(v);
    return false;
}

int AudioMixer::MixVoice(Voice& v, float* out, int frames, float gain) {
    // Clip frames per output frame: 44100 Hz at pitch 1 into 48000 gives 0.91875, so two output
    // frames move the voice 1.8375 frames, from 0 to frame 1 with 0.8375 left over.
    const double step = static_cast<double>(v.settings.pitch) * v.rate / m_OutputRate;
    const double endAt = static_cast<double>(v.frames) - kEndTolerance;
    const bool loop = v.settings.loop;
    const int ch = v.channels;

    if (!v.streamed) {
        const float* d = v.data;
        for (int i = 0; i < frames; ++i) {
            if (!WrapOrEnd(v, endAt)) return 0;  // a seek may have put it at the very end
            // The last frame blends into frame 0 when looping and into itself otherwise, so b
            // stays inside the data.
            const long long next = v.frame + 1 < v.frames ? v.frame + 1 : (loop ? 0 : v.frame);
            const float t = static_cast<float>(v.frac);
            const float* a = d + v.frame * ch;
            const float* b = d + next * ch;
            const float l = a[0] + (b[0] - a[0]) * t;
            const float r = ch == 2 ? a[1] + (b[1] - a[1]) * t : l;
            out[2 * i] += gain * l;
            out[2 * i + 1] += gain * r;

            v.frac += step;
            const double whole = std::floor(v.frac);
            v.frac -= whole;
            v.frame += static_cast<long long>(whole);
            if (!WrapOrEnd(v, endAt)) return 0;
        }
        return 0;
    }

    if (v.streamFailed) {
        EndVoice(v);
        return 0;
    }
    // Reported as underrun for the whole buffer, without moving the position the producer is about
    // to seek to.
    if (v.ringGen != v.seekGen || v.ring == nullptr) return frames;  // the producer has not caught up
    const unsigned long long cap = static_cast<unsigned long long>(kRingFloats / ch);
    for (int i = 0; i < frames; ++i) {
        if (!WrapOrEnd(v, endAt)) return 0;
        const unsigned long long avail = v.writeIndex - v.readIndex;
        // Two frames are needed to blend, and the one at the new position must exist too: with
        // frac 0.6 and step 2.5, ahead is 3, so at least 4 frames must be waiting.
        const auto ahead = static_cast<unsigned long long>(std::floor(v.frac + step));
        if (v.ringAtEnd) {
            if (avail == 0) {
                EndVoice(v);
                return 0;
            }
        } else if (avail < 2 || ahead + 1 > avail) {
            return frames - i;  // underrun: hold the position until the ring refills
        }
        const float* a = v.ring + (v.readIndex % cap) * ch;
        const float* b = avail >= 2 ? v.ring + ((v.readIndex + 1) % cap) * ch : a;
        const float t = static_cast<float>(v.frac);
        const float l = a[0] + (b[0] - a[0]) * t;
        const float r = ch == 2 ? a[1] + (b[1] - a[1]) * t : l;
        out[2 * i] += gain * l;
        out[2 * i + 1] += gain * r;

        v.frac += step;
        const double whole = std::floor(v.frac);
        v.frac -= whole;
        const auto adv = static_cast<long long>(whole);
        // Once the stream has ended the look-ahead check above is skipped, so a step that uses up
        // the remaining frames is caught here before readIndex can overtake writeIndex.
        if (static_cast<unsigned long long>(adv) >= avail && v.ringAtEnd) {
            EndVoice(v);
            return 0;
        }
        v.readIndex += static_cast<unsigned long long>(adv);
        v.frame += adv;
        if (!WrapOrEnd(v, endAt)) return 0;
    }
    return 0;
}

void AudioMixer::DecodeAhead() {
    std::lock_guard decodeLock(m_DecodeLock);
    for (int i = 0; i < kMaxVoices; ++i) DecodeVoice(i);
}

void AudioMixer::DecodeVoice(int index) {
    Producer& p = m_Producers[index];
    Voice& v = m_Voices[index];

    // What the voice wants, read in one short hold of the lock.
    std::shared_ptr<const AudioClip> clip;
    unsigned gen = 0;
    bool needsReset = false, loop = false;
    long long target = 0;
    unsigned long long readIndex = 0, writeIndex = 0;
    {
        std::lock_guard lock(m_Lock);
        // The copied pointer keeps the clip alive while decoding goes on without the lock, even if
        // the voice is released meanwhile. It stays null for voices with nothing to stream.
        if (v.inUse && v.streamed && !v.streamFailed) clip = v.clip;
        gen = v.seekGen;
        needsReset = v.ringGen != v.seekGen;
        target = v.frame;
        loop = v.settings.loop;
        readIndex = v.readIndex;
        writeIndex = v.writeIndex;
    }
    // Closes the decoder of a voice that no longer streams; the ring is kept for the next clip.
    if (!clip) {
        p.decoder.reset();
        p.clip.reset();
        return;
    }
    if (p.clip != clip || !p.decoder) {
        p.decoder.reset();
        p.clip = clip;
        std::string why;
        p.decoder = clip->OpenStream(&why);
        if (!p.decoder) {
            Log(LogLevel::Warning, "audio: cannot stream clip '" + clip->GetName() + "': " + why);
            std::lock_guard lock(m_Lock);
            // A changed seekGen means the voice has moved on to another request, which must not
            // inherit this failure.
            if (v.seekGen == gen) v.streamFailed = true;
            return;
        }
        needsReset = true;
    }
    if (!p.ring) {
        p.ring = std::make_unique<float[]>(kRingFloats);
        std::lock_guard lock(m_Lock);
        v.ring = p.ring.get();
    }
    if (needsReset) {
        if (!p.decoder->Seek(target)) {
            Log(LogLevel::Warning,
                "audio: cannot stream clip '" + clip->GetName() + "': " + p.decoder->GetError());
            std::lock_guard lock(m_Lock);
            if (v.seekGen == gen) v.streamFailed = true;
            return;
        }
        p.atEnd = false;
        std::lock_guard lock(m_Lock);
        if (v.seekGen != gen) return;  // moved again meanwhile; the next pass starts over
        // Empties the ring by moving readIndex up to writeIndex; Mix then finds too few frames and
        // waits until the final block publishes some.
        v.readIndex = v.writeIndex;
        v.ringGen = gen;
        v.ringAtEnd = false;
        readIndex = writeIndex = v.writeIndex;
    }
    if (p.atEnd) {
        if (!loop) return;
        // Looping was switched on after the stream ran out: carry on from the start.
        if (!p.decoder->Seek(0)) return;
        p.atEnd = false;
    }

    const int ch = clip->GetChannels();
    const unsigned long long cap = static_cast<unsigned long long>(kRingFloats / ch);
    // readIndex is a snapshot, but Mix moves it forward, so the true room can be larger than this
    // and not smaller. Stereo has a capacity of 32768 frames.
    unsigned long long free = cap - (writeIndex - readIndex);
    bool failed = false;
    int emptyReads = 0;
    while (free > 0) {
        const unsigned long long pos = writeIndex % cap;
        // Read fills one unbroken stretch, so a request stops at the ring's end: in stereo,
        // writeIndex 32000 and readIndex 10000 leave 10768 free, asked for as 768 frames and then
        // 10000 from slot 0.
        const auto chunk = static_cast<long long>(std::min(free, cap - pos));
        const long long got = p.decoder->Read(p.ring.get() + pos * ch, chunk);
        if (got < 0) {
            Log(LogLevel::Warning,
                "audio: stream of clip '" + clip->GetName() + "' failed: " + p.decoder->GetError());
            failed = true;
            break;
        }
        if (got == 0) {
            // Two empty reads in a row: a stream with nothing after a rewind; stop there.
            if (!loop || ++emptyReads > 1 || !p.decoder->Seek(0)) {
                p.atEnd = true;
                break;
            }
            continue;
        }
        emptyReads = 0;
        writeIndex += static_cast<unsigned long long>(got);
        free -= static_cast<unsigned long long>(got);
    }

    std::lock_guard lock(m_Lock);
    if (v.seekGen != gen || v.ringGen != gen) return;  // stale: dropped, refilled next pass
    v.writeIndex = writeIndex;
    // A failed stream is treated like one that reached its end, so the frames already decoded can
    // still play.
    v.ringAtEnd = p.atEnd || failed;
    if (failed) p.atEnd = true;
}

}  // namespace engine
