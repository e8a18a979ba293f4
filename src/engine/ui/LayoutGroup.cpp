/*
 * Supplies what concrete layout groups share: choosing the children, storing the calculated sizes,
 * turning alignment into an offset and writing child rectangles. It also remembers the size and
 * child count of the last pass, which NeedsLayout compares with the present ones to notice changes
 * nobody reported.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

float& At(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// A disabled LayoutElement has no say, so its ignoreLayout does not keep the object out.
bool TakesPart(const GameObject& o) {
    if (o.IsDestroyed() || !o.ActiveSelf()) return false;
    const auto* e = o.GetComponent<LayoutElement>();
    return e == nullptr || !e->IsEnabled() || !e->ignoreLayout;
}

}  // namespace

std::vector<RectTransform*> LayoutGroup::GetRectChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* c : GetTransform().GetChildren()) {
        GameObject& o = c->GetGameObject();
        if (!TakesPart(o)) continue;
        if (auto* rt = o.GetComponent<RectTransform>()) out.push_back(rt);
    }
    return out;
}

// Must filter exactly as GetRectChildren does, or the change check would miss or invent changes.
size_t LayoutGroup::CountRectChildren() const {
    size_t n = 0;
    for (Transform* c : GetTransform().GetChildren())
        if (TakesPart(c->GetGameObject()) && c->GetGameObject().GetComponent<RectTransform>() != nullptr) ++n;
    return n;
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    At(m_Min, axis) = min;
    At(m_Preferred, axis) = preferred;
    At(m_Flexible, axis) = flexible;
}

// Reads the anchor as a cell of a three-column grid: value 5 is column 2 and row 1, giving 1
// horizontally and 0.5 vertically.
float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    int a = static_cast<int>(childAlignment);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

Vector2 LayoutGroup::GetRectSize() const {
    return RectTransform::ResolveSpace(GetGameObject()).localRect.Size();
}

// For width 200, padding 10 on each side, content 100 and centred alignment, the surplus is 80 and
// the start 10 + 40 = 50. Content too large gives a negative surplus, so centred content overflows
// on both sides.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding + (axis == 0 ? padding.Horizontal() : padding.Vertical());
    Vector2 size = GetRectSize();
    float available = axis == 0 ? size.x : size.y;
    float surplus = available - required;
    return (axis == 0 ? padding.left : padding.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) {
    SetChildAlongAxis(child, axis, pos, axis == 0 ? child.sizeDelta.x : child.sizeDelta.y);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    child.anchorMin = {0.0f, 1.0f};
    child.anchorMax = {0.0f, 1.0f};
    if (axis == 0) {
        child.sizeDelta.x = size;
        child.anchoredPosition.x = pos + size * child.pivot.x;
    } else {
        child.sizeDelta.y = size;
        // Anchored y grows upward while pos grows downward, hence the signs: pos 10, size 40 and
        // pivot 0.5 give -30.
        child.anchoredPosition.y = -pos - size * (1.0f - child.pivot.y);
    }
}

bool LayoutGroup::NeedsLayout() const {
    return GetRectSize() != m_LastSize || CountRectChildren() != m_LastChildCount;
}

// Recorded after the pass, so sizes the pass itself set do not ask for another one.
void LayoutGroup::OnLayoutDone() {
    m_LastSize = GetRectSize();
    m_LastChildCount = CountRectChildren();
}

}  // namespace engine
