/*
 * Drops a fixed set of coloured pieces over a screen for a few seconds. Awake builds them once
 * under a stretched child area, Rain gives each a new random path and restarts the clock, and
 * Update places them from that clock until the time runs out. Hiding acts on the child area, not
 * on this component's own object.
 */
#include "ui/widgets/ConfettiRain.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/Tools.h"

namespace CarGame {

namespace {

constexpr std::array<engine::Color, 6> kColours{{{1.0f, 0.84f, 0.25f, 1.0f},
                                                 {0.25f, 0.85f, 1.0f, 1.0f},
                                                 {1.0f, 0.36f, 0.52f, 1.0f},
                                                 {0.55f, 1.0f, 0.45f, 1.0f},
                                                 {0.75f, 0.5f, 1.0f, 1.0f},
                                                 {1.0f, 1.0f, 1.0f, 1.0f}}};

// A whole number from the shared random source as a fraction from 0 to 1.
float Random01() {
    return static_cast<float>(Tools::SysRandom(0, 1000)) / 1000.0f;
}

}  // namespace

void ConfettiRain::Awake() {
    engine::GameObject* area = GetScene().CreateGameObject("Confetti", &GetTransform());
    area->SetLayer(GetGameObject().GetLayer());
    m_Area = area->AddComponent<engine::RectTransform>();
    // Anchored to the parent's corners with no extra size, the area takes the parent's size, which
    // Rain reads for its spread and speeds.
    m_Area->anchorMin = {0.0f, 0.0f};
    m_Area->anchorMax = {1.0f, 1.0f};
    m_Area->sizeDelta = {0.0f, 0.0f};
    for (int i = 0; i < kPieces; ++i) {
        Piece& p = m_Pieces[static_cast<size_t>(i)];
        engine::GameObject* piece = GetScene().CreateGameObject("ConfettiPiece", &area->GetTransform());
        piece->SetLayer(area->GetLayer());
        p.rect = piece->AddComponent<engine::RectTransform>();
        // Every third piece is a tall ribbon, 16 of the 48. As the six colours repeat in step with
        // this, ribbons take just the first and fourth colours.
        const bool ribbon = i % 3 == 0;
        p.rect->sizeDelta = ribbon ? engine::Vector2{16.0f, 46.0f} : engine::Vector2{30.0f, 20.0f};
        p.image = piece->AddComponent<engine::Image>();
        p.image->color = kColours[static_cast<size_t>(i) % kColours.size()];
        p.image->raycastTarget = false;
    }
    Show(false);
}

void ConfettiRain::Rain() {
    // Before Awake there is no area and no piece to move, so the call does nothing.
    if (m_Area == nullptr) return;
    const engine::Rect area = m_Area->GetRect();
    for (Piece& p : m_Pieces) {
        // Spread across the width, starting at different heights above the top so they
        // come in over a moment rather than as one line.
        p.from = {area.x + area.width * Random01(), area.YMax() + 20.0f + area.height * 0.45f * Random01()};
        // Speed scales with the height. At height 1000 the slowest piece falls 380 a second, or
        // 1064 in 2.8 seconds; from the highest start, 470 above the top, it ends 594 below it.
        p.fall = area.height * (0.38f + 0.3f * Random01());
        p.sway = 20.0f + 40.0f * Random01();
        p.phase = 6.2832f * Random01();
        // Between -360 and 360 degrees a second, so pieces turn both ways.
        p.spin = (Random01() - 0.5f) * 720.0f;
    }
    m_Time = 0.0f;
    m_Left = kSeconds;
    Show(true);
    // Above the screen's other parts.
    m_Area->GetTransform().SetAsLastSibling();
}

void ConfettiRain::Stop() {
    m_Left = 0.0f;
    Show(false);
}

void ConfettiRain::Update() {
    if (m_Left <= 0.0f) return;
    const float dt = GetScene().GetTime().GetDeltaTime();
    m_Time += dt;
    m_Left -= dt;
    if (m_Left <= 0.0f) {
        Show(false);
        return;
    }
    // Stays at 1 until 0.7 seconds remain, then falls evenly: 0.35 seconds left gives 0.5.
    const float alpha = std::min(1.0f, m_Left / (kSeconds * 0.25f));
    for (Piece& p : m_Pieces) {
        // Worked out from the start point and total time rather than added up per frame, so the
        // path does not depend on the frame rate.
        p.rect->anchoredPosition = {p.from.x + p.sway * std::sin(p.phase + m_Time * 3.0f),
                                    p.from.y - p.fall * m_Time};
        // The phase is in radians; 57.3 turns it into degrees, giving each piece its own starting
        // angle as well.
        p.rect->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, p.phase * 57.3f + p.spin * m_Time});
        p.image->color.a = alpha;
    }
}

void ConfettiRain::Show(bool shown) {
    if (m_Area != nullptr) m_Area->GetGameObject().SetActive(shown);
}

}  // namespace CarGame
