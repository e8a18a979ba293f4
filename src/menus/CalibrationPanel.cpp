/*
 * Opening the panel binds it to its Ctrl, wires the buttons, clears the measurement and starts the
 * click track. From then on the Ctrl calls OnFrame to pulse the ring and replay a finished track,
 * while OnTap feeds heard positions to m_Calibration until it is complete. A measured offset and
 * the button changes all go through SetOffset, which stores, saves and shows the value. Close
 * stops the track and cuts the Ctrl's link back before the base class closes.
 */
#include "menus/CalibrationPanel.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "audio_fx/EffectsAudioMgr.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/Tools.h"
#include "menus/CalibrationPanelCtrl.h"
#include "progress/PlayerDataMgr.h"
#include "ui/framework/UIConst.h"
#include "ui/framework/UIEvent.h"
#include "ui/widgets/UIButton.h"

namespace CarGame {

namespace {
using Click = UIEvent::Callback;
constexpr auto kClick = engine::EventTriggerType::PointerClick;
// A tap counts from the press, not the release.
constexpr auto kPress = engine::EventTriggerType::PointerDown;

constexpr int kTrackRate = 22050;
constexpr double kClickSeconds = 0.03;
constexpr double kClickHz = 1500.0;
// The ring's size right on a beat, and how fast it shrinks back after it (per second).
constexpr float kPulseScale = 1.35f;
constexpr double kPulseDecay = 9.0;

void SetListener(UIButton* button, engine::EventTriggerType type, const Click& callback, bool add) {
    if (button == nullptr) return;
    if (add)
        UIEvent::AddListener(button->GetGameObject(), type, callback);
    else
        UIEvent::RemoveListener(button->GetGameObject(), type, callback);
}
}  // namespace

CalibrationPanel::CalibrationPanel(std::shared_ptr<UIOpenParameterBase> param)
    : UIBasePanel(std::string(UIConst::CalibrationPanel), std::move(param)) {}

// A function-local static, so the first call builds the clip and all panels share it. Its length
// is 0.5 + 32 * 0.5 = 16.5 s, or 363825 samples at 22050 Hz; the last click is followed by silence
// up to the end.
std::shared_ptr<engine::AudioClip> CalibrationPanel::ClickTrack() {
    static const std::shared_ptr<engine::AudioClip> clip = [] {
        const double length = kFirstBeat + kTrackBeats * kBeatPeriod;
        std::vector<float> samples(static_cast<size_t>(length * kTrackRate), 0.0f);
        const int clickSamples = static_cast<int>(kClickSeconds * kTrackRate);
        for (int beat = 0; beat < kTrackBeats; ++beat) {
            // Each start is rounded from the beat's absolute time, so rounding errors do not add
            // up along the track. Beat 0 starts at sample 11025, beat 1 at 22050.
            const size_t start =
                static_cast<size_t>(std::lround((kFirstBeat + beat * kBeatPeriod) * kTrackRate));
            // Each bar's first beat a little higher, so the player hears where they are.
            const double hz = beat % 4 == 0 ? kClickHz * 1.5 : kClickHz;
            for (int i = 0; i < clickSamples && start + i < samples.size(); ++i) {
                const double t = static_cast<double>(i) / kTrackRate;
                // The envelope's time constant is a quarter of the click, so by its end the level
                // has fallen to e^-4, about 2% of the start, and cutting it off there makes no
                // audible pop. The 0.8 keeps the peak below full scale.
                samples[start + i] = static_cast<float>(0.8 * std::exp(-t / (kClickSeconds / 4.0)) *
                                                        std::sin(2.0 * std::numbers::pi * hz * t));
            }
        }
        return engine::AudioClip::FromSamples("CalibrationClicks", kTrackRate, 1, std::move(samples));
    }();
    return clip;
}

void CalibrationPanel::OnOpen(std::shared_ptr<UIOpenParameterBase> param) {
    UIBasePanel::OnOpen(param);
    if (mPanelRoot == nullptr) return;
    m_Ctrl = dynamic_cast<CalibrationPanelCtrl*>(mCtrlBase);
    if (m_Ctrl == nullptr) {
        Tools::Debug(GlobalEnum::DebugColor::Yellow,
                     mUiname + ": the template's Ctrl is not a CalibrationPanelCtrl");
        return;
    }
    // From here the Ctrl's Update reaches OnFrame; Close must clear the pointer again.
    m_Ctrl->m_Panel = this;
    Wire(false);  // opening an open screen again must not wire anything twice
    Wire(true);
    m_Calibration.Clear();
    m_Uneven = false;
    StartTrack();
    ShowOffset();
    ShowHint();
}

// The source goes back while the effects manager can still be asked for it, and m_Track becomes
// null, which also turns OnFrame and OnTap into no-ops.
void CalibrationPanel::Close(std::function<void()> callBack) {
    if (m_Track != nullptr) {
        m_Track->Stop();
        if (EffectsAudioMgr* effects = EffectsAudioMgr::Instance()) effects->ReleaseAudioSource(m_Track);
        m_Track = nullptr;
    }
    if (m_Ctrl != nullptr) m_Ctrl->m_Panel = nullptr;
    UIBasePanel::Close(std::move(callBack));
    Wire(false);
}

// The track plays whatever the sound-effect setting: without it there is nothing to tap to.
void CalibrationPanel::StartTrack() {
    EffectsAudioMgr* effects = EffectsAudioMgr::Instance();
    if (effects == nullptr) {
        Tools::Debug(GlobalEnum::DebugColor::Yellow, mUiname + ": no sound-effect manager, no click track");
        return;
    }
    // A source already held is used again, so replaying the track does not take another one from
    // the manager.
    if (m_Track == nullptr) m_Track = effects->GetFreeAudioSource();
    m_Track->SetClip(ClickTrack());
    // Without looping, the heard time stays within one pass and is directly comparable with the
    // beat times; OnFrame does the repeating. Clip, loop, volume and mute are set on each start,
    // so settings left on the source do not matter.
    m_Track->SetLoop(false);
    m_Track->SetVolume(1.0f);
    m_Track->SetMute(false);
    m_Track->Play();
}

void CalibrationPanel::OnFrame() {
    if (m_Track == nullptr) return;
    if (!m_Track->IsPlaying()) {
        // Taps already counted are kept across the restart, so one measurement may span several
        // passes. Once it is complete the track is left to end in silence.
        if (!m_Calibration.IsComplete()) StartTrack();
        return;
    }
    if (m_Ctrl == nullptr || m_Ctrl->Ring == nullptr) return;
    const double since = m_Track->GetHeardTime() - kFirstBeat;
    // Before the first beat the phase is taken as a full period, which leaves the ring near its
    // resting size. A negative phase would make the exponential grow: 0.25 s early would give a
    // scale of about 4.3.
    const double phase = since < 0.0 ? kBeatPeriod : std::fmod(since, kBeatPeriod);
    // On the beat the scale is 1.35; a quarter second later it is 1 + 0.35 * e^-2.25, about 1.04.
    const float s = 1.0f + (kPulseScale - 1.0f) * static_cast<float>(std::exp(-kPulseDecay * phase));
    m_Ctrl->Ring->GetGameObject().GetTransform().SetLocalScale({s, s, 1.0f});
}

void CalibrationPanel::OnTap(engine::PointerEventData&) {
    if (m_Track == nullptr) return;
    // The tap that starts a new measurement is not counted itself, since it need not have been on
    // a beat.
    if (m_Calibration.IsComplete()) {
        m_Calibration.Clear();
        m_Uneven = false;
        StartTrack();
        ShowHint();
        return;
    }
    // Taps while the track is silent have no beat to compare with. One that AddTap turns down
    // leaves the hint unchanged.
    if (!m_Track->IsPlaying() || !m_Calibration.AddTap(m_Track->GetHeardTime())) return;
    if (m_Calibration.IsComplete()) {
        if (const std::optional<int> ms = m_Calibration.OffsetMs()) {
            SetOffset(*ms);
        } else {
            Tools::Debug(GlobalEnum::DebugColor::Yellow, "校准的敲击太散，未得出延迟，请重新敲击");
            // The saved offset stays as it was and the count starts over on the running track. The
            // flag is not reset during the next round, so the hint keeps its "too uneven" wording
            // until that round completes.
            m_Uneven = true;
            m_Calibration.Clear();
        }
    }
    ShowHint();
}

void CalibrationPanel::OnMinusBtn(engine::PointerEventData&) {
    // Steps from the stored offset, not from the measurement, so the buttons work at any time and
    // leave the taps alone.
    SetOffset(PlayerDataMgr::Instance()->AudioOffsetMs() - kStepMs);
}

void CalibrationPanel::OnPlusBtn(engine::PointerEventData&) {
    SetOffset(PlayerDataMgr::Instance()->AudioOffsetMs() + kStepMs);
}

void CalibrationPanel::OnResetBtn(engine::PointerEventData&) {
    SetOffset(0);
}

void CalibrationPanel::OnCloseBtn(engine::PointerEventData&) {
    Close();
}

// ShowOffset reads the value back from the player data, so the text shows what is stored there
// even if it differs from ms.
void CalibrationPanel::SetOffset(int ms) {
    PlayerDataMgr* player = PlayerDataMgr::Instance();
    player->OnChangeAudioOffsetMs(ms);
    player->SaveData();
    ShowOffset();
}

void CalibrationPanel::ShowOffset() {
    if (m_Ctrl == nullptr || m_Ctrl->OffsetText == nullptr) return;
    char text[32];
    // The sign is printed for positive values too: 15 shows as "+15 ms" and 0 as "+0 ms".
    std::snprintf(text, sizeof text, "%+d ms", PlayerDataMgr::Instance()->AudioOffsetMs());
    m_Ctrl->OffsetText->text = text;
}

void CalibrationPanel::ShowHint() {
    if (m_Ctrl == nullptr || m_Ctrl->HintText == nullptr) return;
    char text[96];
    const int left = OffsetCalibration::kTapsNeeded - m_Calibration.TapCount();
    // Completion is tested first because m_Uneven can still be set from an earlier round when a
    // later one succeeds.
    if (m_Calibration.IsComplete())
        std::snprintf(text, sizeof text, "Offset measured. Tap again to measure anew");
    else if (m_Uneven)
        std::snprintf(text, sizeof text, "Taps too uneven, try again: %d to go", left);
    else
        std::snprintf(text, sizeof text, "Tap on every beat: %d to go", left);
    m_Ctrl->HintText->text = text;
}

// Attaches (on) or detaches every listener, once each way.
void CalibrationPanel::Wire(bool on) {
    // m_Wired makes repeated calls harmless. It changes only when there is a Ctrl, so a failed
    // open does not count as wired.
    if (m_Wired == on || m_Ctrl == nullptr) return;
    m_Wired = on;
    SetListener(m_Ctrl->TapBtn, kPress, Click::Bind(this, &CalibrationPanel::OnTap), on);
    SetListener(m_Ctrl->MinusBtn, kClick, Click::Bind(this, &CalibrationPanel::OnMinusBtn), on);
    SetListener(m_Ctrl->PlusBtn, kClick, Click::Bind(this, &CalibrationPanel::OnPlusBtn), on);
    SetListener(m_Ctrl->ResetBtn, kClick, Click::Bind(this, &CalibrationPanel::OnResetBtn), on);
    SetListener(m_Ctrl->CloseBtn, kClick, Click::Bind(this, &CalibrationPanel::OnCloseBtn), on);
}

}  // namespace CarGame
