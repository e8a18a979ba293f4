// Base of the controls a player presses (buttons now, toggles and sliders later): the
// interactable switch and the pressed and pointer-inside state a renderer shows.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    bool interactable = true;

    // Its own switch, and every enclosing CanvasGroup allows interaction.
    bool IsInteractable() const;
    bool IsPressed() const { return m_Pressed; }
    bool IsPointerInside() const { return m_PointerInside; }

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;

protected:
    void OnDisable() override;

private:
    bool m_Pressed = false;
    bool m_PointerInside = false;
};

}  // namespace engine
