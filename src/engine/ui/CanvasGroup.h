// Fades, disables or makes click-through a whole UI subtree at once.
//
// Groups combine down the hierarchy: alphas multiply, and any group that is not
// interactable (or does not block raycasts) switches that off for everything under it,
// up to a group that sets ignoreParentGroups, which looks no further up.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class GameObject;

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;    // false: selectables under it ignore presses
    bool blocksRaycasts = true;  // false: graphics under it are invisible to hit testing
    bool ignoreParentGroups = false;

    // The combined result of the enabled groups on the object and its ancestors.
    static float GetAlphaFor(const GameObject& object);
    static bool AllowsInteraction(const GameObject& object);
    static bool AllowsRaycasts(const GameObject& object);
};

}  // namespace engine
