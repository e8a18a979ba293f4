#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine {

namespace {
// Visits the enabled groups from the object upward, stopping after one that ignores its
// parents or when the visitor returns false.
template <class Fn>
void ForEachGroup(const GameObject& object, Fn&& fn) {
    for (const Transform* t = &object.GetTransform(); t != nullptr; t = t->GetParent()) {
        const auto* g = t->GetGameObject().GetComponent<CanvasGroup>();
        if (g == nullptr || !g->IsEnabled()) continue;
        if (!fn(*g) || g->ignoreParentGroups) return;
    }
}
}  // namespace

float CanvasGroup::GetAlphaFor(const GameObject& object) {
    float a = 1.0f;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        a *= g.alpha;
        return true;
    });
    return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { return allowed = g.interactable; });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& object) {
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { return allowed = g.blocksRaycasts; });
    return allowed;
}

}  // namespace engine
