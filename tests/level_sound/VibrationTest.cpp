// Vibration: through the SDK's tools object when it is registered (the desktop one logs
// the duration), and nothing at all without it.
#include <gtest/gtest.h>

#include "level_sound/SoundFixture.h"
#include "platform/VelbriskToolsManager.h"
#include "sdk/DeviceTools.h"

namespace CarGame {
namespace {

class VibrationTest : public soundtest::SoundFixture {};

TEST_F(VibrationTest, TheDesktopToolsLogTheVibrationsDuration) {
    std::shared_ptr<sdk::DeviceTools> tools = sdk::DeviceTools::Register(host->GetBridge());
    ASSERT_NE(tools, nullptr);
    testing::internal::CaptureStderr();
    VelbriskToolsManager::Vibrator(30);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("device tools: vibrate 30 ms"), std::string::npos) << log;
    EXPECT_EQ(tools->VibrationCount(), 1);
    EXPECT_EQ(tools->LastVibrationMs(), 30);
    EXPECT_TRUE(VelbriskToolsManager::ToolsInstance());
    EXPECT_TRUE(VelbriskToolsManager::CurrentActivity()) << "the activity goes first";
}

TEST_F(VibrationTest, WithoutTheToolsObjectNothingHappens) {
    testing::internal::CaptureStderr();
    VelbriskToolsManager::Vibrator(30);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find("vibrate"), std::string::npos);
    EXPECT_FALSE(VelbriskToolsManager::ToolsInstance());
}

}  // namespace
}  // namespace CarGame
