// What the start-up loading screen is opened with: the start-up chain to run, and what
// follows once it has closed (both optional).
#pragma once

#include <functional>

#include "ui/framework/UIOpenParameterBase.h"

namespace CarGame {

class LoadingPanelParam : public UIOpenParameterBase {
public:
    std::function<void()> OpenAction;
    std::function<void()> CloseAction;
};

}  // namespace CarGame
