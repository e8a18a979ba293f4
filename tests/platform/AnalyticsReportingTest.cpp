// The game's analytics path: NetworkManager::OnLogEvent through the analytics wrapper to
// the desktop analytics service's file, and nothing at all without the service.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/NetworkManager.h"
#include "engine/core/Log.h"
#include "engine/host/HeadlessHost.h"
#include "foundation/GameScene.h"
#include "platform/VelbriskFirebaseRepoter.h"
#include "sdk/AnalyticsService.h"
#include "sdk_platform/PlatformTestSupport.h"

namespace CarGame {
namespace {

using platformtest::ReadLines;
using Strings = std::vector<std::string>;

// A headless game scene whose data folder receives the analytics file.
struct AnalyticsScene {
    // Without the SDK nothing is registered on the bridge, while the scene itself is installed as
    // usual. Registration comes before the install, so the game code never sees the scene without
    // its service.
    explicit AnalyticsScene(bool withSdk)
        : host(engine::HeadlessConfig{60, 1080, 2340, {}, folder.Root().string()}) {
        if (withSdk) service = sdk::AnalyticsService::Register(host.GetBridge(), *host.GetDataFolder());
        GameScene::Install(&host.GetScene());
    }
    // Runs before the members are destroyed, so the game never keeps a pointer to a scene whose
    // host is gone.
    ~AnalyticsScene() { GameScene::Install(nullptr); }
    Strings Lines() const { return ReadLines(folder.Root() / "analytics.jsonl"); }

    // Declared before the host because the host's configuration takes its path. Destruction goes
    // the other way round: the service and the host end before the folder.
    platformtest::ScratchFolder folder;
    engine::HeadlessHost host;
    std::shared_ptr<sdk::AnalyticsService> service;
};

class AnalyticsReportingTest : public testing::Test {
protected:
    AnalyticsReportingTest() { engine::SetLogThreshold(engine::LogLevel::Error); }
    ~AnalyticsReportingTest() override { engine::SetLogThreshold(m_Threshold); }
    // Initialised before the constructor's body runs, so it holds the level from before the change
    // to Error, and the destructor can put that back.
    const engine::LogLevel m_Threshold = engine::GetLogThreshold();
};

// No parameters give no text at all, which the service writes as null rather than as an empty
// object. Quotes inside a key are escaped, so the line stays valid JSON.
TEST_F(AnalyticsReportingTest, ParametersAreAnObjectInTheCallersOrderOrNull) {
    EXPECT_EQ(VelbriskFirebaseRepoter::ParamsText({}), std::nullopt);
    EXPECT_EQ(VelbriskFirebaseRepoter::ParamsText({{"song_id", 12}}), R"({"song_id":12})");
    EXPECT_EQ(VelbriskFirebaseRepoter::ParamsText({{"type", 1}, {"song_id", -7}}),
              R"({"type":1,"song_id":-7})");
    EXPECT_EQ(VelbriskFirebaseRepoter::ParamsText({{"key \"quoted\"", 1}}), R"({"key \"quoted\"":1})");
}

TEST_F(AnalyticsReportingTest, TheGamesEventsReachTheAnalyticsFile) {
    AnalyticsScene s(true);
    NetworkManager::OnLogEvent("Show_Home");
    // An explicitly empty list must log the same line as leaving the parameters out.
    NetworkManager::OnLogEvent("Show_Home", {});
    NetworkManager::OnLogEvent("Click_like", {{"song_id", 12}});
    NetworkManager::OnLogEvent("Click_ToPlay", {{"song_id", 3}, {"skin_id", 1004}});
    NetworkManager::OnLogEvent("Click_next_song", {{"type", 1}, {"song_id", 4}});
    VelbriskFirebaseRepoter::LogUserProperty("favourite_car", "1004");
    EXPECT_EQ(s.Lines(), (Strings{
                             R"({"event":"Show_Home","params":null})",
                             R"({"event":"Show_Home","params":null})",
                             R"({"event":"Click_like","params":{"song_id":12}})",
                             R"({"event":"Click_ToPlay","params":{"song_id":3,"skin_id":1004}})",
                             R"({"event":"Click_next_song","params":{"type":1,"song_id":4}})",
                             R"({"user_property":"favourite_car","value":"1004"})",
                         }));
}

TEST_F(AnalyticsReportingTest, WithoutTheServiceEventsGoNowhereAndOneLineSaysSo) {
    // The fixture's Error level would swallow a warning, so it is lowered for this test and
    // restored by the fixture.
    engine::SetLogThreshold(engine::LogLevel::Warning);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    {
        // The inner scope ends the scene while output is still captured, so anything printed
        // during its destruction would be counted too.
        AnalyticsScene s(false);
        for (int i = 0; i < 3; ++i) NetworkManager::OnLogEvent("Show_Home", {{"song_id", i}});
        VelbriskFirebaseRepoter::LogUserProperty("k", "v");
        EXPECT_FALSE(VelbriskFirebaseRepoter::AnalyitcsInstance());
        EXPECT_TRUE(s.Lines().empty());
    }
    const std::string out = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    // Three events and one user property were dropped, yet a single newline is expected: the
    // notice is not repeated per call. Both streams are joined because the test does not care
    // which one carries it.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    EXPECT_NE(out.find("VelbriskFirebaseRepoter"), std::string::npos) << out;

    GameScene::Install(nullptr);
    NetworkManager::OnLogEvent("Show_Home");  // no scene at all: still harmless
}

TEST_F(AnalyticsReportingTest, ANewSceneReachesItsOwnService) {
    auto first = std::make_unique<AnalyticsScene>(true);
    NetworkManager::OnLogEvent("Show_Shop");
    // Read now, because the folder belongs to the scene and is destroyed along with it.
    const Strings firstLines = first->Lines();
    // The first scene has to end before the second is built. Its destructor clears the installed
    // scene, and run later it would disconnect the second one.
    first.reset();

    AnalyticsScene second(true);
    NetworkManager::OnLogEvent("Show_Settings");
    EXPECT_EQ(firstLines, Strings{R"({"event":"Show_Shop","params":null})"});
    EXPECT_EQ(second.Lines(), Strings{R"({"event":"Show_Settings","params":null})"})
        << "the object is obtained again from the new scene's bridge";
}

}  // namespace
}  // namespace CarGame
