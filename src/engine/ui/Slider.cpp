/*
 * Turns pointer positions into a value and the value into anchors. UpdateDrag converts the pointer
 * to a share of the track, SetNormalizedValue maps that share onto the range, and Set clamps,
 * stores, redraws and then notifies. OnPointerDown decides m_HandleOffset, which the following
 * OnDrag calls subtract, so a press must come before its drags.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

float& At(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float At(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
RectTransform* ParentRect(const RectTransform* rt) {
    if (rt == nullptr) return nullptr;
    const Transform* p = rt->GetTransform().GetParent();
    return p ? p->GetGameObject().GetComponent<RectTransform>() : nullptr;
}

}  // namespace

float Slider::ClampValue(float value) const {
    // The range may be given backwards, while std::clamp needs its bounds in order.
    float lo = std::min(minValue, maxValue);
    float hi = std::max(minValue, maxValue);
    // NaN and infinities fall to the lower bound.
    if (!std::isfinite(value)) value = lo;
    float v = std::clamp(value, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::GetValue() const {
    return ClampValue(m_Value);
}

float Slider::GetNormalizedValue() const {
    float range = maxValue - minValue;
    if (std::fabs(range) < 1e-6f) return 0.0f;
    // A backwards range works too: from 10 to 0, a value of 2.5 gives -7.5 / -10 = 0.75.
    return std::clamp((GetValue() - minValue) / range, 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float normalized) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(normalized, 0.0f, 1.0f));
}

void Slider::Set(float value, bool notify) {
    // Compares values as callers read them: if 8 is stored and maxValue drops to 5, setting 5 does
    // not notify.
    float before = GetValue();
    m_Value = ClampValue(value);
    UpdateVisuals();
    if (!notify || m_Value == before) return;
    Scene& scene = GetScene();
    const GameObject* self = &GetGameObject();
    onValueChanged.InvokeWhile([&] { return ExecuteEvents::IsAlive(scene, self); }, m_Value);
}

int Slider::Axis() const {
    return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
}

bool Slider::Reversed() const {
    return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
}

void Slider::UpdateVisuals() {
    const int axis = Axis();
    const float n = GetNormalizedValue();
    if (fillRect != nullptr) {
        // Starts from a full stretch, so anchors left by another direction are reset. A Filled
        // image keeps that stretch and shows the value through fillAmount; otherwise 0.25 from
        // right to left spans 0.75 to 1.
        Vector2 aMin{0.0f, 0.0f}, aMax{1.0f, 1.0f};
        auto* image = fillRect->GetGameObject().GetComponent<Image>();
        if (image != nullptr && image->type == ImageType::Filled)
            image->fillAmount = n;
        else if (Reversed())
            At(aMin, axis) = 1.0f - n;
        else
            At(aMax, axis) = n;
        fillRect->anchorMin = aMin;
        fillRect->anchorMax = aMax;
    }
    if (handleRect != nullptr) {
        Vector2 aMin{0.0f, 0.0f}, aMax{1.0f, 1.0f};
        // Equal anchors pin the handle to one point along the axis, while it still spans the track
        // across it.
        At(aMin, axis) = At(aMax, axis) = Reversed() ? 1.0f - n : n;
        handleRect->anchorMin = aMin;
        handleRect->anchorMax = aMax;
    }
}

const RectTransform* Slider::TrackRect() const {
    if (const RectTransform* r = ParentRect(handleRect)) return r;
    if (const RectTransform* r = ParentRect(fillRect)) return r;
    return GetGameObject().GetComponent<RectTransform>();
}

bool Slider::MayDrag() const {
    return IsActiveAndEnabled() && IsInteractable();
}

void Slider::UpdateDrag(const PointerEventData& data) {
    const RectTransform* track = TrackRect();
    if (track == nullptr) return;
    const int axis = Axis();
    Rect r = track->GetRect();
    float length = At(r.Size(), axis);
    Vector2 local;
    if (length <= 0.0f || !track->ScreenPointToLocal(data.position, local)) return;
    // On a track that starts at -100 and is 200 long, a pointer at 50 gives 0.75; with a handle
    // offset of 10 it gives 0.7.
    float t = std::clamp((At(local, axis) - At(r.Min(), axis) - m_HandleOffset) / length, 0.0f, 1.0f);
    SetNormalizedValue(Reversed() ? 1.0f - t : t);
}

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (!MayDrag()) return;
    // Clears the offset of an earlier press, which would shift a jump on the track.
    m_HandleOffset = 0.0f;
    Vector2 local;
    if (handleRect != nullptr && handleRect->ContainsScreenPoint(data.position) &&
        handleRect->ScreenPointToLocal(data.position, local)) {
        // Relative to the handle's pivot, so pressing the handle does not make it jump.
        m_HandleOffset = At(local, Axis());
        // A press on the handle alone leaves the value as it is.
        return;
    }
    UpdateDrag(data);
}

void Slider::OnInitializePotentialDrag(PointerEventData& data) {
    data.useDragThreshold = false;
}

void Slider::OnDrag(PointerEventData& data) {
    if (MayDrag()) UpdateDrag(data);
}

void Slider::OnEnable() {
    // Brings the anchors in line with fields set before the slider was enabled.
    UpdateVisuals();
}

}  // namespace engine
