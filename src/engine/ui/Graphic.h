// Base of every visible UI element: a colour and whether it takes pointer events over
// its rectangle. Graphics are plain data; a renderer reads them (and asks shaped ones for
// their mesh), hit testing works alone.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/ui/Rect.h"
#include "engine/ui/VertexHelper.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    Graphic() { ListWhileEnabled(); }  // hit testing walks the scene's enabled graphics only

    Color color = Color::White();
    // Takes pointer events (even when fully transparent, so invisible hit areas work).
    bool raycastTarget = true;

    RectTransform* GetRectTransform() const;
    // The canvas the graphic is drawn on (nearest on the object or above it), or null.
    const Canvas* GetCanvas() const;
    // The colour's alpha times every enclosing CanvasGroup's alpha: what a renderer draws.
    float GetInheritedAlpha() const;

    // The screen rectangle (pixels) the enclosing RectMask2Ds leave visible; false when
    // no mask encloses the graphic (it is not clipped). A renderer scissors to it.
    bool GetClipRect(Rect& screenClip) const;
    // Whether the point is inside every enclosing clip (true when there is none).
    bool IsInsideClip(Vector2 screenPoint) const;

    // Called for a screen point already inside the rectangle: shaped graphics (discs,
    // rings) answer whether the point really lies on them.
    virtual bool IsRaycastLocationValid(Vector2 screenPoint) const {
        (void)screenPoint;
        return true;
    }

    // The graphic's own geometry, asked for each time it is drawn: a shaped graphic fills
    // vh (cleared beforehand) and returns true, and the renderer draws those triangles,
    // textured by an image's sprite, instead of the rectangle; an empty mesh draws nothing.
    // False, the default, draws the graphic the usual way.
    virtual bool OnPopulateMesh(VertexHelper& vh) {
        (void)vh;
        return false;
    }
};

}  // namespace engine
