// A button that plays the click sound after its click listeners, except while the
// playing screen is open (in-game buttons are silent).
#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/UiLayoutLoader.h"

namespace CarGame {

class UIButton : public engine::Button {
public:
    // Set in the layout to tell buttons apart; not read by code.
    int ID = 0;

    void OnPointerClick(engine::PointerEventData& data) override;

    // Reads the button from a layout ("UIButton": "interactable", "ID").
    static engine::UiLayoutLoader::ComponentReader LayoutReader();
};

}  // namespace CarGame
