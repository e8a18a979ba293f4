// The heads-up display while driving: score, hearts, combo, the stars along the song's
// progress bar (a collected star flies to its slot), the keys (likewise), the speed-up
// meter, and the pause button. Every update during a run writes into what exists
// already and touches no heap.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/ui/UiLayoutLoader.h"
#include "ui/screens/playing/PlayingSubPanel.h"

namespace engine {
class Animator;
class Image;
class RectTransform;
class Text;
class TweenManager;
}  // namespace engine

namespace CarGame {

class CombeNum;
class GameRoot;

class GamePanel : public PlayingSubPanel {
public:
    // The speed-up lasts this long after the meter fills.
    static constexpr float kSpeedUpSeconds = 10.0f;
    // The flight of a collected star or key to its slot, and how it lands there.
    static constexpr float kFlySeconds = 0.667f;
    static constexpr float kFlyAlpha = 0.6f;
    static constexpr float kStarLandScale = 0.625f;
    static constexpr float kKeyLandScale = 0.55f;
    // The combo stands on the road just behind the car, where the eye already is and
    // nothing comes: its top this far (canvas units) below the screen place of the road
    // under the car's rear, this far (road units) behind the car's position (the longest
    // car's rear).
    static constexpr float kComboGap = 12.0f;
    static constexpr float kCarRearBehind = 0.8f;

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
    // The flying star and key; hidden between flights.
    engine::Image* m_GetTrophyImage = nullptr;
    engine::Image* m_GetKeyImage = nullptr;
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
    // Puts the combo under the car on the screen, kept inside the HUD above the meter.
    void PlaceCombo();
    // The timer's end of the speed-up.
    void OnSpeedUpTimeOut();
    // A revive: the next showing gives the heart car's heart again.
    void OnReviveNotify();
    // A pause or a fail holds the speed-up's timer; the run going on releases it.
    void OnRunHeld();
    void OnRegainGameNotify();
    // The ends of the flights: the slots take the new count, the flyer hides.
    void OnTrophyArrived();
    void OnKeyArrived();

    // Reads the HUD from a layout ("GamePanel"): each reference by its path, the slot
    // lists as lists of image paths, the two colours.
    static engine::UiLayoutLoader::ComponentReader LayoutReader();

protected:
    void OnShow() override;
    void RegisterEvents() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    // After the car and the camera have moved.
    void LateUpdate() override;

private:
    void ResolveLists();
    // The progress bar's width and the flights' places, measured at each showing.
    void MeasureLayout();
    engine::TweenManager* Tweens() const;

    // A flying image and where it goes. Places are points of the HUD's own rectangle
    // relative to its centre: the HUD fills the screen, so its centre is the world origin
    // the flights start from (where the UI camera's axis meets the canvas).
    struct Flyer {
        engine::Image* image = nullptr;
        engine::RectTransform* rect = nullptr;
        // The anchored position that puts the flyer's pivot at the HUD's centre.
        engine::Vector2 origin;
        // Each slot's pivot, by slot index.
        std::vector<engine::Vector2> slotPlaces;
    };
    // Measures the places before the run: measuring allocates, a flight must not.
    void MeasureFlyer(Flyer& flyer, engine::Image* image, const std::vector<engine::Image*>& slots);
    // Shows the flyer at the car's place on the screen (the HUD's centre, the world
    // origin, without a car or camera) with its earlier tweens stopped (its alpha is
    // what the last flight left) and flies it to the place of the slot (clamped to the
    // last), fading and shrinking on the way; arrived runs when the move completes. False
    // when it cannot fly (no image, no slots or no tweens).
    bool Fly(Flyer& flyer, int slot, float landScale, std::function<void()> arrived);
    // Stops a flight midway and hides its flyer.
    void StopFlight(const Flyer& flyer);

    std::vector<std::string> m_KeyPaths;
    std::vector<std::string> m_StarPaths;
    // Measured before the run: measuring allocates, the bar moves every frame.
    float m_ProgressBgWidth = 0.0f;
    // The heart car's heart is given at the level's first showing and after a revive,
    // not on a return from the pause screen.
    bool m_CarHeartDue = false;
    // The level's first showing is still to come: the last level's combo is cleared then.
    bool m_NewLevel = false;
    // A speed-up raised by this HUD is under way and its end task is scheduled: a
    // re-showing with the meter still full must not raise it a second time.
    bool m_SpeedUpRunning = false;
    // The level's root, for the car's place on the screen; looked up at each showing.
    GameRoot* m_Root = nullptr;
    Flyer m_TrophyFlyer;
    Flyer m_KeyFlyer;
};

}  // namespace CarGame
