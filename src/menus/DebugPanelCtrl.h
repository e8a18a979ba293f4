// The debug panel's Ctrl: its back button and the seven text fields of the car's motion
// tuning, found below the panel root.
#pragma once

#include "engine/ui/UiLayoutLoader.h"
#include "ui/framework/UIBasePanelCtrl.h"

namespace engine {
class InputField;
}  // namespace engine

namespace CarGame {

class UIButton;

class DebugPanelCtrl : public UIBasePanelCtrl {
public:
    UIButton* BackBtn = nullptr;
    // Each field edits one tuning value of the level state (GameDataMgr).
    engine::InputField* CarUpAnimSpeed = nullptr;
    engine::InputField* CarDownAnimSpeed = nullptr;
    engine::InputField* CarMoveSpeed = nullptr;
    engine::InputField* CarDragMinDis = nullptr;
    engine::InputField* CarRotationSpeed = nullptr;
    engine::InputField* CarRotationReturnSpeed = nullptr;
    engine::InputField* CarRotationToZeroTime = nullptr;

    // Reads the Ctrl from a layout ("DebugPanelCtrl"): each field by its path.
    static engine::UiLayoutLoader::ComponentReader LayoutReader();
};

}  // namespace CarGame
