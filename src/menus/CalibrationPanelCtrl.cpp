/*
 * Connects the calibration layout to its panel. LayoutReader ties the widget fields to their names
 * in the layout, OnBound puts the generated ring picture on the ring's Image, and Update passes
 * each frame to the panel for as long as m_Panel is set.
 */
#include "menus/CalibrationPanelCtrl.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menus/CalibrationPanel.h"
#include "ui/framework/UICtrlLayout.h"
#include "ui/widgets/UIButton.h"

namespace CarGame {

// The strings have to match the layout's names; a new widget needs both a field and an entry here.
engine::UiLayoutLoader::ComponentReader CalibrationPanelCtrl::LayoutReader() {
    using C = CalibrationPanelCtrl;
    return UICtrlLayout<C>()
        .Reference("TapBtn", &C::TapBtn)
        .Reference("Ring", &C::Ring)
        .Reference("OffsetText", &C::OffsetText)
        .Reference("HintText", &C::HintText)
        .Reference("MinusBtn", &C::MinusBtn)
        .Reference("PlusBtn", &C::PlusBtn)
        .Reference("ResetBtn", &C::ResetBtn)
        .Reference("CloseBtn", &C::CloseBtn)
        .Reader();
}

std::shared_ptr<engine::Sprite> CalibrationPanelCtrl::RingPicture() {
    static const std::shared_ptr<engine::Sprite> sprite = [] {
        constexpr int kSize = 256;
        // The outer radius stays 2 pixels inside the half size of 128, so the soft edge is not cut
        // off at the texture's border.
        constexpr float kOuter = 126.0f, kInner = 100.0f;
        auto texture = std::make_shared<engine::Texture>();
        texture->name = "CalibrationRing";
        texture->width = kSize;
        texture->height = kSize;
        texture->pixels.assign(static_cast<size_t>(kSize) * kSize * 4, 0);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                // Distance from the pixel's centre to the texture's centre; the half-pixel shift
                // keeps the ring symmetrical.
                const float r = std::hypot(x + 0.5f - kSize * 0.5f, y + 0.5f - kSize * 0.5f);
                // A pixel's worth of soft edge either side.
                const float cover = std::clamp(std::min(kOuter - r, r - kInner) + 0.5f, 0.0f, 1.0f);
                uint8_t* p = &texture->pixels[(static_cast<size_t>(y) * kSize + x) * 4];
                // Colour is white even where alpha is 0, so filtering at the edge when the ring is
                // scaled does not mix in black.
                p[0] = p[1] = p[2] = 255;
                // In mid-band, r = 113, cover clamps to 1 and alpha is 255; at r = 126 it is 0.5,
                // giving 127; from 126.5 outwards it is 0.
                p[3] = static_cast<uint8_t>(cover * 255.0f);
            }
        auto ring = std::make_shared<engine::Sprite>();
        ring->name = "CalibrationRing";
        ring->texture = std::move(texture);
        ring->width = kSize;
        ring->height = kSize;
        return ring;
    }();
    return sprite;
}

// A layout without a ring, or a ring without an Image, is accepted and simply gets no picture.
void CalibrationPanelCtrl::OnBound() {
    if (Ring == nullptr) return;
    if (auto* image = Ring->GetGameObject().GetComponent<engine::Image>()) image->sprite = RingPicture();
}

void CalibrationPanelCtrl::Update() {
    // The panel sets m_Panel when it opens and clears it in Close, so no frame reaches it outside
    // that span.
    if (m_Panel != nullptr) m_Panel->OnFrame();
}

}  // namespace CarGame
