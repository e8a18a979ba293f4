/*
 * Keeps a group of toggles to one choice by switching the other members off through Toggle::Set.
 * GetToggles filters out inactive or disabled members, and the other queries and switches work on
 * its result. Members are not owned, so destroying the group only unlinks them.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine {

std::vector<Toggle*> ToggleGroup::GetToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : m_Members)
        if (t->IsActiveAndEnabled()) out.push_back(t);
    return out;
}

bool ToggleGroup::AnyTogglesOn() const {
    for (Toggle* t : GetToggles())
        if (t->IsOn()) return true;
    return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : GetToggles())
        if (t->IsOn()) out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    // The rule is lifted for the loop, since a group that refuses switching off would keep its
    // last toggle on, and then put back.
    bool keep = allowSwitchOff;
    allowSwitchOff = true;
    for (Toggle* t : GetToggles()) t->Set(false, notify);
    allowSwitchOff = keep;
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
    // A snapshot: a listener may move toggles in or out of the group.
    for (Toggle* t : GetToggles())
        if (t != &toggle && std::find(m_Members.begin(), m_Members.end(), t) != m_Members.end())
            t->Set(false, notify);
}

void ToggleGroup::EnsureValidState() {
    std::vector<Toggle*> toggles = GetToggles();
    if (!allowSwitchOff && !toggles.empty() && !AnyTogglesOn()) {
        toggles.front()->SetIsOn(true);
        return;
    }
    // With toggles 2 and 4 on, 2 stays on and 4 is switched off with notification.
    std::vector<Toggle*> on = ActiveToggles();
    if (on.size() > 1) NotifyToggleOn(*on.front());
}

void ToggleGroup::OnDestroy() {
    for (Toggle* t : m_Members) t->m_Group = nullptr;
    m_Members.clear();
}

}  // namespace engine
