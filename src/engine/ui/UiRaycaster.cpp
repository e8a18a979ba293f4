#include "engine/ui/UiRaycaster.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// The canvas a graphic sorts with, or null when it is not drawn to the screen: outside
// every canvas, under a disabled canvas, or on a world-space root canvas.
const Canvas* SortingCanvasFor(const GameObject& object) {
    const Canvas* sorting = nullptr;
    const Canvas* root = nullptr;
    for (const Transform* t = &object.GetTransform(); t != nullptr; t = t->GetParent()) {
        const auto* c = t->GetGameObject().GetComponent<Canvas>();
        if (c == nullptr) continue;
        if (!c->IsEnabled()) return nullptr;
        if (sorting == nullptr && c->overrideSorting) sorting = c;
        root = c;
    }
    if (root == nullptr || root->renderMode == RenderMode::WorldSpace) return nullptr;
    return sorting ? sorting : root;
}

void Consider(GameObject& object, int depth, Vector2 point, std::vector<RaycastResult>& out) {
    for (auto& c : object.GetComponents()) {
        const auto* g = dynamic_cast<const Graphic*>(c.get());
        if (g == nullptr || !g->raycastTarget || !g->IsActiveAndEnabled()) continue;
        const Canvas* canvas = SortingCanvasFor(object);
        if (canvas == nullptr) return;
        if (!RectTransform::GetScreenRectOf(object).Contains(point)) return;
        if (!g->IsInsideClip(point)) return;  // scrolled out of its list's viewport
        if (!g->IsRaycastLocationValid(point)) continue;
        if (!CanvasGroup::AllowsRaycasts(object)) return;
        RaycastResult r;
        r.gameObject = &object;
        r.graphic = g;
        r.canvas = canvas;
        r.sortingOrder = canvas->sortingOrder;
        r.depth = depth;
        r.screenPosition = point;
        out.push_back(r);
    }
}

}  // namespace

std::vector<RaycastResult> UiRaycaster::RaycastAll(Scene& scene, Vector2 screenPoint) {
    std::vector<RaycastResult> hits;
    // Depth-first in hierarchy order; an inactive object hides its whole subtree.
    std::vector<GameObject*> stack;
    const auto& objects = scene.GetObjects();
    for (size_t i = objects.size(); i-- > 0;) {
        GameObject& o = *objects[i];
        if (!o.IsDestroyed() && o.GetTransform().GetParent() == nullptr) stack.push_back(&o);
    }
    int depth = 0;
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (o->IsDestroyed() || !o->ActiveSelf()) continue;
        Consider(*o, depth++, screenPoint, hits);
        const auto& children = o->GetTransform().GetChildren();
        for (size_t i = children.size(); i-- > 0;) stack.push_back(&children[i]->GetGameObject());
    }
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastResult& a, const RaycastResult& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        return a.depth > b.depth;
    });
    return hits;
}

RaycastResult UiRaycaster::Raycast(Scene& scene, Vector2 screenPoint) {
    std::vector<RaycastResult> hits = RaycastAll(scene, screenPoint);
    return hits.empty() ? RaycastResult{} : hits.front();
}

Vector2 UiRaycaster::FromTopLeft(Scene& scene, Vector2 topLeftPoint) {
    int height = scene.GetScreen().GetHeight();
    return {topLeftPoint.x, static_cast<float>(height) - topLeftPoint.y};
}

}  // namespace engine
