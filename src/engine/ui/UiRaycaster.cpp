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

template <class Emit>
void Consider(GameObject& object, int depth, Vector2 point, Emit&& out) {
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
        out(r);
    }
}

// Depth-first in hierarchy order; an inactive object hides its whole subtree. The walk's
// stack keeps its room between calls, so a hit test per frame (a held finger) allocates
// nothing once it has grown.
template <class Visit>
void Walk(Scene& scene, Vector2 point, Visit&& visit) {
    thread_local std::vector<GameObject*> stack;
    const size_t base = stack.size();  // a visit never re-enters, but stay correct if it does
    const auto& objects = scene.GetObjects();
    for (size_t i = objects.size(); i-- > 0;) {
        GameObject& o = *objects[i];
        if (!o.IsDestroyed() && o.GetTransform().GetParent() == nullptr) stack.push_back(&o);
    }
    int depth = 0;
    while (stack.size() > base) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (o->IsDestroyed() || !o->ActiveSelf()) continue;
        visit(*o, depth++, point);
        const auto& children = o->GetTransform().GetChildren();
        for (size_t i = children.size(); i-- > 0;) stack.push_back(&children[i]->GetGameObject());
    }
}

// Topmost first: higher sorting order, then later in hierarchy order.
bool Above(const RaycastResult& a, const RaycastResult& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    return a.depth > b.depth;
}

}  // namespace

std::vector<RaycastResult> UiRaycaster::RaycastAll(Scene& scene, Vector2 screenPoint) {
    std::vector<RaycastResult> hits;
    Walk(scene, screenPoint, [&](GameObject& o, int depth, Vector2 p) {
        Consider(o, depth, p, [&](const RaycastResult& r) { hits.push_back(r); });
    });
    std::stable_sort(hits.begin(), hits.end(), Above);
    return hits;
}

RaycastResult UiRaycaster::Raycast(Scene& scene, Vector2 screenPoint) {
    // The first of RaycastAll's order, without building the list: a later candidate wins
    // only when strictly above the best so far, as the stable sort would keep it.
    RaycastResult best;
    bool found = false;
    Walk(scene, screenPoint, [&](GameObject& o, int depth, Vector2 p) {
        Consider(o, depth, p, [&](const RaycastResult& r) {
            if (!found || Above(r, best)) {
                best = r;
                found = true;
            }
        });
    });
    return best;
}

Vector2 UiRaycaster::FromTopLeft(Scene& scene, Vector2 topLeftPoint) {
    int height = scene.GetScreen().GetHeight();
    return {topLeftPoint.x, static_cast<float>(height) - topLeftPoint.y};
}

}  // namespace engine
