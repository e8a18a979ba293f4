// Pointer events delivered through hit testing: which handler gets each event, when a
// press becomes a click or a drag, and handlers that change the scene under the pointer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestHelpers.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/PointerHandlers.h"

using namespace engine;

namespace {

// Records every pointer event it receives, as "Object:event".
class Probe : public Component,
              public IPointerEnterHandler,
              public IPointerExitHandler,
              public IPointerDownHandler,
              public IPointerUpHandler,
              public IPointerClickHandler {
public:
    explicit Probe(std::vector<std::string>* log) : m_Log(log) {}
    void OnPointerEnter(PointerEventData&) override { Record("enter"); }
    void OnPointerExit(PointerEventData&) override { Record("exit"); }
    void OnPointerDown(PointerEventData&) override { Record("down"); }
    void OnPointerUp(PointerEventData&) override { Record("up"); }
    void OnPointerClick(PointerEventData&) override { Record("click"); }

private:
    void Record(const char* what) { m_Log->push_back(GetGameObject().GetName() + ":" + what); }
    std::vector<std::string>* m_Log;
};

// A drag target that records its drag events.
class Dragger : public Component,
                public IInitializePotentialDragHandler,
                public IBeginDragHandler,
                public IDragHandler,
                public IEndDragHandler {
public:
    explicit Dragger(std::vector<std::string>* log) : m_Log(log) {}
    void OnInitializePotentialDrag(PointerEventData&) override { m_Log->push_back("potential"); }
    void OnBeginDrag(PointerEventData&) override { m_Log->push_back("begin"); }
    void OnDrag(PointerEventData& d) override { m_Log->push_back("drag " + std::to_string(int(d.delta.x))); }
    void OnEndDrag(PointerEventData&) override { m_Log->push_back("end"); }

private:
    std::vector<std::string>* m_Log;
};

struct UiScene {
    Scene scene;
    EventSystem events{scene};
    GameObject* canvas;
    UiScene() {
        scene.GetScreen().SetSize(1000, 1000);
        canvas = uitest::MakeCanvas(scene, "Canvas", 0);
    }
};

}  // namespace

TEST(EventSystem, EventsGoToTheNearestAncestorThatHandlesThem) {
    UiScene u;
    std::vector<std::string> log;
    GameObject* panel = uitest::MakeRect(u.scene, u.canvas, "Panel", 0, 0, 500, 500);
    panel->AddComponent<Probe>(&log);
    GameObject* icon = uitest::MakeImage(u.scene, panel, "Icon", 0, 0, 100, 100);  // no handler of its own

    EXPECT_EQ(u.events.PointerDown({50, 50}), panel);
    EXPECT_EQ(u.events.PointerUp({60, 60}), panel);
    // Enter and exit go to every object entered along the chain; the rest to the handler.
    EXPECT_EQ(log, (std::vector<std::string>{"Panel:enter", "Panel:down", "Panel:up", "Panel:click",
                                             "Panel:exit"}));

    // A handler on the hit object itself takes the events instead.
    log.clear();
    icon->AddComponent<Probe>(&log);
    u.events.PointerDown({50, 50});
    u.events.PointerUp({50, 50});
    EXPECT_EQ(log, (std::vector<std::string>{"Icon:enter", "Panel:enter", "Icon:down", "Icon:up",
                                             "Icon:click", "Icon:exit", "Panel:exit"}));
}

TEST(EventSystem, ClickOnlyWhenReleasedOverThePressedHandler) {
    UiScene u;
    std::vector<std::string> log;
    GameObject* a = uitest::MakeImage(u.scene, u.canvas, "A", 0, 0, 100, 100);
    GameObject* b = uitest::MakeImage(u.scene, u.canvas, "B", 200, 0, 100, 100);
    a->AddComponent<Probe>(&log);
    b->AddComponent<Probe>(&log);

    u.events.PointerDown({50, 50});
    u.events.PointerMove({250, 50});
    EXPECT_EQ(u.events.PointerUp({250, 50}), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"A:enter", "A:down", "A:exit", "B:enter", "A:up", "B:exit"}));

    // Leaving and coming back before the release still clicks.
    log.clear();
    u.events.PointerDown({50, 50});
    u.events.PointerMove({500, 500});
    EXPECT_EQ(u.events.PointerUp({50, 50}), a);
    EXPECT_EQ(log.back(), "A:exit");
    EXPECT_NE(std::find(log.begin(), log.end(), "A:click"), log.end());

    // Released over nothing: no click.
    log.clear();
    u.events.PointerDown({50, 50});
    EXPECT_EQ(u.events.PointerUp({800, 800}), nullptr);
    EXPECT_EQ(std::find(log.begin(), log.end(), "A:click"), log.end());
}

TEST(EventSystem, DragPastTheThresholdCancelsTheClickOfAControlInside) {
    UiScene u;
    std::vector<std::string> log;
    // A scrolling list with a button cell: the list drags, the cell clicks.
    GameObject* list = uitest::MakeImage(u.scene, u.canvas, "List", 0, 0, 1000, 1000);
    list->AddComponent<Dragger>(&log);
    GameObject* cell = uitest::MakeImage(u.scene, list, "Cell", 0, 0, 400, 100);
    auto* button = cell->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    // A wobble under the threshold still clicks, and the drag target never begins.
    u.events.PointerDown({100, 50});
    u.events.PointerMove({105, 52});
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(u.events.PointerUp({105, 52}), cell);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"potential"}));

    log.clear();
    u.events.PointerDown({100, 50});
    u.events.PointerMove({115, 50});    // 15 px: a drag
    EXPECT_FALSE(button->IsPressed());  // the drag released the cell
    u.events.PointerMove({135, 50});
    EXPECT_EQ(u.events.PointerUp({135, 50}), nullptr);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"potential", "begin", "drag 15", "drag 20", "end"}));
    const PointerEventData* data = u.events.GetPointerData(0);
    ASSERT_NE(data, nullptr);
    EXPECT_FALSE(data->dragging);
    EXPECT_FALSE(data->pressed);

    // A lower threshold turns a small move into a drag.
    log.clear();
    u.events.SetDragThreshold(2);
    u.events.PointerDown({100, 50});
    u.events.PointerUp({105, 50});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"potential", "begin", "drag 5", "end"}));
}

TEST(EventSystem, ButtonClicksOnlyWhenInteractable) {
    UiScene u;
    GameObject* go = uitest::MakeImage(u.scene, u.canvas, "Button", 0, 0, 100, 100);
    auto* button = go->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    auto tap = [&] {
        u.events.PointerDown({50, 50});
        u.events.PointerUp({50, 50});
    };

    tap();
    EXPECT_EQ(clicks, 1);
    button->interactable = false;
    tap();
    EXPECT_FALSE(button->Click());
    EXPECT_EQ(clicks, 1);
    button->interactable = true;

    auto* group = u.canvas->AddComponent<CanvasGroup>();
    group->interactable = false;
    tap();
    EXPECT_EQ(clicks, 1);
    group->interactable = true;

    button->SetEnabled(false);
    EXPECT_FALSE(button->Click());
    button->SetEnabled(true);
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(clicks, 2);

    // Listeners re-wired from inside a click take effect from the next click.
    button->onClick.RemoveAllListeners();
    int second = 0;
    button->onClick.AddListener([&] {
        ++second;
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([&] { second += 10; });
    });
    tap();
    EXPECT_EQ(second, 1);
    tap();
    EXPECT_EQ(second, 11);
}

TEST(EventSystem, EventTriggerRunsCallbacksByKindAndSubclassesKeepThem) {
    UiScene u;
    GameObject* go = uitest::MakeImage(u.scene, u.canvas, "Hub", 0, 0, 100, 100);

    // A subclass that adds its own handling and calls the base.
    struct CountingTrigger : EventTrigger {
        int ownClicks = 0;
        void OnPointerClick(PointerEventData& d) override {
            EventTrigger::OnPointerClick(d);
            ++ownClicks;
        }
    };
    auto* trigger = go->AddComponent<CountingTrigger>();
    std::vector<std::string> log;
    trigger->AddTrigger(EventTriggerType::PointerClick, [&](PointerEventData&) { log.push_back("click1"); });
    trigger->AddTrigger(EventTriggerType::PointerClick, [&](PointerEventData&) { log.push_back("click2"); });
    trigger->AddTrigger(EventTriggerType::PointerDown, [&](PointerEventData& d) {
        log.push_back("down at " + std::to_string(int(d.position.x)));
    });
    trigger->AddTrigger(EventTriggerType::Select, [&](PointerEventData&) { log.push_back("never"); });

    u.events.PointerDown({40, 40});
    u.events.PointerUp({40, 40});
    EXPECT_EQ(log, (std::vector<std::string>{"down at 40", "click1", "click2"}));
    EXPECT_EQ(trigger->ownClicks, 1);
    EXPECT_EQ(trigger->triggers.size(), 3u);
}

TEST(EventSystem, HandlersMayDestroyOrHideWhatIsUnderThePointer) {
    UiScene u;
    std::vector<std::string> log;
    GameObject* under = uitest::MakeImage(u.scene, u.canvas, "Under", 0, 0, 100, 100);
    under->AddComponent<Probe>(&log);
    GameObject* top = uitest::MakeImage(u.scene, u.canvas, "Top", 0, 0, 100, 100);
    auto* button = top->AddComponent<Button>();
    top->AddComponent<Probe>(&log);
    // The click destroys its own object at once; the listeners after it do not run,
    // nor do the other handlers on the object, and the pointer lifts cleanly.
    int laterListener = 0;
    button->onClick.AddListener([&] { u.scene.DestroyImmediate(top); });
    button->onClick.AddListener([&] { ++laterListener; });
    u.events.PointerDown({50, 50});
    EXPECT_EQ(u.events.PointerUp({50, 50}), top);
    EXPECT_EQ(laterListener, 0);
    EXPECT_EQ(std::find(log.begin(), log.end(), "Top:click"), log.end());
    EXPECT_EQ(u.scene.Find("Top"), nullptr);
    EXPECT_FALSE(u.events.IsPointerOverGameObject());

    // A down handler that hides the panel it pressed: the release clicks nothing.
    log.clear();
    auto* trigger = under->AddComponent<EventTrigger>();
    trigger->AddTrigger(EventTriggerType::PointerDown, [&](PointerEventData&) { under->SetActive(false); });
    u.events.PointerDown({50, 50});
    EXPECT_EQ(u.events.PointerUp({50, 50}), nullptr);
    EXPECT_EQ(std::find(log.begin(), log.end(), "Under:click"), log.end());

    // A trigger callback destroying its own object stops that trigger's other callbacks.
    under->SetActive(true);
    trigger->triggers.clear();
    int after = 0;
    trigger->AddTrigger(EventTriggerType::PointerClick,
                        [&](PointerEventData&) { u.scene.DestroyImmediate(under); });
    trigger->AddTrigger(EventTriggerType::PointerClick, [&](PointerEventData&) { ++after; });
    u.events.PointerDown({50, 50});
    u.events.PointerUp({50, 50});
    EXPECT_EQ(after, 0);
    EXPECT_EQ(u.scene.Find("Under"), nullptr);
}

TEST(EventSystem, PointersAreTrackedApartAndReportWhetherTheyAreOverUi) {
    UiScene u;
    GameObject* a = uitest::MakeImage(u.scene, u.canvas, "A", 0, 0, 100, 100);
    auto* button = a->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    EXPECT_FALSE(u.events.IsPointerOverGameObject());
    u.events.PointerDown({50, 50}, 0);
    u.events.PointerDown({500, 500}, 1);  // a second finger on empty screen
    EXPECT_TRUE(u.events.IsPointerOverGameObject(0));
    EXPECT_FALSE(u.events.IsPointerOverGameObject(1));
    EXPECT_TRUE(u.events.IsPointerOverGameObject());
    EXPECT_TRUE(button->IsPointerInside());
    EXPECT_EQ(u.events.PointerUp({500, 500}, 1), nullptr);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(u.events.PointerUp({50, 50}, 0), a);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(u.events.IsPointerOverGameObject());  // lifted fingers hover nothing
    EXPECT_FALSE(button->IsPointerInside());

    // A cancelled press never clicks; a hovering pointer does not press.
    u.events.PointerDown({50, 50}, 3);
    u.events.CancelPointer(3);
    EXPECT_FALSE(button->IsPressed());
    u.events.PointerMove({50, 50}, 4);
    EXPECT_TRUE(u.events.IsPointerOverGameObject(4));
    EXPECT_EQ(u.events.PointerUp({50, 50}, 4), nullptr);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(u.events.IsPointOverUi({10, 10}));
    EXPECT_FALSE(u.events.IsPointOverUi({900, 10}));
}
