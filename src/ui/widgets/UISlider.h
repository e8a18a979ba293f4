// A slider that also reports its value once the finger lifts, so a screen can act on
// the final value (a volume setting saved once) rather than on every drag step.
#pragma once

#include <string>

#include "engine/ui/Slider.h"
#include "engine/ui/UiLayoutLoader.h"
#include "foundation/Action.h"

namespace CarGame {

class UISlider : public engine::Slider {
public:
    Action<float> onValueChangeEnd;

    void OnPointerUp(engine::PointerEventData& data) override;

    // Reads the slider from a layout ("UISlider": "interactable", "minValue", "maxValue",
    // "wholeNumbers", "value", and "fillRect" / "handleRect" as paths below the slider).
    static engine::UiLayoutLoader::ComponentReader LayoutReader();

protected:
    // The layout's fill and handle paths name children, which exist from here on.
    void Awake() override;

private:
    std::string m_FillPath;
    std::string m_HandlePath;
    float m_LayoutValue = 0.0f;
};

}  // namespace CarGame
