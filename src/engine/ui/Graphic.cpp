/*
 * Hands each question about a graphic's surroundings to the component class that can answer it,
 * starting from the graphic's own object, and stores nothing between calls.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::GetRectTransform() const {
    return GetGameObject().GetComponent<RectTransform>();
}

const Canvas* Graphic::GetCanvas() const {
    return Canvas::FindCanvasOf(GetGameObject());
}

float Graphic::GetInheritedAlpha() const {
    return color.a * CanvasGroup::GetAlphaFor(GetGameObject());
}

bool Graphic::GetClipRect(Rect& screenClip) const {
    return RectMask2D::GetClipRectFor(GetGameObject(), screenClip);
}

bool Graphic::IsInsideClip(Vector2 screenPoint) const {
    Rect clip;
    // The order matters: clip is tested only after GetClipRect reports that a mask exists.
    return !GetClipRect(clip) || clip.Contains(screenPoint);
}

}  // namespace engine
