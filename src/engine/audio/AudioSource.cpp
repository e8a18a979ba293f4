/*
 * Keeps a game object's playback state (clip, settings, position) and drives one mixer voice to
 * match it. A voice is held from a successful start until the source stops, so pausing keeps it
 * and stopping gives it back. Both ways of playing work out a due time and hand it to a shared
 * start routine, which loads, seeks and schedules the voice. Position flows the other way: a sync
 * copies the mixer's status back and turns a voice that has ended into a full stop.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

AudioSource::~AudioSource() {
    // A source removed without the scene's destruction calls still gives its voice back.
    ReleaseVoice();
    if (m_System != nullptr) m_System->Unregister(this);
}

void AudioSource::Awake() {
    m_System = GetScene().GetService<AudioSystem>();
    if (m_System != nullptr) m_System->Register(this);
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    // Stop hands the voice back through m_System, so it must run before the pointer is cleared.
    Stop();
    if (m_System != nullptr) m_System->Unregister(this);
    m_System = nullptr;
}

// Forgets the voice without releasing it, so the mixer is not touched here; the clip and the last
// position stay.
void AudioSource::DetachFromSystem() {
    m_Voice = AudioMixer::kNoVoice;
    m_System = nullptr;
    m_State = VoiceState::Stopped;
}

void AudioSource::ReleaseVoice() {
    if (m_Voice != AudioMixer::kNoVoice && m_System != nullptr) m_System->GetMixer().ReleaseVoice(m_Voice);
    m_Voice = AudioMixer::kNoVoice;
}

void AudioSource::PushSettings() {
    // m_System needs no check: a voice is acquired only with a system present, and both are
    // dropped together.
    if (m_Voice != AudioMixer::kNoVoice) m_System->GetMixer().SetVoiceSettings(m_Voice, m_Settings);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == m_Clip) return;
    Stop();
    m_Clip = std::move(clip);
}

void AudioSource::SetLoop(bool loop) {
    m_Settings.loop = loop;
    PushSettings();
}

void AudioSource::SetVolume(float volume) {
    m_Settings.volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    PushSettings();
}

void AudioSource::SetPitch(float pitch) {
    m_Settings.pitch = std::isfinite(pitch) ? std::clamp(pitch, 0.0f, AudioMixer::kMaxPitch) : 1.0f;
    PushSettings();
}

void AudioSource::SetMute(bool mute) {
    m_Settings.mute = mute;
    PushSettings();
}

void AudioSource::SetTime(float seconds) {
    if (!m_Clip) return;
    m_Time = std::isfinite(seconds)
                 ? std::clamp(static_cast<double>(seconds), 0.0, m_Clip->GetLengthSeconds())
                 : 0.0;
    // Start consumes this flag; a seek during playback leaves it unset, so a later Play begins at
    // 0.
    if (m_State != VoiceState::Playing) m_TimeSet = true;
    if (m_Voice != AudioMixer::kNoVoice) {
        m_System->GetMixer().SeekVoice(m_Voice, m_Time);
        m_System->WakeDecoder();
    }
    RestartHeardTime();
}

void AudioSource::RestartHeardTime() {
    const double lag = m_System != nullptr && m_State == VoiceState::Playing
                           ? m_System->GetMixer().GetOutputLatency() * m_Settings.pitch
                           : 0.0;
    // With 0.1 s of latency at pitch 2 the lag is 0.2 s of clip, so a start at 0 gives -0.2:
    // nothing of it is heard yet.
    m_HeardTime = m_Time - lag;
    m_HeardRestarted = true;
}

void AudioSource::Play() {
    if (m_System == nullptr) {
        Start(0.0);
        return;
    }
    // Due one mix period from now: whenever in the device's cycle a sound is started, it
    // is heard the same time later.
    const double now = m_System->GetDevice().Now();
    Start(now > 0.0 ? now + m_System->GetMixer().GetMixPeriod() : 0.0);
}

void AudioSource::PlayAsOf(double secondsAgo) {
    if (m_System == nullptr) {
        Start(0.0);
        return;
    }
    const double frameNow = m_System->GetFrameNow();
    const double ago = std::isfinite(secondsAgo) ? std::clamp(secondsAgo, 0.0, kMomentLookBack) : 0.0;
    // With a frame at 10.000, a moment 0.005 ago and a 0.010 period, the sound is due at 10.025.
    // At the 0.02 limit it is due at 10.010, one period after the frame.
    Start(frameNow > 0.0 ? frameNow - ago + kMomentDelay + m_System->GetMixer().GetMixPeriod() : 0.0);
}

void AudioSource::Start(double dueAt) {
    if (!m_Clip) {
        Log(LogLevel::Debug, "audio: '" + GetGameObject().GetName() + "' has no clip to play");
        return;
    }
    if (m_System == nullptr) {
        if (!m_WarnedNoSystem)
            Log(LogLevel::Warning, "audio: no audio system in the scene; '" + GetGameObject().GetName() +
                                       "' cannot play '" + m_Clip->GetName() + "'");
        m_WarnedNoSystem = true;
        return;
    }
    if (!IsActiveAndEnabled()) {
        Log(LogLevel::Warning, "audio: '" + GetGameObject().GetName() + "' is inactive and cannot play");
        return;
    }
    AudioMixer& mixer = m_System->GetMixer();
    if (m_Voice == AudioMixer::kNoVoice) m_Voice = mixer.AcquireVoice();
    if (m_Voice == AudioMixer::kNoVoice) {
        // Returning here leaves m_TimeSet alone, so a chosen start time survives for the next try.
        m_State = VoiceState::Stopped;
        return;
    }
    const double start = m_TimeSet ? m_Time : 0.0;
    m_TimeSet = false;
    // Order matters: setting the clip stops the voice, rewinds it and clears its due time, so the
    // seek and the schedule must follow. Playing comes last because each call locks separately and
    // a mix may run in between.
    mixer.SetVoiceClip(m_Voice, m_Clip);
    mixer.SetVoiceSettings(m_Voice, m_Settings);
    mixer.SeekVoice(m_Voice, start);
    mixer.StartVoiceAt(m_Voice, dueAt);
    mixer.SetVoiceState(m_Voice, VoiceState::Playing);
    m_System->WakeDecoder();
    m_State = VoiceState::Playing;
    m_Time = start;
    RestartHeardTime();
}

void AudioSource::Pause() {
    SyncFromMixer();  // take the latest position, and notice an end not yet seen
    if (m_State != VoiceState::Playing) return;
    m_System->GetMixer().SetVoiceState(m_Voice, VoiceState::Paused);
    m_State = VoiceState::Paused;
}

void AudioSource::UnPause() {
    if (m_State != VoiceState::Paused) return;
    m_System->GetMixer().SetVoiceState(m_Voice, VoiceState::Playing);
    m_State = VoiceState::Playing;
    // The voice was already moved by SetTime, so the flag must not make the next Play start there
    // again.
    m_TimeSet = false;
    RestartHeardTime();
}

void AudioSource::Stop() {
    ReleaseVoice();
    m_State = VoiceState::Stopped;
    m_Time = 0.0;
    m_HeardTime = 0.0;
    m_TimeSet = false;
}

void AudioSource::SyncFromMixer(double deviceNow) {
    if (m_Voice == AudioMixer::kNoVoice || m_System == nullptr) return;
    const VoiceStatus status = m_System->GetMixer().GetVoiceStatus(m_Voice, deviceNow);
    // A one-shot that ran out gets its voice back to the mixer here, and its position returns to
    // 0.
    if (status.ended || status.state == VoiceState::Stopped) {
        Stop();
        return;
    }
    const bool wrapped = status.seconds < m_Time;  // a loop came round
    m_Time = status.seconds;
    if (status.state != VoiceState::Playing) return;
    // Estimates can jitter: after 1.250 a new value of 1.247 is ignored, unless a restart or a
    // wrap allows the step back.
    if (m_HeardRestarted || wrapped || status.heardSeconds > m_HeardTime) m_HeardTime = status.heardSeconds;
    m_HeardRestarted = false;
}

}  // namespace engine
