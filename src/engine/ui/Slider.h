// A value between minValue and maxValue set by pressing or dragging along a track: the
// fill rectangle grows to the value and the handle sits at it.
//
// The track is the handle's parent rectangle, else the fill's parent, else the slider's
// own. A press on the track jumps the value there; a press on the handle keeps the
// handle under the finger. Drags start at once (no drag threshold), so a slider inside
// a scroll list takes the drag itself.
//
// The value is read and written through GetValue/SetValue so that every change
// notifies; the stored value is clamped to the current range (and rounded for
// wholeNumbers) on every read, so changing the range takes effect at once. Call
// UpdateVisuals after changing the range or direction by hand.
#pragma once

#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;

class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    // Driven: anchors follow the value (a Filled image's fillAmount instead). Not owned.
    RectTransform* fillRect = nullptr;
    RectTransform* handleRect = nullptr;
    Direction direction = Direction::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    UiEvent<float> onValueChanged;

    float GetValue() const;
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    // The value as a share of the range, 0 to 1 (0 for an empty range).
    float GetNormalizedValue() const;
    void SetNormalizedValue(float normalized);

    // Places the fill and the handle for the current value.
    void UpdateVisuals();

    void OnPointerDown(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;

protected:
    void OnEnable() override;

private:
    void Set(float value, bool notify);
    float ClampValue(float value) const;
    int Axis() const;
    bool Reversed() const;
    bool MayDrag() const;
    void UpdateDrag(const PointerEventData& data);
    const RectTransform* TrackRect() const;

    float m_Value = 0.0f;
    float m_HandleOffset = 0.0f;  // where on the handle the press began, along the axis
};

}  // namespace engine
