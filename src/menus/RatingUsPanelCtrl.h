// The rating prompt's Ctrl: the lit and unlit star pictures, the star buttons left to
// right, and the close and confirm buttons, found below the panel root.
#pragma once

#include <memory>
#include <vector>

#include "engine/ui/UiLayoutLoader.h"
#include "ui/framework/UIBasePanelCtrl.h"

namespace engine {
struct Sprite;
}  // namespace engine

namespace CarGame {

class UIButton;

class RatingUsPanelCtrl : public UIBasePanelCtrl {
public:
    // Pixel sizes of the two drawn star pictures; the lit one stands out a little.
    static constexpr int kLitStarSize = 120;
    static constexpr int kUnlitStarSize = 100;

    std::shared_ptr<engine::Sprite> star;
    std::shared_ptr<engine::Sprite> offStar;
    UIButton* CloseBtn = nullptr;
    UIButton* SureBtn = nullptr;
    // Left to right; each object has its own name, by which a tap is matched.
    std::vector<UIButton*> StarBtnList;

    // Reads the Ctrl from a layout ("RatingUsPanelCtrl"); "StarBtnList" is a list of paths.
    static engine::UiLayoutLoader::ComponentReader LayoutReader();

    // The two star pictures, drawn once in code (a five-pointed star, gold or grey).
    static std::shared_ptr<engine::Sprite> LitStar();
    static std::shared_ptr<engine::Sprite> UnlitStar();

protected:
    void OnBound() override;
};

}  // namespace CarGame
