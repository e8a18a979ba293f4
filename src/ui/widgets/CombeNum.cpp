/*
 * Shows a number by giving one image per position the sprite of its digit, and hides unused
 * positions through zero alpha. The layout reader leaves two path lists, which Resolve turns into
 * the position images and the ten digit sprites before either is used.
 */
#include "ui/widgets/CombeNum.h"

#include <charconv>

#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace CarGame {

// Each list is emptied after its lookup, so later calls from OnShowNum and Clear search for
// nothing.
void CombeNum::Resolve() {
    if (!m_NumPaths.empty()) {
        PerfectNumList = FindAll<engine::Image>(m_NumPaths);
        m_NumPaths.clear();
    }
    if (!m_AtlasPaths.empty()) {
        const std::vector<engine::Image*> digits = FindAll<engine::Image>(m_AtlasPaths);
        // Bounded by both sizes: a short list leaves the remaining sprites null, and a long one
        // cannot write past the array.
        for (size_t d = 0; d < digits.size() && d < m_NumAtlas.size(); ++d)
            m_NumAtlas[d] = digits[d] == nullptr ? nullptr : digits[d]->sprite;
        m_AtlasPaths.clear();
    }
}

void CombeNum::OnShowNum(int n) {
    if (n <= 0) return;
    Resolve();
    char digits[16];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, n);
    const size_t length = ec == std::errc() ? static_cast<size_t>(end - digits) : 0;
    // m_StartPosX is both the first position and the step. With 40 and three digits the places are
    // 40, 80 and 120; the shift of -80 makes them -40, 0 and 40.
    const float shift = m_Centre ? -m_StartPosX * static_cast<float>(length + 1) * 0.5f : 0.0f;
    for (size_t k = 0; k < PerfectNumList.size(); ++k) {
        engine::Image* image = PerfectNumList[k];
        if (image == nullptr) continue;
        if (k >= length) {
            image->color.a = 0.0f;
            continue;
        }
        image->sprite = m_NumAtlas[static_cast<size_t>(digits[k] - '0')];
        if (auto* rect = image->GetRectTransform()) {
            // A digit without a sprite keeps its present size, as there is no native size to take.
            if (image->sprite != nullptr) image->SetNativeSize();
            rect->anchoredPosition = {m_StartPosX * static_cast<float>(k + 1) + shift, 0.0f};
        }
        image->color.a = 1.0f;
    }
}

void CombeNum::Clear() {
    Resolve();
    for (engine::Image* image : PerfectNumList)
        if (image != nullptr) image->color.a = 0.0f;
}

engine::UiLayoutLoader::ComponentReader CombeNum::LayoutReader() {
    UIWidgetLayout<CombeNum> layout;
    layout.Float("m_StartPosX", [](CombeNum& c, float v) { c.m_StartPosX = v; });
    layout.Bool("m_Centre", [](CombeNum& c, bool v) { c.m_Centre = v; });
    auto withNums = WithPathList<CombeNum>(layout.Reader(), "PerfectNumList",
                                           [](CombeNum& c, std::vector<std::string> p) { c.m_NumPaths = std::move(p); });
    return WithPathList<CombeNum>(std::move(withNums), "m_NumAtlas",
                                  [](CombeNum& c, std::vector<std::string> p) { c.m_AtlasPaths = std::move(p); });
}

}  // namespace CarGame
