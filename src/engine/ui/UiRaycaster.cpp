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

// Whether the graphic takes the point, and if so the hit.
bool Consider(const Graphic& g, Vector2 point, RaycastResult& r) {
    if (!g.raycastTarget) return false;
    GameObject& object = g.GetGameObject();
    // Screens put away by scaling them to nothing (the run's hidden panels) cannot be hit:
    // the kept world scale says so before any rectangle is worked out.
    const Vector3 scale = object.GetTransform().GetLossyScale();
    if (scale.x == 0.0f || scale.y == 0.0f) return false;
    const Canvas* canvas = SortingCanvasFor(object);
    if (canvas == nullptr) return false;
    if (!RectTransform::GetScreenRectOf(object).Contains(point)) return false;
    if (!g.IsInsideClip(point)) return false;  // scrolled out of its list's viewport
    if (!g.IsRaycastLocationValid(point)) return false;
    if (!CanvasGroup::AllowsRaycasts(object)) return false;
    r.gameObject = &object;
    r.graphic = &g;
    r.canvas = canvas;
    r.sortingOrder = canvas->sortingOrder;
    r.screenPosition = point;
    return true;
}

// The enabled graphics on active objects; hierarchy order is settled among the hits only.
// Nothing is laid out during a hit test, so the spaces of shared parents are worked out once.
template <class Visit>
void ForEachGraphic(const Scene& scene, Visit&& visit) {
    RectTransform::SpaceMemo memo;
    for (Component* c : scene.GetListedEnabled())
        if (c->Is<Graphic>()) visit(*static_cast<const Graphic*>(c));
}

int DepthOf(const Transform* t) {
    int depth = 0;
    for (; t->GetParent() != nullptr; t = t->GetParent()) ++depth;
    return depth;
}

size_t SiblingIndex(const Transform& t) {
    const auto& siblings = t.GetParent()->GetChildren();
    return static_cast<size_t>(std::find(siblings.begin(), siblings.end(), &t) - siblings.begin());
}

// Whether a comes after b in hierarchy order (depth first, children after their parent,
// later siblings after earlier ones, later-created roots after earlier ones).
bool LaterInHierarchy(const GameObject& a, const GameObject& b) {
    const Transform* ta = &a.GetTransform();
    const Transform* tb = &b.GetTransform();
    int da = DepthOf(ta), db = DepthOf(tb);
    for (; da > db; --da) {
        ta = ta->GetParent();
        if (ta == tb) return true;  // a lies under b
    }
    for (; db > da; --db) {
        tb = tb->GetParent();
        if (tb == ta) return false;  // b lies under a
    }
    if (ta == tb) return false;  // the same object
    while (ta->GetParent() != tb->GetParent()) {
        ta = ta->GetParent();
        tb = tb->GetParent();
    }
    if (ta->GetParent() == nullptr)
        return ta->GetGameObject().GetCreationOrder() > tb->GetGameObject().GetCreationOrder();
    return SiblingIndex(*ta) > SiblingIndex(*tb);
}

// Topmost first: higher sorting order, then later in hierarchy order; graphics on one
// object keep their component order.
bool Above(const RaycastResult& a, const RaycastResult& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    if (a.gameObject == b.gameObject) return false;
    return LaterInHierarchy(*a.gameObject, *b.gameObject);
}

}  // namespace

std::vector<RaycastResult> UiRaycaster::RaycastAll(Scene& scene, Vector2 screenPoint) {
    std::vector<RaycastResult> hits;
    ForEachGraphic(scene, [&](const Graphic& g) {
        RaycastResult r;
        if (Consider(g, screenPoint, r)) hits.push_back(r);
    });
    std::stable_sort(hits.begin(), hits.end(), Above);
    return hits;
}

RaycastResult UiRaycaster::Raycast(Scene& scene, Vector2 screenPoint) {
    // The first of RaycastAll's order, without building the list: a later candidate wins
    // only when strictly above the best so far, as the stable sort would keep it.
    RaycastResult best;
    ForEachGraphic(scene, [&](const Graphic& g) {
        RaycastResult r;
        if (Consider(g, screenPoint, r) && (!best.IsValid() || Above(r, best))) best = r;
    });
    return best;
}

Vector2 UiRaycaster::FromTopLeft(Scene& scene, Vector2 topLeftPoint) {
    int height = scene.GetScreen().GetHeight();
    return {topLeftPoint.x, static_cast<float>(height) - topLeftPoint.y};
}

}  // namespace engine
