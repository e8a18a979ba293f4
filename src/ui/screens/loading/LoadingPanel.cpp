/*
 * Runs the start-up loading screen through one opening. OnOpen sets up the shared handlers and the
 * minimum stay, runs the open action, then starts the text and countdown ticks; the base class
 * calls Close once loading and the minimum stay are both over. ShowStartUpError takes over the
 * text when start-up cannot go on.
 */
#include "ui/screens/loading/LoadingPanel.h"

#include <utility>

#include "engine/ui/Text.h"
#include "foundation/Tools.h"
#include "ui/framework/UIConst.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/loading/LoadingPanelCtrl.h"

namespace CarGame {

LoadingPanel::LoadingPanel(std::shared_ptr<UIOpenParameterBase> param)
    : LoadingPanelBase(std::string(UIConst::LoadingPanel), std::move(param)) {}

void LoadingPanel::OnOpen(std::shared_ptr<UIOpenParameterBase> param) {
    UIBasePanel::OnOpen(param);
    if (mPanelRoot == nullptr) {
        DeferOpen(std::move(param));
        return;
    }
    m_Param = std::dynamic_pointer_cast<LoadingPanelParam>(param);
    m_Ctrl = LoadingCtrl();
    if (m_Ctrl == nullptr) {
        Tools::Debug(GlobalEnum::DebugColor::Yellow,
                     mUiname + ": the template's Ctrl is not a LoadingPanelCtrl");
        return;
    }
    RegisterLoadingEvents(*m_Ctrl);
    // Before the open action: loading that reports its end from inside it must still
    // wait out the first second.
    ResetMinDuration();
    // The local copy keeps the parameter alive while its action runs, even if m_Param is replaced
    // meanwhile. A parameter of another type became null in the cast above, so the screen then
    // opens without an action.
    if (std::shared_ptr<LoadingPanelParam> p = m_Param; p && p->OpenAction) p->OpenAction();
    StartUpdateLoading();
    StartCountDown();
    ShowBannerView();
}

void LoadingPanel::Close(std::function<void()> callBack) {
    HideBannerView();
    UIBasePanel::Close(std::move(callBack));
    StopUpdateLoading();
    if (std::shared_ptr<LoadingPanelParam> p = m_Param; p && p->CloseAction) p->CloseAction();
}

void LoadingPanel::ShowStartUpError(const std::string& reason) {
    // The dots tick must stop first, or its next run would overwrite the reason.
    StopUpdateLoading();
    const std::string text = "Loading failed: " + reason;
    UIManager* mgr = m_UIMgr();
    if (m_Ctrl == nullptr || m_Ctrl->ProgressNum == nullptr || mgr == nullptr || !mgr->IsOpen(this)) {
        Tools::Debug(GlobalEnum::DebugColor::Red, text);
        return;
    }
    m_Ctrl->ProgressNum->text = text;
}

}  // namespace CarGame
