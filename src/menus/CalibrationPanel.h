// The offset calibration screen, opened from the settings: a steady click track at
// kBeatsPerMinute plays through the sound-effect sources (so it reaches the player with
// the music's output latency) while a ring pulses on each beat; the player taps on the
// beat (a click or touch on the tap area, Enter or Space) kTapsNeeded times, and the
// median of their taps' distance to the beats becomes the audio offset in the save. The
// offset shows in milliseconds; - and + move it by kStepMs, reset puts it back to 0.
// Taps and beats are both taken on the click track's heard position.
#pragma once

#include <functional>
#include <memory>

#include "menus/OffsetCalibration.h"
#include "ui/framework/UIBasePanel.h"

namespace engine {
class AudioClip;
class AudioSource;
struct PointerEventData;
}  // namespace engine

namespace CarGame {

class CalibrationPanelCtrl;

class CalibrationPanel : public UIBasePanel {
public:
    static constexpr int kBeatsPerMinute = 120;
    static constexpr double kBeatPeriod = 60.0 / kBeatsPerMinute;
    // The click track's first beat, in seconds into it, and its beats.
    static constexpr double kFirstBeat = 0.5;
    static constexpr int kTrackBeats = 32;
    static constexpr int kStepMs = 5;

    CalibrationPanelCtrl* m_Ctrl = nullptr;

    explicit CalibrationPanel(std::shared_ptr<UIOpenParameterBase> param);

    // Wires the buttons, starts the click track and a fresh measurement.
    void OnOpen(std::shared_ptr<UIOpenParameterBase> param) override;
    // Stops the click track, gives its source back, closes, then unwires the buttons.
    void Close(std::function<void()> callBack = nullptr) override;

    // Each frame while open (the Ctrl's Update): the ring's pulse, and the track started
    // again when it ran out before the taps were in.
    void OnFrame();

    // A tap on the beat, at the click track's heard position now. The last one needed
    // turns the taps into the offset (saved); a tap after that starts a new measurement.
    void OnTap(engine::PointerEventData& data);
    void OnMinusBtn(engine::PointerEventData& data);
    void OnPlusBtn(engine::PointerEventData& data);
    void OnResetBtn(engine::PointerEventData& data);
    void OnCloseBtn(engine::PointerEventData& data);

    const OffsetCalibration& GetCalibration() const { return m_Calibration; }
    // The click track's source while the screen is open, else null.
    const engine::AudioSource* GetTrack() const { return m_Track; }

    // The click track: kTrackBeats short clicks, one every kBeatPeriod from kFirstBeat,
    // made once in code.
    static std::shared_ptr<engine::AudioClip> ClickTrack();

private:
    void StartTrack();
    void SetOffset(int ms);
    void ShowOffset();
    void ShowHint();
    void Wire(bool on);

    OffsetCalibration m_Calibration{kFirstBeat, kBeatPeriod};
    engine::AudioSource* m_Track = nullptr;
    // The last measurement gave no offset (the taps were too scattered).
    bool m_Uneven = false;
    bool m_Wired = false;
};

}  // namespace CarGame
