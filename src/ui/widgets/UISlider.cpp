/*
 * Sets up a slider from a layout in two steps and reports its value on release. The layout's
 * setters store the number and the child paths, then Awake turns the paths into rectangles and
 * applies the number again. On release the base class handles the pointer first, so the value
 * handed to onValueChangeEnd is the one it settled on.
 */
#include "ui/widgets/UISlider.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "foundation/Tools.h"
#include "ui/framework/UIPath.h"
#include "ui/widgets/UIWidgetLayout.h"

namespace CarGame {

void UISlider::OnPointerUp(engine::PointerEventData& data) {
    Slider::OnPointerUp(data);
    if (onValueChangeEnd) onValueChangeEnd(GetValue());
}

namespace {
// A path that finds no object, or one without a RectTransform, is logged under the slider's name
// and gives null; an empty path gives null without a log line.
engine::RectTransform* RectAt(engine::GameObject& self, const std::string& path) {
    if (path.empty()) return nullptr;
    engine::GameObject* found = UIPath::Find(self, path);
    engine::RectTransform* rect = found == nullptr ? nullptr : found->GetComponent<engine::RectTransform>();
    if (rect == nullptr)
        Tools::Debug(GlobalEnum::DebugColor::Yellow,
                     self.GetName() + ": no rectangle at '" + path + "' for the slider");
    return rect;
}
}  // namespace

void UISlider::Awake() {
    Slider::Awake();
    if (!m_FillPath.empty()) fillRect = RectAt(GetGameObject(), m_FillPath);
    if (!m_HandlePath.empty()) handleRect = RectAt(GetGameObject(), m_HandlePath);
    // The value was first set before these rectangles were known, so it is set again and the
    // visuals redrawn, without notifying listeners. A layout with a path but no "value" starts
    // from 0, the field's default.
    if (!m_FillPath.empty() || !m_HandlePath.empty()) {
        SetValueWithoutNotify(m_LayoutValue);
        UpdateVisuals();
    }
}

engine::UiLayoutLoader::ComponentReader UISlider::LayoutReader() {
    return UIWidgetLayout<UISlider>()
        .Bool("interactable", [](UISlider& s, bool v) { s.interactable = v; })
        .Float("minValue", [](UISlider& s, float v) { s.minValue = v; })
        .Float("maxValue", [](UISlider& s, float v) { s.maxValue = v; })
        .Bool("wholeNumbers", [](UISlider& s, bool v) { s.wholeNumbers = v; })
        .Float("value",
               [](UISlider& s, float v) {
                   s.m_LayoutValue = v;
                   s.SetValueWithoutNotify(v);
               })
        .Path("fillRect", [](UISlider& s, std::string p) { s.m_FillPath = std::move(p); })
        .Path("handleRect", [](UISlider& s, std::string p) { s.m_HandlePath = std::move(p); })
        .Reader();
}

}  // namespace CarGame
