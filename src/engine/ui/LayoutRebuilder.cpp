/*
 * Finds which object a layout pass must start from, marks it for a later pass, or runs the pass at
 * once. Marking only sets a flag on one controller of the layout root. Rebuild lists the active
 * subtree, then for each axis collects sizes from the children up and hands out rectangles from
 * the parents down, and finally clears the flags.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutController.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

template <class T>
void ForEachActive(GameObject& o, void (*fn)(T&, int), int axis) {
    for (auto& c : o.GetComponents())
        if (c->Is<T>() && c->IsActiveAndEnabled()) fn(*static_cast<T*>(c.get()), axis);
}

bool HasActiveLayoutGroup(const GameObject& o) {
    for (auto& c : o.GetComponents())
        if (c->Is<LayoutGroup>() && c->IsActiveAndEnabled()) return true;
    return false;
}

// One flag is enough for a root, because the pass covers its whole subtree. Unlike
// HasActiveLayoutGroup, this accepts a size fitter too.
LayoutController* FirstActiveController(const GameObject& o) {
    for (auto& c : o.GetComponents())
        if (c->Is<LayoutController>() && c->IsActiveAndEnabled())
            return static_cast<LayoutController*>(c.get());
    return nullptr;
}

}  // namespace

// The climb stops at the first parent without an active layout group, even if another group sits
// higher. The object itself is the root when its parent has none.
GameObject& LayoutRebuilder::FindLayoutRoot(GameObject& object) {
    GameObject* root = &object;
    for (Transform* p = object.GetTransform().GetParent(); p != nullptr; p = p->GetParent()) {
        if (!HasActiveLayoutGroup(p->GetGameObject())) break;
        root = &p->GetGameObject();
    }
    return *root;
}

void LayoutRebuilder::MarkLayoutForRebuild(GameObject& object) {
    if (object.IsDestroyed()) return;
    LayoutController* c = FirstActiveController(FindLayoutRoot(object));
    if (c != nullptr) c->m_Dirty = true;
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect) {
    MarkLayoutForRebuild(rect.GetGameObject());
}

void LayoutRebuilder::Rebuild(RectTransform& rect) {
    Rebuild(rect.GetGameObject());
}

void LayoutRebuilder::Rebuild(GameObject& root) {
    if (root.IsDestroyed() || !root.ActiveInHierarchy()) return;
    // Pre-order: parents before children; reversed, children before parents.
    std::vector<GameObject*> order;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // Skipping an object here also leaves out everything below it, as its children are never
        // pushed.
        if (o->IsDestroyed() || !o->ActiveSelf()) continue;
        order.push_back(o);
        const auto& children = o->GetTransform().GetChildren();
        // Pushed last to first so the first child is popped first. A root with children A (holding
        // A1) and B gives root, A, A1, B.
        for (size_t i = children.size(); i-- > 0;) stack.push_back(&children[i]->GetGameObject());
    }
    // Horizontal finishes completely before vertical starts, so height calculations can read the
    // final widths.
    for (int axis = 0; axis < 2; ++axis) {
        // A group's sizes come from its children, so they must be calculated before it.
        for (size_t i = order.size(); i-- > 0;)
            ForEachActive<LayoutGroup>(
                *order[i], [](LayoutGroup& g, int a) { g.CalculateLayoutInput(a); }, axis);
        for (GameObject* o : order) {
            // The object's own size first, then its children.
            ForEachActive<ContentSizeFitter>(
                *o, [](ContentSizeFitter& f, int a) { f.SetLayout(a); }, axis);
            ForEachActive<LayoutGroup>(
                *o, [](LayoutGroup& g, int a) { g.SetLayout(a); }, axis);
        }
    }
    for (GameObject* o : order)
        for (auto& c : o->GetComponents())
            if (c->Is<LayoutController>()) {
                auto* l = static_cast<LayoutController*>(c.get());
                // Cleared on disabled controllers too, and only after both axes, so marks set on
                // these objects during the pass do not cause another one.
                l->m_Dirty = false;
                if (l->IsActiveAndEnabled()) l->OnLayoutDone();
            }
}

}  // namespace engine
