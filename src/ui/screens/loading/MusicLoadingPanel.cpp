/*
 * Shows the song being loaded, with its name, singer and cover, and offers a way back to the home
 * screen. OnOpen runs the open action, shows the song, then follows later song changes. The cover
 * comes in two steps, the default one and then the song's own, through callbacks that may outlive
 * the panel. The end of loading closes through the base class and runs the close action; the back
 * button goes through ReturnHome, which drops that action and opens the home panel instead.
 */
#include "ui/screens/loading/MusicLoadingPanel.h"

#include <utility>

#include "audio_fx/EffectsMgr.h"
#include "content/NetworkManager.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/EventManager.h"
#include "foundation/ResourceMgr.h"
#include "foundation/Tools.h"
#include "game/flow/GameDataMgr.h"
#include "menus/HomePanel.h"
#include "ui/framework/UIConst.h"
#include "ui/framework/UIEvent.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/loading/MusicLoadingPanelCtrl.h"

namespace CarGame {

namespace {
constexpr auto kClick = engine::EventTriggerType::PointerClick;
}  // namespace

MusicLoadingPanel::MusicLoadingPanel(std::shared_ptr<UIOpenParameterBase> param)
    : LoadingPanelBase(std::string(UIConst::MusicLoadingPanel), std::move(param)) {}

void MusicLoadingPanel::OnOpen(std::shared_ptr<UIOpenParameterBase> param) {
    UIBasePanel::OnOpen(param);
    if (mPanelRoot == nullptr) {
        DeferOpen(std::move(param));
        return;
    }
    m_Param = std::dynamic_pointer_cast<MusicLoadingPanelParam>(param);
    m_Ctrl = dynamic_cast<MusicLoadingPanelCtrl*>(mCtrlBase);
    if (m_Ctrl == nullptr) {
        Tools::Debug(GlobalEnum::DebugColor::Yellow,
                     mUiname + ": the template's Ctrl is not a MusicLoadingPanelCtrl");
        return;
    }
    RegisterLoadingEvents(*m_Ctrl);
    m_Ctrl->AutoRelease(EventManager::OnHideBackBtnNotify.Subscribe(
        Action<>::Bind(this, &MusicLoadingPanel::OnHideBackBtnNotify)));
    if (m_Ctrl->BackBtn != nullptr) {
        // Removing first keeps a single listener when the panel is opened again without a Close in
        // between.
        UIEvent::RemoveListener(m_Ctrl->BackBtn->GetGameObject(), kClick, BackClick());
        UIEvent::AddListener(m_Ctrl->BackBtn->GetGameObject(), kClick, BackClick());
    }
    // Before the open action: loading that reports its end from inside it must still
    // wait out the first second.
    ResetMinDuration();
    if (std::shared_ptr<MusicLoadingPanelParam> p = m_Param; p && p->OpenAction) p->OpenAction();
    // Comes before the subscription below, so a song change made inside the open action does not
    // show the song twice.
    ShowSong();
    // From here on a change of song is a fallback to another.
    m_Ctrl->AutoRelease(
        EventManager::OnPlayMusicAudio.Subscribe(Action<>::Bind(this, &MusicLoadingPanel::ShowSong)));
    StartUpdateLoading();
    StartCountDown();
    PlayMusicLoadingFx();
    ShowBannerView();
    // Undoes the zero scale that OnHideBackBtnNotify may have left from an earlier opening.
    if (m_Ctrl->BackBtn != nullptr) m_Ctrl->BackBtn->GetTransform().SetLocalScale(engine::Vector3::One());
}

void MusicLoadingPanel::ShowSong() {
    if (IResourceMgr* loader = ResourceMgr::GetManager(LoadType::Resource)) {
        // The load may finish after the panel is gone, so the callback tests this weak token
        // before it touches any member.
        std::weak_ptr<int> alive = LifeToken();
        loader->LoadAsset<const engine::Sprite>(kDefaultCoverAddress,
                                                [this, alive](std::shared_ptr<const engine::Sprite> sprite) {
                                                    if (!alive.expired())
                                                        OnDefaultCoverLoaded(std::move(sprite));
                                                });
    }
    const std::optional<MusicData>& song = GameDataMgr::Instance()->CurPlayMusicData();
    if (!song) {
        Tools::Debug(GlobalEnum::DebugColor::Yellow, "找不到CurPlayMusicData");
        // Without a song there is nothing to name.
        if (m_Ctrl->MusciName != nullptr) m_Ctrl->MusciName->text.clear();
        if (m_Ctrl->SingerName != nullptr) m_Ctrl->SingerName->text.clear();
        return;
    }
    if (m_Ctrl->MusciName != nullptr) m_Ctrl->MusciName->text = song->name;
    if (m_Ctrl->SingerName != nullptr) m_Ctrl->SingerName->text = song->singer;
}

void MusicLoadingPanel::OnDefaultCoverLoaded(std::shared_ptr<const engine::Sprite> sprite) {
    if (m_Ctrl != nullptr && m_Ctrl->MusicIcon != nullptr)
        // Images only read their sprite; the loader's copy stays unchanged.
        m_Ctrl->MusicIcon->sprite = std::const_pointer_cast<engine::Sprite>(std::move(sprite));
    // Asking for the song's cover only now keeps this load's default picture from landing on top
    // of it. The song is read again because it may have changed while the default cover loaded. A
    // cover of 0 keeps the default.
    const std::optional<MusicData>& song = GameDataMgr::Instance()->CurPlayMusicData();
    if (song && song->cover != 0) RequestSongCover(song->cover);
}

void MusicLoadingPanel::RequestSongCover(int cover) {
    NetworkManager* net = NetworkManager::Instance();
    if (net == nullptr) return;
    std::weak_ptr<int> alive = LifeToken();
    net->LoadMusicIcon(cover, [this, alive](std::shared_ptr<const engine::Sprite> sprite) {
        // The token test must stand first, since the later ones read members of the panel. A null
        // sprite leaves the picture already shown.
        if (alive.expired() || sprite == nullptr || m_Ctrl == nullptr || m_Ctrl->MusicIcon == nullptr) return;
        m_Ctrl->MusicIcon->sprite = std::const_pointer_cast<engine::Sprite>(sprite);
    });
}

void MusicLoadingPanel::PlayMusicLoadingFx() {
    // One above the panel's own order: a panel at 20 plays the effect at 21.
    if (EffectsMgr* effects = EffectsMgr::Instance())
        effects->PlayEffects(GlobalEnum::EffectsType::MusicLoadingFx, SortingOrder() + 1, {0.0f, 3.0f, 0.0f},
                             false);
}

void MusicLoadingPanel::StopMusicLoadingFx() {
    if (EffectsMgr* effects = EffectsMgr::Instance())
        effects->StopEffects(GlobalEnum::EffectsType::MusicLoadingFx);
}

void MusicLoadingPanel::OpenHomePanel() {
    HomePanel::Open();
}

void MusicLoadingPanel::OnHideBackBtnNotify() {
    // Scaling to zero leaves the object active and its click listener attached.
    if (m_Ctrl != nullptr && m_Ctrl->BackBtn != nullptr)
        m_Ctrl->BackBtn->GetTransform().SetLocalScale(engine::Vector3::Zero());
}

// Built anew at each call; adding and removing the listener rely on two such callbacks matching,
// as both hold the same object and method.
UIEvent::Callback MusicLoadingPanel::BackClick() {
    return UIEvent::Callback::Bind(this, &MusicLoadingPanel::OnBackBtn);
}

void MusicLoadingPanel::OnBackBtn(engine::PointerEventData&) {
    ReturnHome();
}

void MusicLoadingPanel::ReturnHome() {
    // Close runs CloseAction when it is set, so it is cleared first: going back must not start
    // what follows loading. The parameter is shared, so any other holder sees it cleared too.
    if (m_Param) m_Param->CloseAction = nullptr;
    // CountDown may still be ticking; with no close pending it ends without calling Close a second
    // time.
    m_FinishAction = {};
    if (NetworkManager* network = NetworkManager::Instance()) network->OnStopLoading();
    // The callback captures nothing, so it does not depend on the panel still existing when it
    // runs.
    Close([] { OpenHomePanel(); });
}

void MusicLoadingPanel::Close(std::function<void()> callBack) {
    UIBasePanel::Close(std::move(callBack));
    if (m_Ctrl != nullptr && m_Ctrl->BackBtn != nullptr)
        UIEvent::RemoveListener(m_Ctrl->BackBtn->GetGameObject(), kClick, BackClick());
    StopUpdateLoading();
    HideBannerView();
    // Runs after the base class's Close, and not at all after ReturnHome, which has cleared it.
    if (std::shared_ptr<MusicLoadingPanelParam> p = m_Param; p && p->CloseAction) p->CloseAction();
    StopMusicLoadingFx();
}

}  // namespace CarGame
