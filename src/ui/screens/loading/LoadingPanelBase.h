// What the two loading screens share: the animated "Loading" text with the percentage,
// the progress bar, and the rule that the screen stays at least one second and closes
// at the later of loading finished and that second.
#pragma once

#include <memory>
#include <string>

#include "foundation/Action.h"
#include "ui/framework/UIBasePanel.h"

namespace CarGame {

class LoadingPanelCtrl;

class LoadingPanelBase : public UIBasePanel {
public:
    // Dot period and minimum-time period, in seconds.
    static constexpr float kUpdateLoadingInterval = 0.1f;
    static constexpr float kCountDownInterval = 1.0f;
    // Height of the bar's fill, in canvas units.
    static constexpr float kProgressBarHeight = 20.0f;

    // Last progress, 0 to 1.
    float m_ProgressNum = 0.0f;
    // Last progress as text: the percentage with two decimals and a percent sign.
    std::string m_ProgressText;
    // Highest dot index of the animated text (dots run 1 to m_StrMaxLength + 1).
    int m_StrMaxLength = 6;
    int m_StrIndex = 0;
    // Seconds the screen must still stay; 1 at every opening.
    float m_MinDuration = 5.0f;
    // The pending close, set when loading finished.
    Action<> m_FinishAction;

    // Every 0.1 s while open: the next dot count, then the text.
    void UpdateLoading();
    void OnLoadProgressNotify(float p);
    void OnLoadingFinishNotify();
    // Every second until the minimum time is over; then the pending close runs.
    void CountDown();

protected:
    using UIBasePanel::UIBasePanel;

    // The Ctrl as a loading screen's Ctrl, or null (no template yet, or another Ctrl).
    LoadingPanelCtrl* LoadingCtrl() const;
    // The progress handlers, registered with the Ctrl so closing releases them.
    void RegisterLoadingEvents(LoadingPanelCtrl& ctrl);
    // Each opening starts with no pending close and one second to stay.
    void ResetMinDuration();
    void StartUpdateLoading();
    void StopUpdateLoading();
    void StartCountDown();
    // Called when an opening reaches a panel whose template has not arrived: the
    // arrival opens it with this parameter (the latest request wins).
    void DeferOpen(std::shared_ptr<UIOpenParameterBase> param);

    // The banner advert (VelbriskADManager.ShowBannerView / HideBannerView).
    void ShowBannerView();
    void HideBannerView();

private:
    // m_FinishAction's target: closes this panel with no callback.
    void FinishClose();
};

}  // namespace CarGame
