// Object pools by name: building a pool from a template, first-in first-out taking and
// returning, where waiting objects are parked, and no heap traffic once built.
#include <gtest/gtest.h>

#include "support/AllocationCounter.h"

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/host/HeadlessHost.h"
#include "foundation/GameScene.h"
#include "foundation/ObjectPoolMgr.h"
#include "foundation/Tools.h"



namespace CarGame {
namespace {

// Records the life-cycle calls a pooled copy receives.
class PoolProbe : public engine::Component {
public:
    // Counts instead of flags, so a test can tell the activation while the pool is built from the
    // one when a copy is taken.
    int awakeCalls = 0;
    int enableCalls = 0;
    int disableCalls = 0;

protected:
    void Awake() override { ++awakeCalls; }
    void OnEnable() override { ++enableCalls; }
    void OnDisable() override { ++disableCalls; }
};

// The builder puts the probe on the root, so GetComponent on a pooled object finds it directly.
engine::Prefab ProbePrefab(const std::string& name) {
    return engine::Prefab{name, [](engine::GameObject& root) { root.AddComponent<PoolProbe>(); }};
}

// Compares each axis within a thousandth, because a world position worked out through a scaled
// parent is subject to float rounding.
void ExpectNear(const engine::Vector3& actual, const engine::Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

// Gives every test its own host and scene, with the pool manager fetched from that scene.
class ObjectPoolMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The scene must be installed before Instance is called, since the manager lives in the
        // installed scene and the ASSERT below would fail without one.
        GameScene::Install(&host.GetScene());
        pool = ObjectPoolMgr::Instance();
        ASSERT_NE(pool, nullptr);
    }
    // Runs before the host member is destroyed, so no pointer to a dead scene stays installed.
    void TearDown() override { GameScene::Install(nullptr); }

    // The pool manager's children, in the order they were parked.
    std::vector<engine::GameObject*> Parked() const {
        // This lists children, not waiting objects: a taken copy stays in it until the caller
        // gives it another parent.
        std::vector<engine::GameObject*> out;
        for (engine::Transform* t : pool->GetTransform().GetChildren()) out.push_back(&t->GetGameObject());
        return out;
    }

    engine::HeadlessHost host{engine::HeadlessConfig{.framesPerSecond = 50}};
    // Borrowed from the scene; no test deletes it.
    ObjectPoolMgr* pool = nullptr;
};

TEST_F(ObjectPoolMgrTest, CreatePoolParksInactiveCopiesUnderTheManager) {
    pool->CreatePool(ProbePrefab("Coin"), 3);
    const std::vector<engine::GameObject*> copies = Parked();
    ASSERT_EQ(copies.size(), 3u);
    for (engine::GameObject* copy : copies) {
        // Copies carry the plain template name without a clone suffix. That matters because an
        // object is returned to the pool that matches its name.
        EXPECT_EQ(copy->GetName(), "Coin");
        EXPECT_EQ(copy->GetTransform().GetParent(), &pool->GetTransform());
        EXPECT_EQ(copy->GetTransform().GetLocalPosition(), ObjectPoolMgr::kParkedPosition);
        EXPECT_FALSE(copy->ActiveSelf());
        PoolProbe* probe = copy->GetComponent<PoolProbe>();
        ASSERT_NE(probe, nullptr);
        // Each copy is woken and enabled once while it is built, then disabled for parking. Later
        // tests count on from here, so the first take brings enableCalls to 2 and the first return
        // brings disableCalls to 2.
        EXPECT_EQ(probe->awakeCalls, 1);
        EXPECT_EQ(probe->enableCalls, 1);
        EXPECT_EQ(probe->disableCalls, 1);
    }
    EXPECT_EQ(host.GetScene().FindIncludingInactive("Coin(Clone)"), nullptr);

    // A second call adds to the same pool.
    pool->CreatePool(ProbePrefab("Coin"), 2);
    // The pool now holds 3 + 2 = 5 copies, and the test is strictly greater: 5 > 4 holds, 5 > 5
    // does not.
    EXPECT_TRUE(pool->IsContains("Coin", 4));
    EXPECT_FALSE(pool->IsContains("Coin", 5));
}

TEST_F(ObjectPoolMgrTest, IsContainsMeansMoreThanCount) {
    struct Case {
        int poolSize;
        int count;
        bool expected;
    };
    const Case cases[] = {
        {2, 2, false}, {3, 2, true},  {1, 0, true},
        {0, 0, false}, {0, -1, true},  // an empty pool still exists
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case needs a name of its own, because creating a pool under a used name would add
        // to the earlier case's copies.
        const std::string name = "Pool" + std::to_string(n++);
        SCOPED_TRACE(name);
        pool->CreatePool(ProbePrefab(name), c.poolSize);
        EXPECT_EQ(pool->IsContains(name, c.count), c.expected);
    }
    // An unknown name fails even for -1, while an existing empty pool passes since 0 > -1. A count
    // of -1 therefore asks whether the pool exists at all.
    EXPECT_FALSE(pool->IsContains("Unknown", -1));
}

TEST_F(ObjectPoolMgrTest, TemplateWithoutBuilderCreatesNothing) {
    // Taken before the call, so a copy created and then left in the scene would show up as a
    // difference.
    const size_t objectsBefore = host.GetScene().GetObjects().size();
    testing::internal::CaptureStdout();
    pool->CreatePool(engine::Prefab{"Ghost", nullptr}, 3);
    const std::string output = testing::internal::GetCapturedStdout();
    // rfind with position 0 can only match at the very start, so this checks that the output
    // begins with the red tag.
    EXPECT_EQ(output.rfind("<color=#ff0000ff>", 0), 0u) << output;
    EXPECT_NE(output.find("对象池模板为空，无法创建对象池"), std::string::npos) << output;
    // The refused call does not even leave an empty pool behind.
    EXPECT_FALSE(pool->IsContains("Ghost", -1));
    EXPECT_EQ(host.GetScene().GetObjects().size(), objectsBefore);
    EXPECT_EQ(pool->GetObjectFromPool("Ghost"), nullptr);
}

TEST_F(ObjectPoolMgrTest, TakingHandsOutTheOldestAndActivatesIt) {
    pool->CreatePool(ProbePrefab("Coin"), 3);
    const std::vector<engine::GameObject*> copies = Parked();

    engine::GameObject* first = pool->GetObjectFromPool("Coin");
    // Copies are handed out in the order they were parked, so the first one taken is the first
    // child.
    ASSERT_EQ(first, copies[0]);
    EXPECT_TRUE(first->ActiveSelf());
    // The first enable came while the pool was built, the second from this take.
    EXPECT_EQ(first->GetComponent<PoolProbe>()->enableCalls, 2);
    // Placing it is the caller's job.
    EXPECT_EQ(first->GetTransform().GetParent(), &pool->GetTransform());
    EXPECT_EQ(first->GetTransform().GetLocalPosition(), ObjectPoolMgr::kParkedPosition);

    EXPECT_EQ(pool->GetObjectFromPool("Coin"), copies[1]);
    EXPECT_EQ(pool->GetObjectFromPool("Coin"), copies[2]);
    // A drained pool yields null instead of building another copy, so callers have to handle null
    // just as for an unknown name.
    EXPECT_EQ(pool->GetObjectFromPool("Coin"), nullptr);
    EXPECT_EQ(pool->GetObjectFromPool("Unknown"), nullptr);

    // Returned objects queue up behind each other.
    pool->ReturnObjectToPool(copies[2]);
    // copies[2] goes back before copies[0], so the order checked below can only come from the time
    // of return, not from the time of creation.
    pool->ReturnObjectToPool(copies[0]);
    EXPECT_EQ(pool->GetObjectFromPool("Coin"), copies[2]);
    EXPECT_EQ(pool->GetObjectFromPool("Coin"), copies[0]);
    EXPECT_EQ(pool->GetObjectFromPool("Coin"), nullptr);
}

TEST_F(ObjectPoolMgrTest, QueueStaysInOrderAcrossManyWraps) {
    pool->CreatePool(ProbePrefab("Coin"), 5);
    // A plain vector serves as the model of the queue, with its front being the next object the
    // pool should hand out.
    std::vector<engine::GameObject*> expected = Parked();
    // Take two, return them, repeatedly: the ring's head wraps many times.
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        engine::GameObject* a = pool->GetObjectFromPool("Coin");
        engine::GameObject* b = pool->GetObjectFromPool("Coin");
        ASSERT_EQ(a, expected[0]);
        ASSERT_EQ(b, expected[1]);
        // Returning b before a swaps each pair, so the order keeps changing and is not a mere
        // rotation of the five copies.
        pool->ReturnObjectToPool(b);
        pool->ReturnObjectToPool(a);
        // Repeats on the model what the pool has just done: two leave at the front, and two join
        // at the back in the order of return.
        expected.erase(expected.begin(), expected.begin() + 2);
        expected.push_back(b);
        expected.push_back(a);
    }
    // Growing past the first ring keeps the order too.
    for (int i = 0; i < 20; ++i) {
        // These objects were never taken from the pool; returning them under its name adds them,
        // which grows it from 5 to 25.
        engine::GameObject* extra = host.GetScene().CreateGameObject("Coin");
        pool->ReturnObjectToPool(extra);
        expected.push_back(extra);
    }
    for (engine::GameObject* e : expected) ASSERT_EQ(pool->GetObjectFromPool("Coin"), e);
    // All 25 have been taken, and 0 > 0 is false.
    EXPECT_FALSE(pool->IsContains("Coin", 0));
}

TEST_F(ObjectPoolMgrTest, ReturnParksUnderTheManagerKeepingWorldPosition) {
    pool->CreatePool(ProbePrefab("Coin"), 1);
    engine::GameObject* coin = pool->GetObjectFromPool("Coin");
    engine::GameObject* road = host.GetScene().CreateGameObject("Road");
    // An offset and scaled parent makes local and world positions differ, so the test can tell
    // which of them the return keeps.
    road->GetTransform().SetPosition({5.0f, 2.0f, 1.0f});
    road->GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});
    coin->GetTransform().SetParent(&road->GetTransform(), false);
    coin->GetTransform().SetLocalPosition({3.0f, 3.0f, 3.0f});

    // The return first sets the parked position while the coin is still under the road, then
    // changes parent keeping the world position. With the road at (5, 2, 1) and scale 2, a parked
    // x ends up at 5 + 2x, and the coin's own (3, 3, 3) plays no part.
    const engine::Vector3 expectedWorld = road->GetTransform().TransformPoint(ObjectPoolMgr::kParkedPosition);
    pool->ReturnObjectToPool(coin);

    EXPECT_EQ(coin->GetTransform().GetParent(), &pool->GetTransform());
    ExpectNear(coin->GetTransform().GetPosition(), expectedWorld);
    EXPECT_FALSE(coin->ActiveSelf());
    // One disable from building the pool and one from this return.
    EXPECT_EQ(coin->GetComponent<PoolProbe>()->disableCalls, 2);
    EXPECT_TRUE(pool->IsContains("Coin", 0));
}

TEST_F(ObjectPoolMgrTest, ReturnGoesToThePoolOfTheCurrentName) {
    pool->CreatePool(ProbePrefab("Coin"), 2);

    engine::GameObject* loose = host.GetScene().CreateGameObject("Loose");
    // No pool called Loose exists yet; returning the object creates one to hold it.
    pool->ReturnObjectToPool(loose);
    EXPECT_TRUE(pool->IsContains("Loose", 0));
    EXPECT_EQ(loose->GetTransform().GetParent(), &pool->GetTransform());

    engine::GameObject* coin = pool->GetObjectFromPool("Coin");
    coin->SetName("Gem");
    pool->ReturnObjectToPool(coin);
    // One of the two coins is still waiting. The renamed one did not come back here, so the count
    // is 1 and 1 > 1 is false.
    EXPECT_FALSE(pool->IsContains("Coin", 1));
    EXPECT_EQ(pool->GetObjectFromPool("Gem"), coin);
    EXPECT_EQ(pool->GetObjectFromPool("Loose"), loose);
    EXPECT_TRUE(loose->ActiveSelf());

    testing::internal::CaptureStdout();
    pool->ReturnObjectToPool(nullptr);
    // Returning null is reported in red on standard output, and the call comes back normally.
    EXPECT_NE(testing::internal::GetCapturedStdout().find("<color=#ff0000ff>"), std::string::npos);
}

TEST_F(ObjectPoolMgrTest, OnSetTransHidesOnlyWhenFalse) {
    engine::GameObject* obj = host.GetScene().CreateGameObject("Prop");
    obj->GetTransform().SetLocalPosition({1.0f, 2.0f, 3.0f});
    pool->OnSetTrans(obj, true);
    EXPECT_EQ(obj->GetTransform().GetLocalPosition(), (engine::Vector3{1.0f, 2.0f, 3.0f}));
    pool->OnSetTrans(obj, false);
    EXPECT_EQ(obj->GetTransform().GetLocalPosition(), ObjectPoolMgr::kParkedPosition);
    // Hiding works by position alone; the object stays active, unlike one returned to a pool.
    EXPECT_TRUE(obj->ActiveSelf());
    pool->OnSetTrans(nullptr, false);  // ignored
}

TEST_F(ObjectPoolMgrTest, TakingAndReturningAllocatesNothingOnceBuilt) {
    pool->CreatePool(ProbePrefab("Coin"), 8);
    host.RunFrames(1);  // starts the copies' components
    engine::GameObject* taken[4] = {};
    auto cycle = [&] {
        for (auto& t : taken) t = pool->GetObjectFromPool("Coin");
        for (auto* t : taken) pool->ReturnObjectToPool(t);
    };
    // One uncounted cycle first, so that anything allocated on first use falls outside the
    // measured part.
    cycle();

    testing_support::AllocationCounter::Start();
    for (int i = 0; i < 500; ++i) cycle();
    const size_t allocations = testing_support::AllocationCounter::Stop();

    EXPECT_EQ(allocations, 0u);
    // Half of the eight copies are taken at a time, so the pool never runs dry and each counted
    // cycle moves real objects.
    for (auto* t : taken) ASSERT_NE(t, nullptr);
    // All eight are back in the pool, as 8 > 7.
    EXPECT_TRUE(pool->IsContains("Coin", 7));
}

}  // namespace
}  // namespace CarGame
