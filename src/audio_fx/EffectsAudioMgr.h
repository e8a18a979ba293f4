// Short sound effects packaged with the game ("Audio/<n>", n an EffectAudioType): every
// play takes a pooled audio source, and a one-shot effect gives it back when a timer of
// the clip's length runs out. The sound-effect setting silences new effects.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "audio_fx/AudioData.h"
#include "foundation/Action.h"
#include "foundation/GlobalEnum.h"
#include "foundation/Singleton.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace CarGame {

class EffectsAudioMgr : public Singleton<EffectsAudioMgr> {
public:
    static constexpr int kEffectCount = 16;
    // Sources made at preload: more effects than this at once grow the pool.
    static constexpr int kPreparedSources = 12;

    // "Audio/<n>" of the effect number.
    static const std::string& PathOf(GlobalEnum::EffectAudioType type);

    // Loads every effect clip and makes the pool's sources, so that playing during a run
    // allocates nothing. Safe to call again.
    void Preload();

    // Plays the clip at path. With the sound-effect setting off nothing is started (no
    // source is held by an effect nobody hears).
    void Play(const std::string& path, bool loop = false, float volume = 1.0f, const Action<>& callBack = {});
    void Play(GlobalEnum::EffectAudioType type) { Play(PathOf(type)); }
    // Plays effect sound type for a moment secondsAgo before this frame's start (a
    // contact within the frame), so its delay after that moment is the same whatever the
    // frame rate.
    void PlayAsOf(GlobalEnum::EffectAudioType type, double secondsAgo);

    // The oldest free source, or a new one on the manager's object.
    engine::AudioSource* GetFreeAudioSource();
    // Frees the effect's source (once) and takes the effect off its clip's list.
    void DisposeAudioSource(AudioData& data);
    // Gives back a source taken with GetFreeAudioSource and played by its taker.
    void ReleaseAudioSource(engine::AudioSource* source);
    bool ContainsClip(const std::string& clipName) const { return m_NameToAudioClip.count(clipName) != 0; }

    const std::vector<engine::AudioSource*>& FreeAudioSources() const { return m_FreeAudioSources; }
    // The effects of the clip that are playing or paused.
    const std::vector<AudioData*>* PlayingEffects(const engine::AudioClip* clip) const;
    int AudioSourceCount() const { return static_cast<int>(m_Datas.size()); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // The effect's data on a free source, ready to play; null without its clip or with
    // effect sounds off.
    AudioData* PrepareEffect(const std::string& path, bool loop, float volume, const Action<>& callBack);
    std::shared_ptr<engine::AudioClip> GetClip(const std::string& path);
    AudioData* DataOf(engine::AudioSource* source);
    engine::AudioSource* MakeSource();

    std::vector<engine::AudioSource*> m_FreeAudioSources;  // first in, first out
    std::map<std::string, std::shared_ptr<engine::AudioClip>, std::less<>> m_NameToAudioClip;
    std::map<const engine::AudioClip*, std::vector<AudioData*>> m_AudioToAudioDatas;
    std::set<std::string, std::less<>> m_MissingClips;  // logged once, not looked for again
    std::vector<std::unique_ptr<AudioData>> m_Datas;    // one per source, for good
};

}  // namespace CarGame
