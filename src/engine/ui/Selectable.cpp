/*
 * Keeps pressed and pointer-inside flags from the pointer events, whether or not the control is
 * interactable; acting on a press is left to derived classes.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::AllowsInteraction(GetGameObject());
}

void Selectable::OnPointerDown(PointerEventData& data) {
    (void)data;
    m_Pressed = true;
}

void Selectable::OnPointerUp(PointerEventData& data) {
    (void)data;
    m_Pressed = false;
}

void Selectable::OnPointerEnter(PointerEventData& data) {
    (void)data;
    m_PointerInside = true;
}

void Selectable::OnPointerExit(PointerEventData& data) {
    (void)data;
    m_PointerInside = false;
}

// Without this, a control disabled mid-press would still read as pressed when enabled again.
void Selectable::OnDisable() {
    m_Pressed = false;
    m_PointerInside = false;
}

}  // namespace engine
