// The shaped images drawn by the UI renderer and read back: a disc and a ring are round,
// a rounded rectangle has its corners cut. The screen is 64 x 64 pixels.
#include <cmath>

#include "SceneFixture.h"
#include "engine/ui/RectTransform.h"
#include "engine_ui/UiTestHelpers.h"
#include "ui/widgets/CircleImage.h"
#include "ui/widgets/SimpleRoundedImage.h"

namespace engine_gl_test {
namespace {

constexpr Color kRed{1, 0, 0};
constexpr Color kBlack{0, 0, 0};

class ShapedImageDrawTest : public RendererTest {
protected:
    void SetUp() override {
        RendererTest::SetUp();
        if (IsSkipped()) return;
        AddCamera(kBlack);
        canvas = uitest::MakeCanvas(scene, "Canvas", 0);
    }
    // A red T centred on the screen, w x h.
    template <class T>
    T* Add(float w, float h) {
        engine::GameObject* go = uitest::MakeRect(scene, canvas, "Shape", 32, 32, w, h);
        go->GetComponent<engine::RectTransform>()->pivot = {0.5f, 0.5f};
        T* image = go->AddComponent<T>();
        image->color = kRed;
        return image;
    }
    // Whether the pixel (x, y), counted from the bottom-left, is red.
    static bool Red(const Frame& f, int x, int y) { return f.Is(x, f.height - 1 - y, kRed, 60); }

    engine::GameObject* canvas = nullptr;
};

TEST_F(ShapedImageDrawTest, ADiscAndARingAreRound) {
    auto* disc = Add<CarGame::CircleImage>(48, 48);
    Frame f = Draw();
    EXPECT_TRUE(Red(f, 32, 32)) << "the centre";
    EXPECT_TRUE(Red(f, 32 + 20, 32)) << "inside the rim";
    EXPECT_FALSE(Red(f, 32 + 20, 32 + 20)) << "the rectangle's corner is left";
    // About pi r^2 of the 48 x 48 rectangle.
    const int lit = f.Count(0, 0, 64, 64, kRed, 60);
    EXPECT_NEAR(lit, 3.14159f * 24 * 24, 80.0f);

    disc->fill = false;
    disc->thickness = 8.0f;
    f = Draw();
    EXPECT_FALSE(Red(f, 32, 32)) << "a ring's hole";
    EXPECT_TRUE(Red(f, 32 + 20, 32)) << "on the ring";
    EXPECT_FALSE(Red(f, 32 + 20, 32 + 20));
}

TEST_F(ShapedImageDrawTest, ARoundedRectangleHasItsCornersCut) {
    auto* rounded = Add<CarGame::SimpleRoundedImage>(48, 32);
    rounded->Radius = 12.0f;
    const Frame f = Draw();
    // The rectangle spans x 8..56, y 16..48.
    EXPECT_TRUE(Red(f, 32, 32));
    EXPECT_TRUE(Red(f, 9, 32)) << "the middle of the left edge";
    EXPECT_TRUE(Red(f, 32, 47)) << "the middle of the top edge";
    for (auto [x, y] : {std::pair{8, 16}, {55, 16}, {8, 47}, {55, 47}})
        EXPECT_FALSE(Red(f, x, y)) << x << "," << y;
}

}  // namespace
}  // namespace engine_gl_test
