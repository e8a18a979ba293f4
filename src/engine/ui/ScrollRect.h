// A viewport that shows part of a larger content rectangle and scrolls it by drag, with
// inertia after the finger lifts and an elastic pull back past the ends.
//
// The content must be a child of the viewport (the ScrollRect's own rectangle when no
// viewport is set); it moves by its anchored position, in the viewport's units. Content
// that is not under the viewport has no bounds and does not scroll. Drags
// reach the ScrollRect through the EventSystem when they start on any raycast target
// inside it, so the viewport usually carries a (possibly invisible) Image to catch drags
// over empty space; a button inside still clicks when the press does not travel past the
// drag threshold. A RectMask2D on the viewport clips the content.
//
// Motion runs in LateUpdate with the frame's time: velocity decays by decelerationRate
// per second and stops under 1 unit per second; an Elastic content pulled past an end
// springs back over about `elasticity` seconds. onValueChanged runs with the normalized
// position whenever the content moved or the content or viewport changed size.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    enum class MovementType {
        Unrestricted,  // the content may leave the viewport
        Elastic,       // pulled past an end, it springs back
        Clamped,       // it stops at the ends
    };

    RectTransform* content = nullptr;   // not owned
    RectTransform* viewport = nullptr;  // not owned; null: this object's rectangle
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the speed kept after one second
    float scrollSensitivity = 1.0f;
    // The normalized position (see GetNormalizedPosition) after every movement.
    UiEvent<Vector2> onValueChanged;

    // 0 to 1 on each axis: x 0 shows the left end, y 0 the bottom end and y 1 the top.
    Vector2 GetNormalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    float GetHorizontalNormalizedPosition() const { return GetNormalizedPosition().x; }
    float GetVerticalNormalizedPosition() const { return GetNormalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }

    // Units per second, in the viewport's units.
    Vector2 GetVelocity() const { return m_Velocity; }
    void SetVelocity(Vector2 v) { m_Velocity = v; }
    void StopMovement() { m_Velocity = {}; }
    bool IsDragging() const { return m_Dragging; }

    // A mouse wheel's turn, in screen pixels: positive y moves toward the top end, as a
    // wheel turned away from the player does. Clamped content stops at the ends.
    void Scroll(Vector2 deltaPixels);

    // Moves the content (only along the enabled axes) and notifies when it moved.
    void SetContentAnchoredPosition(Vector2 position);

    // The viewport's rectangle and the content's bounds, in the viewport's local units
    // (relative to its pivot). Content smaller than the viewport is widened to it about
    // its own pivot, as it is for the scroll limits.
    Rect GetViewBounds() const;
    Rect GetContentBounds() const;

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void SetNormalizedPosition(float value, int axis);
    const RectTransform* ViewRect() const;
    // The content's offset that brings it back within the limits after moving by delta.
    Vector2 CalculateOffset(Vector2 delta) const;
    void NotifyIfChanged();

    Vector2 m_Velocity;
    bool m_Dragging = false;
    Vector2 m_PointerStartLocal;
    Vector2 m_ContentStartPosition;
    Vector2 m_PrevPosition;  // content position at the previous frame, for the velocity
    // What onValueChanged last reported on.
    bool m_HasNotified = false;
    Vector2 m_NotifiedPosition;
    Rect m_NotifiedContent;
    Rect m_NotifiedView;
};

}  // namespace engine
