// The packaged pictures as the game reaches them: the change doors' lists, the store
// atlas, the default cover, and their agreement with the car and colour tables.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/host/HeadlessHost.h"
#include "engine_io/TestFiles.h"
#include "foundation/GameScene.h"
#include "foundation/GameSpriteCtrl.h"
#include "foundation/ResourcesLoader.h"
#include "foundation/Tools.h"
#include "foundation_assets/FrameProbe.h"

namespace CarGame {
namespace {

using Sprite = std::shared_ptr<const engine::Sprite>;

// Loads the packaged pictures through GameSpriteCtrl and ResourcesLoader and compares them, down
// to single pixels, with the ids and colours in the car tables. The fixture builds a host on the
// shared assets folder, installs its scene and reads the id lists that drive the loops. The last
// test makes its own hosts over temporary folders holding damaged door lists. In both setups the
// scene is installed before the first Instance() call and uninstalled before its host is
// destroyed.
const std::string kAssets = std::string(QUORRAND_TEST_SHARE_DIR) + "/assets";

// Parsing runs with exceptions off, so a missing or broken file gives a discarded value, which Ids
// turns into an empty list.
nlohmann::json ReadTable(const std::string& name) {
    std::ifstream in(kAssets + "/" + name + ".json");
    return nlohmann::json::parse(in, nullptr, false);
}

std::vector<int> Ids(const nlohmann::json& table) {
    std::vector<int> ids;
    if (table.is_array())
        for (const auto& row : table) ids.push_back(row.at("id").get<int>());
    return ids;
}

// The RGBA of one pixel of a sprite, relative to its rectangle.
std::vector<uint8_t> PixelOf(const engine::Sprite& s, int x, int y) {
    const engine::Texture& t = *s.texture;
    // Steps over whole texture rows, then to the column, at four bytes a pixel. For a sprite at x
    // 256, y 0 in a texture 1024 wide, pixel (1, 2) starts at (2 * 1024 + 257) * 4 = 9220. Nothing
    // checks the bounds, so x and y must lie inside the sprite.
    const size_t at = (static_cast<size_t>(s.y + y) * t.width + (s.x + x)) * 4;
    return {t.pixels.begin() + at, t.pixels.begin() + at + 4};
}

bool SamePixels(const engine::Sprite& a, const engine::Sprite& b) {
    // Comparing sizes first keeps the loops inside both sprites. Pixels are read relative to each
    // rectangle, so an atlas cell can equal a picture that has a texture of its own.
    if (a.width != b.width || a.height != b.height) return false;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (PixelOf(a, x, y) != PixelOf(b, x, y)) return false;
    return true;
}

class PackagedPicturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::HeadlessConfig config;
        config.assetsDir = kAssets;
        m_Host = std::make_unique<engine::HeadlessHost>(config);
        // The pictures' pixels are what these tests read; a headless host only sizes them.
        m_Host->GetAssets().SetPictureMode(engine::PictureMode::Decode);
        GameScene::Install(&m_Host->GetScene());
        m_CarIds = Ids(ReadTable("car_table"));
        m_ColorIds = Ids(ReadTable("car_color_table"));
        // With empty id lists the loops in the tests would pass without checking anything, so
        // setup fails here instead.
        ASSERT_FALSE(m_CarIds.empty());
        ASSERT_FALSE(m_ColorIds.empty());
    }
    // Runs before m_Host is destroyed, so GameScene is not left pointing at a dead scene.
    void TearDown() override { GameScene::Install(nullptr); }

    std::unique_ptr<engine::HeadlessHost> m_Host;
    std::vector<int> m_CarIds, m_ColorIds;
};

TEST_F(PackagedPicturesTest, EveryCarAndColourHasItsDoorPicture) {
    GameSpriteCtrl* ctrl = nullptr;
    // The capture has to surround the first Instance() call, since that is when the door list is
    // read and a failed picture would be reported.
    testing::internal::CaptureStdout();
    ctrl = GameSpriteCtrl::Instance();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "every listed picture loads";
    ASSERT_NE(ctrl, nullptr);
    EXPECT_EQ(ctrl->CarSprites().size(), m_CarIds.size());
    EXPECT_EQ(ctrl->CarColorSprites().size(), m_ColorIds.size());

    for (int id : m_CarIds) {
        Sprite car = ctrl->GetCarSprite(id);
        ASSERT_NE(car, nullptr) << id;
        EXPECT_EQ(car->name, std::to_string(id));
        EXPECT_EQ(car->width, 256);
        EXPECT_EQ(car->height, 160);
        EXPECT_EQ(ctrl->GetCarColorSprite(id), nullptr) << "cars are not in the colour list";
    }
    const nlohmann::json colors = ReadTable("car_color_table");
    for (const auto& row : colors) {
        const int id = row.at("id").get<int>();
        Sprite swatch = ctrl->GetCarColorSprite(id);
        ASSERT_NE(swatch, nullptr) << id;
        EXPECT_EQ(swatch->name, std::to_string(id));
        EXPECT_EQ(swatch->width, 128);
        EXPECT_EQ(swatch->height, 128);
        // The middle of the swatch is the colour itself.
        const std::string hex = row.at("decal_color").get<std::string>();
        // The colour is three pairs of hex digits with no leading sign: "ff8000" would give 255,
        // 128, 0, and the alpha is fixed at 255.
        const std::vector<uint8_t> expected = {static_cast<uint8_t>(std::stoi(hex.substr(0, 2), nullptr, 16)),
                                               static_cast<uint8_t>(std::stoi(hex.substr(2, 2), nullptr, 16)),
                                               static_cast<uint8_t>(std::stoi(hex.substr(4, 2), nullptr, 16)),
                                               255};
        EXPECT_EQ(PixelOf(*swatch, 64, 64), expected) << id;
        EXPECT_EQ(ctrl->GetCarSprite(id), nullptr);
    }
    // Ids outside the table give null rather than an error.
    EXPECT_EQ(ctrl->GetCarSprite(0), nullptr);
    EXPECT_EQ(ctrl->GetCarSprite(-1001), nullptr);
}

TEST_F(PackagedPicturesTest, TheStoreAtlasHoldsEveryPictureAndBothMarks) {
    ResourcesLoader* loader = ResourcesLoader::Instance();
    GameSpriteCtrl* ctrl = GameSpriteCtrl::Instance();
    // The order of names matters: cars, then colours, then the two marks. The index sums below
    // rely on it.
    std::vector<std::string> names;
    for (int id : m_CarIds) names.push_back(std::to_string(id));
    for (int id : m_ColorIds) names.push_back(std::to_string(id));
    names.push_back("A");
    names.push_back("S");

    std::vector<Sprite> got;
    testing::internal::CaptureStdout();
    // The first request is made inside a frame and gets the next frame to finish. The later ones
    // run no frame before the count is checked, so with the atlas loaded they must call back at
    // once.
    InFrame(*m_Host,
            [&] { loader->LoadSpriteAsset("StoreAtlas", names[0], [&](Sprite s) { got.push_back(s); }); });
    m_Host->RunFrame();
    for (size_t i = 1; i < names.size(); ++i)
        loader->LoadSpriteAsset("StoreAtlas", names[i], [&](Sprite s) { got.push_back(s); });
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(log.find("失败"), std::string::npos) << log;
    ASSERT_EQ(got.size(), names.size());

    for (size_t i = 0; i < names.size(); ++i) {
        // Sprites taken from the atlas carry a "(Clone)" suffix, unlike those from the door list.
        EXPECT_EQ(got[i]->name, names[i] + "(Clone)");
        EXPECT_EQ(got[i]->texture, got[0]->texture) << "one atlas picture";
    }
    // Each cell is exactly the separate picture.
    for (size_t i = 0; i < m_CarIds.size(); ++i)
        EXPECT_TRUE(SamePixels(*got[i], *ctrl->GetCarSprite(m_CarIds[i]))) << names[i];
    // Colours follow the cars in got, so with 3 cars the first colour would be got[3].
    for (size_t i = 0; i < m_ColorIds.size(); ++i)
        EXPECT_TRUE(SamePixels(*got[m_CarIds.size() + i], *ctrl->GetCarColorSprite(m_ColorIds[i])))
            << m_ColorIds[i];
    // The marks are drawn badges: opaque in the middle, transparent in the corner.
    const Sprite& a = got[names.size() - 2];
    const Sprite& s = got[names.size() - 1];
    for (const Sprite& mark : {a, s}) {
        // Index 3 is the alpha byte of the RGBA pixel.
        EXPECT_EQ(PixelOf(*mark, mark->width / 2, mark->height / 2)[3], 255) << mark->name;
        EXPECT_EQ(PixelOf(*mark, 0, 0)[3], 0) << mark->name;
    }
    EXPECT_FALSE(SamePixels(*a, *s));
}

TEST_F(PackagedPicturesTest, TheDefaultCoverLoadsAsASprite) {
    Sprite cover;
    InFrame(*m_Host, [&] {
        ResourcesLoader::Instance()->LoadAsset<const engine::Sprite>("Image_Cover",
                                                                     [&](Sprite s) { cover = s; });
    });
    // The load began during the previous frame; this one lets it deliver, and cover stays null if
    // it does not.
    m_Host->RunFrame();
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->name, "Image_Cover");
    EXPECT_EQ(cover->width, 512);
    EXPECT_EQ(cover->height, 512);
    EXPECT_EQ(PixelOf(*cover, 0, 0)[3], 255) << "a cover is opaque";
}

// A picture list with faults, in an assets folder of its own.
TEST(GameSpriteCtrlFaults, AMissingOrBrokenListLeavesTheDoorsWithoutPictures) {
    // Pairs a list text with the message it must produce and the number of pictures that still
    // load. In the fourth case "1" loads, "2" has no file and 7 is not a path, which leaves one
    // car.
    struct Case {
        const char* list;  // null: no list at all
        const char* expectedLog;
        size_t cars, colors;
    } cases[] = {
        {nullptr, "找不到图片列表 pictures/door_pictures", 0, 0},
        {"{\"cars\": [", "图片列表格式错误", 0, 0},
        {"[]", "图片列表格式错误", 0, 0},
        {R"({"cars": ["pictures/cars/1", "pictures/cars/2", 7]})", "图片加载失败：pictures/cars/2", 1, 0},
        {R"({"cars": ["pictures/cars/1"], "colors": {}})", "图片列表缺少 colors", 1, 0},
    };
    for (const Case& c : cases) {
        // Declared before the host, so the folder outlives it. Picture 1 is the one picture
        // written, which is why asking for picture 2 fails.
        testfiles::TempFolder folder;
        testfiles::WritePng(folder.Path() / "pictures/cars/1.png", 3, 2);
        if (c.list) testfiles::WriteText(folder.Path() / "pictures/door_pictures.json", c.list);
        engine::HeadlessConfig config;
        config.assetsDir = folder.Path().string();
        engine::HeadlessHost host(config);
        GameScene::Install(&host.GetScene());
        // The expected messages must reach stdout even at the Silent threshold, so they do not
        // depend on it.
        engine::SetLogThreshold(engine::LogLevel::Silent);
        testing::internal::CaptureStdout();
        GameSpriteCtrl* ctrl = GameSpriteCtrl::Instance();
        const std::string log = testing::internal::GetCapturedStdout();
        engine::SetLogThreshold(engine::LogLevel::Info);
        ASSERT_NE(ctrl, nullptr);
        EXPECT_NE(log.find(c.expectedLog), std::string::npos) << log;
        EXPECT_EQ(ctrl->CarSprites().size(), c.cars) << log;
        EXPECT_EQ(ctrl->CarColorSprites().size(), c.colors) << log;
        // Id 1 is found exactly when one car loaded, so a broken entry later in the list does not
        // cost the good one before it.
        EXPECT_EQ(ctrl->GetCarSprite(1) != nullptr, c.cars == 1) << log;
        GameScene::Install(nullptr);
    }
}

}  // namespace
}  // namespace CarGame
