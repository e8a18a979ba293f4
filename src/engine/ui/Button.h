// A control that runs its click listeners when pressed and released over it.
#pragma once

#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    UiEvent<> onClick;

    // Runs the click listeners when the button is active, enabled and interactable;
    // true when it did.
    bool Click();

    // Subclasses (a button that also plays a sound) call the base first.
    void OnPointerClick(PointerEventData& data) override;
};

}  // namespace engine
