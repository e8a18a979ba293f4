/*
 * Drives one song entry through play, pause, resume, stop and natural end, keeping the audio
 * source and the end timer in step. The flags stop and pauce follow the timer of a one-shot song;
 * a looping entry has no timer, so its pauce stays false. EndTimer() names the same task in every
 * timer call. At the natural end PlayEnd gives the source back through the owner, and the next
 * Play fetches another.
 */
#include "audio_fx/MusicAudioData.h"

#include <algorithm>
#include <utility>

#include "audio_fx/MusicAudioMgr.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "foundation/TimeMgr.h"
#include "foundation/Tools.h"

namespace CarGame {

MusicAudioData::MusicAudioData(MusicAudioMgr& owner, std::shared_ptr<engine::AudioClip> clip_,
                               engine::AudioSource* source, bool loop_, float volume_,
                               const Action<>& callBack_)
    : callBack(callBack_),
      m_Owner(owner),
      clip(std::move(clip_)),
      audioSource(source),
      loop(loop_),
      volume(volume_) {}

MusicAudioData::~MusicAudioData() {
    // An entry never outlives its timer: a late PlayEnd would reach a dead entry.
    if (!loop && !stop)
        if (TimeMgr* timer = TimeMgr::Instance()) timer->RemoveTask(EndTimer());
}

void MusicAudioData::Play() {
    if (audioSource == nullptr) audioSource = m_Owner.GetFreeAudioSource();
    if (audioSource == nullptr) return;
    audioSource->SetClip(clip);
    audioSource->SetLoop(loop);
    audioSource->SetVolume(volume);
    audioSource->SetTime(0.0f);
    audioSource->Play();
    // The timer is added only from the stopped state, so an entry has at most one pending.
    if (!loop && stop) {
        if (TimeMgr* timer = TimeMgr::Instance()) timer->AddTask(clip->GetLength(), false, EndTimer(), false);
        pauce = false;
        stop = false;
    }
}

void MusicAudioData::Pauce() {
    if (audioSource != nullptr) audioSource->Pause();
    if (!loop && !pauce && !stop) {
        if (TimeMgr* timer = TimeMgr::Instance()) timer->PauseTask(EndTimer());
        pauce = true;
    }
}

void MusicAudioData::Resume(float timer) {
    if (audioSource != nullptr) {
        audioSource->SetTime(timer);
        audioSource->UnPause();
    }
    if (!loop && pauce && !stop) {
        // A 180 second clip resumed at 45 has 135 seconds left; a position past the end gives 0
        // instead of a negative delay.
        const float left = std::max(0.0f, clip->GetLength() - timer);
        if (TimeMgr* timers = TimeMgr::Instance()) timers->ResumeTask(EndTimer(), left);
        pauce = false;
    }
}

void MusicAudioData::Resume() {
    if (audioSource != nullptr) audioSource->UnPause();
    if (!loop && pauce && !stop) {
        if (TimeMgr* timers = TimeMgr::Instance()) timers->ResumeTask(EndTimer());
        pauce = false;
    }
}

void MusicAudioData::Stop() {
    if (audioSource != nullptr) audioSource->Stop();
    if (!loop && !stop) {
        if (TimeMgr* timer = TimeMgr::Instance()) timer->RemoveTask(EndTimer());
        stop = true;
    }
    pauce = false;
}

void MusicAudioData::ReleaseSource() {
    // Stopping comes first, while the source is still held, so it goes back silent and with no end
    // timer pending.
    Stop();
    if (audioSource == nullptr) return;
    // The pointer is cleared before the hand-over, so a second call returns early.
    engine::AudioSource* source = std::exchange(audioSource, nullptr);
    m_Owner.ReturnSource(source);
}

void MusicAudioData::PlayEnd() {
    // The entry stays cached under its name; only its source goes back, and only once.
    // The fired task is dropped by the timer itself, so it is not removed here.
    pauce = false;
    // Set before the source is given back: that path runs Stop, which would otherwise try to
    // remove the task that has just fired.
    stop = true;
    m_Owner.DisposeAudioSource(*this);
    // Notified last, so the callback finds the source already back in the pool.
    Tools::Notify(callBack);
}

}  // namespace CarGame
