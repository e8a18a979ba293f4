// Scene-bound and plain singletons.
#include <gtest/gtest.h>

#include "engine/host/HeadlessHost.h"
#include "foundation/Singleton.h"

namespace CarGame {
namespace {

// Checks how scene-bound managers are found, made and lost, next to a data manager that belongs to
// no scene. Instance works on the scene last given to GameScene::Install: it returns a component
// already placed there or makes one. It yields null when no scene is installed, or once the
// manager's object is destroyed, until a new scene is installed.
class PlacedMgr : public Singleton<PlacedMgr> {};
class MadeMgr : public Singleton<MadeMgr> {
public:
    int awakeCalls = 0;
    MadeMgr* seenInAwake = nullptr;

protected:
    void Awake() override {
        ++awakeCalls;
        // Asks for the instance while the outer Instance call may still be making it; a second
        // object or a second Awake here would show up in the test's counts.
        seenInAwake = Instance();
    }
};
class CountingData : public SingletonData<CountingData> {
public:
    int value = 0;
};

class SingletonTest : public ::testing::Test {
protected:
    void SetUp() override { GameScene::Install(&host.GetScene()); }
    void TearDown() override { GameScene::Install(nullptr); }
    engine::HeadlessHost host;
};

TEST_F(SingletonTest, FindsThePlacedManagerAndCreatesNothing) {
    auto* placed = host.GetScene().CreateGameObject("Placed")->AddComponent<PlacedMgr>();
    // Counted after the manager is placed, so any object made by Instance would raise the number.
    size_t objects = host.GetScene().GetObjects().size();
    EXPECT_EQ(PlacedMgr::Instance(), placed);
    EXPECT_EQ(PlacedMgr::Instance(), placed);
    EXPECT_EQ(host.GetScene().GetObjects().size(), objects);
}

TEST_F(SingletonTest, CreatesAnObjectNamedAfterTheTypeOnce) {
    MadeMgr* made = MadeMgr::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetGameObject().GetName(), "MadeMgr");
    EXPECT_EQ(made->awakeCalls, 1);
    EXPECT_EQ(made->seenInAwake, made) << "Instance inside Awake finds the one being made";
    EXPECT_EQ(MadeMgr::Instance(), made);
}

TEST_F(SingletonTest, YieldsNoneOnceItsObjectIsDestroyed) {
    MadeMgr* made = MadeMgr::Instance();
    host.GetScene().Destroy(&made->GetGameObject());
    // A frame runs between Destroy and the checks, so they look at a destruction that has been
    // carried out.
    host.RunFrame();
    EXPECT_TRUE(MadeMgr::Destory);
    EXPECT_EQ(MadeMgr::Instance(), nullptr);
    EXPECT_EQ(host.GetScene().Find("MadeMgr"), nullptr) << "nothing is re-created after destruction";

    // A new game scene starts its managers afresh.
    engine::HeadlessHost second;
    GameScene::Install(&second.GetScene());
    EXPECT_FALSE(MadeMgr::Destory);
    ASSERT_NE(MadeMgr::Instance(), nullptr);
    EXPECT_EQ(&MadeMgr::Instance()->GetScene(), &second.GetScene());
    // The second host dies at the end of this test, so the fixture's scene is put back first and
    // no pointer to a dead scene stays installed.
    GameScene::Install(&host.GetScene());
}

TEST_F(SingletonTest, DataManagerLivesUntilExplicitlyReset) {
    CountingData::Instance()->value = 7;
    GameScene::Install(&host.GetScene());
    EXPECT_EQ(CountingData::Instance()->value, 7) << "a data manager outlives scenes";
    // Installing a scene leaves the data alone, so only this call brings value back to 0; without
    // it the 7 would carry over into later tests.
    GameScene::ResetDataManagersForTests();
    EXPECT_EQ(CountingData::Instance()->value, 0);
}

TEST(SingletonWithoutScene, YieldsNone) {
    // There is no fixture here, so the test itself makes sure that no scene is installed.
    GameScene::Install(nullptr);
    EXPECT_EQ(PlacedMgr::Instance(), nullptr);
}

}  // namespace
}  // namespace CarGame
