// A rectangular clip: graphics on this object and under it are drawn only inside its
// rectangle (less the padding) and take pointer events only there.
//
// Masks nest: a graphic is clipped by the intersection of every enabled mask on its
// object and its ancestors. The clip is screen pixels; a renderer reads it from
// Graphic::GetClipRect, hit testing applies it through Graphic::IsInsideClip.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectOffset.h"

namespace engine {

class GameObject;

class RectMask2D : public Component {
public:
    // Insets of the clip from the rectangle's edges, in the object's own units (a list
    // keeps rows from showing under its header by raising the top inset).
    RectOffset padding;

    // The clip of this mask alone, in screen pixels (empty when the insets meet).
    Rect GetClipRect() const;

    // The intersection of the enabled masks on the object and its ancestors; false when
    // none encloses it.
    static bool GetClipRectFor(const GameObject& object, Rect& clip);
};

}  // namespace engine
