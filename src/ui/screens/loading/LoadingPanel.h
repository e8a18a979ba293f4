// The start-up loading screen: its open action starts loading the configuration tables,
// it shows the progress, and it closes (running its close action, the rest of start-up)
// at the later of loading finished and one second after opening.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ui/screens/loading/LoadingPanelBase.h"
#include "ui/screens/loading/LoadingPanelParam.h"

namespace CarGame {

class LoadingPanelCtrl;

class LoadingPanel : public LoadingPanelBase {
public:
    LoadingPanelCtrl* m_Ctrl = nullptr;
    std::shared_ptr<LoadingPanelParam> m_Param;

    explicit LoadingPanel(std::shared_ptr<UIOpenParameterBase> param);

    void OnOpen(std::shared_ptr<UIOpenParameterBase> param) override;
    void Close(std::function<void()> callBack = nullptr) override;

    // Start-up cannot go on: the reason replaces the progress text ("Loading failed:
    // <reason>") and the dots stop. Logged instead when the screen is not showing.
    void ShowStartUpError(const std::string& reason);
};

}  // namespace CarGame
