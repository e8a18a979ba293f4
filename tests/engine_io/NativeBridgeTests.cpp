/*
 * Drives the native bridge with small fake classes. Calls go in by class name, method name and a
 * list of values, and come back as a result holding a value or an error text. ToolsClass hands out
 * Counter objects, which the bridge turns into handles that later calls pass back in. Failures are
 * judged both by the result and by the warning lines written to stderr. The last test uses a class
 * that answers through the host's message queue, so its reply reaches a scene component only when
 * a frame runs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/bridge/NativeBridge.h"
#include "engine/core/Log.h"
#include "engine/host/HeadlessHost.h"

namespace {

using engine::NativeBridge;
using engine::NativeCall;
using engine::NativeHandle;
using engine::NativeResult;
using engine::NativeValue;

// Stops the build if a type is put in before text. The Echo test lists seven values with text last
// and reports a mismatch by this index.
static_assert(std::is_same_v<std::variant_alternative_t<6, NativeValue>, std::string>);

// A counter object: "add"(n) adds and answers the total.
class Counter : public engine::NativeObject {
public:
    explicit Counter(long long start) : m_Total(start) {}
    NativeResult Call(const NativeCall& call) override {
        if (call.method == "add") {
            auto n = call.IntegerArg(0);
            // Leaves before the sum, so a refused argument such as "one" does not change the
            // total.
            if (!n) return NativeResult::Fail("add needs an integer");
            m_Total += *n;
            return NativeResult::Ok(m_Total);
        }
        // The exception leaves the object on purpose: the bridge must catch it and put its text
        // into a failed result.
        if (call.method == "explode") throw std::runtime_error("native fault");
        return NativeResult::NoSuchMethod();
    }

private:
    long long m_Total;
};

// Static calls of every value type, one shared instance, and a constructor.
class ToolsClass : public engine::NativeClass {
public:
    NativeResult CallStatic(const NativeCall& call) override {
        if (call.method == "instance") {
            // Made on the first request and then kept, so later calls wrap the same object and the
            // test can expect the same handle.
            if (!m_Instance) m_Instance = std::make_shared<Counter>(0);
            return NativeResult::Ok(call.bridge.Wrap(m_Instance, std::string(call.className)));
        }
        if (call.method == "IsReady") return NativeResult::Ok(true);
        if (call.method == "GetVersionName") return NativeResult::Ok(std::string("1.2.3"));
        if (call.method == "GetStatusBarHeight") return NativeResult::Ok(0.0f);
        // Hands the argument back unchanged, so a test can compare what went in with what came
        // out.
        if (call.method == "Echo") return NativeResult::Ok(call.Arg(0));
        return NativeResult::NoSuchMethod();
    }
    // The field's name arrives in call.method, the same member that carries method names in
    // CallStatic.
    NativeResult GetStaticField(const NativeCall& call) override {
        if (call.method == "currentActivity")
            return NativeResult::Ok(call.bridge.Wrap(m_Activity, "Activity"));
        return NativeResult::NoSuchMethod();
    }
    // Refuses by returning null with the reason in error; the caller of the bridge then gets an
    // empty handle and one warning line is logged.
    std::shared_ptr<engine::NativeObject> NewObject(const NativeCall& call, std::string& error) override {
        auto start = call.IntegerArg(0);
        if (!start) {
            error = "a counter starts from an integer";
            return nullptr;
        }
        return std::make_shared<Counter>(*start);
    }

private:
    std::shared_ptr<Counter> m_Instance;
    std::shared_ptr<Counter> m_Activity = std::make_shared<Counter>(0);
};

// Counts the engine's warning lines that a piece of code writes.
template <class Fn>
int WarningLines(Fn&& fn) {
    // GoogleTest allows one stderr capture at a time, so calls to WarningLines must not be nested.
    // Only lines with the bridge's own prefix are counted.
    testing::internal::CaptureStderr();
    fn();
    const std::string out = testing::internal::GetCapturedStderr();
    int lines = 0;
    for (size_t at = out.find("[engine warning] bridge:"); at != std::string::npos;
         at = out.find("[engine warning] bridge:", at + 1))
        ++lines;
    return lines;
}

// GoogleTest builds a new fixture for each test, so every test starts with a fresh bridge that
// knows just the Tools class, and no handles or object counts carry over.
class NativeBridgeTest : public testing::Test {
protected:
    NativeBridgeTest() {
        EXPECT_TRUE(m_Bridge.RegisterClass("com.example.Tools", std::make_unique<ToolsClass>()));
    }
    NativeBridge m_Bridge;
};

TEST_F(NativeBridgeTest, StaticCallsCarryEveryValueType) {
    EXPECT_TRUE(m_Bridge.IsClassAvailable("com.example.Tools"));
    EXPECT_FALSE(m_Bridge.IsClassAvailable("com.example.Other"));
    EXPECT_EQ(m_Bridge.CallStatic("com.example.Tools", "IsReady").AsBool(), true);
    ASSERT_NE(m_Bridge.CallStatic("com.example.Tools", "GetVersionName").AsString(), nullptr);
    EXPECT_EQ(*m_Bridge.CallStatic("com.example.Tools", "GetVersionName").AsString(), "1.2.3");
    EXPECT_EQ(m_Bridge.CallStatic("com.example.Tools", "GetStatusBarHeight").AsNumber(), 0.0);

    // 1LL << 40 does not fit in 32 bits, so a bridge that narrowed it would fail here. 1.5f and
    // 2.25 are exact in binary, which makes plain equality fair.
    const std::vector<NativeValue> values = {NativeValue{}, true, 7, 1LL << 40, 1.5f, 2.25, "text"};
    for (const NativeValue& v : values) {
        NativeResult echoed = m_Bridge.CallStatic("com.example.Tools", "Echo", {v});
        ASSERT_TRUE(echoed.ok);
        EXPECT_EQ(echoed.value, v) << "alternative " << v.index();
    }
    // A text literal travels as text, never as a boolean.
    EXPECT_NE(engine::NativeAsString(NativeValue("12")), nullptr);
    EXPECT_EQ(engine::NativeAsInteger(NativeValue(1LL << 40)), 1LL << 40);
    // A double is not taken as an integer even when it is whole.
    EXPECT_EQ(engine::NativeAsInteger(NativeValue(2.0)), std::nullopt);
}

TEST_F(NativeBridgeTest, InstancesKeepTheirOwnState) {
    // Two objects of one class keep separate totals: a goes from 10 to 15 to 16, while b goes from
    // 100 to 101. The arguments 5 and 1LL differ in type, and add takes both.
    NativeHandle a = m_Bridge.NewObject("com.example.Tools", {10});
    NativeHandle b = m_Bridge.NewObject("com.example.Tools", {100});
    ASSERT_TRUE(a);
    ASSERT_TRUE(b);
    EXPECT_NE(a, b);
    EXPECT_EQ(m_Bridge.Call(a, "add", {5}).AsInteger(), 15);
    EXPECT_EQ(m_Bridge.Call(a, "add", {1LL}).AsInteger(), 16);
    EXPECT_EQ(m_Bridge.Call(b, "add", {1}).AsInteger(), 101);

    // The class's one instance comes back under the same handle each time.
    NativeHandle one = m_Bridge.CallStatic("com.example.Tools", "instance").AsHandle();
    ASSERT_TRUE(one);
    EXPECT_EQ(m_Bridge.CallStatic("com.example.Tools", "instance").AsHandle(), one);
    m_Bridge.Call(one, "add", {3});
    EXPECT_EQ(m_Bridge.Call(m_Bridge.CallStatic("com.example.Tools", "instance").AsHandle(), "add", {0})
                  .AsInteger(),
              3);
    NativeHandle activity = m_Bridge.GetStaticField("com.example.Tools", "currentActivity").AsHandle();
    EXPECT_TRUE(m_Bridge.IsObjectAlive(activity));
    // The four are a, b, the shared instance and the activity. Asking for the instance again added
    // none, because an object already wrapped keeps its handle.
    EXPECT_EQ(m_Bridge.GetObjectCount(), 4u);

    m_Bridge.ReleaseObject(a);
    EXPECT_FALSE(m_Bridge.IsObjectAlive(a));
    EXPECT_TRUE(m_Bridge.IsObjectAlive(b));
}

// Every failure is a failed result and exactly one log line, and nothing throws.
TEST_F(NativeBridgeTest, FailuresGiveOneLogLineAndNoThrow) {
    NativeHandle counter = m_Bridge.NewObject("com.example.Tools", {0});
    // Made properly and then released, so its case tests a stale handle, which is different from
    // the empty one.
    NativeHandle released = m_Bridge.NewObject("com.example.Tools", {0});
    m_Bridge.ReleaseObject(released);

    struct Case {
        const char* name;
        // Stored rather than run here, so that the loop can run each call inside the stderr
        // capture.
        std::function<NativeResult()> call;
        const char* says;
    };
    const Case cases[] = {
        {"missing class", [&] { return m_Bridge.CallStatic("com.example.Missing", "instance"); },
         "no native class"},
        {"missing static", [&] { return m_Bridge.CallStatic("com.example.Tools", "Nope"); },
         "no static method 'Nope'"},
        {"missing field", [&] { return m_Bridge.GetStaticField("com.example.Tools", "nope"); },
         "no static field"},
        {"missing method", [&] { return m_Bridge.Call(counter, "subtract", {1}); }, "no method 'subtract'"},
        {"bad argument", [&] { return m_Bridge.Call(counter, "add", {"one"}); }, "needs an integer"},
        {"throws", [&] { return m_Bridge.Call(counter, "explode"); }, "native fault"},
        {"released object", [&] { return m_Bridge.Call(released, "add", {1}); }, "released"},
        {"empty handle", [&] { return m_Bridge.Call(NativeHandle{}, "add", {1}); }, "no such object"},
    };
    for (const Case& c : cases) {
        NativeResult result;
        // One run of the call serves all the checks: the lambda fills result by reference while
        // its warning lines are counted and a throw would be reported.
        EXPECT_EQ(WarningLines([&] { EXPECT_NO_THROW(result = c.call()); }), 1) << c.name;
        EXPECT_FALSE(result.ok) << c.name;
        EXPECT_NE(result.error.find(c.says), std::string::npos) << c.name << ": " << result.error;
        EXPECT_FALSE(result.AsHandle());
    }

    // NewObject returns a bare handle with no error text, so a failure shows only as an empty
    // handle and a log line.
    NativeHandle none;
    EXPECT_EQ(WarningLines([&] { none = m_Bridge.NewObject("com.example.Missing"); }), 1);
    EXPECT_FALSE(none);
    EXPECT_EQ(WarningLines([&] { none = m_Bridge.NewObject("com.example.Tools", {"x"}); }), 1);
    EXPECT_FALSE(none);
    // A class name can be registered once; the fixture already took this one, so the second
    // attempt answers false and warns.
    EXPECT_EQ(WarningLines([&] {
                  EXPECT_FALSE(m_Bridge.RegisterClass("com.example.Tools", std::make_unique<ToolsClass>()));
              }),
              1);
    // A success writes nothing.
    EXPECT_EQ(WarningLines([&] { m_Bridge.Call(counter, "add", {1}); }), 0);
}

// The content service's pattern: a call returns at once, the answer is posted to the
// message queue and reaches the named scene object at the start of the next frame.
class ContentClass : public engine::NativeClass {
public:
    // Keeps only a reference, so the queue must outlive this class. The test declares the host
    // before the bridge, which destroys the bridge and its classes first.
    explicit ContentClass(engine::MessageQueue& messages) : m_Messages(messages) {}
    NativeResult CallStatic(const NativeCall& call) override {
        if (call.method == "LoadAndPostChart") {
            const std::string* id = call.StringArg(0);
            if (id == nullptr) return NativeResult::Fail("song id missing");
            // The queue finds its target by these names, so they must match the object the test
            // creates and the method that Receiver accepts.
            m_Messages.Post("ContentReceiver", "OnChartData", "chart of " + *id);
            return NativeResult::Ok();
        }
        return NativeResult::NoSuchMethod();
    }

private:
    engine::MessageQueue& m_Messages;
};

// Records each chart message with the frame count at delivery, which lets the test tell in which
// frame it came. Other methods are answered with false and not recorded.
class Receiver : public engine::Component {
public:
    std::vector<std::pair<long long, std::string>> got;
    bool OnMessage(std::string_view method, const std::string& argument) override {
        if (method != "OnChartData") return false;
        got.emplace_back(GetScene().GetTime().GetFrameCount(), argument);
        return true;
    }
};

TEST(NativeBridgeMessages, AnswersArriveAtTheStartOfTheNextFrame) {
    engine::HeadlessHost host;
    NativeBridge bridge;
    bridge.RegisterClass("com.example.Content", std::make_unique<ContentClass>(host.GetMessages()));
    auto* receiver = host.GetScene().CreateGameObject("ContentReceiver")->AddComponent<Receiver>();
    host.RunFrames(2);

    // Read between frames, this is the count that the next frame still shows while it delivers
    // messages, so the equality below pins delivery to that frame.
    const long long callFrame = host.GetScene().GetTime().GetFrameCount();
    ASSERT_TRUE(bridge.CallStatic("com.example.Content", "LoadAndPostChart", {"12"}).ok);
    EXPECT_TRUE(receiver->got.empty());
    host.RunFrame();
    ASSERT_EQ(receiver->got.size(), 1u);
    EXPECT_EQ(receiver->got[0].first, callFrame);
    EXPECT_EQ(receiver->got[0].second, "chart of 12");
    // Further frames must not deliver the same message again.
    host.RunFrames(3);
    EXPECT_EQ(receiver->got.size(), 1u);
}

}  // namespace
