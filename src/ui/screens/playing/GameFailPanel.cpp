/*
 * Offers a failed run two ways on, a revive or the settlement, while a repeating one-second
 * TimeMgr task drains a ring. OnShow resets the ring and starts the task; both buttons, the end of
 * the count and OnDisable remove it, so a choice already made is not followed by a late time-out.
 * The outcome leaves as an event: OnReviveNotify for a revive, CloseToSettlement for the end.
 * Showing and hiding also switch a canvas fitting component, which is put back only if this screen
 * added it.
 */
#include "ui/screens/playing/GameFailPanel.h"

#include "audio_fx/EffectsAudioMgr.h"
#include "content/MusicScore.h"
#include "content/NetworkManager.h"
#include "content/StoreDataMgr.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/EventManager.h"
#include "foundation/TimeMgr.h"
#include "game/camera/AdaptUICamera.h"
#include "game/flow/GameDataMgr.h"
#include "game/flow/GameRoot.h"
#include "platform/VelbriskADManager.h"
#include "progress/PlayerDataMgr.h"
#include "ui/widgets/UIButton.h"

namespace CarGame {

namespace {
// The object holding the nearest canvas at or above the component's object.
engine::GameObject* CanvasObjectOf(engine::Component* c) {
    // Walks from the component's own object up through its parents; a null component or a chain
    // without a canvas gives null.
    if (c == nullptr) return nullptr;
    for (engine::Transform* t = &c->GetTransform(); t != nullptr; t = t->GetParent())
        if (t->GetGameObject().GetComponent<engine::Canvas>() != nullptr) return &t->GetGameObject();
    return nullptr;
}
}  // namespace

GameFailPanel::GameFailPanel() {
    Ref("m_ProgressBgRect", &m_ProgressBgRect);
    Ref("m_ProgressRect", &m_ProgressRect);
    Ref("m_CountdownImage", &m_CountdownImage);
    Ref("m_ReviveBtn", &m_ReviveBtn);
    Ref("m_NoThanksBtn", &m_NoThanksBtn);
    OnClick(&m_ReviveBtn, [this] { Revive(); });
    OnClick(&m_NoThanksBtn, [this] { OnNoThanksBtn(); });
}

void GameFailPanel::RegisterEvents() {
    Keep(EventManager::OnUpdateCupNum.Subscribe(Action<>::Bind(this, &GameFailPanel::OnUpdateCupNum)));
    Keep(EventManager::OnUpdateGameProgress.Subscribe(
        Action<>::Bind(this, &GameFailPanel::OnUpdateGameProgress)));
}

// Acts on the canvas only when hiding, and only when m_AddedAdapt says the fitting came from this
// screen.
void GameFailPanel::OnShowPanel(bool isShow) {
    PlayingSubPanel::OnShowPanel(isShow);
    if (isShow || m_AdaptUICamera == nullptr || !m_AddedAdapt) return;
    // The engine keeps a component once added, so the fitting is switched off instead of
    // destroyed, and the canvas goes back to matching width.
    m_AdaptUICamera->SetEnabled(false);
    if (auto* scaler = m_AdaptUICamera->GetGameObject().GetComponent<engine::CanvasScaler>())
        scaler->matchWidthOrHeight = AdaptUICamera::kMatchWidth;
}

// The image paths are resolved on the first showing and then cleared, so later showings reuse the
// list. This has to happen before OnUpdateCupNum, which lights the images in that list.
void GameFailPanel::OnShow() {
    if (!m_ProgressPaths.empty()) {
        m_ProgressImageList = FindAll<engine::Image>(m_ProgressPaths);
        m_ProgressPaths.clear();
    }
    MeasureProgressBg();
    SetShown(m_ReviveBtn, true);
    if (m_NoThanksBtn != nullptr)
        if (auto* rect = m_NoThanksBtn->GetGameObject().GetComponent<engine::RectTransform>())
            rect->anchoredPosition.y = kNoThanksY;
    NetworkManager::OnLogEvent("Show_Revive", {{"song_id", PlayerDataMgr::Instance()->CurPlayMusicId()}});
    if (VelbriskADManager* ads = VelbriskADManager::instance) ads->ShowBannerView();
    OnUpdateCupNum();

    m_Time = m_TotalTime;
    if (m_CountdownImage != nullptr) m_CountdownImage->fillAmount = 1.0f;
    // Removes a task left from an earlier showing first; two of them would drain the ring at
    // double speed.
    RemoveCountdown();
    if (TimeMgr* time = TimeMgr::Instance())
        time->AddTask(1.0f, true, Action<>::Bind(this, &GameFailPanel::OnCountdown), false);

    // The first showing looks for a fitting on the canvas and adds one if there is none,
    // remembering which case it was. Later showings enable it again and call Adapt at once,
    // because hiding may have set the scaler back to matching width.
    if (m_AdaptUICamera == nullptr) {
        if (engine::GameObject* canvas = CanvasObjectOf(m_CountdownImage)) {
            m_AdaptUICamera = canvas->GetComponent<AdaptUICamera>();
            m_AddedAdapt = m_AdaptUICamera == nullptr;
            if (m_AddedAdapt) m_AdaptUICamera = canvas->AddComponent<AdaptUICamera>();
        }
    } else {
        m_AdaptUICamera->SetEnabled(true);
        m_AdaptUICamera->Adapt();
    }
}

// With m_TotalTime 5 the ticks give 4, 3, 2, 1, 0 and fills of 0.8, 0.6, 0.4, 0.2, 0. The sixth
// tick reaches -1 and ends the run, so the empty ring stays visible for one more second.
void GameFailPanel::OnCountdown() {
    --m_Time;
    if (m_Time < 0) {
        RemoveCountdown();
        EventManager::OnSwitchPlayingPanelState.BroadCastEvent(GlobalEnum::PlayingPanelState::CloseToSettlement);
        return;
    }
    if (EffectsAudioMgr* audio = EffectsAudioMgr::Instance()) audio->Play(GlobalEnum::EffectAudioType::ReviveCountDown);
    if (m_CountdownImage != nullptr && m_TotalTime > 0)
        m_CountdownImage->fillAmount = static_cast<float>(m_Time) / static_cast<float>(m_TotalTime);
}

void GameFailPanel::Revive() {
    // A heart car gets its extra heart back when the HUD shows again, so every car
    // continues with one.
    const bool heartCar = StoreDataMgr::Instance()->IsAddHeartCarById(PlayerDataMgr::Instance()->CurCarId());
    // OnChangeHeartNum takes the new count, not a difference. A heart car is set to 0 and
    // GamePanel::OnShow adds one; another car is set to 1 directly. This comes before the
    // broadcast, so listeners already read the new count.
    GameDataMgr::Instance()->OnChangeHeartNum(heartCar ? 0 : 1);
    RemoveCountdown();
    EventManager::OnReviveNotify.BroadCastEvent();
}

void GameFailPanel::OnNoThanksBtn() {
    RemoveCountdown();
    EventManager::OnSwitchPlayingPanelState.BroadCastEvent(GlobalEnum::PlayingPanelState::CloseToSettlement);
}

void GameFailPanel::OnUpdateCupNum() {
    LightSlots(m_ProgressImageList, GameDataMgr::Instance()->GameCupNum());
}

// When SongFraction reports no value the bar keeps its last width. Otherwise a fraction of 0.4 on
// a 300 wide background gives a width of 120.
void GameFailPanel::OnUpdateGameProgress() {
    if (m_ProgressRect == nullptr || m_ProgressBgRect == nullptr) return;
    float fraction = 0.0f;
    if (!SongFraction(fraction)) return;
    // Unlike the HUD's bar this one is not clamped: it holds the point of failure.
    m_ProgressRect->sizeDelta.x = fraction * m_ProgressBgWidth;
}

void GameFailPanel::Start() {
    PlayingSubPanel::Start();
    MeasureProgressBg();
}

void GameFailPanel::MeasureProgressBg() {
    if (m_ProgressBgRect != nullptr) m_ProgressBgWidth = m_ProgressBgRect->GetRect().width;
}

// The task is bound to this object, so it must be gone before the panel is disabled or destroyed.
void GameFailPanel::OnDisable() {
    RemoveCountdown();
    PlayingSubPanel::OnDisable();
}

void GameFailPanel::RemoveCountdown() {
    if (TimeMgr* time = TimeMgr::Instance()) time->RemoveTask(Action<>::Bind(this, &GameFailPanel::OnCountdown));
}

// The reader only stores the image paths; the lookup waits for the first OnShow.
engine::UiLayoutLoader::ComponentReader GameFailPanel::LayoutReader() {
    UIWidgetLayout<GameFailPanel> layout = PathLayout<GameFailPanel>(
        {"m_ProgressBgRect", "m_ProgressRect", "m_CountdownImage", "m_ReviveBtn", "m_NoThanksBtn"});
    layout.Int("m_TotalTime", [](GameFailPanel& p, int v) { p.m_TotalTime = v; });
    return WithPathList<GameFailPanel>(layout.Reader(), "m_ProgressImageList",
                                       [](GameFailPanel& p, std::vector<std::string> paths) {
                                           p.m_ProgressPaths = std::move(paths);
                                       });
}

}  // namespace CarGame
