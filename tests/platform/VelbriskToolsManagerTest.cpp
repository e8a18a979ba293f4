// The game's device tools wrapper: the native tools' answers when there are tools (the
// activity goes first, the app id never), the defaults when there are none or when an
// answer is of the wrong kind, and the desktop tools opening the store page.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/bridge/NativeBridge.h"
#include "engine/host/HeadlessHost.h"
#include "foundation/GameScene.h"
#include "platform/VelbriskToolsManager.h"
#include "sdk/DeviceTools.h"
#include "support/LogCapture.h"

namespace CarGame {
namespace {

using Tools = VelbriskToolsManager;

// Owns its copies, so a test can inspect a call after it has returned.
struct Recorded {
    std::string method;
    std::vector<engine::NativeValue> args;
};

// Native tools that answer what they are told and record every call.
class FakeTools : public engine::NativeObject {
public:
    // Left unset, an answer is an empty value, which the wrapper has to treat as one of the wrong
    // kind. Tests may change both answers between calls.
    engine::NativeValue version;
    engine::NativeValue statusBar;
    std::vector<Recorded> calls;

    engine::NativeResult Call(const engine::NativeCall& call) override {
        // Recorded before the name is looked at, so a call to an unknown method would be noticed
        // too.
        calls.push_back({std::string(call.method), call.args});
        if (call.method == "VelbriskGetVersionName") return engine::NativeResult::Ok(version);
        if (call.method == "VelbriskGetStatusBarHeight") return engine::NativeResult::Ok(statusBar);
        if (call.method == "VelbriskTurnToStoreDetail") return engine::NativeResult::Ok();
        return engine::NativeResult::NoSuchMethod();
    }
};

// Answers no method. It is needed only as an object with an identity, to be recognised again as an
// argument.
class Activity : public engine::NativeObject {
public:
    engine::NativeResult Call(const engine::NativeCall&) override {
        return engine::NativeResult::NoSuchMethod();
    }
};

// The tools class and the player class with its activity.
class FakeClass : public engine::NativeClass {
public:
    // Keeps the one object that both look-ups below hand out. The test shares it, so an answer set
    // after registration still takes effect.
    explicit FakeClass(std::shared_ptr<engine::NativeObject> object) : m_Object(std::move(object)) {}
    engine::NativeResult CallStatic(const engine::NativeCall& call) override {
        // The tools object is reached through a static method and the activity through a static
        // field. One class covers both, and each side refuses names it does not know.
        if (call.method != "instance") return engine::NativeResult::NoSuchMethod();
        return engine::NativeResult::Ok(call.bridge.Wrap(m_Object, std::string(call.className)));
    }
    engine::NativeResult GetStaticField(const engine::NativeCall& call) override {
        if (call.method != "currentActivity") return engine::NativeResult::NoSuchMethod();
        return engine::NativeResult::Ok(call.bridge.Wrap(m_Object, std::string(call.className)));
    }

private:
    std::shared_ptr<engine::NativeObject> m_Object;
};

class VelbriskToolsManagerTest : public testing::Test {
protected:
    // The wrapper's functions are static and take no host, so they depend on the installed scene.
    // The destructor body clears it before the host member goes.
    VelbriskToolsManagerTest() { GameScene::Install(&host.GetScene()); }
    ~VelbriskToolsManagerTest() override { GameScene::Install(nullptr); }

    // Registers both classes, because the tools calls pass the activity along. Call it before the
    // first use of the wrapper, or the earlier failed look-up stays in force for this scene.
    std::shared_ptr<FakeTools> RegisterFake() {
        auto tools = std::make_shared<FakeTools>();
        host.GetBridge().RegisterClass(std::string(Tools::kNativeClassName),
                                       std::make_unique<FakeClass>(tools));
        host.GetBridge().RegisterClass(std::string(Tools::kPlayerClassName),
                                       std::make_unique<FakeClass>(std::make_shared<Activity>()));
        return tools;
    }

    engine::HeadlessHost host;
};

TEST_F(VelbriskToolsManagerTest, WithoutTheToolsEveryCallGivesTheDefault) {
    EXPECT_EQ(Tools::GetAppVersion(), "1.0.0");
    EXPECT_EQ(Tools::GetStatusBarHeight(), 0.0f);
    Tools::TurnToStoreDetail("");
    EXPECT_FALSE(Tools::ToolsInstance());
    // With no tools the store call is dropped: it does not fall back to opening a page itself.
    EXPECT_TRUE(host.GetUrlOpener().GetOpened().empty());
}

TEST_F(VelbriskToolsManagerTest, TheToolsAnswersAreGivenBackAndTheAppIdIsNotPassedOn) {
    std::shared_ptr<FakeTools> fake = RegisterFake();
    fake->version = std::string("2.3.4");
    fake->statusBar = 48.5f;
    EXPECT_EQ(Tools::GetAppVersion(), "2.3.4");
    EXPECT_FLOAT_EQ(Tools::GetStatusBarHeight(), 48.5f);
    // A recognisable id that must not appear in the recorded arguments further down.
    Tools::TurnToStoreDetail("com.example.someapp");

    // Checked first, since two empty activities would compare equal and the argument check would
    // then prove nothing.
    ASSERT_TRUE(Tools::CurrentActivity());
    const std::vector<engine::NativeValue> activityOnly{engine::NativeValue(Tools::CurrentActivity())};
    // Stops the test here if the count is wrong, because the next lines index the list. The count
    // also shows that each wrapper call made a single native call.
    ASSERT_EQ(fake->calls.size(), 3u);
    EXPECT_EQ(fake->calls[0].method, "VelbriskGetVersionName");
    EXPECT_EQ(fake->calls[1].method, "VelbriskGetStatusBarHeight");
    EXPECT_EQ(fake->calls[2].method, "VelbriskTurnToStoreDetail");
    // Comparing the whole list checks two things at once: the activity is there, and nothing
    // follows it.
    for (const Recorded& r : fake->calls) EXPECT_EQ(r.args, activityOnly) << r.method;
}

TEST_F(VelbriskToolsManagerTest, AnswersOfTheWrongKindGiveTheDefaultsWithALogLine) {
    struct Case {
        const char* name;
        engine::NativeValue version;
        engine::NativeValue statusBar;
        std::string expectedVersion;
        float expectedHeight;
    };
    // In the swapped case the number 7 is not turned into a version and the text "24" is not
    // parsed into a height. The integer 96 is accepted as a height and becomes 96.0.
    const Case cases[] = {
        {"nothing", {}, {}, "1.0.0", 0.0f},
        {"swapped", 7, std::string("24"), "1.0.0", 0.0f},
        // The device's Java float may arrive as any number kind.
        {"integer height", std::string("3.1.0"), 96, "3.1.0", 96.0f},
    };
    // One object serves all three cases. The look-up happens once, but the answers are asked for
    // again on each call.
    std::shared_ptr<FakeTools> fake = RegisterFake();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake->version = c.version;
        fake->statusBar = c.statusBar;
        // Made anew in each pass, so a line from an earlier case cannot satisfy this one.
        testing_support::LogCapture log;
        EXPECT_EQ(Tools::GetAppVersion(), c.expectedVersion);
        EXPECT_EQ(Tools::GetStatusBarHeight(), c.expectedHeight);
        const std::string text = log.Take();
        // The expected default also marks the cases that must log. A new case whose tools really
        // answer "1.0.0", or a height of 0, would need a separate flag.
        if (c.expectedVersion == "1.0.0") {
            EXPECT_NE(text.find("version answer is not text"), std::string::npos) << text;
        }
        if (c.expectedHeight == 0.0f) {
            EXPECT_NE(text.find("status bar answer is not a number"), std::string::npos) << text;
        }
    }
}

TEST_F(VelbriskToolsManagerTest, ToolsRegisteredAfterALookUpAreFoundWhenTheSceneIsInstalledAgain) {
    // This call matters although its result is plain: it makes the wrapper look for the tools and
    // remember that there were none.
    EXPECT_EQ(Tools::GetAppVersion(), "1.0.0");
    std::shared_ptr<FakeTools> fake = RegisterFake();
    fake->version = std::string("2.0.0");
    EXPECT_EQ(Tools::GetAppVersion(), "1.0.0") << "looked up once per scene";
    // Installing the same scene again is enough to drop the remembered look-up; no new host is
    // needed.
    GameScene::Install(&host.GetScene());
    EXPECT_EQ(Tools::GetAppVersion(), "2.0.0");
}

TEST_F(VelbriskToolsManagerTest, TheDesktopToolsGiveTheBuildsVersionAndOpenTheStorePage) {
    // Registered before the first wrapper call, so the look-up finds these tools.
    std::shared_ptr<sdk::DeviceTools> desktop =
        sdk::DeviceTools::Register(host.GetBridge(), &host.GetUrlOpener());
    ASSERT_NE(desktop, nullptr);
    EXPECT_EQ(Tools::GetAppVersion(), sdk::DeviceTools::AppVersion());
    EXPECT_EQ(Tools::GetStatusBarHeight(), 0.0f);
    Tools::TurnToStoreDetail("");
    // The whole list is compared, so the page must be opened exactly once.
    EXPECT_EQ(host.GetUrlOpener().GetOpened(), std::vector<std::string>{std::string(sdk::kDefaultStoreUrl)});
}

}  // namespace
}  // namespace CarGame
