// The song player: two caches of song clips by name (the song id in decimal), one-shot
// entries for the level's song and looping entries for the menus' previews, each entry
// playing on an audio source taken from a pool on the manager's object.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>

#include "audio_fx/MusicAudioData.h"
#include "foundation/Action.h"
#include "foundation/Singleton.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace CarGame {

class MusicAudioMgr : public Singleton<MusicAudioMgr> {
public:
    // Volume given to every entry.
    float volume = 1.0f;

    std::shared_ptr<engine::AudioClip> GetAudioClip(const std::string& clipName, bool hasLoop) const;
    // Caches the clip without playing it; a name already cached is left alone.
    void OnAddMusic(std::shared_ptr<engine::AudioClip> clip, bool isLoop);

    // Plays the cached clip of that name from its start.
    void Play(const std::string& acName, bool loop, const Action<>& callBack = {});
    // Plays the clip's entry from its start, caching it first when needed.
    void Play(std::shared_ptr<engine::AudioClip> clip, bool loop, const Action<>& callBack = {});

    void Pauce(const std::string& acName);
    void PauceLoop(const std::string& acName);
    // Resumes the one-shot song from timer seconds (the level's clock).
    void Resume(const std::string& acName, float timer);
    void ResumeLoop(const std::string& acName);

    void StopLoopAudio(const std::string& acName);
    void StopAllLoop();
    void StopAll();

    // For a preview: whether its source still holds it, starting it again when it has
    // stopped (a paused one is left paused). For a one-shot song: whether its source holds it.
    bool GetIsPlaying(const std::string& audioName, bool isLoop);

    // The oldest free source, or a new one on the manager's object.
    engine::AudioSource* GetFreeAudioSource();
    // Gives the entry's source back to the pool (a one-shot song that played to its end).
    void DisposeAudioSource(MusicAudioData& entry);
    // Puts a source back into the free queue unless it is already there.
    void ReturnSource(engine::AudioSource* source);

    const std::deque<engine::AudioSource*>& FreeAudioSources() const { return m_FreeAudioSources; }
    const std::map<std::string, std::unique_ptr<MusicAudioData>>& NameToAudioDatas() const {
        return m_NameToAudioDatas;
    }
    const std::map<std::string, std::unique_ptr<MusicAudioData>>& NameToLoopAudioDatas() const {
        return m_NameToLoopAudioDatas;
    }
    // Every source the pool has made (sources are never destroyed).
    int AudioSourceCount() const { return m_SourceCount; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    using EntryMap = std::map<std::string, std::unique_ptr<MusicAudioData>>;
    EntryMap& Map(bool loop) { return loop ? m_NameToLoopAudioDatas : m_NameToAudioDatas; }
    MusicAudioData* Find(const std::string& name, bool loop) const;
    MusicAudioData& AddEntry(std::shared_ptr<engine::AudioClip> clip, bool loop, const Action<>& callBack);
    void StopAndRelease(EntryMap& map);

    std::deque<engine::AudioSource*> m_FreeAudioSources;
    EntryMap m_NameToAudioDatas;
    EntryMap m_NameToLoopAudioDatas;
    int m_SourceCount = 0;
};

}  // namespace CarGame
