/*
 * Builds a headless host with assets and data folders set, then finds its services by type through
 * the scene and checks that they match the host's own objects and the configured paths.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/host/HeadlessHost.h"
#include "engine_io/TestFiles.h"

namespace {

// The game reaches every host service through the scene, never through a global.
TEST(HeadlessHostServices, AreRegisteredWithTheScene) {
    // Declared before the host, so the folder is removed only after the host is destroyed.
    testfiles::TempFolder dir;
    engine::HeadlessConfig config;
    config.assetsDir = dir / "assets";
    config.dataDir = dir / "data/quorrand";
    engine::HeadlessHost host(config);
    engine::Scene& scene = host.GetScene();

    EXPECT_EQ(scene.GetService<engine::NativeBridge>(), &host.GetBridge());
    EXPECT_EQ(scene.GetService<engine::AssetLoader>(), &host.GetAssets());
    EXPECT_EQ(host.GetAssets().GetAssetsFolder(), config.assetsDir);
    ASSERT_NE(scene.GetService<engine::UrlOpener>(), nullptr);
    EXPECT_EQ(scene.GetService<engine::UrlOpener>()->GetMode(), engine::UrlOpener::Mode::LogOnly);
    ASSERT_NE(scene.GetService<engine::DataFolder>(), nullptr);
    EXPECT_EQ(scene.GetService<engine::DataFolder>()->GetPath(), config.dataDir);
    EXPECT_TRUE(std::filesystem::is_directory(config.dataDir));  // made at start-up

    // Without a dataDir the DataFolder lookup gives null, while the bridge is still registered.
    engine::HeadlessHost bare;
    EXPECT_EQ(bare.GetScene().GetService<engine::DataFolder>(), nullptr);
    EXPECT_NE(bare.GetScene().GetService<engine::NativeBridge>(), nullptr);
}

}  // namespace
