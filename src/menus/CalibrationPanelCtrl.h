// The calibration screen's Ctrl: the tap area, the ring that pulses on the beat, the
// offset and hint texts, and the -, +, reset and close buttons, found below the panel
// root. Each frame it lets its open panel follow the click track.
#pragma once

#include <memory>

#include "engine/ui/UiLayoutLoader.h"
#include "ui/framework/UIBasePanelCtrl.h"

namespace engine {
class RectTransform;
struct Sprite;
class Text;
}  // namespace engine

namespace CarGame {

class CalibrationPanel;
class UIButton;

class CalibrationPanelCtrl : public UIBasePanelCtrl {
public:
    UIButton* TapBtn = nullptr;
    engine::RectTransform* Ring = nullptr;
    engine::Text* OffsetText = nullptr;
    engine::Text* HintText = nullptr;
    UIButton* MinusBtn = nullptr;
    UIButton* PlusBtn = nullptr;
    UIButton* ResetBtn = nullptr;
    UIButton* CloseBtn = nullptr;
    // The panel while it is open, else null.
    CalibrationPanel* m_Panel = nullptr;

    // Reads the Ctrl from a layout ("CalibrationPanelCtrl"): each field by its path.
    static engine::UiLayoutLoader::ComponentReader LayoutReader();

    // The ring's picture, drawn once in code: a white ring (the Image's colour tints it).
    static std::shared_ptr<engine::Sprite> RingPicture();

protected:
    void OnBound() override;
    void Update() override;
};

}  // namespace CarGame
