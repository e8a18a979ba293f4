// A component that plays one clip at a time: loop, volume, pitch, mute, and a play
// position that can be read and set. Main thread only; the mixer does the sound.
#pragma once

#include <memory>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

namespace engine {

class AudioClip;
class AudioSystem;

class AudioSource : public Component {
public:
    ~AudioSource() override;

    // A different clip stops the source and rewinds it.
    void SetClip(std::shared_ptr<AudioClip> clip);
    const std::shared_ptr<AudioClip>& GetClip() const { return m_Clip; }
    void SetLoop(bool loop);
    bool GetLoop() const { return m_Settings.loop; }
    void SetVolume(float volume);  // clamped to 0..1
    float GetVolume() const { return m_Settings.volume; }
    void SetPitch(float pitch);  // playback rate, clamped to 0..AudioMixer::kMaxPitch
    float GetPitch() const { return m_Settings.pitch; }
    void SetMute(bool mute);  // silent, but the position keeps moving
    bool GetMute() const { return m_Settings.mute; }

    // Play position in seconds, as of the start of this frame. Setting it seeks (clamped
    // to the clip's length); set while not playing, it is where the next Play starts.
    void SetTime(float seconds);
    float GetTime() const { return static_cast<float>(m_Time); }
    // Position of the sample being heard, as of the start of this frame: the device's
    // interpolated time less its output latency (equal to the play position without a
    // device). Never moves backward while playing, except by a seek, a play or a loop.
    double GetHeardTime() const { return m_HeardTime; }

    // From the start (or from a time set since the last play), restarting if playing.
    void Play();
    // As Play, for a sound that belongs to a moment within the frame just run, secondsAgo
    // before this frame's start (when the heard positions it sees were read). It is due
    // kMomentDelay plus one device period after that moment, so sounds of moments within
    // frames keep their spacing whatever the frame rate; a moment further back than
    // kMomentLookBack counts as that far back. Without a device clock, as Play.
    void PlayAsOf(double secondsAgo);

    // How far back within a frame a sound's moment is honoured: a frame at 50 fps.
    static constexpr double kMomentLookBack = 0.02;
    // How long after its moment such a sound is due, besides the device period: enough
    // that the moment furthest back is still ahead of the next mix.
    static constexpr double kMomentDelay = kMomentLookBack;
    // Holds the position; UnPause carries on from it.
    void Pause();
    void UnPause();
    // Stops and rewinds to 0.
    void Stop();
    // Playing and not paused; false once a one-shot clip has reached its end.
    bool IsPlaying() const { return m_State == VoiceState::Playing; }
    bool IsPaused() const { return m_State == VoiceState::Paused; }

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    // Play's work; dueAt: when its first sample is mixed on the device's clock (0: the
    // next mix).
    void Start(double dueAt);
    void SyncFromMixer(double deviceNow = 0.0);
    // The position is about to jump (play, seek, unpause): the heard time starts afresh.
    void RestartHeardTime();
    void DetachFromSystem();
    void PushSettings();
    void ReleaseVoice();

    AudioSystem* m_System = nullptr;
    AudioMixer::VoiceId m_Voice = AudioMixer::kNoVoice;
    std::shared_ptr<AudioClip> m_Clip;
    VoiceSettings m_Settings;
    VoiceState m_State = VoiceState::Stopped;
    double m_Time = 0.0;
    double m_HeardTime = 0.0;
    bool m_HeardRestarted = true;
    bool m_TimeSet = false;  // a time was set for the next Play
    bool m_WarnedNoSystem = false;
};

}  // namespace engine
