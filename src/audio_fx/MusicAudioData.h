// One cached song clip of the music player: its clip, the audio source it plays on, and
// for a one-shot song the end timer that runs, pauses and resumes with the music.
#pragma once

#include <memory>

#include "foundation/Action.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace CarGame {

class MusicAudioMgr;

class MusicAudioData {
public:
    MusicAudioData(MusicAudioMgr& owner, std::shared_ptr<engine::AudioClip> clip, engine::AudioSource* source,
                   bool loop, float volume, const Action<>& callBack);
    ~MusicAudioData();
    MusicAudioData(const MusicAudioData&) = delete;
    MusicAudioData& operator=(const MusicAudioData&) = delete;

    const std::shared_ptr<engine::AudioClip>& Clip() const { return clip; }
    // None once a one-shot song has played to its end and given its source back.
    engine::AudioSource* AudioSource() const { return audioSource; }
    bool Loop() const { return loop; }
    float Volume() const { return volume; }
    bool IsPaused() const { return pauce; }
    bool IsStopped() const { return stop; }

    // From the start; takes a source from the pool again when the entry has none.
    void Play();
    void Pauce();
    // From timer seconds into the clip.
    void Resume(float timer);
    // Where it was.
    void Resume();
    void Stop();
    // Stops and hands the source back to the pool (at most once).
    void ReleaseSource();

    // The end timer of a one-shot song.
    void PlayEnd();

    Action<> callBack;

private:
    Action<> EndTimer() { return Action<>::Bind(this, &MusicAudioData::PlayEnd); }

    MusicAudioMgr& m_Owner;
    std::shared_ptr<engine::AudioClip> clip;
    engine::AudioSource* audioSource;
    bool loop;
    float volume;
    bool pauce = false;
    bool stop = true;
};

}  // namespace CarGame
