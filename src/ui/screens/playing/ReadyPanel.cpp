/*
 * Refreshes the screen before a run on each show and answers its buttons. Start and back home
 * broadcast events and leave the change of screen state to the listeners, while the heart button
 * asks for a rewarded advert. Closing the store goes through OnCloseReadyStoreNotify, whether the
 * store's own button, the start button or a fresh show asks for it, so one handler brings back the
 * hint, the store button and, when hearts are low, the heart button.
 */
#include "ui/screens/playing/ReadyPanel.h"

#include "content/NetworkManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/EventManager.h"
#include "foundation/IResourceMgr.h"
#include "foundation/ResourceMgr.h"
#include "game/flow/GameDataMgr.h"
#include "platform/VelbriskADManager.h"
#include "progress/PlayerDataMgr.h"
#include "ui/screens/playing/ReadyStorePanel.h"
#include "ui/widgets/UIButton.h"

namespace CarGame {

namespace {
void LogWithSong(const char* name) {
    NetworkManager::OnLogEvent(name, {{"song_id", PlayerDataMgr::Instance()->CurPlayMusicId()}});
}
}  // namespace

ReadyPanel::ReadyPanel() {
    Ref("StartBtn", &StartBtn);
    Ref("AdHeartBtn", &AdHeartBtn);
    Ref("StoreBtn", &StoreBtn);
    Ref("BackHomeBtn", &BackHomeBtn);
    Ref("MusicNameText", &MusicNameText);
    Ref("BestNumText", &BestNumText);
    Ref("m_TipsGuides", &m_TipsGuides);
    Ref("m_ReadyStorePanel", &m_ReadyStorePanel);
    Ref("m_MileageCarImage", &m_MileageCarImage);
    // OnClick takes the address of the pointer member, which is still null here; Wire reads it
    // later, once the paths are resolved.
    OnClick(&StartBtn, [this] { OnStartGame(); });
    OnClick(&AdHeartBtn, [this] { OnAdHeartBtn(); });
    OnClick(&StoreBtn, [this] { OnStoreBtn(); });
    OnClick(&BackHomeBtn, [this] { OnBackHomeBtn(); });
}

void ReadyPanel::RegisterEvents() {
    // The store's close button only broadcasts this event; this subscription is what closes the
    // store.
    Keep(EventManager::OnCloseReadyStoreNotify.Subscribe(
        Action<>::Bind(this, &ReadyPanel::OnCloseReadyStoreNotify)));
}

void ReadyPanel::OnShow() {
    // The paths are searched on the first show and then cleared, so later shows reuse the found
    // images.
    if (!m_MileagePaths.empty()) {
        m_MileageImageList = FindAll<engine::Image>(m_MileagePaths);
        m_MileagePaths.clear();
    }
    LogWithSong("Show_inGame");
    if (VelbriskADManager* ads = VelbriskADManager::instance) ads->ShowBannerView();
    WriteSongTitle(MusicNameText, BestNumText);
    // Shown here whatever the heart count; the close step that follows can show this button too
    // but does not hide it.
    SetShown(AdHeartBtn, true);
    OnCloseReadyStoreNotify();
    LoadMileageCarPicture();
    const int mileage = PlayerDataMgr::Instance()->MileageNum();
    // With a mileage of 2, images 0 and 1 become opaque and the rest get alpha 0.
    for (size_t i = 0; i < m_MileageImageList.size(); ++i)
        if (engine::Image* step = m_MileageImageList[i])
            step->color = static_cast<int>(i) < mileage ? engine::Color{1, 1, 1, 1} : engine::Color{1, 1, 1, 0};
}

void ReadyPanel::LoadMileageCarPicture() {
    IResourceMgr* loader = ResourceMgr::GetManager(LoadType::Resource);
    if (loader == nullptr || m_MileageCarImage == nullptr) return;
    // The picture may arrive after this panel is gone, so the callback tests the token before it
    // touches any member.
    std::weak_ptr<int> alive = m_LifeToken;
    loader->LoadSpriteAsset(kStoreAtlas, std::to_string(PlayerDataMgr::Instance()->MileageCarId()),
                            [this, alive](std::shared_ptr<const engine::Sprite> sprite) {
                                if (alive.expired() || m_MileageCarImage == nullptr) return;
                                // Images only read their sprite; the loader's copy stays as it is.
                                m_MileageCarImage->sprite = std::const_pointer_cast<engine::Sprite>(std::move(sprite));
                            });
}

void ReadyPanel::OnStartGame() {
    // An open store is closed before the run is announced, which also puts the preview back to the
    // car in use.
    if (m_OpenReadyStorePanel) EventManager::OnCloseReadyStoreNotify.BroadCastEvent();
    if (VelbriskADManager* ads = VelbriskADManager::instance) ads->CancelSplashView();
    EventManager::OnReadyGame.BroadCastEvent();
    PlayerDataMgr* player = PlayerDataMgr::Instance();
    NetworkManager::OnLogEvent("Click_ToPlay",
                               {{"song_id", player->CurPlayMusicId()}, {"skin_id", player->CurCarId()}});
}

void ReadyPanel::OnAdHeartBtn() {
    LogWithSong("Click_reward_life");
    VelbriskADManager* ads = VelbriskADManager::instance;
    if (ads == nullptr || !ads->IsAvailableRewardVideo(VelbriskADManager::PlacementLife)) return;
    // Hearts are added only when the reward completes, on top of the count at that moment: 1
    // becomes 3. The callback is set before the video is shown so that it is in place when the
    // video ends.
    ads->onRewardComplete = [this] {
        GameDataMgr* data = GameDataMgr::Instance();
        data->OnChangeHeartNum(data->HeartNum() + 2);
        SetShown(AdHeartBtn, false);
    };
    ads->ShowRewardVideo(VelbriskADManager::PlacementLife);
}

void ReadyPanel::OnStoreBtn() {
    OnSetReadyStorePanel(true);
    SetShown(AdHeartBtn, false);
}

void ReadyPanel::OnBackHomeBtn() {
    EventManager::OnSwitchPlayingPanelState.BroadCastEvent(GlobalEnum::PlayingPanelState::CloseToHome);
}

void ReadyPanel::OnSetReadyStorePanel(bool isShow) {
    m_OpenReadyStorePanel = isShow;
    if (m_ReadyStorePanel != nullptr) m_ReadyStorePanel->OnShowPanel(isShow);
    SetShown(m_TipsGuides, !isShow);
    SetShown(StoreBtn, !isShow);
}

void ReadyPanel::OnCloseReadyStoreNotify() {
    OnSetReadyStorePanel(false);
    // OnStoreBtn hides the heart button, and with 2 or more hearts it stays hidden after the store
    // closes, until the next show.
    if (GameDataMgr::Instance()->HeartNum() <= 1) SetShown(AdHeartBtn, true);
}

engine::UiLayoutLoader::ComponentReader ReadyPanel::LayoutReader() {
    return WithPathList<ReadyPanel>(
        PathLayout<ReadyPanel>({"StartBtn", "AdHeartBtn", "StoreBtn", "BackHomeBtn", "MusicNameText",
                                "BestNumText", "m_TipsGuides", "m_ReadyStorePanel", "m_MileageCarImage"})
            .Reader(),
        "m_MileageImageList",
        [](ReadyPanel& p, std::vector<std::string> paths) { p.m_MileagePaths = std::move(paths); });
}

}  // namespace CarGame
