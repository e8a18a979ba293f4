// The rating prompt, opened from the settings: the player lights stars by tapping them;
// confirming with more than two lit sends them to the game's store page, and every
// confirmation records that they have rated.
#pragma once

#include <functional>
#include <memory>

#include "ui/framework/UIBasePanel.h"

namespace engine {
class GameObject;
struct PointerEventData;
}  // namespace engine

namespace CarGame {

class RatingUsPanelCtrl;

class RatingUsPanel : public UIBasePanel {
public:
    // Lit stars above this count open the store page on confirmation.
    static constexpr int kStoreStarThreshold = 2;

    RatingUsPanelCtrl* m_Ctrl = nullptr;

    explicit RatingUsPanel(std::shared_ptr<UIOpenParameterBase> param);

    // Every star unlit, the buttons wired, then the banner advert shown.
    void OnOpen(std::shared_ptr<UIOpenParameterBase> param) override;
    // Hides the banner, closes, then unwires the buttons.
    void Close(std::function<void()> callBack = nullptr) override;

    // Lights the tapped star and every star left of it, unlights the rest.
    void OnStarBtn(engine::PointerEventData& data);
    // Counts the lit stars (read back from the pictures), opens the store page above the
    // threshold, records the rating and closes.
    void OnSureBtn(engine::PointerEventData& data);
    // Closes without rating.
    void OnCloseBtn(engine::PointerEventData& data);

    // The number of star buttons now showing the lit picture.
    int LitStarCount() const;

private:
    // The star buttons up to index k get the lit picture, the others the unlit one.
    void LightStars(int k);
    void Wire();
    void Unwire();

    bool m_Wired = false;
};

}  // namespace CarGame
