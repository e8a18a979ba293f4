// Light and colour of the 3D picture: the bloom spreading what is bright into its
// neighbourhood (on the scene's target, at full and reduced scale), the tone mapping of
// lit colour, the emission pulse, and the world bending away from the camera.
#include <utility>

#include "SceneFixture.h"
#include "engine/render/gl/BloomPass.h"
#include "engine/render/gl/SceneTarget.h"

namespace engine_gl_test {
namespace {

using engine::MeshPrimitives;

constexpr Color kBlack{0, 0, 0};

// The brightest channel's sum over the rectangle [x0, x1) x [y0, y1).
long Light(const Frame& f, int x0, int y0, int x1, int y1) {
    long sum = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = f.At(x, y);
            sum += std::max({p[0], p[1], p[2]});
        }
    return sum;
}

std::shared_ptr<engine::Material> Glowing(const std::string& shader, const Color& color,
                                          const Color& emission) {
    auto m = std::make_shared<engine::Material>(shader);
    m->SetColor("_Color", color);
    m->SetColor(engine::Material::kEmissionColor, emission);
    return m;
}

class LightAndColourTest : public RendererTest {
protected:
    void SetUp() override {
        RendererTest::SetUp();
        if (IsSkipped()) return;
        std::string error;
        ASSERT_TRUE(target.Init(error)) << error;
        ASSERT_TRUE(bloom.Init(error)) << error;
        AddCamera(kBlack);
    }
    Frame DrawAt(float scale) {
        target.DrawFrame(*scene3d, *ui, scene, kWidth, kHeight, scale);
        return Frame::Read(kWidth, kHeight);
    }

    engine::SceneTarget target;
    engine::BloomPass bloom;
};

// A small glowing cube in the middle (about 56 by 36 pixels) on black, and a dull one to
// its left that must not glow. A larger frame than the other tests': the glow reaches
// about 6 of the small buffers' pixels, 48 of these.
TEST(BloomPassTest, SpreadsABrightObjectsLightAroundItAndLeavesDullAndBlackAlone) {
    constexpr int kSide = 256;
    GlContext ctx(kSide, kSide);
    REQUIRE_GL(ctx);
    engine::GlTextureCache textures;
    engine::SceneRenderer scene3d(textures);
    engine::UiRenderer ui(textures);
    engine::SceneTarget target;
    engine::BloomPass bloom;
    std::string error;
    ASSERT_TRUE(scene3d.Init(error) && ui.Init(error) && target.Init(error) && bloom.Init(error)) << error;
    engine::Scene scene;
    engine::RenderSettings settings;
    scene.GetScreen().SetSize(kSide, kSide);
    scene.SetService<engine::RenderSettings>(&settings);
    auto* camera = scene.CreateGameObject("Camera")->AddComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = kBlack;
    auto add = [&](const Vector3& at, std::shared_ptr<engine::Material> material) {
        engine::GameObject* go = scene.CreateGameObject("Mesh");
        go->GetTransform().SetPosition(at);
        go->AddComponent<engine::MeshFilter>()->sharedMesh = MeshPrimitives::Cube();
        go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
    };
    add({0, 0, 5}, Glowing("Unlit", Color::White(), {1.0f, 1.0f, 1.0f}));
    add({-4.0f, 0, 10}, Glowing("Unlit", Color(0.4f, 0.4f, 0.4f), kBlack));
    auto draw = [&](float scale) {
        target.DrawFrame(scene3d, ui, scene, kSide, kSide, scale);
        return Frame::Read(kSide, kSide);
    };
    // A ring of pixels 20 to 44 beyond the glowing cube's edges (104 to 160 across, 112
    // to 148 down) all round it.
    auto ring = [](const Frame& f) { return Light(f, 60, 68, 204, 192) - Light(f, 84, 92, 180, 168); };
    constexpr long kRingPixels = 144L * 124L - 96L * 76L;
    for (float scale : {0.5f, 1.0f}) {
        SCOPED_TRACE(scale);
        target.SetBloom(nullptr);
        const Frame plain = draw(scale);
        target.SetBloom(&bloom);
        const Frame bloomed = draw(scale);
        EXPECT_TRUE(bloomed.Is(128, 128, Color::White())) << Describe(bloomed, 128, 128);
        EXPECT_EQ(ring(plain), 0) << "without bloom the cube's edge is sharp";
        EXPECT_GT(ring(bloomed), kRingPixels * 8)
            << "with it the light spreads: " << Describe(bloomed, 80, 128) << ", "
            << Describe(bloomed, 128, 80);
    }
    // At full scale (the glow's reach in window pixels is largest at lower scales): the
    // dull cube does not glow, and black far from the light stays black.
    target.SetBloom(nullptr);
    const Frame plain = draw(1.0f);
    target.SetBloom(&bloom);
    const Frame bloomed = draw(1.0f);
    EXPECT_TRUE(bloomed.Is(36, 128, Color(0.4f, 0.4f, 0.4f), 2)) << Describe(bloomed, 36, 128);
    EXPECT_EQ(Light(bloomed, 0, 100, 40, 156), Light(plain, 0, 100, 40, 156))
        << "no glow around the dull cube";
    EXPECT_EQ(Light(bloomed, 0, 0, 24, 24), 0);
    EXPECT_EQ(Light(bloomed, 0, 232, 24, 256), 0);
    EXPECT_EQ(bloom.GetWidth(), kSide / engine::BloomPass::kDivisor);
}

TEST_F(LightAndColourTest, ToneMappingRollsBrightLightOffBelowWhiteAndLeavesBlackBlack) {
    // Facing the default key light, lit far beyond 1 by its emission.
    AddMesh(MeshPrimitives::Quad(1, 1), {-1.0f, 0, 4}, Glowing("Standard", Color::White(), {6, 6, 6}));
    AddMesh(MeshPrimitives::Quad(1, 1), {1.0f, 0, 4}, Glowing("Standard", Color(0.3f, 0.3f, 0.3f), kBlack));
    AddMesh(MeshPrimitives::Quad(1, 1), {0, 1.2f, 4}, Glowing("Standard", kBlack, kBlack));
    const Frame f = DrawAt(1.0f);
    const uint8_t* b = f.At(32 - 16, 32);
    for (int i = 0; i < 3; ++i) {
        EXPECT_GT(b[i], 200) << Describe(f, 16, 32);
        EXPECT_LT(b[i], 253) << "bright light stays below white: " << Describe(f, 16, 32);
    }
    // A dim surface keeps most of its shade (not lifted toward grey or crushed to black).
    const uint8_t* d = f.At(32 + 16, 32);
    EXPECT_GT(d[0], 20) << Describe(f, 48, 32);
    EXPECT_LT(d[0], 110) << Describe(f, 48, 32);
    // Black surfaces and the black sky stay black.
    EXPECT_TRUE(f.Is(32, 32 - 19, kBlack, 0)) << Describe(f, 32, 13);
    EXPECT_TRUE(f.Is(2, 62, kBlack, 0)) << Describe(f, 2, 62);
}

TEST_F(LightAndColourTest, PulsingEmissionFollowsTheScenesPulse) {
    auto material = Glowing("Unlit", kBlack, {0.2f, 0.2f, 0.2f});
    material->SetFloat(engine::Material::kEmissionPulse, 2.0f);
    AddMesh(MeshPrimitives::Cube(), {-1.0f, 0, 5}, material);
    AddMesh(MeshPrimitives::Cube(), {1.0f, 0, 5}, Glowing("Unlit", kBlack, {0.2f, 0.2f, 0.2f}));
    const int pulsing = 32 - 11, steady = 32 + 11;
    settings.emissionPulse = 0.0f;
    Frame f = DrawAt(1.0f);
    EXPECT_TRUE(f.Is(pulsing, 32, {0.2f, 0.2f, 0.2f})) << Describe(f, pulsing, 32);
    settings.emissionPulse = 1.0f;  // 0.2 x (1 + 2 x 1)
    f = DrawAt(1.0f);
    EXPECT_TRUE(f.Is(pulsing, 32, {0.6f, 0.6f, 0.6f})) << Describe(f, pulsing, 32);
    EXPECT_TRUE(f.Is(steady, 32, {0.2f, 0.2f, 0.2f})) << Describe(f, steady, 32);
}

// Where a colour's pixels lie on average, or (-1, -1) with none.
std::pair<float, float> Centre(const Frame& f, const Color& c) {
    float sx = 0, sy = 0;
    int n = 0;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x)
            if (f.Is(x, y, c, 8)) sx += static_cast<float>(x), sy += static_cast<float>(y), ++n;
    return n == 0 ? std::pair{-1.0f, -1.0f}
                  : std::pair{sx / static_cast<float>(n), sy / static_cast<float>(n)};
}

TEST_F(LightAndColourTest, TheBendMovesFarThingsDownAndAsideAndLeavesNearOnesInPlace) {
    const Color kFar{0, 1, 0}, kNear{0, 0, 1};
    AddMesh(MeshPrimitives::Cube({6, 6, 6}), {0, 0, 60}, kFar);
    AddMesh(MeshPrimitives::Cube({0.3f, 0.3f, 0.3f}), {0, -0.6f, 3}, kNear);
    const auto flatFar = Centre(DrawAt(1.0f), kFar);
    const auto flatNear = Centre(DrawAt(1.0f), kNear);
    ASSERT_GE(flatFar.first, 0.0f);
    ASSERT_GE(flatNear.first, 0.0f);
    struct Case {
        float down, side;
        int dx, dy;  // which way the far cube moves on screen (y counts down the picture)
    } cases[] = {{0.003f, 0.0f, 0, 1}, {0.0f, 0.003f, 1, 0}, {0.0f, -0.003f, -1, 0}, {0.003f, 0.003f, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "down " << c.down << ", side " << c.side);
        settings.bendDown = c.down;
        settings.bendSide = c.side;
        const Frame f = DrawAt(1.0f);
        const auto far = Centre(f, kFar);
        const auto near = Centre(f, kNear);
        // 0.003 x 57² is about 10 units at 57 ahead: about 9 pixels at this lens.
        EXPECT_NEAR(far.first - flatFar.first, 9.0f * static_cast<float>(c.dx), 3.0f);
        EXPECT_NEAR(far.second - flatFar.second, 9.0f * static_cast<float>(c.dy), 3.0f);
        EXPECT_NEAR(near.first, flatNear.first, 0.5f);
        EXPECT_NEAR(near.second, flatNear.second, 0.5f);
    }
    // Beyond the bend's range the fall stops growing.
    settings.bendDown = 0.003f;
    settings.bendSide = 0.0f;
    settings.bendRange = 10.0f;
    const auto limited = Centre(DrawAt(1.0f), kFar);
    EXPECT_NEAR(limited.second, flatFar.second, 1.0f);
}

}  // namespace
}  // namespace engine_gl_test
