// The ready screen before a run: song name and best score, the steps toward the mileage
// car, start, back home, two extra hearts for a rewarded advert, and the ready store.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/UiLayoutLoader.h"
#include "ui/screens/playing/PlayingSubPanel.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace CarGame {

class ReadyStorePanel;

class ReadyPanel : public PlayingSubPanel {
public:
    UIButton* StartBtn = nullptr;
    UIButton* AdHeartBtn = nullptr;
    UIButton* StoreBtn = nullptr;
    UIButton* BackHomeBtn = nullptr;
    engine::Text* MusicNameText = nullptr;
    engine::Text* BestNumText = nullptr;
    engine::RectTransform* m_TipsGuides = nullptr;
    ReadyStorePanel* m_ReadyStorePanel = nullptr;
    engine::Image* m_MileageCarImage = nullptr;
    std::vector<engine::Image*> m_MileageImageList;
    bool m_OpenReadyStorePanel = false;

    ReadyPanel();

    void OnStartGame();
    void OnAdHeartBtn();
    void OnStoreBtn();
    void OnBackHomeBtn();
    // The ready store opens or closes; the hint and the store button show while it is closed.
    void OnSetReadyStorePanel(bool isShow);
    void OnCloseReadyStoreNotify();

    // Reads the panel from a layout ("ReadyPanel"): each reference by its path,
    // "m_MileageImageList" as a list of image paths.
    static engine::UiLayoutLoader::ComponentReader LayoutReader();

protected:
    void OnShow() override;
    void RegisterEvents() override;

private:
    static constexpr const char* kStoreAtlas = "StoreAtlas";
    // The mileage car's picture from the store atlas, set when it arrives.
    void LoadMileageCarPicture();

    std::vector<std::string> m_MileagePaths;
    // Expires with the panel, so a picture arriving afterwards is dropped.
    std::shared_ptr<int> m_LifeToken = std::make_shared<int>(0);
};

}  // namespace CarGame
