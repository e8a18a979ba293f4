// The autopilot plans from the props on the road in this frame: one made or taken out of
// its pool after it last planned is seen at once, one put away is no longer a target.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/host/HeadlessHost.h"
#include "foundation/GameScene.h"
#include "foundation/GlobalEnum.h"
#include "game/car/CarEntity.h"
#include "game/flow/GameDataMgr.h"
#include "game/props/PropEntity.h"
#include "game/props/PropLanes.h"
#include "sim/AutoPilot.h"

namespace {

using NoteType = CarGame::GlobalEnum::NoteType;

struct Road {
    engine::HeadlessHost host{{}};
    engine::Scene& scene = host.GetScene();
    CarGame::CarEntity* car = nullptr;
    sim::AutoPilot pilot;

    Road() {
        CarGame::GameScene::ResetDataManagersForTests();
        CarGame::GameScene::Install(&scene);
        car = scene.CreateGameObject("car")->AddComponent<CarGame::CarEntity>();
    }
    ~Road() { CarGame::GameScene::Install(nullptr); }

    // A prop of the type in the lane, the given seconds ahead of the car; made put away
    // (in its pool), it wakes when first taken out.
    CarGame::PropEntity* Place(NoteType type, int lane, float secondsAhead, bool active = true) {
        engine::GameObject* object = scene.CreateGameObject("prop");
        object->SetActive(active);
        auto* prop = object->AddComponent<CarGame::PropEntity>();
        prop->m_Score.t = static_cast<int>(type);
        const float speed = CarGame::GameDataMgr::Instance()->MoveSpeed();
        prop->GetTransform().SetPosition({secondsAhead * speed, 0.0f, CarGame::PropLanes::GetPosZ(lane)});
        return prop;
    }
    std::optional<float> Target() { return pilot.Target(scene, *car, 12.0f); }
};

TEST(AutoPilot, SeesPropsAsTheyComeOnTheRoadAndLeaveIt) {
    Road road;
    const float lane2 = CarGame::PropLanes::GetPosZ(2), lane4 = CarGame::PropLanes::GetPosZ(4);
    CarGame::PropEntity* pooled = road.Place(NoteType::CommonNote, 1, 0.3f, false);
    EXPECT_EQ(road.Target(), 0.0f) << "nothing on the road: the car stays";

    CarGame::PropEntity* note = road.Place(NoteType::CommonNote, 2, 0.5f);
    EXPECT_EQ(road.Target(), lane2) << "a prop made after the last plan is seen in the next";

    CarGame::PropEntity* nearer = road.Place(NoteType::Gold, 4, 0.3f);
    EXPECT_EQ(road.Target(), lane4) << "the earliest collectible first";
    nearer->GetGameObject().SetActive(false);
    EXPECT_EQ(road.Target(), lane2) << "a prop put away is no longer a target";
    nearer->GetGameObject().SetActive(true);
    EXPECT_EQ(road.Target(), lane4) << "taken out of its pool again, it is seen again";

    // Equally near collectibles go by the order their objects were made in, not by the
    // order they woke in.
    pooled->GetGameObject().SetActive(true);
    EXPECT_EQ(road.Target(), CarGame::PropLanes::GetPosZ(1));
    pooled->GetGameObject().SetActive(false);

    nearer->m_IsCollision = true;
    note->GetGameObject().SetActive(false);
    road.scene.DestroyImmediate(&nearer->GetGameObject());
    EXPECT_EQ(road.Target(), 0.0f) << "touched, put away and destroyed props are gone";
}

}  // namespace
