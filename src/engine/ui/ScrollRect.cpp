/*
 * Scrolls content by rewriting its anchored position. Drags, the wheel and LateUpdate each work
 * out a wanted position, correct it with CalculateOffset where limits apply, and hand it to
 * SetContentAnchoredPosition, which drops movement on disabled axes and notifies. While a drag
 * runs, OnDrag places the content and LateUpdate only measures its speed; once m_Dragging clears,
 * LateUpdate plays that velocity out as a glide or a spring back. Bounds are worked out afresh
 * from the rectangles on each call, so a resize counts at once.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

float& At(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float At(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// How far the content shows when pulled by overStretching past an end: less and less
// as the pull grows, never more than the viewport.
float RubberDelta(float overStretching, float viewSize) {
    // An empty viewport would mean a division by zero below.
    if (viewSize <= 0.0f) return 0.0f;
    // With a viewport of 100, a pull of 100 shows 100 * (1 - 1 / 1.55), about 35.5, and a pull of
    // 200 only about 52.4.
    float pulled = (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize;
    return overStretching < 0.0f ? -pulled : pulled;
}

// A critically damped spring toward target, reaching it in about smoothTime.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // Keeps an elasticity of zero from dividing by zero in omega.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // Approximates exp(-x) with a polynomial, so a long frame still gives a factor between 0 and
    // 1.
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float output = target + (change + temp) * e;
    // Never overshoot.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        // Output already equals target here, so the velocity becomes zero and the spring rests at
        // the limit.
        velocity = (output - target) / dt;
    }
    return output;
}

}  // namespace

const RectTransform* ScrollRect::ViewRect() const {
    if (viewport != nullptr) return viewport;
    return GetGameObject().GetComponent<RectTransform>();
}

Rect ScrollRect::GetViewBounds() const {
    const RectTransform* view = ViewRect();
    return view ? RectTransform::ResolveSpace(view->GetGameObject()).localRect : Rect{};
}

Rect ScrollRect::GetContentBounds() const {
    const RectTransform* view = ViewRect();
    if (content == nullptr || view == nullptr) return {};
    // Measured from the view itself, so a panel hidden by a zero scale above it does not
    // make the content look out of bounds (and drift while hidden).
    RectTransform::Space cs;
    if (!RectTransform::ResolveSpaceUnder(content->GetGameObject(), view->GetGameObject(), cs)) return {};
    Rect bounds = cs.CanvasRect();
    // Content smaller than the view: widened to it, about the content's pivot.
    Rect viewBounds = GetViewBounds();
    // The pivot splits the excess between the two sides: content 60 wide in a view of 100 with
    // pivot 0.5 has 40 to spare, so its left edge moves 20 left.
    Vector2 pivot = content->pivot;
    float excessX = viewBounds.width - bounds.width;
    if (excessX > 0.0f) {
        bounds.x -= excessX * pivot.x;
        bounds.width = viewBounds.width;
    }
    float excessY = viewBounds.height - bounds.height;
    if (excessY > 0.0f) {
        bounds.y -= excessY * pivot.y;
        bounds.height = viewBounds.height;
    }
    return bounds;
}

// Tests a move before it is made: both edges shift by delta, and the result is what must be added
// to land on the limit. With a view from 0 to 100 and content from 0 to 300, a delta of 20 opens a
// gap on the left and gives -20. Disabled axes stay at zero.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    Rect view = GetViewBounds();
    Rect bounds = GetContentBounds();
    Vector2 min = bounds.Min() + delta;
    Vector2 max = bounds.Max() + delta;
    if (horizontal) {
        if (min.x > view.x)
            offset.x = view.x - min.x;
        else if (max.x < view.XMax())
            offset.x = view.XMax() - max.x;
    }
    if (vertical) {
        // The top end wins when both are open: short content sits at the top.
        if (max.y < view.YMax())
            offset.y = view.YMax() - max.y;
        else if (min.y > view.y)
            offset.y = view.y - min.y;
    }
    return offset;
}

// The share of the hidden length that lies before the view's lower edge. With a view from 0 to 100
// and content from -50 to 250, 200 units are hidden and the result is 50 / 200 = 0.25. It leaves
// the 0 to 1 range while content is pulled past an end.
Vector2 ScrollRect::GetNormalizedPosition() const {
    Rect view = GetViewBounds();
    Rect bounds = GetContentBounds();
    Vector2 out;
    for (int axis = 0; axis < 2; ++axis) {
        float viewMin = At(view.Min(), axis), contentMin = At(bounds.Min(), axis);
        float hidden = At(bounds.Size(), axis) - At(view.Size(), axis);
        // Nothing is hidden, so there is no length to divide by; the result is one end or the
        // other.
        if (hidden <= 0.0f)
            At(out, axis) = viewMin > contentMin ? 1.0f : 0.0f;
        else
            At(out, axis) = (viewMin - contentMin) / hidden;
    }
    return out;
}

// Each axis is applied and reported separately, so a move on both can notify twice.
void ScrollRect::SetNormalizedPosition(Vector2 position) {
    SetNormalizedPosition(position.x, 0);
    SetNormalizedPosition(position.y, 1);
}

// The inverse of GetNormalizedPosition: it finds where the content's lower edge should be and
// shifts the anchored position by the difference. The value is not clamped, and the horizontal and
// vertical switches are not consulted.
void ScrollRect::SetNormalizedPosition(float value, int axis) {
    if (content == nullptr || !std::isfinite(value)) return;
    Rect view = GetViewBounds();
    Rect bounds = GetContentBounds();
    float hidden = At(bounds.Size(), axis) - At(view.Size(), axis);
    float wantedMin = At(view.Min(), axis) - value * hidden;
    Vector2 position = content->anchoredPosition;
    float moved = At(position, axis) + wantedMin - At(bounds.Min(), axis);
    // A shift this small counts as already there: no write, no notification, and the velocity
    // stays.
    if (std::fabs(moved - At(position, axis)) <= 0.01f) return;
    At(position, axis) = moved;
    content->anchoredPosition = position;
    // Otherwise LateUpdate would carry the content on from the place just set. The other axis
    // keeps its speed.
    At(m_Velocity, axis) = 0.0f;
    NotifyIfChanged();
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    if (content == nullptr) return;
    if (!horizontal) position.x = content->anchoredPosition.x;
    if (!vertical) position.y = content->anchoredPosition.y;
    if (position == content->anchoredPosition) return;
    content->anchoredPosition = position;
    NotifyIfChanged();
}

void ScrollRect::Scroll(Vector2 deltaPixels) {
    if (content == nullptr || !IsActiveAndEnabled()) return;
    RectTransform::Space vs = RectTransform::ResolveSpace(ViewRect()->GetGameObject());
    // Screen pixels per viewport unit: with a scale of 1 and a screenScale of 2, a turn of 30
    // pixels moves 15 units before scrollSensitivity.
    float sx = vs.scale.x * vs.screenScale, sy = vs.scale.y * vs.screenScale;
    if (sx == 0.0f || sy == 0.0f) return;
    // A turn away shows what is above: the content moves down.
    Vector2 delta{deltaPixels.x / sx, -deltaPixels.y / sy};
    // A single-axis view scrolls along its axis with either wheel.
    if (vertical && !horizontal) {
        // The stronger of the two directions wins, so a sideways turn of 5 replaces a vertical one
        // of 2.
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0.0f;
    } else if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0.0f;
    }
    Vector2 position = content->anchoredPosition + delta * scrollSensitivity;
    // Only Clamped is limited here; Elastic content may go past an end and LateUpdate springs it
    // back.
    if (movementType == MovementType::Clamped)
        position += CalculateOffset(position - content->anchoredPosition);
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& data) {
    (void)data;
    // Pressing stops a running glide, even if no drag follows.
    m_Velocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    const RectTransform* view = ViewRect();
    if (content == nullptr || view == nullptr || !IsActiveAndEnabled()) return;
    if (!view->ScreenPointToLocal(data.position, m_PointerStartLocal)) return;
    // OnDrag measures from this pair of start points rather than from the previous event, so
    // corrections at the limits do not add up during the drag.
    m_ContentStartPosition = content->anchoredPosition;
    m_Dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    const RectTransform* view = ViewRect();
    if (!m_Dragging || content == nullptr || view == nullptr || !IsActiveAndEnabled()) return;
    Vector2 local;
    if (!view->ScreenPointToLocal(data.position, local)) return;
    Vector2 position = m_ContentStartPosition + (local - m_PointerStartLocal);
    Vector2 offset = CalculateOffset(position - content->anchoredPosition);
    // First puts the content exactly on the limit; Elastic then gives part of the pull back.
    // Pulled 100 too far in a view of 100, it goes back by 100 and out again by about 35.5.
    position += offset;
    if (movementType == MovementType::Elastic) {
        Rect viewBounds = GetViewBounds();
        if (offset.x != 0.0f) position.x -= RubberDelta(offset.x, viewBounds.width);
        if (offset.y != 0.0f) position.y -= RubberDelta(offset.y, viewBounds.height);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& data) {
    (void)data;
    // The velocity is kept, as the glide starts from it.
    m_Dragging = false;
}

void ScrollRect::OnEnable() {
    // Makes the next check report once even if nothing has moved.
    m_HasNotified = false;
    // Movement made while disabled must not count as drag speed in the first frame.
    if (content != nullptr) m_PrevPosition = content->anchoredPosition;
}

void ScrollRect::OnDisable() {
    m_Dragging = false;
    m_Velocity = {};
}

void ScrollRect::LateUpdate() {
    if (content == nullptr) return;
    float dt = GetScene().GetTime().GetFrameDeltaTime();
    Vector2 offset = CalculateOffset({});
    // The spring and the glide wait for the drag to end, and a frame without time moves nothing.
    if (!m_Dragging && dt > 0.0f && (offset != Vector2{} || m_Velocity != Vector2{})) {
        Vector2 position = content->anchoredPosition;
        for (int axis = 0; axis < 2; ++axis) {
            float& v = At(m_Velocity, axis);
            // Past an end the spring takes over from inertia and starts from the current velocity,
            // so the motion does not jerk.
            if (movementType == MovementType::Elastic && At(offset, axis) != 0.0f) {
                float current = At(position, axis);
                At(position, axis) = SmoothDamp(current, current + At(offset, axis), v, elasticity, dt);
                if (std::fabs(v) < 1.0f) v = 0.0f;
            } else if (inertia) {
                // The power of dt makes the slowdown independent of frame rate: at 0.135, a speed
                // of 1000 is about 367 after half a second, however many frames that took.
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1.0f) v = 0.0f;
                At(position, axis) += v * dt;
            } else {
                v = 0.0f;
            }
        }
        if (movementType == MovementType::Clamped) {
            Vector2 back = CalculateOffset(position - content->anchoredPosition);
            position += back;
        }
        SetContentAnchoredPosition(position);
        // A disabled axis does not move, so it must not store up speed.
        if (!horizontal) m_Velocity.x = 0.0f;
        if (!vertical) m_Velocity.y = 0.0f;
    }
    if (m_Dragging && inertia && dt > 0.0f) {
        Vector2 newVelocity = (content->anchoredPosition - m_PrevPosition) / dt;
        // Smooths out uneven pointer movement: at a dt of 0.02 the blend is 0.2, so a measured 500
        // lifts a velocity of 0 to 100. Frames of 0.1 seconds or longer take the measured speed
        // whole.
        float blend = std::min(dt * 10.0f, 1.0f);
        m_Velocity = m_Velocity + (newVelocity - m_Velocity) * blend;
    }
    // Recorded after the speed is measured, and in frames without a drag too, so a new drag
    // compares with the frame just before it.
    m_PrevPosition = content->anchoredPosition;
    // Also catches resizes and positions written directly to the content.
    NotifyIfChanged();
}

void ScrollRect::NotifyIfChanged() {
    if (content == nullptr) return;
    Vector2 position = content->anchoredPosition;
    Rect contentBounds = GetContentBounds();
    Rect viewBounds = GetViewBounds();
    if (m_HasNotified && position == m_NotifiedPosition && contentBounds == m_NotifiedContent &&
        viewBounds == m_NotifiedView)
        return;
    // The state is stored before the handlers run, so one that calls back without changing
    // anything does not notify again.
    m_HasNotified = true;
    m_NotifiedPosition = position;
    m_NotifiedContent = contentBounds;
    m_NotifiedView = viewBounds;
    Scene& scene = GetScene();
    const GameObject* self = &GetGameObject();
    // A handler may destroy this object; the check uses locals taken beforehand instead of reading
    // members.
    onValueChanged.InvokeWhile([&] { return ExecuteEvents::IsAlive(scene, self); }, GetNormalizedPosition());
}

}  // namespace engine
