// The heads-up display while driving: score, hearts, combo, the stars along the song's
// progress bar, the keys, the speed-up meter, and the pause button. Every update
// during a run writes into what exists already and touches no heap.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/ui/UiLayoutLoader.h"
#include "ui/PlayingSubPanel.h"

namespace engine {
class Animator;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace CarGame {

class CombeNum;

class GamePanel : public PlayingSubPanel {
public:
    // The speed-up lasts this long after the meter fills.
    static constexpr float kSpeedUpSeconds = 10.0f;

    UIButton* m_PauseBtn = nullptr;
    engine::Text* m_HeartNumText = nullptr;
    engine::Text* m_TotleScoreNumText = nullptr;
    engine::Text* m_AddScoreText = nullptr;
    engine::Color m_NormalColor = engine::Color::White();
    engine::Color m_SpeedUpColor = engine::Color::White();
    engine::Image* m_SpeedUpImage = nullptr;
    engine::Image* m_AcceleratingImage = nullptr;
    engine::RectTransform* m_KeysParent = nullptr;
    // Slots 1 to 3 are used.
    std::vector<engine::Image*> m_HaveKeyList;
    std::vector<engine::Image*> m_ProgressImageList;
    engine::RectTransform* m_ProgressBgRect = nullptr;
    engine::RectTransform* m_ProgressRect = nullptr;
    CombeNum* m_CombeNum = nullptr;
    // Optional: the combo's "Perfect" / "Miss" animation.
    engine::Animator* m_CombeAnim = nullptr;
    int m_OrderLayer = 0;

    GamePanel();

    void OnPauseGame();
    void OnUpdateGameTotalScore();
    void OnAddGameScoreNotify(int score);
    void OnChangeHeartNumNotify();
    void OnGetCupAnim();
    void OnUpdateCupNum();
    void OnUpdateGameProgress();
    void OnUpdateGameCombeNum();
    void OnSpeedUpNumNotify();
    void OnCarSpeedUpEndNotify(float t);
    void OnCollectKeysNotify();
    void OnSetKeyState(int num);
    void OnCreateStageNotify();
    void OnSetPauseBtn(bool isShow);
    // The timer's end of the speed-up.
    void OnSpeedUpTimeOut();

    // Reads the HUD from a layout ("GamePanel"): each reference by its path, the slot
    // lists as lists of image paths, the two colours.
    static engine::UiLayoutLoader::ComponentReader LayoutReader();

protected:
    void OnShow() override;
    void RegisterEvents() override;
    void Start() override;
    void OnDisable() override;

private:
    void ResolveLists();
    void MeasureProgressBg();

    std::vector<std::string> m_KeyPaths;
    std::vector<std::string> m_StarPaths;
    // Measured before the run: measuring allocates, the bar moves every frame.
    float m_ProgressBgWidth = 0.0f;
};

}  // namespace CarGame
