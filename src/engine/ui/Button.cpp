#include "engine/ui/Button.h"

#include "engine/core/Scene.h"
#include "engine/ui/ExecuteEvents.h"

namespace engine {

bool Button::Click() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return false;
    // A listener may destroy the button's object (closing its panel for good): the
    // listeners after it do not run then.
    Scene& scene = GetScene();
    const GameObject* self = &GetGameObject();
    onClick.InvokeWhile([&] { return ExecuteEvents::IsAlive(scene, self); });
    return true;
}

void Button::OnPointerClick(PointerEventData& data) {
    (void)data;
    Click();
}

}  // namespace engine
