// The desktop device tools: the build's version name, no status bar, and the store page
// from the settings opened through the address opener (or refused, or only logged).
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <variant>
#include <vector>

#include "engine/bridge/NativeBridge.h"
#include "engine/host/UrlOpener.h"
#include "sdk/DeviceTools.h"

namespace sdk {
namespace {

using Strings = std::vector<std::string>;

// A bridge with the tools registered, called as the game calls them (activity first).
struct ToolsOnBridge {
    // Initializers run in the order the members are declared, so bridge must stay first: the other
    // three are made from it. A null urls is allowed and stands for having no opener.
    ToolsOnBridge(engine::UrlOpener* urls, DeviceToolsConfig config = {})
        : service(DeviceTools::Register(bridge, urls, std::move(config))),
          tools(bridge.CallStatic(DeviceTools::kClassName, DeviceTools::kInstanceMethod).AsHandle()),
          activity(bridge.GetStaticField(DeviceTools::kPlayerClassName, "currentActivity").AsHandle()) {}
    // Passes the activity as the single argument, including for methods that do not exist.
    engine::NativeResult Call(const char* method) { return bridge.Call(tools, method, {activity}); }

    engine::NativeBridge bridge;
    std::shared_ptr<DeviceTools> service;
    engine::NativeHandle tools;
    engine::NativeHandle activity;
};

TEST(DeviceToolsTest, TheVersionIsTheBuildsAndThereIsNoStatusBar) {
    engine::UrlOpener opener(engine::UrlOpener::Mode::LogOnly);
    ToolsOnBridge t(&opener);
    ASSERT_NE(t.service, nullptr);
    ASSERT_TRUE(t.tools);
    const engine::NativeResult version = t.Call("VelbriskGetVersionName");
    // AsString() gives null when the result holds no string, so this must stop the test before the
    // dereferences below.
    ASSERT_NE(version.AsString(), nullptr);
    EXPECT_EQ(*version.AsString(), DeviceTools::AppVersion());
    // regex_match needs the whole text to fit: 1.2.3 passes, while 1.2 or 1.2.3-beta would not.
    EXPECT_TRUE(std::regex_match(*version.AsString(), std::regex(R"(\d+\.\d+\.\d+)"))) << *version.AsString();

    const engine::NativeResult height = t.Call("VelbriskGetStatusBarHeight");
    ASSERT_TRUE(height.ok);
    // The type is part of the contract: an integer 0 would fail here, before std::get could throw
    // on it.
    ASSERT_TRUE(std::holds_alternative<float>(height.value)) << "the device answers a float";
    EXPECT_EQ(std::get<float>(height.value), 0.0f);

    EXPECT_TRUE(t.Call("VelbriskNoSuchTool").noSuchMethod);
    EXPECT_TRUE(opener.GetOpened().empty()) << "only the store request opens anything";
}

TEST(DeviceToolsTest, TheStorePageIsTheConfiguredAddressOpenedThroughTheOpener) {
    struct Case {
        const char* name;
        std::optional<std::string> storeUrl;  // none: the default setting
        bool withOpener;
        Strings opened;
        const char* logged;  // a part of the log line, or empty
    };
    // The log text is checked just for the two cases that open nothing, one refused by the
    // opener's address check and one with no opener at all.
    const Case cases[] = {
        {"default", std::nullopt, true, {std::string(kDefaultStoreUrl)}, ""},
        {"configured",
         "https://quorrand.example/rate?from=desktop",
         true,
         {"https://quorrand.example/rate?from=desktop"},
         ""},
        {"not a web address", "javascript:alert(1)", true, {}, "refusing to open"},
        {"no opener", std::nullopt, false, {}, "no address opener"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built fresh for each case so addresses do not carry over, and declared before t so that
        // it outlives the tools holding its pointer. With no opener it is simply never used and
        // its list stays empty.
        engine::UrlOpener urls(engine::UrlOpener::Mode::LogOnly);
        DeviceToolsConfig config;
        // Without a value the config keeps its own default, which the first case expects to be
        // kDefaultStoreUrl.
        if (c.storeUrl) config.storeUrl = *c.storeUrl;
        ToolsOnBridge t(c.withOpener ? &urls : nullptr, config);
        ASSERT_NE(t.service, nullptr);
        testing::internal::CaptureStderr();
        const engine::NativeResult r = t.Call("VelbriskTurnToStoreDetail");
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(r.ok) << "the request itself always succeeds";
        // Counts requests, not pages opened: it is 1 even when the address is refused or there is
        // no opener.
        EXPECT_EQ(t.service->StorePageRequests(), 1);
        EXPECT_EQ(urls.GetOpened(), c.opened);
        if (*c.logged != '\0') {
            EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        }
    }
}

}  // namespace
}  // namespace sdk
