// The desktop analytics service: every event and user property becomes exactly one JSON
// line in the analytics file, whatever text the caller passes.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/bridge/NativeBridge.h"
#include "engine/core/Log.h"
#include "engine/host/DataFolder.h"
#include "sdk/AnalyticsService.h"
#include "sdk_platform/PlatformTestSupport.h"
#include "support/ChildProcess.h"

namespace sdk {
namespace {

using platformtest::ReadLines;
using Strings = std::vector<std::string>;

// Sends events and user properties through the bridge and reads the resulting file back from a
// scratch folder. The fixture registers the service on that folder and fetches its object; Event()
// makes the call and Lines() reads what reached the disk. Most tests compare whole lines, since
// the exact text is the format being kept. Where a call must be reported, the test captures stderr
// around it and looks at the log text. The last test does its work in a child process and judges
// it by the exit status.
class AnalyticsServiceTest : public testing::Test {
protected:
    AnalyticsServiceTest() {
        // Warnings must stay visible, because several tests read them from stderr, while quieter
        // levels would spoil the checks for empty or single-line output.
        engine::SetLogThreshold(engine::LogLevel::Warning);
        service = AnalyticsService::Register(bridge, engine::DataFolder(folder.Root().string()));
        analytics =
            bridge.CallStatic(AnalyticsService::kClassName, AnalyticsService::kInstanceMethod).AsHandle();
    }
    ~AnalyticsServiceTest() override { engine::SetLogThreshold(m_Threshold); }

    // Without parameters an empty value is passed, which is written as null.
    engine::NativeResult Event(const std::string& name, engine::NativeValue params = {}) {
        return bridge.Call(analytics, "VelbriskLogFirebaseEvent", {name, std::move(params)});
    }
    // Reads the disk anew each time, often right after an event, so a line has to be written out
    // by the time the call returns.
    Strings Lines() const { return ReadLines(folder.Root() / "analytics.jsonl"); }

    const engine::LogLevel m_Threshold = engine::GetLogThreshold();
    // Declared before the service, so the folder exists when the service is registered and is
    // removed only after the fixture's own service pointer is gone.
    platformtest::ScratchFolder folder;
    engine::NativeBridge bridge;
    std::shared_ptr<AnalyticsService> service;
    engine::NativeHandle analytics;
};

TEST_F(AnalyticsServiceTest, EventsAreAppendedOneLineEachWithTheirParameters) {
    ASSERT_TRUE(service);
    ASSERT_TRUE(analytics);
    EXPECT_EQ(service->GetFilePath(), (folder.Root() / "analytics.jsonl").string());
    EXPECT_TRUE(Lines().empty());

    EXPECT_TRUE(Event("Show_Home").ok);
    // The spaces after the colons and the comma must go, but "type" has to stay ahead of
    // "song_id"; a JSON object that sorts its keys would swap them.
    EXPECT_TRUE(Event("Click_next_song", std::string(R"({"type": 1, "song_id": 5})")).ok);
    EXPECT_TRUE(Event("Click_like", std::string(R"({"song_id":12})")).ok);
    EXPECT_EQ(Lines(), (Strings{R"({"event":"Show_Home","params":null})",
                                R"({"event":"Click_next_song","params":{"type":1,"song_id":5}})",
                                R"({"event":"Click_like","params":{"song_id":12}})"}))
        << "compact, with the caller's key order";
    EXPECT_EQ(service->GetLineCount(), 3);
}

TEST_F(AnalyticsServiceTest, ParametersThatAreNotAnObjectAreWrittenAsNullWithALogLine) {
    // Some of these do not parse, others parse but to an array, a string, a number or null. Both
    // sorts must end the same way. The text with a line break would make two lines if it were
    // copied in unparsed.
    const char* const broken[] = {
        "not json",
        R"({"song_id":)",
        R"([1,2])",
        R"("text")",
        "42",
        "null",
        "",
        R"({"a":1}, "event": "Forged")",  // an attempt to smuggle a second key in
        R"({"a":1}
{"event":"Forged"})",
        "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]"
        "]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]",
    };
    for (const char* params : broken) {
        SCOPED_TRACE(params);
        testing::internal::CaptureStderr();
        // Bad parameters do not fail the call: the event is still recorded, only without them.
        EXPECT_TRUE(Event("Show_Revive", std::string(params)).ok);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("Show_Revive"), std::string::npos) << "one line naming the event: " << log;
        EXPECT_NE(log.find("written as null"), std::string::npos) << log;
    }
    const Strings lines = Lines();
    ASSERT_EQ(lines.size(), std::size(broken));
    for (const std::string& line : lines) EXPECT_EQ(line, R"({"event":"Show_Revive","params":null})");

    testing::internal::CaptureStderr();
    Event("Show_Shop", std::string("{}"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "an empty object is a valid object";
    EXPECT_EQ(Lines().back(), R"({"event":"Show_Shop","params":{}})");
}

TEST_F(AnalyticsServiceTest, NamesAndValuesOfAnyTextKeepTheLineFormat) {
    // The embedded zero needs the explicit length of 8 (3 + 1 + 4 bytes); without it the string
    // would end at "nul".
    const std::string names[] = {
        "quote\" and \\backslash",   "new\nline\r",        std::string("nul\0byte", 8),
        "\"},{\"event\":\"Forged\"", "bad utf-8 \xff\xfe", "ünïcode ✓",
    };
    for (const std::string& name : names) Event(name, std::string(R"({"n":1})"));
    // Sent after the events, so it is the last line and the one extra in the count below.
    bridge.Call(analytics, "VelbriskLogFirebaseUserProperty", {std::string("k\"\n"), std::string("v\\\t")});
    const Strings lines = Lines();
    ASSERT_EQ(lines.size(), std::size(names) + 1) << "no name may add or split a line";
    for (size_t i = 0; i < std::size(names); ++i) {
        SCOPED_TRACE(i);
        // Parsing without exceptions turns a broken line into a discarded value, which fails the
        // object check instead of ending the test.
        const nlohmann::json line = nlohmann::json::parse(lines[i], nullptr, false);
        ASSERT_TRUE(line.is_object()) << lines[i];
        // Exactly the two keys "event" and "params": text in a name must not turn into a further
        // key.
        EXPECT_EQ(line.size(), 2u);
        EXPECT_EQ(line["params"], nlohmann::json::parse(R"({"n":1})"));
        // The name at index 4 ends in two invalid bytes, and each becomes one U+FFFD, written EF
        // BF BD in UTF-8. The other names must come back unchanged.
        if (i == 4)
            EXPECT_EQ(line["event"], "bad utf-8 \xEF\xBF\xBD\xEF\xBF\xBD") << "invalid bytes are replaced";
        else
            EXPECT_EQ(line["event"], names[i]);
    }
    const nlohmann::json property = nlohmann::json::parse(lines.back(), nullptr, false);
    EXPECT_EQ(property, (nlohmann::json{{"user_property", "k\"\n"}, {"value", "v\\\t"}}));
}

TEST_F(AnalyticsServiceTest, UserPropertiesAreLinesOfTheirOwn) {
    EXPECT_TRUE(
        bridge.Call(analytics, "VelbriskLogFirebaseUserProperty", {std::string("level"), std::string("3")})
            .ok);
    // A missing value is allowed and written as null, whereas the "3" above stays a string and
    // does not become a number.
    EXPECT_TRUE(bridge.Call(analytics, "VelbriskLogFirebaseUserProperty", {std::string("cleared")}).ok);
    EXPECT_EQ(Lines(), (Strings{R"({"user_property":"level","value":"3"})",
                                R"({"user_property":"cleared","value":null})"}));
}

TEST_F(AnalyticsServiceTest, LinesAreAddedToWhatTheFileHolds) {
    const std::filesystem::path path = folder.Root() / "analytics.jsonl";
    { std::ofstream(path) << R"({"event":"Earlier","params":null})" << '\n'; }
    // The file appeared after the service was registered, and its stream is closed by now. Opening
    // it for anything but appending would lose the earlier line.
    Event("Show_Home");
    EXPECT_EQ(Lines(),
              (Strings{R"({"event":"Earlier","params":null})", R"({"event":"Show_Home","params":null})"}));
}

TEST_F(AnalyticsServiceTest, CallsWithoutANameOrAFileWriteNothing) {
    EXPECT_FALSE(bridge.Call(analytics, "VelbriskLogFirebaseEvent", {}).ok);
    EXPECT_FALSE(Event("").ok);
    // The name is a number here, and it is refused even though the value is good.
    EXPECT_FALSE(bridge.Call(analytics, "VelbriskLogFirebaseUserProperty", {1, std::string("v")}).ok);
    EXPECT_TRUE(bridge.Call(analytics, "VelbriskNoSuchThing", {}).noSuchMethod);
    EXPECT_TRUE(Lines().empty());

    engine::NativeBridge other;
    // A config without a path still registers. Its events are dropped, with one log line for all
    // three rather than one each.
    auto nowhere = AnalyticsService::Register(other, AnalyticsServiceConfig{});
    ASSERT_TRUE(nowhere);
    const engine::NativeHandle h = other.CallStatic(AnalyticsService::kClassName, "instance").AsHandle();
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) other.Call(h, "VelbriskLogFirebaseEvent", {std::string("Show_Home"), {}});
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << "said once: " << log;
    EXPECT_EQ(nowhere->GetLineCount(), 0);

    engine::NativeBridge third;
    // The parent folders do not exist and are not created, so opening fails. The call still
    // succeeds, and the failure shows only in the log and in the count of 0.
    auto unwritable = AnalyticsService::Register(
        third, AnalyticsServiceConfig{(folder.Root() / "no/such/dir/a.jsonl").string()});
    const engine::NativeHandle u = third.CallStatic(AnalyticsService::kClassName, "instance").AsHandle();
    testing::internal::CaptureStderr();
    EXPECT_TRUE(third.Call(u, "VelbriskLogFirebaseEvent", {std::string("Show_Home"), {}}).ok);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot open"), std::string::npos);
    EXPECT_EQ(unwritable->GetLineCount(), 0);
}

// A FIFO named like the file, with or without a reader, neither blocks the event nor
// receives it; the refusal is said once. Run in a child so a hang fails the test.
TEST_F(AnalyticsServiceTest, AFifoInThePlaceOfTheFileIsRefusedWithoutBlocking) {
    const std::string fifo = (folder.Root() / "analytics.jsonl").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const testing_support::ChildOutcome outcome = testing_support::RunInChild([&] {
        testing::internal::CaptureStderr();
        // Nobody reads the FIFO yet, so a plain blocking open for writing would wait here forever.
        Event("Show_Home");
        // A reader that holds the FIFO open: opening for writing would now succeed.
        const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        // With a reader present the open itself no longer fails, so the refusal has to come from
        // looking at the kind of file.
        Event("Show_Home");
        if (reader >= 0) ::close(reader);
        const std::string log = testing::internal::GetCapturedStderr();
        const bool saidOnce = std::count(log.begin(), log.end(), '\n') == 1 &&
                              log.find("not a regular file") != std::string::npos;
        // Both findings are folded into the exit status, 0 for success, which is what the parent
        // checks.
        return saidOnce && service->GetLineCount() == 0 ? 0 : 1;
    });
    // Checked first, because the exit status means nothing if the child never came to an end.
    ASSERT_TRUE(outcome.finished) << "an event blocked on a FIFO";
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.status, 0);
}

}  // namespace
}  // namespace sdk
