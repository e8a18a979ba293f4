// The first-play start screen: a guide picture with a play button, then a start button.
#pragma once

#include "engine/ui/UiLayoutLoader.h"
#include "ui/screens/playing/PlayingSubPanel.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace CarGame {

class GuideReadyPanel : public PlayingSubPanel {
public:
    UIButton* StartBtn = nullptr;
    UIButton* PlayBtn = nullptr;
    engine::Text* MusicNameText = nullptr;
    engine::Text* BestNumText = nullptr;
    engine::RectTransform* GuideRect = nullptr;

    GuideReadyPanel();

    // 0: the guide picture; 1: the start button.
    void OnSetSate(int state);
    void OnStartGame();

    // Reads the panel from a layout ("GuideReadyPanel"): each reference by its path.
    static engine::UiLayoutLoader::ComponentReader LayoutReader();

protected:
    void OnShow() override;
};

}  // namespace CarGame
