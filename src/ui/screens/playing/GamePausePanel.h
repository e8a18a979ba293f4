// The pause screen: continue through the resume countdown, or leave to the settlement.
#pragma once

#include "engine/ui/UiLayoutLoader.h"
#include "ui/screens/playing/PlayingSubPanel.h"

namespace CarGame {

class GamePausePanel : public PlayingSubPanel {
public:
    UIButton* m_ContinueBtn = nullptr;
    UIButton* m_BackBtn = nullptr;

    GamePausePanel();

    // Reads the panel from a layout ("GamePausePanel"): each button by its path.
    static engine::UiLayoutLoader::ComponentReader LayoutReader();
};

}  // namespace CarGame
