// The real level, built headless by the game, drawn by both renderers: the frame must
// show a picture (not one flat colour). It is written as a PNG under the build folder
// so a person can look at it. The road must read as a dark road under its lights.
#include <algorithm>
#include <filesystem>
#include <map>
#include <vector>

#include "GlTestContext.h"
#include "LevelScene.h"
#include "engine/render/PngWriter.h"
#include "engine/render/gl/GlTextureCache.h"
#include "engine/render/gl/SceneRenderer.h"
#include "engine/render/gl/UiRenderer.h"

namespace engine_gl_test {
namespace {

TEST(LevelFrame, BuiltLevelDrawsAPictureAndIsSavedAsPng) {
    constexpr int kW = 270, kH = 540;
    GlContext ctx(kW, kH);
    REQUIRE_GL(ctx);
    LevelScene level(QUORRAND_TEST_SHARE_DIR, kW, kH);
    ASSERT_TRUE(level.BuildLevel(true)) << "the level did not get built and started";

    engine::GlTextureCache textures;
    engine::SceneRenderer scene3d(textures);
    engine::UiRenderer ui(textures);
    std::string error;
    ASSERT_TRUE(scene3d.Init(error)) << error;
    ASSERT_TRUE(ui.Init(error)) << error;
    scene3d.Render(level.GetScene(), kW, kH);
    ui.Render(level.GetScene(), kW, kH);
    EXPECT_GT(scene3d.GetLastDrawCount(), 20) << "road, scenery, props and car";
    const Frame f = Frame::Read(kW, kH);

    // Many distinct colours, none of them covering most of the frame.
    std::map<uint32_t, int> colours;
    for (size_t i = 0; i < f.rgba.size(); i += 4)
        ++colours[(uint32_t(f.rgba[i]) << 16) | (uint32_t(f.rgba[i + 1]) << 8) | f.rgba[i + 2]];
    EXPECT_GT(colours.size(), 50u);
    int commonest = 0;
    for (const auto& [colour, count] : colours) commonest = std::max(commonest, count);
    EXPECT_LT(commonest, kW * kH / 2);
    // The sky at the top is not the road at the bottom.
    const uint8_t* sky = f.At(kW / 2, 10);
    EXPECT_FALSE(f.Is(kW / 2, kH * 2 / 3, {sky[0] / 255.0f, sky[1] / 255.0f, sky[2] / 255.0f}, 8));

    // The road reads as a dark road with lights: the lower half (road and car) is mostly
    // dark, and next to none of it is washed out to white.
    std::vector<int> lower;
    int washed = 0;
    for (int y = kH / 2; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const uint8_t* p = f.At(x, y);
            lower.push_back(std::max({p[0], p[1], p[2]}));
            washed += p[0] > 215 && p[1] > 215 && p[2] > 215 ? 1 : 0;
        }
    std::nth_element(lower.begin(), lower.begin() + lower.size() / 2, lower.end());
    EXPECT_LT(lower[lower.size() / 2], 70) << "the road's median brightness";
    EXPECT_LT(washed, kW * kH / 2 / 50) << "pixels washed out to white";

    const std::filesystem::path out = std::filesystem::path(QUORRAND_TEST_SHARE_DIR).parent_path().parent_path() /
                                      "engine_gl" / "level_frame.png";
    std::filesystem::create_directories(out.parent_path());
    ASSERT_TRUE(engine::PngWriter::Write(out.string(), kW, kH, f.rgba, error)) << error;
    EXPECT_GT(std::filesystem::file_size(out), 1000u);
}

TEST(PngWriterTest, RejectsAPictureOfTheWrongSizeAndAnUnwritablePath) {
    std::string error;
    EXPECT_FALSE(engine::PngWriter::Write("x.png", 2, 2, std::vector<uint8_t>(15), error));
    EXPECT_NE(error.find("2 x 2"), std::string::npos) << error;
    EXPECT_FALSE(engine::PngWriter::Write("/no/such/folder/x.png", 1, 1, std::vector<uint8_t>(4), error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine_gl_test
