// Ties toggles together so that at most one is on (radio buttons, tab rows). Toggles
// join through Toggle::SetGroup; only the active, enabled ones take part.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Toggle;

class ToggleGroup : public Component {
public:
    // Whether the on toggle may be clicked off, leaving none on.
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    // The on toggles among the active members.
    std::vector<Toggle*> ActiveToggles() const;
    // The active members, on or off, in joining order.
    std::vector<Toggle*> GetToggles() const;
    // Turns every member off (notifying when asked), even without allowSwitchOff.
    void SetAllTogglesOff(bool notify = true);
    // Turns the others off because toggle was turned on.
    void NotifyToggleOn(Toggle& toggle, bool notify = true);
    // Without allowSwitchOff one member must be on: the first is turned on when none is,
    // and only the first of several on stays on. Runs at Start.
    void EnsureValidState();

protected:
    void Start() override { EnsureValidState(); }
    void OnDestroy() override;

private:
    friend class Toggle;
    std::vector<Toggle*> m_Members;  // every toggle whose group this is, active or not
};

}  // namespace engine
