// One playing sound effect: its clip, the pooled audio source it plays on, and for a
// one-shot effect the timer of the clip's length that ends it.
#pragma once

#include <memory>

#include "foundation/Action.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace CarGame {

class EffectsAudioMgr;

// Each pooled source has one of these for good, re-initialised for every play, so
// playing an effect creates nothing.
class AudioData {
public:
    AudioData(EffectsAudioMgr& owner, engine::AudioSource* source) : m_Owner(owner), audioSource(source) {}
    AudioData(const AudioData&) = delete;
    AudioData& operator=(const AudioData&) = delete;

    // Prepares a new effect on this data's source.
    void Reset(std::shared_ptr<engine::AudioClip> clip, bool loop, float volume, const Action<>& callBack);

    const std::shared_ptr<engine::AudioClip>& Clip() const { return clip; }
    engine::AudioSource* AudioSource() const { return audioSource; }
    bool Loop() const { return loop; }
    float Volume() const { return volume; }
    bool IsPaused() const { return pauce; }
    bool IsStopped() const { return stop; }

    void Play();
    // Plays the sound of a moment secondsAgo before this frame's start (see
    // engine::AudioSource::PlayAsOf).
    void PlayAsOf(double secondsAgo);
    void Pauce();
    void Resume();
    void Stop();
    // The end timer of a one-shot effect.
    void PlayEnd();

    Action<> callBack;

private:
    void Start(bool atMoment, double secondsAgo);
    Action<> EndTimer() { return Action<>::Bind(this, &AudioData::PlayEnd); }

    EffectsAudioMgr& m_Owner;
    std::shared_ptr<engine::AudioClip> clip;
    engine::AudioSource* audioSource;
    bool loop = false;
    float volume = 1.0f;
    bool pauce = false;
    bool stop = true;
};

}  // namespace CarGame
