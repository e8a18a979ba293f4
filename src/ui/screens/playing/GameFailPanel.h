// The fail screen: after the last heart it offers to revive the same run at once, or to
// end it; a countdown ring ends the run when the player does neither.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/UiLayoutLoader.h"
#include "ui/screens/playing/PlayingSubPanel.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace CarGame {

class AdaptUICamera;

class GameFailPanel : public PlayingSubPanel {
public:
    // The no-thanks button's height on the screen.
    static constexpr float kNoThanksY = -306.0f;

    std::vector<engine::Image*> m_ProgressImageList;
    engine::RectTransform* m_ProgressBgRect = nullptr;
    engine::RectTransform* m_ProgressRect = nullptr;
    engine::Image* m_CountdownImage = nullptr;
    UIButton* m_ReviveBtn = nullptr;
    UIButton* m_NoThanksBtn = nullptr;
    int m_TotalTime = 5;
    int m_Time = 0;
    AdaptUICamera* m_AdaptUICamera = nullptr;
    // Whether this screen added m_AdaptUICamera; one the canvas had already is the whole
    // playing screen's fitting and stays on when this screen hides.
    bool m_AddedAdapt = false;

    GameFailPanel();

    void OnShowPanel(bool isShow) override;
    // Every second while shown: the ring shrinks; past empty the run ends.
    void OnCountdown();
    void Revive();
    void OnNoThanksBtn();
    void OnUpdateCupNum();
    void OnUpdateGameProgress();

    // Reads the panel from a layout ("GameFailPanel"): each reference by its path,
    // "m_ProgressImageList" as a list of image paths, "m_TotalTime".
    static engine::UiLayoutLoader::ComponentReader LayoutReader();

protected:
    void OnShow() override;
    void RegisterEvents() override;
    void OnDisable() override;
    void Start() override;

private:
    void RemoveCountdown();
    // The bar background's width, measured before the run: measuring it allocates, and
    // the bar follows the song every frame.
    void MeasureProgressBg();
    float m_ProgressBgWidth = 0.0f;

    std::vector<std::string> m_ProgressPaths;
};

}  // namespace CarGame
