/*
 * Answers what size an object wants by asking its sources in order of authority. An enabled
 * LayoutElement with a value of zero or more decides; otherwise the group, text and image are
 * consulted. Group values are those stored by its last CalculateLayoutInput, so nested groups must
 * be calculated before their parents read them.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>
#include <cstddef>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/ITextMeasurer.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

const LayoutElement* ElementOf(const GameObject& o) {
    const auto* e = o.GetComponent<LayoutElement>();
    return e != nullptr && e->IsEnabled() ? e : nullptr;
}

const LayoutGroup* GroupOf(const GameObject& o) {
    const auto* g = o.GetComponent<LayoutGroup>();
    return g != nullptr && g->IsEnabled() ? g : nullptr;
}

float Pick(float x, float y, int axis) {
    return axis == 0 ? x : y;
}

}  // namespace

// "abc" and "de" on two lines at font size 20 and line spacing 1 give 30 by 40: three characters
// of 10, two lines of 20. Empty text has no width but still one line of height.
Vector2 LayoutUtility::EstimateTextSize(const Text& text) {
    size_t lines = 1, longest = 0, current = 0;
    for (char c : text.text) {
        if (c == '\n') {
            ++lines;
            longest = std::max(longest, current);
            current = 0;
        } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++current;
        }
    }
    // The last line has no line break after it to compare its length.
    longest = std::max(longest, current);
    float size = static_cast<float>(text.fontSize);
    return {0.5f * size * static_cast<float>(longest), size * text.lineSpacing * static_cast<float>(lines)};
}

// Text and images contribute no minimum, so without an element or group they may shrink to zero.
float LayoutUtility::GetMinSize(const GameObject& object, int axis) {
    if (const auto* e = ElementOf(object)) {
        float v = Pick(e->minWidth, e->minHeight, axis);
        if (v >= 0.0f) return v;
    }
    if (const auto* g = GroupOf(object)) return g->GetMinSize(axis);
    return 0.0f;
}

float LayoutUtility::GetPreferredSize(const GameObject& object, int axis) {
    float min = GetMinSize(object, axis);
    if (const auto* e = ElementOf(object)) {
        float v = Pick(e->preferredWidth, e->preferredHeight, axis);
        // The minimum wins over a smaller explicit preference: preferred 50 with minimum 80 gives
        // 80.
        if (v >= 0.0f) return std::max(v, min);
    }
    // Without an explicit value the largest source counts, so a group that also carries a sprite
    // is at least the sprite's size.
    float preferred = 0.0f;
    if (const auto* g = GroupOf(object)) preferred = std::max(preferred, g->GetPreferredSize(axis));
    if (const auto* t = object.GetComponent<Text>(); t != nullptr && t->IsEnabled()) {
        ITextMeasurer* measurer = object.GetScene().GetService<ITextMeasurer>();
        Vector2 size = measurer ? measurer->Measure(*t) : EstimateTextSize(*t);
        preferred = std::max(preferred, Pick(size.x, size.y, axis));
    }
    // Sliced and tiled images add nothing here, whatever their sprite's size.
    if (const auto* i = object.GetComponent<Image>();
        i != nullptr && i->IsEnabled() && i->sprite != nullptr &&
        (i->type == ImageType::Simple || i->type == ImageType::Filled))
        preferred = std::max(preferred, static_cast<float>(axis == 0 ? i->sprite->width : i->sprite->height));
    return std::max(preferred, min);
}

float LayoutUtility::GetFlexibleSize(const GameObject& object, int axis) {
    if (const auto* e = ElementOf(object)) {
        float v = Pick(e->flexibleWidth, e->flexibleHeight, axis);
        if (v >= 0.0f) return v;
    }
    // A group may store a negative share; it counts as zero.
    if (const auto* g = GroupOf(object)) return std::max(g->GetFlexibleSize(axis), 0.0f);
    return 0.0f;
}

}  // namespace engine
