// Panel controllers release every registration their panel kept, once, in order.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Scene.h"
#include "foundation/FEvent.h"
#include "foundation/UIFEventAutoRelease.h"

namespace CarGame {
namespace {

struct PanelCtrl : UIFEventAutoRelease {
    int disabledCalls = 0;
    void Disabled() override {
        ++disabledCalls;
        UIFEventAutoRelease::Disabled();
    }
};

struct Hearer {
    int ticks = 0;
    int numbers = 0;
    void OnTick() { ++ticks; }
    void OnNumber(int) { ++numbers; }
};

struct RecordingRelease : IRelease {
    RecordingRelease(std::vector<int>* log, int id) : log(log), id(id) {}
    void Release() override { log->push_back(id); }
    std::vector<int>* log;
    int id;
};

TEST(UIFEventAutoRelease, RemoveAllListenerReleasesInOrder) {
    PanelCtrl ctrl;
    std::vector<int> order;
    for (int id : {1, 2, 3}) ctrl.AutoRelease(std::make_unique<RecordingRelease>(&order, id));
    ctrl.RemoveAllListener();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    ctrl.RemoveAllListener();  // each registration is released once only
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(UIFEventAutoRelease, DisabledRemovesOnlyThePanelsHandlersAndOnlyOnce) {
    FEvent<> tick;
    FEvent<int> number;
    Hearer h;
    const auto onTick = Action<>::Bind(&h, &Hearer::OnTick);
    const auto onNumber = Action<int>::Bind(&h, &Hearer::OnNumber);
    // A scene object holds an equal handler of its own on the same event.
    tick.AddEventHandler(onTick);

    PanelCtrl ctrl;
    ctrl.AutoRelease(tick.Subscribe(onTick));
    ctrl.AutoRelease(number.Subscribe(onNumber));
    ASSERT_EQ(tick.HandlerCount(), 2u);

    ctrl.Disabled();
    EXPECT_EQ(ctrl.disabledCalls, 1);
    EXPECT_EQ(tick.HandlerCount(), 1u);
    EXPECT_EQ(number.HandlerCount(), 0u);

    // Put away again (or reopened and closed with nothing kept): the scene object's
    // handler must survive.
    ctrl.Disabled();
    EXPECT_EQ(tick.HandlerCount(), 1u);

    // Reopened: registers afresh and is released afresh.
    ctrl.AutoRelease(number.Subscribe(onNumber));
    number.BroadCastEvent(4);
    EXPECT_EQ(h.numbers, 1);
    ctrl.Disabled();
    number.BroadCastEvent(5);
    EXPECT_EQ(h.numbers, 1);
}

TEST(UIFEventAutoRelease, DestroyedControllerLeavesNoHandlerBehind) {
    FEvent<> tick;
    Hearer h;
    engine::Scene scene;
    engine::GameObject* go = scene.CreateGameObject("Panel");
    auto* ctrl = go->AddComponent<PanelCtrl>();
    ctrl->AutoRelease(tick.Subscribe(Action<>::Bind(&h, &Hearer::OnTick)));
    ASSERT_EQ(tick.HandlerCount(), 1u);
    scene.DestroyImmediate(go);
    EXPECT_EQ(tick.HandlerCount(), 0u);
}

}  // namespace
}  // namespace CarGame
