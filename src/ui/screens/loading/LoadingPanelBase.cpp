/*
 * Keeps the loading text, the bar and the closing rule, driven by two timer tasks and two events.
 * Progress events store the percentage and size the bar, while the dots task writes the text. The
 * finish event and the countdown can each run the pending close, and the later of the two does so.
 * A subclass must therefore call ResetMinDuration before anything can report the end of loading.
 */
#include "ui/screens/loading/LoadingPanelBase.h"

#include "platform/VelbriskADManager.h"

#include <cstdio>
#include <utility>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/EventManager.h"
#include "foundation/TimeMgr.h"
#include "ui/screens/loading/LoadingPanelCtrl.h"

namespace CarGame {

LoadingPanelCtrl* LoadingPanelBase::LoadingCtrl() const {
    return dynamic_cast<LoadingPanelCtrl*>(mCtrlBase);
}

void LoadingPanelBase::UpdateLoading() {
    // With m_StrMaxLength at 6 the index wraps from 6 to 0, so the text goes from seven dots back
    // to one. It advances even when there is no text to write to.
    m_StrIndex = m_StrIndex + 1 > m_StrMaxLength ? 0 : m_StrIndex + 1;
    LoadingPanelCtrl* ctrl = LoadingCtrl();
    if (ctrl == nullptr || ctrl->ProgressNum == nullptr) return;
    std::string text = "Loading";
    text.append(static_cast<size_t>(m_StrIndex + 1), '.');
    text += m_ProgressText;
    ctrl->ProgressNum->text = std::move(text);
}

void LoadingPanelBase::OnLoadProgressNotify(float p) {
    m_ProgressNum = p;
    char percent[32];
    std::snprintf(percent, sizeof percent, "%.2f%%", static_cast<double>(p) * 100.0);
    // Only stored here; the next UpdateLoading puts it on the screen. A p of 0.256 gives "25.60%".
    m_ProgressText = percent;
    LoadingPanelCtrl* ctrl = LoadingCtrl();
    if (ctrl != nullptr && ctrl->ProgressRect != nullptr)
        ctrl->ProgressRect->sizeDelta = {p * static_cast<float>(ctrl->ProgressBgRectWidth),
                                         kProgressBarHeight};
}

void LoadingPanelBase::OnLoadingFinishNotify() {
    m_FinishAction = Action<>::Bind(this, &LoadingPanelBase::FinishClose);
    // Loading that ends after 0.4 s finds 1 left and leaves the close pending for CountDown;
    // loading that ends after 3 s finds 0 and closes here.
    if (m_MinDuration <= 0.0f) {
        m_FinishAction();
        if (TimeMgr* timers = TimeMgr::Instance())
            timers->RemoveTask(Action<>::Bind(this, &LoadingPanelBase::CountDown));
    }
}

void LoadingPanelBase::CountDown() {
    m_MinDuration -= 1.0f;
    if (m_MinDuration > 0.0f) return;
    // With no close pending the countdown just ends, and a later finish event closes the panel
    // itself.
    if (m_FinishAction) m_FinishAction();
    if (TimeMgr* timers = TimeMgr::Instance())
        timers->RemoveTask(Action<>::Bind(this, &LoadingPanelBase::CountDown));
}

void LoadingPanelBase::FinishClose() {
    Close(nullptr);
}

void LoadingPanelBase::RegisterLoadingEvents(LoadingPanelCtrl& ctrl) {
    ctrl.AutoRelease(EventManager::OnLoadProgressNotify.Subscribe(
        Action<float>::Bind(this, &LoadingPanelBase::OnLoadProgressNotify)));
    ctrl.AutoRelease(EventManager::OnLoadingFinishNotify.Subscribe(
        Action<>::Bind(this, &LoadingPanelBase::OnLoadingFinishNotify)));
}

void LoadingPanelBase::ResetMinDuration() {
    m_FinishAction = {};
    m_MinDuration = 1.0f;
}

void LoadingPanelBase::StartUpdateLoading() {
    if (TimeMgr* timers = TimeMgr::Instance())
        timers->AddTask(kUpdateLoadingInterval, true, Action<>::Bind(this, &LoadingPanelBase::UpdateLoading),
                        false);
}

void LoadingPanelBase::StopUpdateLoading() {
    // The action is bound afresh rather than kept, so removal relies on the same object and method
    // matching the task that was added.
    if (TimeMgr* timers = TimeMgr::Instance())
        timers->RemoveTask(Action<>::Bind(this, &LoadingPanelBase::UpdateLoading));
}

void LoadingPanelBase::StartCountDown() {
    if (TimeMgr* timers = TimeMgr::Instance())
        timers->AddTask(kCountDownInterval, true, Action<>::Bind(this, &LoadingPanelBase::CountDown), false);
}

void LoadingPanelBase::DeferOpen(std::shared_ptr<UIOpenParameterBase> param) {
    mOpenParam = std::move(param);
}

void LoadingPanelBase::ShowBannerView() {
    if (VelbriskADManager* ads = VelbriskADManager::instance) ads->ShowBannerView();
}

void LoadingPanelBase::HideBannerView() {
    if (VelbriskADManager* ads = VelbriskADManager::instance) ads->HideBannerView();
}

}  // namespace CarGame
