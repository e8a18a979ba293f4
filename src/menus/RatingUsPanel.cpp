/*
 * Runs a rating prompt: a click on a star lights it and those before it, and the confirm button
 * opens the store page if enough are lit. The choice is held in no field of its own; LightStars
 * writes it into the star images and LitStarCount reads it back from their sprites. OnOpen clears
 * the stars, wires the buttons and shows a banner, and both buttons end in Close, which hides the
 * banner and unwires them.
 */
#include "menus/RatingUsPanel.h"

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "foundation/Tools.h"
#include "menus/RatingUsPanelCtrl.h"
#include "platform/VelbriskADManager.h"
#include "platform/VelbriskToolsManager.h"
#include "progress/PlayerDataMgr.h"
#include "ui/framework/UIConst.h"
#include "ui/framework/UIEvent.h"
#include "ui/widgets/UIButton.h"

namespace CarGame {

namespace {
using Click = UIEvent::Callback;
constexpr auto kClick = engine::EventTriggerType::PointerClick;

// Gives null for an empty list entry as well as for a button without an image, so callers need one
// check.
engine::Image* StarImage(const UIButton* button) {
    return button == nullptr ? nullptr : button->GetGameObject().GetComponent<engine::Image>();
}

// The object the click landed on: the one that took the press, else the one hit.
const engine::GameObject* ClickedObject(const engine::PointerEventData& data) {
    if (data.pointerPress != nullptr) return data.pointerPress;
    return data.pointerCurrentRaycast.gameObject;
}
}  // namespace

RatingUsPanel::RatingUsPanel(std::shared_ptr<UIOpenParameterBase> param)
    : UIBasePanel(std::string(UIConst::RatingUsPanel), std::move(param)) {}

void RatingUsPanel::OnOpen(std::shared_ptr<UIOpenParameterBase> param) {
    UIBasePanel::OnOpen(param);
    // Without a panel root there is nothing to set up.
    if (mPanelRoot == nullptr) return;
    m_Ctrl = dynamic_cast<RatingUsPanelCtrl*>(mCtrlBase);
    if (m_Ctrl == nullptr) {
        Tools::Debug(GlobalEnum::DebugColor::Yellow,
                     mUiname + ": the template's Ctrl is not a RatingUsPanelCtrl");
        return;
    }
    // With -1 no index is low enough, so all the stars start unlit.
    LightStars(-1);
    Wire();
    if (VelbriskADManager* ads = VelbriskADManager::instance) ads->ShowBannerView();
}

// Lights the stars from index 0 up to and including k: k = 2 lights three and turns the others
// off.
void RatingUsPanel::LightStars(int k) {
    if (m_Ctrl == nullptr) return;
    for (size_t i = 0; i < m_Ctrl->StarBtnList.size(); ++i) {
        engine::Image* image = StarImage(m_Ctrl->StarBtnList[i]);
        if (image == nullptr) continue;
        image->sprite = static_cast<int>(i) <= k ? m_Ctrl->star : m_Ctrl->offStar;
        // The size follows the new sprite, as the lit and unlit ones may differ in size.
        image->SetNativeSize();
    }
}

int RatingUsPanel::LitStarCount() const {
    // Without a lit sprite the count is zero, since an image that has no sprite would otherwise
    // compare equal and count as lit.
    if (m_Ctrl == nullptr || m_Ctrl->star == nullptr) return 0;
    int lit = 0;
    for (const UIButton* button : m_Ctrl->StarBtnList) {
        const engine::Image* image = StarImage(button);
        if (image != nullptr && image->sprite == m_Ctrl->star) ++lit;
    }
    return lit;
}

void RatingUsPanel::OnStarBtn(engine::PointerEventData& data) {
    if (m_Ctrl == nullptr) return;
    const engine::GameObject* clicked = ClickedObject(data);
    // Stays -1 when the click matches no star, and LightStars then turns them all off.
    int k = -1;
    if (clicked != nullptr)
        for (size_t i = 0; i < m_Ctrl->StarBtnList.size(); ++i)
            if (m_Ctrl->StarBtnList[i] != nullptr &&
                m_Ctrl->StarBtnList[i]->GetGameObject().GetName() == clicked->GetName()) {
                k = static_cast<int>(i);
                break;
            }
    LightStars(k);
}

void RatingUsPanel::OnSureBtn(engine::PointerEventData&) {
    // The count must be above the threshold, not equal to it. The stars are read before Close, and
    // the comment mark below is set whatever the count.
    if (LitStarCount() > kStoreStarThreshold) VelbriskToolsManager::TurnToStoreDetail("");
    PlayerDataMgr::Instance()->OnChangeHasComment();
    Close();
}

void RatingUsPanel::OnCloseBtn(engine::PointerEventData&) {
    Close();
}

void RatingUsPanel::Close(std::function<void()> callBack) {
    // The ad manager may be absent, in which case the prompt closes all the same.
    if (VelbriskADManager* ads = VelbriskADManager::instance) ads->HideBannerView();
    UIBasePanel::Close(std::move(callBack));
    Unwire();
}

void RatingUsPanel::Wire() {
    // Opening an open prompt again must not wire anything twice.
    Unwire();
    if (m_Ctrl == nullptr) return;
    // Set even if some buttons are null; Unwire skips the same null ones.
    m_Wired = true;
    for (UIButton* button : m_Ctrl->StarBtnList)
        if (button != nullptr)
            UIEvent::AddListener(button->GetGameObject(), kClick,
                                 Click::Bind(this, &RatingUsPanel::OnStarBtn));
    if (m_Ctrl->CloseBtn != nullptr)
        UIEvent::AddListener(m_Ctrl->CloseBtn->GetGameObject(), kClick,
                             Click::Bind(this, &RatingUsPanel::OnCloseBtn));
    if (m_Ctrl->SureBtn != nullptr)
        UIEvent::AddListener(m_Ctrl->SureBtn->GetGameObject(), kClick,
                             Click::Bind(this, &RatingUsPanel::OnSureBtn));
}

void RatingUsPanel::Unwire() {
    // Does nothing unless Wire has run since the last call, so the call at the start of Wire is
    // harmless on a first opening.
    if (!m_Wired || m_Ctrl == nullptr) return;
    m_Wired = false;
    for (UIButton* button : m_Ctrl->StarBtnList)
        if (button != nullptr)
            UIEvent::RemoveListener(button->GetGameObject(), kClick,
                                    Click::Bind(this, &RatingUsPanel::OnStarBtn));
    // Each removal repeats the object, event type and binding used in Wire, so a change to one
    // must be made in both.
    if (m_Ctrl->CloseBtn != nullptr)
        UIEvent::RemoveListener(m_Ctrl->CloseBtn->GetGameObject(), kClick,
                                Click::Bind(this, &RatingUsPanel::OnCloseBtn));
    if (m_Ctrl->SureBtn != nullptr)
        UIEvent::RemoveListener(m_Ctrl->SureBtn->GetGameObject(), kClick,
                                Click::Bind(this, &RatingUsPanel::OnSureBtn));
}

}  // namespace CarGame
