/*
 * Turns each enabled mask's padded rectangle into screen pixels and combines those met between an
 * object and the top of its hierarchy into one clip.
 */
#include "engine/ui/RectMask2D.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x);
    float y0 = std::max(a.y, b.y);
    float x1 = std::min(a.XMax(), b.XMax());
    float y1 = std::min(a.YMax(), b.YMax());
    // Disjoint inputs give a negative extent: x ranges 0..10 and 20..30 give 10 - 20 = -10,
    // clamped to 0 so that Rect::IsEmpty holds.
    return {x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f)};
}

}  // namespace

Rect RectMask2D::GetClipRect() const {
    RectTransform::Space s = RectTransform::ResolveSpace(GetGameObject());
    Rect local = s.localRect;
    float w = std::max(local.width - padding.Horizontal(), 0.0f);
    float h = std::max(local.height - padding.Vertical(), 0.0f);
    Rect inset{local.x + padding.left, local.y + padding.bottom, w, h};
    s.localRect = inset;
    return s.ScreenRect();
}

bool RectMask2D::GetClipRectFor(const GameObject& object, Rect& clip) {
    bool any = false;
    for (const Transform* t = &object.GetTransform(); t != nullptr; t = t->GetParent()) {
        const auto* mask = t->GetGameObject().GetComponent<RectMask2D>();
        if (mask == nullptr || !mask->IsEnabled()) continue;
        Rect r = mask->GetClipRect();
        // The first mask found overwrites the caller's value, so clip needs no initialising; it
        // stays untouched when the result is false.
        clip = any ? Intersect(clip, r) : r;
        any = true;
    }
    return any;
}

}  // namespace engine
