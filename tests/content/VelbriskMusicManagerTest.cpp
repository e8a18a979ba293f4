// The game's content bridge wired to the desktop content service through a headless
// host: each answer reaches the one callback waiting for its kind, once.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "content/VelbriskMusicManager.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/host/HeadlessHost.h"
#include "sdk/ContentFolderFixture.h"
#include "sdk/ContentService.h"

namespace CarGame {
namespace {

namespace fs = std::filesystem;
using contenttest::ContentFolder;
using Mgr = VelbriskMusicManager;
using DataSlot = Mgr::DataCallBack Mgr::*;
using FailureSlot = Mgr::FailureCallBack Mgr::*;

// What the callbacks stored in the slots received.
struct Calls {
    // Kept in order of arrival, so comparing the whole vector checks content, count and order at
    // once.
    std::vector<std::string> texts;
    int failures = 0;
    // The callback holds a pointer to this object, so a Calls must neither move nor be destroyed
    // while a slot that may still be called holds it.
    Mgr::DataCallBack Data() {
        return [this](const std::string& t) { texts.push_back(t); };
    }
    Mgr::FailureCallBack Failure() {
        return [this] { ++failures; };
    }
};

// One kind of request and the slot its answer must reach. The name is also the key that Expected()
// looks up, so the two have to be changed together.
struct Kind {
    const char* name;
    DataSlot slot;
    std::function<void(Mgr&)> request;
};

// A request without arguments. Its kind serves three times: as the file name under resources/, as
// the text inside that file, and as the name of the Kind built from it.
struct Resource {
    const char* kind;
    void (Mgr::*request)();
    DataSlot slot;
};

// Pairs each request with its slot by hand, because the names do not always match:
// getStoreListResource is answered through onShopListCallBack. A row added here gets its file, its
// slot and its checks without further edits.
const Resource kResources[] = {
    {"diving_platform", &Mgr::getDivingPlatformResource, &Mgr::onDivingPlatformResourceCallBack},
    {"barrier", &Mgr::getBarrierResource, &Mgr::onBarrierResourceCallBack},
    {"power_stone", &Mgr::getPowerStoneResource, &Mgr::onPowerStoneResourceCallBack},
    {"road", &Mgr::getRoadResource, &Mgr::onRoadResourceCallBack},
    {"scene", &Mgr::getSceneResource, &Mgr::onSceneResourceCallBack},
    {"car_color_table", &Mgr::getCarColorTableResource, &Mgr::onCarColorTableResourceCallBack},
    {"car_table", &Mgr::getCarTableResource, &Mgr::onCarTableResourceCallBack},
    {"prop", &Mgr::getPropResource, &Mgr::onPropResourceCallBack},
    {"store_list", &Mgr::getStoreListResource, &Mgr::onShopListCallBack},
    {"background", &Mgr::getBackgroundResource, &Mgr::onBackgroundResourceCallBack},
    {"note", &Mgr::getNoteResource, &Mgr::onNoteResourceCallBack},
    {"skin", &Mgr::getSkinResource, &Mgr::onSkinResourceCallBack},
    {"short_note", &Mgr::getShortNotesResource, &Mgr::onShortNoteResourceCallBack},
    {"long_note", &Mgr::getLongNotesResource, &Mgr::onLongNoteResourceCallBack},
    {"actor", &Mgr::getActorResource, &Mgr::onActorResourceCallBack},
    {"game_config", &Mgr::getGameConfigResource, &Mgr::onGameConfigResourceCallBack},
};

// Charts fail through onTableCallBackFailure, not through a slot named after them. The resources
// have no entry of their own here.
const FailureSlot kFailureSlots[] = {&Mgr::onMusicListCallBackFailure, &Mgr::onTableCallBackFailure,
                                     &Mgr::onMusicPathCallBackFailure, &Mgr::onRemoteConfigCallBackFailure};

// Every kind with an answer: the four of the game's flows, the remote configuration and
// each resource.
std::vector<Kind> AllKinds() {
    // The two audio entries share one slot but ask for different numbers, 1 and 2, so their
    // expected paths differ and a mix-up would show.
    std::vector<Kind> kinds = {
        {"song list", &Mgr::onMusicListCallBack, [](Mgr& m) { m.getMusicList(); }},
        {"chart", &Mgr::onMusicConfigCallBack, [](Mgr& m) { m.getMusicConfig(2); }},
        {"audio path", &Mgr::onMusicPathCallBack, [](Mgr& m) { m.getMusicPath(1); }},
        {"audio path, retried", &Mgr::onMusicPathCallBack, [](Mgr& m) { m.retryMusicPath(2); }},
        {"remote configuration", &Mgr::onRemoteConfigCallBack, [](Mgr& m) { m.getRemoteConfig(true); }},
    };
    // r is captured by copy, so the stored function keeps its own pair of pointers after the loop
    // variable is gone.
    for (const Resource& r : kResources) kinds.push_back({r.kind, r.slot, [r](Mgr& m) { (m.*r.request)(); }});
    return kinds;
}

// A linear search, because pointers to members can be compared for equality but not ordered. A
// missing slot is reported with ADD_FAILURE, since the fatal macros need a void function;
// returning 0 then keeps the caller's index valid for a non-empty list.
template <class Slot>
size_t IndexOf(const std::vector<Slot>& slots, Slot slot) {
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i] == slot) return i;
    ADD_FAILURE() << "slot not in the list";
    return 0;
}

// Lists each slot once, unlike AllKinds(), where the audio slot appears twice. The tests use
// positions in this list as indexes, so a duplicate would make one slot look like two.
std::vector<DataSlot> AllDataSlots() {
    std::vector<DataSlot> slots = {&Mgr::onMusicListCallBack, &Mgr::onMusicConfigCallBack,
                                   &Mgr::onMusicPathCallBack, &Mgr::onRemoteConfigCallBack};
    for (const Resource& r : kResources) slots.push_back(r.slot);
    return slots;
}

class VelbriskMusicManagerTest : public testing::Test {
protected:
    // The order matters. The files are in place before the service is given the folder, and the
    // service is registered before the manager is created: a manager made on a host without the
    // content class has an empty AnalyitcsInstance and answers nothing.
    VelbriskMusicManagerTest() {
        engine::SetLogThreshold(engine::LogLevel::Error);
        folder.FillDefault();
        folder.Write("remote_config.json", R"({"remote":true})");
        // Gives each resource different content, such as {"kind":"road"}, so an answer delivered
        // to the wrong slot is also visible by its text.
        for (const Resource& r : kResources)
            folder.Write(std::string("resources/") + r.kind + ".json",
                         std::string(R"({"kind":")") + r.kind + "\"}");
        service =
            sdk::ContentService::Register(host.GetBridge(), host.GetMessages(), {folder.Root().string()});
        manager = Mgr::Create(host.GetScene());
    }
    // The log threshold outlives the fixture, so the old level is put back for the tests that
    // follow.
    ~VelbriskMusicManagerTest() override { engine::SetLogThreshold(m_LogThreshold); }

    // The text a request of this kind must deliver. Audio is answered with a path, not with
    // content, and fs::canonical makes the comparison independent of symbolic links in the
    // temporary folder's path; it throws if the file does not exist. Names not listed fall through
    // to the resource form.
    std::string Expected(const std::string& kind) const {
        if (kind == "song list") return std::string(contenttest::kSongsJson);
        if (kind == "chart") return std::string(contenttest::kChart2);
        if (kind == "audio path") return fs::canonical(folder.Root() / "audio/1.ogg").string();
        if (kind == "audio path, retried") return fs::canonical(folder.Root() / "audio/2.ogg").string();
        if (kind == "remote configuration") return R"({"remote":true})";
        return R"({"kind":")" + kind + "\"}";
    }

    // Member initialisers run before the constructor body, so this holds the old level before the
    // body lowers the output to errors.
    const engine::LogLevel m_LogThreshold = engine::GetLogThreshold();
    // Members are destroyed in reverse order, so the service goes first, then the host, and the
    // folder they read from goes last.
    ContentFolder folder;
    engine::HeadlessHost host;
    std::shared_ptr<sdk::ContentService> service;
    // Not owned here: the manager belongs to the host's scene and goes with it, so the fixture
    // never deletes it.
    Mgr* manager = nullptr;
};

TEST_F(VelbriskMusicManagerTest, EachKindReachesItsOwnCallbackOnce) {
    ASSERT_EQ(Mgr::instance, manager);
    ASSERT_TRUE(manager->AnalyitcsInstance);
    const std::vector<DataSlot> slots = AllDataSlots();
    for (const Kind& kind : AllKinds()) {
        SCOPED_TRACE(kind.name);
        // Sized once and never grown, because each slot holds a pointer to its element and a
        // reallocation would leave those pointers dangling.
        std::vector<Calls> calls(slots.size());
        for (size_t i = 0; i < slots.size(); ++i) manager->*slots[i] = calls[i].Data();
        const size_t mine = IndexOf(slots, kind.slot);

        // A request only starts the work. The answer travels as a message that is delivered while
        // frames run, so a caller may register and ask in the same frame without being called back
        // in the middle of it.
        kind.request(*manager);
        EXPECT_TRUE(calls[mine].texts.empty()) << "answered before the next frame";
        host.RunFrames(3);
        // Comparing with a one-element vector fails for a wrong text, a missing answer and a
        // double answer alike.
        EXPECT_EQ(calls[mine].texts, std::vector<std::string>{Expected(kind.name)});
        EXPECT_FALSE(manager->*kind.slot) << "the slot is emptied by its answer";
        for (size_t i = 0; i < slots.size(); ++i) {
            if (i == mine) continue;
            EXPECT_TRUE(calls[i].texts.empty()) << "slot " << i;
            // The other slots are checked for still being set, not just for silence: an answer
            // that cleared too much would otherwise pass unnoticed.
            EXPECT_TRUE(manager->*slots[i]) << "another kind's slot keeps waiting: slot " << i;
        }

        // A second answer finds the slot empty: each registration is answered at most once.
        kind.request(*manager);
        host.RunFrames(3);
        EXPECT_EQ(calls[mine].texts.size(), 1u);
        // The slots point into calls, which is destroyed at the end of this round, so they are
        // emptied before the next kind starts.
        for (DataSlot s : slots) manager->*s = nullptr;
    }
}

TEST_F(VelbriskMusicManagerTest, TheLatestCallerOfAKindIsTheOneAnswered) {
    Calls first, second;
    // Answers are not matched to requests. Both requests are under way when the frames run, and
    // the slot then holds second. Chart 1 arrives first, goes to second and empties the slot;
    // chart 2 then finds nobody waiting. A caller that replaces another can therefore receive the
    // other's chart.
    manager->onMusicConfigCallBack = first.Data();
    manager->getMusicConfig(1);
    manager->onMusicConfigCallBack = second.Data();
    manager->getMusicConfig(2);
    host.RunFrames(3);
    EXPECT_TRUE(first.texts.empty());
    EXPECT_EQ(second.texts, std::vector<std::string>{std::string(contenttest::kChart1)})
        << "the first answer to arrive goes to the caller waiting then";

    // The same rule for failures: assigning a slot replaces the earlier caller, who is not told.
    // One request fails, so fourth counts 1 and third stays at 0.
    Calls third, fourth;
    manager->onMusicPathCallBack = third.Data();
    manager->onMusicPathCallBackFailure = third.Failure();
    manager->onMusicPathCallBack = fourth.Data();
    manager->onMusicPathCallBackFailure = fourth.Failure();
    manager->getMusicPath(3);  // no such audio
    host.RunFrames(3);
    EXPECT_EQ(third.failures, 0);
    EXPECT_EQ(fourth.failures, 1);
}

TEST_F(VelbriskMusicManagerTest, AFailureReachesOnlyItsFailureSlotAndTheAnswerStillComes) {
    // One kind taken through a failure and then a success. breakIt makes the next request fail and
    // repair makes it succeed again; either is empty where nothing needs doing.
    struct Case {
        const char* name;
        DataSlot answer;
        FailureSlot failure;
        std::function<void()> breakIt;
        std::function<void(Mgr&)> request;
        std::function<void()> repair;
        // A function and not a string, because the audio path can be resolved only after repair
        // has created the file.
        std::function<std::string()> expected;  // once repaired
    };
    // Chart 3 and audio 3 have no file at first, so those requests fail without any breakIt. The
    // song list is told to fail exactly one request, so it recovers by itself and needs no repair.
    const Case cases[] = {
        {"song list", &Mgr::onMusicListCallBack, &Mgr::onMusicListCallBackFailure,
         [&] { service->FailNextMusicListRequests(1); }, [](Mgr& m) { m.getMusicList(); }, [] {},
         [] { return std::string(contenttest::kSongsJson); }},
        {"chart", &Mgr::onMusicConfigCallBack, &Mgr::onTableCallBackFailure, [] {},
         [](Mgr& m) { m.getMusicConfig(3); }, [&] { folder.Write("charts/3.json", "[]"); },
         [] { return std::string("[]"); }},
        {"audio path", &Mgr::onMusicPathCallBack, &Mgr::onMusicPathCallBackFailure, [] {},
         [](Mgr& m) { m.getMusicPath(3); }, [&] { folder.Write("audio/3.ogg", "OggS"); },
         [&] { return fs::canonical(folder.Root() / "audio/3.ogg").string(); }},
        {"remote configuration", &Mgr::onRemoteConfigCallBack, &Mgr::onRemoteConfigCallBackFailure,
         [&] { fs::remove(folder.Root() / "remote_config.json"); }, [](Mgr& m) { m.getRemoteConfig(false); },
         [&] { folder.Write("remote_config.json", "{}"); }, [] { return std::string("{}"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Calls answer;
        // One counter per failure slot, so a failure sent to the wrong slot is told apart from one
        // sent to none.
        Calls failures[std::size(kFailureSlots)];
        manager->*c.answer = answer.Data();
        for (size_t i = 0; i < std::size(kFailureSlots); ++i)
            manager->*kFailureSlots[i] = failures[i].Failure();
        // Copied into a vector because IndexOf takes one; the order stays that of kFailureSlots,
        // so the index also fits failures.
        const size_t mine =
            IndexOf(std::vector<FailureSlot>(std::begin(kFailureSlots), std::end(kFailureSlots)), c.failure);

        c.breakIt();
        c.request(*manager);
        host.RunFrames(3);
        EXPECT_EQ(failures[mine].failures, 1);
        // Failure slots follow the rule of the answer slots: one call, then empty. A caller that
        // wants to hear of a second failure must register again.
        EXPECT_FALSE(manager->*c.failure);
        for (size_t i = 0; i < std::size(kFailureSlots); ++i) {
            if (i == mine) continue;
            EXPECT_EQ(failures[i].failures, 0) << "failure slot " << i;
            EXPECT_TRUE(manager->*kFailureSlots[i]) << "failure slot " << i;
        }
        EXPECT_TRUE(answer.texts.empty());
        // Fatal on purpose: the second half never registers the answer slot again and relies on
        // this registration having survived the failure.
        ASSERT_TRUE(manager->*c.answer) << "a failure leaves the answer slot waiting";

        c.repair();
        c.request(*manager);
        host.RunFrames(3);
        EXPECT_EQ(answer.texts, std::vector<std::string>{c.expected()});
        EXPECT_EQ(failures[mine].failures, 1);
        // failures is destroyed with this round, so the slots that point to it are emptied. The
        // answer slot was already emptied by its answer.
        for (FailureSlot f : kFailureSlots) manager->*f = nullptr;
    }
}

TEST_F(VelbriskMusicManagerTest, ACallerRetryingFromItsFailureCallbackIsAnsweredInTheEnd) {
    // The start-up chain's pattern: on failure, register again and ask again.
    service->FailNextMusicListRequests(2);
    Calls calls;
    // Captured by reference so the function can register itself again; a copy taken here would be
    // of a still empty function. It must outlive the frames run below.
    std::function<void()> retry = [&] {
        ++calls.failures;
        // Runs inside the failure callback and refills the slot that is being answered. This works
        // only because the slot is emptied before the callback is called; clearing it afterwards
        // would wipe out the new registration.
        manager->onMusicListCallBackFailure = retry;
        manager->getMusicList();
    };
    manager->onMusicListCallBack = calls.Data();
    manager->onMusicListCallBackFailure = retry;
    manager->getMusicList();
    // Requests one and two fail and each asks again, then the third succeeds. The bound of 20
    // turns a broken chain into a failed test and not an endless loop.
    ASSERT_TRUE(host.RunUntil([&] { return !calls.texts.empty(); }, 20));
    // A few more frames give a surplus retry or a second answer time to show up before the counts
    // are checked.
    host.RunFrames(3);
    EXPECT_EQ(calls.failures, 2);
    EXPECT_EQ(calls.texts, std::vector<std::string>{std::string(contenttest::kSongsJson)});
    EXPECT_TRUE(manager->onMusicListCallBackFailure)
        << "the last registration waits for a failure never sent";
}

TEST_F(VelbriskMusicManagerTest, NullAndUnknownAnswersChangeNothing) {
    Calls calls;
    manager->onMusicConfigCallBack = calls.Data();
    manager->onTableCallBackFailure = calls.Failure();

    // The result says whether the message name is known, not whether anyone was called: a null
    // text under a known name gives true and reaches no callback.
    EXPECT_TRUE(manager->ReceiveAnswer("VelbriskOnMusicConfigData", nullptr));
    EXPECT_TRUE(calls.texts.empty());
    EXPECT_TRUE(manager->onMusicConfigCallBack) << "a null answer leaves the slot registered";

    manager->VelbriskCallBackFailure("VelbriskGetSomethingElseFailure");
    manager->VelbriskCallBackFailure("");
    // An unknown message name gives false, so the bridge does not claim messages it has no slot
    // for.
    EXPECT_FALSE(manager->OnMessage("VelbriskOnNoSuchData", "text"));
    EXPECT_EQ(calls.failures, 0);
    EXPECT_TRUE(manager->onTableCallBackFailure);

    // Proves the slot survived all of the above. OnMessage delivers directly, so no frame has to
    // run before the text is there.
    EXPECT_TRUE(manager->OnMessage("VelbriskOnMusicConfigData", "[]"));
    EXPECT_EQ(calls.texts, std::vector<std::string>{"[]"});
}

TEST_F(VelbriskMusicManagerTest, CoverPathsAreAnsweredAtOnce) {
    // Covers bypass the slots: the path is the return value, and an id without a cover gives an
    // empty string and no failure callback.
    EXPECT_EQ(manager->getMusicCover(11), fs::canonical(folder.Root() / "covers/11.png").string());
    EXPECT_EQ(manager->getMusicCover(12), "");
    EXPECT_EQ(manager->getMusicCover(-1), "");
    // Nothing was queued, so the lookups left no late message for a later frame.
    EXPECT_EQ(host.GetMessages().GetPendingCount(), 0u);
}

TEST_F(VelbriskMusicManagerTest, TheFirstBridgeStaysTheInstance) {
    // A second manager in the same scene must not take over instance, or code that goes through it
    // would lose the callbacks registered on the first.
    Mgr* second = Mgr::Create(host.GetScene());
    EXPECT_EQ(Mgr::instance, manager);
    EXPECT_EQ(second->AnalyitcsInstance, manager->AnalyitcsInstance) << "one native content object";
}

// Registers every slot, makes every request, and reports whether anything was called.
void ExpectSilence(engine::HeadlessHost* host, engine::Scene& scene) {
    // Works for a scene with or without a host; host is null when there are no messages to count
    // and no frames to run.
    Mgr* m = Mgr::Create(scene);
    EXPECT_FALSE(m->AnalyitcsInstance);
    Calls calls;
    // One Calls is enough for all the slots, because any call at all is a failure here and it does
    // not matter which slot it came through.
    for (DataSlot s : AllDataSlots()) m->*s = calls.Data();
    for (FailureSlot f : kFailureSlots) m->*f = calls.Failure();
    for (const Kind& kind : AllKinds()) kind.request(*m);
    EXPECT_EQ(m->getMusicCover(11), "");
    if (host != nullptr) {
        // Checked before the frames run, since running them would deliver queued messages and hide
        // that something had been sent.
        EXPECT_EQ(host->GetMessages().GetPendingCount(), 0u);
        host->RunFrames(3);
    }
    EXPECT_TRUE(calls.texts.empty());
    EXPECT_EQ(calls.failures, 0);
}

// Does not use the fixture, whose constructor registers the content service. The log threshold is
// therefore saved and restored by hand.
TEST(VelbriskMusicManagerWithoutSdk, NothingIsAnsweredAndNothingBreaks) {
    const engine::LogLevel threshold = engine::GetLogThreshold();
    engine::SetLogThreshold(engine::LogLevel::Error);
    {
        SCOPED_TRACE("host without the content class");
        engine::HeadlessHost host;
        ExpectSilence(&host, host.GetScene());
    }
    {
        // The previous host has gone with its block, so this manager starts without an earlier
        // instance. The scene stands alone, with nothing to look a content class up in.
        SCOPED_TRACE("scene without a bridge at all");
        engine::Scene scene;
        ExpectSilence(nullptr, scene);
    }
    // Both blocks have closed, so their scenes and managers are gone. A pointer left behind would
    // dangle, and would also keep a later manager from becoming the instance.
    EXPECT_EQ(Mgr::instance, nullptr) << "the instance goes with its scene";
    engine::SetLogThreshold(threshold);
}

}  // namespace
}  // namespace CarGame
