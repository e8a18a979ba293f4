// The settlement screen's Ctrl: the star slots, the run's figures, the mileage bar, the
// car view and the screen's buttons, all found below the panel root.
#pragma once

#include <memory>
#include <vector>

#include "engine/ui/UiLayoutLoader.h"
#include "ui/framework/UIBasePanelCtrl.h"

namespace engine {
class Animator;
class AnimatorController;
class RawImage;
class RectTransform;
class Text;
}  // namespace engine

namespace CarGame {

class ButtonTransition;
class SettlementSongScroller;
class TextAutoScrolling;
class UIButton;

class SettlementPanelCtrl : public UIBasePanelCtrl {
public:
    // The two looks of a star slot.
    static constexpr const char* kCupFilledState = "Sum_Up";
    static constexpr const char* kCupEmptyState = "Sum_Up_Empty";

    // One animator per star slot, in slot order.
    std::vector<engine::Animator*> CupAnimList;
    // The song name, rolled when it is wider than its frame.
    TextAutoScrolling* MusicNameText = nullptr;
    engine::Text* GameScoreText = nullptr;
    engine::Text* AddGoldNumText = nullptr;
    // Shows the shared car render texture.
    engine::RawImage* CarRawImage = nullptr;
    // The fill is sized to a share of the background's width.
    engine::RectTransform* MileageProgressBg = nullptr;
    engine::RectTransform* MileageProgress = nullptr;
    engine::Text* MileageText = nullptr;
    ButtonTransition* LikeBtn = nullptr;
    UIButton* BackHomeBtn = nullptr;
    UIButton* NextBtn = nullptr;
    UIButton* AdNextBtn = nullptr;
    UIButton* ReplayBtn = nullptr;
    // The recommended-songs list.
    SettlementSongScroller* ScrollerPanel = nullptr;

    // Reads the Ctrl from a layout ("SettlementPanelCtrl"); "CupAnimList" is a list of
    // paths, each slot's object getting an animator when it has none.
    static engine::UiLayoutLoader::ComponentReader LayoutReader();

    // A controller with the two star-slot states, for slots the layout gives none.
    static std::shared_ptr<const engine::AnimatorController> DefaultCupController();

protected:
    void OnBound() override;
};

}  // namespace CarGame
