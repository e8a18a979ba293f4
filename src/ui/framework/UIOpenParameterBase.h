// Base of the parameters a panel is opened with; each panel's parameter class adds its
// fields (usually an OpenAction and a CloseAction).
#pragma once

namespace CarGame {

class UIOpenParameterBase {
public:
    virtual ~UIOpenParameterBase() = default;
};

}  // namespace CarGame
