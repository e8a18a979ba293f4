/*
 * Holds an on/off state, shows it by enabling a graphic, and keeps it in step with an optional
 * group. Clicks go through Set, which may refuse to switch off, then updates the state, the group,
 * the graphic and the listeners in that order.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

void Toggle::SetGroup(ToggleGroup* group) {
    if (group == m_Group) return;
    if (m_Group != nullptr) {
        auto& m = m_Group->m_Members;
        // Leaves the old group's member list before joining the new one, so a toggle is not listed
        // in both.
        m.erase(std::remove(m.begin(), m.end(), this), m.end());
    }
    m_Group = group;
    if (m_Group == nullptr) return;
    m_Group->m_Members.push_back(this);
    // A toggle that joins while on announces itself to the group at once.
    if (m_IsOn && IsActiveAndEnabled() && m_Group->IsActiveAndEnabled()) m_Group->NotifyToggleOn(*this);
}

void Toggle::Set(bool on, bool notify) {
    if (m_IsOn == on) {
        ApplyGraphic();  // the look follows even when the value does not change
        return;
    }
    if (!on && m_Group != nullptr && !m_Group->allowSwitchOff && IsActiveAndEnabled() &&
        m_Group->IsActiveAndEnabled()) {
        // The last one on stays on: nothing changed, nothing to tell.
        bool otherOn = false;
        for (Toggle* t : m_Group->GetToggles())
            if (t != this && t->IsOn()) otherOn = true;
        if (!otherOn) return;
    }
    // Stored before the group is told, so the group already sees this toggle as on.
    m_IsOn = on;
    if (on && m_Group != nullptr && IsActiveAndEnabled() && m_Group->IsActiveAndEnabled())
        m_Group->NotifyToggleOn(*this, notify);
    ApplyGraphic();
    if (!notify) return;
    Scene& scene = GetScene();
    const GameObject* self = &GetGameObject();
    onValueChanged.InvokeWhile([&] { return ExecuteEvents::IsAlive(scene, self); }, m_IsOn);
}

void Toggle::ApplyGraphic() {
    if (graphic != nullptr) graphic->SetEnabled(m_IsOn);
}

bool Toggle::Click() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return false;
    SetIsOn(!m_IsOn);
    return true;
}

void Toggle::OnPointerClick(PointerEventData& data) {
    (void)data;
    Click();
}

void Toggle::OnEnable() {
    ApplyGraphic();
    if (m_IsOn && m_Group != nullptr && m_Group->IsActiveAndEnabled()) m_Group->NotifyToggleOn(*this);
}

void Toggle::OnDestroy() {
    // Takes the pointer to this toggle out of the group's member list.
    SetGroup(nullptr);
}

}  // namespace engine
