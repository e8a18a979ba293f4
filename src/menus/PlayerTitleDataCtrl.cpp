/*
 * Shows the player's gold and star totals as text and keeps them current while the component is
 * enabled. OnEnable subscribes to both change notices and then calls the same two handlers itself,
 * so one path writes the texts; OnDisable unsubscribes. The handlers read the totals from
 * PlayerDataMgr each time and hold no copy.
 */
#include "menus/PlayerTitleDataCtrl.h"

#include "audio_fx/EffectsMgr.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/Action.h"
#include "foundation/EventManager.h"
#include "progress/PlayerDataMgr.h"
#include "ui/framework/UIPath.h"
#include "ui/widgets/UIWidgetLayout.h"

namespace CarGame {

void PlayerTitleDataCtrl::ResolvePaths() {
    UIPath::Resolve(GetGameObject(), m_GoldTextPath, GoldText);
    UIPath::Resolve(GetGameObject(), m_CupTextPath, CupText);
    UIPath::Resolve(GetGameObject(), m_GoldImagePath, m_GoldImage);
}

void PlayerTitleDataCtrl::Awake() { ResolvePaths(); }

void PlayerTitleDataCtrl::OnEnable() {
    // Runs at every enable as well as in Awake, so the references are in place before the handlers
    // below use them.
    ResolvePaths();
    if (!m_Listening) {
        m_Listening = true;
        EventManager::OnChangeGoldNotify.AddEventHandler(Action<>::Bind(this, &PlayerTitleDataCtrl::OnChangeGoldNotify));
        EventManager::OnChangeTotalStarNumNotify.AddEventHandler(
            Action<>::Bind(this, &PlayerTitleDataCtrl::OnChangeTotalStarNumNotify));
    }
    // Changes made while the bar was disabled were not heard, so both texts are written afresh
    // here.
    OnChangeTotalStarNumNotify();
    OnChangeGoldNotify();
    if (EffectsMgr* fx = EffectsMgr::Instance(); fx != nullptr && m_GoldImage != nullptr)
        fx->GoldTargetPso = m_GoldImage->GetTransform().GetPosition();
}

void PlayerTitleDataCtrl::OnDisable() {
    if (!m_Listening) return;
    m_Listening = false;
    // An equal binding of the same object and method finds the handler added in OnEnable.
    EventManager::OnChangeGoldNotify.RemoveEventHandler(Action<>::Bind(this, &PlayerTitleDataCtrl::OnChangeGoldNotify));
    EventManager::OnChangeTotalStarNumNotify.RemoveEventHandler(
        Action<>::Bind(this, &PlayerTitleDataCtrl::OnChangeTotalStarNumNotify));
}

void PlayerTitleDataCtrl::OnChangeGoldNotify() {
    if (GoldText != nullptr) GoldText->text = std::to_string(PlayerDataMgr::Instance()->Gold());
}

void PlayerTitleDataCtrl::OnChangeTotalStarNumNotify() {
    if (CupText != nullptr) CupText->text = std::to_string(PlayerDataMgr::Instance()->TotalStarNum());
}

engine::UiLayoutLoader::ComponentReader PlayerTitleDataCtrl::LayoutReader() {
    UIWidgetLayout<PlayerTitleDataCtrl> layout;
    // The setters only store the paths; ResolvePaths looks the objects up later.
    layout.Path("GoldText", [](PlayerTitleDataCtrl& c, std::string p) { c.m_GoldTextPath = std::move(p); });
    layout.Path("CupText", [](PlayerTitleDataCtrl& c, std::string p) { c.m_CupTextPath = std::move(p); });
    layout.Path("m_GoldImage", [](PlayerTitleDataCtrl& c, std::string p) { c.m_GoldImagePath = std::move(p); });
    return layout.Reader();
}

}  // namespace CarGame
