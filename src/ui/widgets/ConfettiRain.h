// Confetti falling over a screen: small coloured pieces that drop from above its top,
// swaying and turning, and fade out at the end. Put on a screen's object; its pieces are
// made with it (so raining allocates nothing) and cover the screen above its other parts,
// taking no presses.
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace CarGame {

class ConfettiRain : public engine::Component {
public:
    static constexpr int kPieces = 48;
    // How long one rain lasts; its pieces fade over the last quarter.
    static constexpr float kSeconds = 2.8f;

    // Starts a rain from the top (again from the start when one is falling).
    void Rain();
    // Ends a rain at once.
    void Stop();
    bool IsRaining() const { return m_Left > 0.0f; }
    // Each piece's rectangle, for tests.
    const engine::RectTransform* PieceRect(int i) const { return m_Pieces[static_cast<size_t>(i)].rect; }

protected:
    void Awake() override;
    void Update() override;

private:
    struct Piece {
        engine::RectTransform* rect = nullptr;
        engine::Image* image = nullptr;
        engine::Vector2 from;  // in the screen's rectangle, from its centre
        float fall = 0.0f;     // canvas units a second
        float sway = 0.0f;     // sideways reach
        float phase = 0.0f;
        float spin = 0.0f;  // degrees a second
    };

    void Show(bool shown);

    std::array<Piece, kPieces> m_Pieces{};
    engine::RectTransform* m_Area = nullptr;
    float m_Left = 0.0f;
    float m_Time = 0.0f;
};

}  // namespace CarGame
