// The first sub-page of the settings: the vibration, music and sound-effect switches, the
// button that asks for a rating, the way to the audio offset's calibration and the way to
// the about sub-page.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/ui/UiLayoutLoader.h"

namespace engine {
struct PointerEventData;
}  // namespace engine

namespace CarGame {

class ButtonTransition;
class UIButton;

class SettingOnePanel : public engine::Component {
public:
    // Each switch shows its selected look while its setting is on.
    ButtonTransition* m_VibrationBtn = nullptr;
    // The music switch (the player's OpenSound setting).
    ButtonTransition* m_SoundEffectBtn = nullptr;
    // The sound-effects switch (the player's OpenEffectSound setting).
    ButtonTransition* m_HittingSoundBtn = nullptr;
    UIButton* m_RateBtn = nullptr;
    UIButton* m_AboutUsBtn = nullptr;
    UIButton* m_CalibrateBtn = nullptr;

    // Activates or deactivates the sub-page; shown, every switch takes the look of its setting.
    void OnShowPanel(bool isShow);

    // Each flips its setting in the save record, then the switch follows the new value.
    void OnVibrationSwitch(engine::PointerEventData& data);
    void OnSoundEffectSwitch(engine::PointerEventData& data);
    void OnHittingSoundSwitch(engine::PointerEventData& data);
    // Opens the rating prompt.
    void OnRatePanel(engine::PointerEventData& data);
    // Opens the calibration screen.
    void OnCalibratePanel(engine::PointerEventData& data);
    // Asks the settings page for the about sub-page.
    void OnAboutUsPanel(engine::PointerEventData& data);

    // Reads the sub-page from a layout ("SettingOnePanel"): each field by its path below it.
    static engine::UiLayoutLoader::ComponentReader LayoutReader();

protected:
    void Awake() override;
    // Buttons are wired only while the sub-page is active.
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Paths {
        std::string vibration, music, effects, rate, aboutUs, calibrate;
    };
    void ResolvePaths();
    void RefreshSwitches();
    void Wire(bool on);

    Paths m_Paths;
    bool m_Wired = false;
};

}  // namespace CarGame
