// The rectangle of a UI object inside its parent's rectangle: anchors, pivot, size delta
// and anchored position, resolved on demand into canvas units and screen pixels.
//
// Coordinates: canvas and screen space have their origin at the bottom-left corner with y
// growing upward; screen space is in pixels, canvas space in reference units (pixels
// divided by the canvas scaler's factor). A root screen-space canvas covers the whole
// screen. The object's Transform takes part too: its local scale (x, y) scales the
// rectangle and everything under it about the pivot (scale 0 collapses it, which hides
// it from hit testing), and its local position (x, y) is added to the anchored position.
// Rotation and z are ignored: UI rectangles stay axis-aligned.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class GameObject;

class RectTransform : public Component {
public:
    // Where an object's pivot-relative space lands in its root canvas.
    struct Space {
        Rect localRect;             // the object's rectangle relative to its pivot, unscaled
        Vector2 scale{1.0f, 1.0f};  // local units to canvas units (scales down the chain)
        Vector2 offset;             // canvas position of the pivot
        float screenScale = 1.0f;   // canvas units to screen pixels
        const Canvas* rootCanvas = nullptr;

        Vector2 LocalToCanvas(Vector2 p) const {
            return {offset.x + scale.x * p.x, offset.y + scale.y * p.y};
        }
        Rect CanvasRect() const;
        Rect ScreenRect() const;
    };

    // Fractions of the parent rectangle the corners hang from; equal anchors fix the size,
    // spread anchors stretch it with the parent.
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    // The point (fraction of this rectangle) that sits at the anchored position and that
    // scaling happens about.
    Vector2 pivot{0.5f, 0.5f};
    // The size beyond the anchors' span (the whole size when the anchors meet).
    Vector2 sizeDelta{100.0f, 100.0f};
    // The pivot's offset from the anchor reference point.
    Vector2 anchoredPosition;

    // The rectangle relative to the pivot, in this object's own (unscaled) units.
    Rect GetRect() const;
    // The rectangle in its root canvas's units, after every scale on the way.
    Rect GetCanvasRect() const;
    // The rectangle in screen pixels (origin bottom-left).
    Rect GetScreenRect() const;
    bool ContainsScreenPoint(Vector2 screenPoint) const { return GetScreenRect().Contains(screenPoint); }
    // A screen point in this rectangle's pivot-relative units; false when the object is
    // collapsed to zero scale (no such point).
    bool ScreenPointToLocal(Vector2 screenPoint, Vector2& local) const;

    // Fills the parent exactly: anchors (0,0)-(1,1), centred pivot, no size delta or offset.
    void StretchToParent();
    // Makes the rectangle that size along an axis (0 x, 1 y) under its current anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);
    // The size of the parent's rectangle in its own units (zero without a parent).
    Vector2 GetParentSize() const;

    // While one lives, ResolveSpace keeps the spaces it works out (the object's and those
    // on the way down from its root canvas) and answers from them: for one pass asking
    // about many objects under shared parents while nothing is laid out anew, as a hit
    // test does. A memo made while another lives leaves the outer one in charge.
    class SpaceMemo {
    public:
        SpaceMemo();
        ~SpaceMemo();
        SpaceMemo(const SpaceMemo&) = delete;
        SpaceMemo& operator=(const SpaceMemo&) = delete;

    private:
        friend class RectTransform;
        static constexpr size_t kSlots = 512;  // a power of two
        const Space* Find(const GameObject* object) const;
        void Keep(const GameObject* object, const Space& space);
        const GameObject* m_Keys[kSlots] = {};
        Space m_Spaces[kSlots];
        bool m_Active = false;
    };

    // The same resolution for any object: one without a RectTransform fills its parent's
    // rectangle; one outside every canvas is placed in a screen-sized pixel rectangle.
    static Space ResolveSpace(const GameObject& object);
    static Rect GetScreenRectOf(const GameObject& object) { return ResolveSpace(object).ScreenRect(); }
    // The object's space in the units of an ancestor's pivot-relative space (scale and
    // offset relative to the ancestor, which itself counts as unscaled), so it stays exact
    // when something above the ancestor is collapsed to zero scale. False when the object
    // is not under the ancestor (or is it).
    static bool ResolveSpaceUnder(const GameObject& object, const GameObject& ancestor, Space& out);
};

}  // namespace engine
