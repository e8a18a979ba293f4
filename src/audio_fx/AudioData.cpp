/*
 * Runs one effect on its pooled source and, for a one-shot, keeps a timer task of the clip's
 * length in step with the sound. Reset stores the parameters and must come before a play, since
 * Start reads the clip. Pausing, resuming and stopping act on both source and task; if the task
 * fires, PlayEnd gives the source back to the owner.
 */
#include "audio_fx/AudioData.h"

#include <utility>

#include "audio_fx/EffectsAudioMgr.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "foundation/TimeMgr.h"
#include "foundation/Tools.h"

namespace CarGame {

void AudioData::Reset(std::shared_ptr<engine::AudioClip> clip_, bool loop_, float volume_,
                      const Action<>& callBack_) {
    clip = std::move(clip_);
    loop = loop_;
    volume = volume_;
    callBack = callBack_;
    pauce = false;
    stop = true;
}

void AudioData::Play() {
    Start(false, 0.0);
}

void AudioData::PlayAsOf(double secondsAgo) {
    Start(true, secondsAgo);
}

void AudioData::Start(bool atMoment, double secondsAgo) {
    audioSource->SetClip(clip);
    audioSource->SetLoop(loop);
    audioSource->SetVolume(volume);
    audioSource->SetTime(0.0f);
    if (atMoment)
        audioSource->PlayAsOf(secondsAgo);
    else
        audioSource->Play();
    if (!loop) {
        if (TimeMgr* timer = TimeMgr::Instance()) timer->AddTask(clip->GetLength(), false, EndTimer(), false);
        stop = false;
    }
}

void AudioData::Pauce() {
    audioSource->Pause();
    // The flags let the task be paused once per pause, and not after it has ended or been removed.
    if (!loop && !pauce && !stop)
        if (TimeMgr* timer = TimeMgr::Instance()) timer->PauseTask(EndTimer());
    pauce = true;
}

void AudioData::Resume() {
    audioSource->UnPause();
    if (!loop && pauce && !stop)
        if (TimeMgr* timer = TimeMgr::Instance()) timer->ResumeTask(EndTimer());
    pauce = false;
}

void AudioData::Stop() {
    audioSource->Stop();
    if (!loop && !stop) {
        if (TimeMgr* timer = TimeMgr::Instance()) timer->RemoveTask(EndTimer());
        stop = true;
    }
}

void AudioData::PlayEnd() {
    // The fired task is dropped by the timer itself.
    pauce = false;
    stop = true;
    // Disposal comes first, so the effect has left its owner's playing list when the callback
    // runs.
    m_Owner.DisposeAudioSource(*this);
    Tools::Notify(callBack);
}

}  // namespace CarGame
