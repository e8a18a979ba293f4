/*
 * Plays effect clips on a pool of audio sources that sit on the manager's own object, each paired
 * for good with one AudioData. A play finds its clip in the cache or loads it, takes a free source
 * or makes one, then lists the data under that clip. When a one-shot's timer fires, its AudioData
 * calls DisposeAudioSource, which unlists it and returns the source to the pool.
 */
#include "audio_fx/EffectsAudioMgr.h"

#include <algorithm>
#include <array>

#include "audio_fx/AudioClipResource.h"
#include "engine/assets/AssetLoader.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "foundation/ResourceMgr.h"
#include "foundation/Tools.h"
#include "progress/PlayerDataMgr.h"

namespace CarGame {

namespace {
// Built once on first use, so PathOf can hand out references without building strings. Number 5
// gives "Audio/5"; slot 0 is left unfilled.
const std::array<std::string, EffectsAudioMgr::kEffectCount + 1>& Paths() {
    static const auto paths = [] {
        std::array<std::string, EffectsAudioMgr::kEffectCount + 1> p;
        for (int i = 1; i <= EffectsAudioMgr::kEffectCount; ++i)
            p[static_cast<size_t>(i)] = "Audio/" + std::to_string(i);
        return p;
    }();
    return paths;
}
}  // namespace

const std::string& EffectsAudioMgr::PathOf(GlobalEnum::EffectAudioType type) {
    const int n = static_cast<int>(type);
    // A value outside 1 to kEffectCount falls back to slot 0, which keeps the index inside the
    // array.
    return Paths()[static_cast<size_t>(n >= 1 && n <= kEffectCount ? n : 0)];
}

void EffectsAudioMgr::Awake() {
    // Effect clips come from the resources folder through the audio kind of the loader.
    if (auto* loader = GetScene().GetService<engine::AssetLoader>())
        AudioClipResource::RegisterLoader(*loader);
    // Room for twice the prepared sources before either list has to grow. Growth moves only the
    // unique_ptrs, so AudioData pointers held elsewhere stay valid.
    m_FreeAudioSources.reserve(kPreparedSources * 2);
    m_Datas.reserve(kPreparedSources * 2);
}

void EffectsAudioMgr::OnDestroy() {
    m_FreeAudioSources.clear();
    m_NameToAudioClip.clear();
    // These lists hold raw pointers into m_Datas, so they go before the objects they point to.
    m_AudioToAudioDatas.clear();
    m_Datas.clear();
    Singleton<EffectsAudioMgr>::OnDestroy();
}

// Loads the clips and tops the pool up to kPreparedSources. A repeated call adds no sources,
// because the loop counts those already made, busy or free.
void EffectsAudioMgr::Preload() {
    for (int i = 1; i <= kEffectCount; ++i) {
        std::shared_ptr<engine::AudioClip> clip = GetClip(Paths()[static_cast<size_t>(i)]);
        if (clip) m_AudioToAudioDatas[clip.get()].reserve(static_cast<size_t>(kPreparedSources));
    }
    while (static_cast<int>(m_Datas.size()) < kPreparedSources) m_FreeAudioSources.push_back(MakeSource());
}

std::shared_ptr<engine::AudioClip> EffectsAudioMgr::GetClip(const std::string& path) {
    if (auto it = m_NameToAudioClip.find(path); it != m_NameToAudioClip.end()) return it->second;
    // A failed path is remembered, so it is searched for and logged once, not at each play.
    if (m_MissingClips.count(path) != 0) return nullptr;
    std::shared_ptr<engine::AudioClip> clip;
    if (IResourceMgr* loader = ResourceMgr::GetManager(LoadType::Resource))
        clip = loader->Load<engine::AudioClip>(path, AssetType::AudioClip);
    if (!clip) {
        Tools::Debug(GlobalEnum::DebugColor::Red, "音效加载失败：" + path);
        m_MissingClips.insert(path);
        return nullptr;
    }
    m_NameToAudioClip.emplace(path, clip);
    return clip;
}

// The new source is not put in the free list: Preload adds it there, while GetFreeAudioSource
// hands it straight to the caller.
engine::AudioSource* EffectsAudioMgr::MakeSource() {
    engine::AudioSource* source = GetGameObject().AddComponent<engine::AudioSource>();
    m_Datas.push_back(std::make_unique<AudioData>(*this, source));
    return source;
}

engine::AudioSource* EffectsAudioMgr::GetFreeAudioSource() {
    if (m_FreeAudioSources.empty()) return MakeSource();
    // Taken from the front while returned sources join the back, so the one idle longest is used
    // first.
    engine::AudioSource* source = m_FreeAudioSources.front();
    m_FreeAudioSources.erase(m_FreeAudioSources.begin());
    return source;
}

AudioData* EffectsAudioMgr::DataOf(engine::AudioSource* source) {
    for (const std::unique_ptr<AudioData>& d : m_Datas)
        if (d->AudioSource() == source) return d.get();
    return nullptr;
}

// Null means the clip has never been listed. Once its effects have ended the list stays, but
// empty, so callers must handle both.
const std::vector<AudioData*>* EffectsAudioMgr::PlayingEffects(const engine::AudioClip* clip) const {
    auto it = m_AudioToAudioDatas.find(clip);
    return it == m_AudioToAudioDatas.end() ? nullptr : &it->second;
}

AudioData* EffectsAudioMgr::PrepareEffect(const std::string& path, bool loop, float volume,
                                          const Action<>& callBack) {
    std::shared_ptr<engine::AudioClip> clip = GetClip(path);
    if (!clip) return nullptr;
    // Both checks come before a source is taken, since a source taken for a play that never starts
    // would not be returned. With effects switched off the clip is still loaded and cached, and
    // the callback is not called.
    if (!PlayerDataMgr::Instance()->IsOpenEffectSound()) return nullptr;
    AudioData* data = DataOf(GetFreeAudioSource());
    data->Reset(std::move(clip), loop, volume, callBack);
    return data;
}

void EffectsAudioMgr::Play(const std::string& path, bool loop, float volume, const Action<>& callBack) {
    AudioData* data = PrepareEffect(path, loop, volume, callBack);
    if (data == nullptr) return;
    data->Play();
    m_AudioToAudioDatas[data->Clip().get()].push_back(data);
}

void EffectsAudioMgr::PlayAsOf(GlobalEnum::EffectAudioType type, double secondsAgo) {
    AudioData* data = PrepareEffect(PathOf(type), false, 1.0f, {});
    if (data == nullptr) return;
    data->PlayAsOf(secondsAgo);
    m_AudioToAudioDatas[data->Clip().get()].push_back(data);
}

void EffectsAudioMgr::ReleaseAudioSource(engine::AudioSource* source) {
    if (AudioData* data = DataOf(source)) DisposeAudioSource(*data);
}

void EffectsAudioMgr::DisposeAudioSource(AudioData& data) {
    engine::AudioSource* source = data.AudioSource();
    // A source already free is left alone; a second entry would let two effects share it.
    if (std::find(m_FreeAudioSources.begin(), m_FreeAudioSources.end(), source) != m_FreeAudioSources.end())
        return;
    source->Stop();
    m_FreeAudioSources.push_back(source);
    // The list is found through the data's current clip, so this has to happen before Reset gives
    // it another.
    if (auto it = m_AudioToAudioDatas.find(data.Clip().get()); it != m_AudioToAudioDatas.end()) {
        std::vector<AudioData*>& list = it->second;
        list.erase(std::remove(list.begin(), list.end(), &data), list.end());
    }
}

}  // namespace CarGame
