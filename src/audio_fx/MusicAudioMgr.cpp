/*
 * Keeps songs as named entries, with the one-shot and the looping version of a song held apart,
 * and lends each entry an audio source. Calls that name a song look it up in the map the loop flag
 * picks. Only adding or playing a clip object creates an entry, and the pause, resume and stop
 * calls ignore a name they don't find. Sources go round: GetFreeAudioSource hands one to a new
 * entry, and ReturnSource queues a released one for the next taker.
 */
#include "audio_fx/MusicAudioMgr.h"

#include <algorithm>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "foundation/Tools.h"
#include "progress/PlayerDataMgr.h"

namespace CarGame {

void MusicAudioMgr::Awake() {
    // The music setting pauses and resumes the current song's preview through these.
    PlayerDataMgr::Instance()->SetPreviewLoopControl(
        {Action<const std::string&>::Bind(this, &MusicAudioMgr::PauceLoop),
         Action<const std::string&>::Bind(this, &MusicAudioMgr::ResumeLoop)});
}

void MusicAudioMgr::OnDestroy() {
    // Takes back the actions Awake bound to this object, which could otherwise be called on a
    // destroyed manager.
    PlayerDataMgr::Instance()->SetPreviewLoopControl({});
    m_NameToAudioDatas.clear();
    m_NameToLoopAudioDatas.clear();
    // Emptied after both maps, so a source that an entry hands back while being destroyed doesn't
    // stay queued.
    m_FreeAudioSources.clear();
    Singleton<MusicAudioMgr>::OnDestroy();
}

MusicAudioData* MusicAudioMgr::Find(const std::string& name, bool loop) const {
    const EntryMap& map = loop ? m_NameToLoopAudioDatas : m_NameToAudioDatas;
    auto it = map.find(name);
    return it == map.end() ? nullptr : it->second.get();
}

std::shared_ptr<engine::AudioClip> MusicAudioMgr::GetAudioClip(const std::string& clipName,
                                                               bool hasLoop) const {
    const MusicAudioData* entry = Find(clipName, hasLoop);
    return entry != nullptr ? entry->Clip() : nullptr;
}

MusicAudioData& MusicAudioMgr::AddEntry(std::shared_ptr<engine::AudioClip> clip, bool loop,
                                        const Action<>& callBack) {
    // Copied first, because the next statement moves the clip into the entry and leaves this
    // pointer empty.
    const std::string name = clip->GetName();
    auto entry = std::make_unique<MusicAudioData>(*this, std::move(clip), GetFreeAudioSource(), loop, volume,
                                                  callBack);
    MusicAudioData& made = *entry;
    // Would replace an entry of the same name, so callers look the name up first. The returned
    // reference holds until the entry is erased from its map.
    Map(loop)[name] = std::move(entry);
    return made;
}

void MusicAudioMgr::OnAddMusic(std::shared_ptr<engine::AudioClip> clip, bool isLoop) {
    if (!clip) {
        Tools::Debug(GlobalEnum::DebugColor::Red, "add AudioClip is null");
        return;
    }
    if (Find(clip->GetName(), isLoop) != nullptr) return;
    AddEntry(std::move(clip), isLoop, {});
}

void MusicAudioMgr::Play(const std::string& acName, bool loop, const Action<>& callBack) {
    MusicAudioData* entry = Find(acName, loop);
    if (entry == nullptr) {
        Tools::Debug(GlobalEnum::DebugColor::Red, "播放的音频找到不到acName：", acName);
        return;
    }
    // An empty callBack leaves the one from an earlier call in place.
    if (callBack) entry->callBack = callBack;
    entry->Play();
    Tools::Debug(GlobalEnum::DebugColor::Red, "播放的音频找到了acName：", acName);
}

void MusicAudioMgr::Play(std::shared_ptr<engine::AudioClip> clip, bool loop, const Action<>& callBack) {
    if (!clip) {
        Tools::Debug(GlobalEnum::DebugColor::Red, "add AudioClip is null");
        return;
    }
    // Matched by name alone: another clip object of the same name plays the clip already cached.
    MusicAudioData* entry = Find(clip->GetName(), loop);
    if (entry == nullptr)
        entry = &AddEntry(std::move(clip), loop, callBack);
    else if (callBack)
        entry->callBack = callBack;
    entry->Play();
}

void MusicAudioMgr::Pauce(const std::string& acName) {
    if (MusicAudioData* entry = Find(acName, false)) entry->Pauce();
}

void MusicAudioMgr::PauceLoop(const std::string& acName) {
    if (MusicAudioData* entry = Find(acName, true)) entry->Pauce();
}

void MusicAudioMgr::Resume(const std::string& acName, float timer) {
    if (MusicAudioData* entry = Find(acName, false)) entry->Resume(timer);
}

void MusicAudioMgr::ResumeLoop(const std::string& acName) {
    if (MusicAudioData* entry = Find(acName, true)) entry->Resume();
}

void MusicAudioMgr::StopLoopAudio(const std::string& acName) {
    auto it = m_NameToLoopAudioDatas.find(acName);
    if (it == m_NameToLoopAudioDatas.end()) return;
    it->second->ReleaseSource();
    m_NameToLoopAudioDatas.erase(it);
}

void MusicAudioMgr::StopAndRelease(EntryMap& map) {
    for (auto& [name, entry] : map) entry->ReleaseSource();
    map.clear();
}

void MusicAudioMgr::StopAllLoop() {
    StopAndRelease(m_NameToLoopAudioDatas);
}
// Covers the one-shot songs only; looping entries go on until StopAllLoop.
void MusicAudioMgr::StopAll() {
    StopAndRelease(m_NameToAudioDatas);
}

bool MusicAudioMgr::GetIsPlaying(const std::string& audioName, bool isLoop) {
    MusicAudioData* entry = Find(audioName, isLoop);
    if (entry == nullptr) return false;
    engine::AudioSource* source = entry->AudioSource();
    const bool holdsIt = source != nullptr && source->GetClip() && source->GetClip()->GetName() == audioName;
    // A one-shot song counts for as long as its source holds the clip, even when paused; without a
    // source the answer is false.
    if (!isLoop) return holdsIt;
    // A source that now carries another clip is left alone, not restarted.
    if (source != nullptr && source->GetClip() && !holdsIt) return false;
    // A preview that has stopped is started again; a paused one (the music setting is
    // off) stays paused.
    if (source == nullptr || (!source->IsPlaying() && !source->IsPaused())) entry->Play();
    return true;
}

engine::AudioSource* MusicAudioMgr::GetFreeAudioSource() {
    if (!m_FreeAudioSources.empty()) {
        engine::AudioSource* source = m_FreeAudioSources.front();
        m_FreeAudioSources.pop_front();
        return source;
    }
    // Counts sources made, not sources free: with two made and both lent out, a third request
    // brings it to 3.
    ++m_SourceCount;
    return GetGameObject().AddComponent<engine::AudioSource>();
}

void MusicAudioMgr::ReturnSource(engine::AudioSource* source) {
    if (source == nullptr) return;
    // Queued twice, one source would be handed to two entries, which would then play over each
    // other.
    if (std::find(m_FreeAudioSources.begin(), m_FreeAudioSources.end(), source) != m_FreeAudioSources.end())
        return;
    m_FreeAudioSources.push_back(source);
}

void MusicAudioMgr::DisposeAudioSource(MusicAudioData& entry) {
    entry.ReleaseSource();
}

}  // namespace CarGame
