// Touches and the mouse reach the UI through the real EventSystem: a scripted tap on a
// button clicks it, a drag does not, and "is the pointer over a control" is answered
// from the same input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/host/HeadlessHost.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerHandlers.h"
#include "engine_ui/UiTestHelpers.h"

using namespace engine;

namespace {

// A list that scrolls when dragged, as the song list does.
class DragPanel : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    void OnBeginDrag(PointerEventData&) override { log.push_back("begin"); }
    void OnDrag(PointerEventData& d) override { dragged += d.delta.x; }
    void OnEndDrag(PointerEventData&) override { log.push_back("end"); }
    std::vector<std::string> log;
    float dragged = 0.0f;
};

// A screen with a button at [440, 640] x [1100, 1200] (centre (540, 1150)) inside a
// panel covering the lower half, which may be made draggable.
struct UiRig {
    HeadlessHost host;
    Input& input = host.GetInput();
    EventSystem events{host.GetScene()};
    InputScript script;
    GameObject* panel = nullptr;
    Button* button = nullptr;
    int clicks = 0;
    static constexpr Vector2 kCentre{540, 1150};

    UiRig() {
        Scene& scene = host.GetScene();
        scene.SetService<EventSystem>(&events);
        GameObject* canvas = uitest::MakeCanvas(scene, "Canvas", 0);
        panel = uitest::MakeImage(scene, canvas, "Panel", 0, 0, 1080, 1300);
        GameObject* b = uitest::MakeImage(scene, panel, "PlayButton", 440, 1100, 200, 100);
        button = b->AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
        input.AddSource(&script);
    }
    ~UiRig() {
        input.RemoveSource(&script);
        host.GetScene().SetService<EventSystem>(nullptr);
    }
};

}  // namespace

TEST(UiFeed, AScriptedTapOnAButtonClicksIt) {
    UiRig r;
    r.script.Tap(1, 0, UiRig::kCentre);
    r.host.RunFrame();
    EXPECT_FALSE(r.input.IsPointerOverGameObject(0));  // no finger yet
    r.host.RunFrame();
    EXPECT_EQ(r.clicks, 0);  // pressed, not yet released
    EXPECT_TRUE(r.input.IsPointerOverGameObject(0));
    EXPECT_TRUE(r.input.IsPointerOverGameObject());
    ASSERT_NE(r.events.GetPointerData(0), nullptr);  // the finger id is the pointer id
    EXPECT_TRUE(r.events.GetPointerData(0)->pressed);
    r.host.RunFrame();
    EXPECT_EQ(r.clicks, 1);
    // Still answered on the frame the finger lifts, though the event system let go of it.
    EXPECT_EQ(r.input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(r.input.IsPointerOverGameObject(0));
    r.host.RunFrames(3);
    EXPECT_EQ(r.clicks, 1);
    EXPECT_FALSE(r.input.IsPointerOverGameObject(0));  // the finger is gone
}

TEST(UiFeed, ATapBesideTheControlsIsNotOverOne) {
    UiRig r;
    r.script.Down(0, 0, {540, 2000});  // above the panel: nothing there
    r.host.RunFrame();
    EXPECT_EQ(r.input.GetTouchCount(), 1);
    EXPECT_FALSE(r.input.IsPointerOverGameObject(0));
    EXPECT_FALSE(r.input.IsPointerOverGameObject());
    r.script.Up(1, 0);
    r.host.RunFrame();
    EXPECT_EQ(r.clicks, 0);
}

TEST(UiFeed, ADragDoesNotClick) {
    struct Case {
        const char* label;
        bool draggablePanel;
        Vector2 dragTo;
        int expectedClicks;
    };
    const Case cases[] = {
        {"dragged off the button and released beside it", false, {540, 1400}, 0},
        {"dragging the list it sits in, released over the button", true, {600, 1150}, 0},
        {"a jitter under the drag threshold is still a tap", true, {544, 1147}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        UiRig r;
        DragPanel* list = c.draggablePanel ? r.panel->AddComponent<DragPanel>() : nullptr;
        r.script.Down(0, 0, UiRig::kCentre).DragTo(1, 0, c.dragTo, 6).Up(7, 0);
        r.host.RunFrames(9);
        EXPECT_EQ(r.clicks, c.expectedClicks);
        if (list != nullptr && c.expectedClicks == 0) {
            EXPECT_EQ(list->log, (std::vector<std::string>{"begin", "end"}));
            EXPECT_GT(list->dragged, 0.0f);
        }
    }
}

TEST(UiFeed, TheSteeringFingerOverTheControlsIsReportedWhileItMoves) {
    UiRig r;
    // A drag that starts above the panel (over nothing), crosses the button and leaves.
    r.script.Down(0, 0, {540, 1600}).DragTo(1, 0, {540, 1150}, 2).DragTo(3, 0, {540, 1600}, 1).Up(4, 0);
    std::vector<bool> over;
    for (int f = 0; f < 5; ++f) {
        r.host.RunFrame();
        over.push_back(r.input.IsPointerOverGameObject(r.input.GetTouch(0).fingerId));
    }
    // y = 1600, 1375 (above the panel), 1150 (the button), 1600, lifted at 1600.
    EXPECT_EQ(over, (std::vector<bool>{false, false, true, false, false}));
    EXPECT_EQ(r.clicks, 0);  // the press began over nothing
}

TEST(UiFeed, AFingerHeldStillKeepsTheAnswerOfItsLastEvent) {
    UiRig r;
    // Pressed on the button, held still for frames 1-3, then moved a little on frame 4.
    r.script.Down(0, 0, UiRig::kCentre).DragTo(4, 0, UiRig::kCentre + Vector2{5, 0}, 1).Up(6, 0);
    r.host.RunFrames(2);
    ASSERT_TRUE(r.input.IsPointerOverGameObject(0));
    r.panel->SetActive(false);  // the controls go away under the still finger
    r.host.RunFrame();
    EXPECT_TRUE(r.input.IsPointerOverGameObject(0)) << "no hit test without a pointer event";
    r.host.RunFrames(2);
    EXPECT_FALSE(r.input.IsPointerOverGameObject(0)) << "the move found nothing under the finger";
    EXPECT_FALSE(r.input.IsPointerOverGameObject());
}

TEST(UiFeed, TheMouseClicksAndHovers) {
    UiRig r;
    r.script.MouseMove(0, {540, 2000});
    r.script.MouseMove(1, UiRig::kCentre);
    r.script.MouseDown(2, 0, UiRig::kCentre).MouseUp(3, 0, UiRig::kCentre);
    r.script.MouseDown(4, 1, UiRig::kCentre)
        .MouseUp(5, 1, UiRig::kCentre);  // the right button is not a click
    r.host.RunFrame();
    EXPECT_FALSE(r.input.IsPointerOverGameObject(Input::kMousePointerId));
    r.host.RunFrame();
    EXPECT_TRUE(r.input.IsPointerOverGameObject(Input::kMousePointerId));
    ASSERT_NE(r.events.GetPointerData(Input::kMousePointerId),
              nullptr);  // hover went through the event system
    EXPECT_EQ(r.events.GetPointerData(Input::kMousePointerId)->pointerEnter, &r.button->GetGameObject());
    r.host.RunFrames(4);
    EXPECT_EQ(r.clicks, 1);
    EXPECT_EQ(r.input.GetTouchCount(), 0);  // the mouse is no finger unless asked

    // Acting as a finger, the mouse feeds the UI as that finger instead.
    r.input.SetMouseActsAsTouch(true);
    r.script.Rewind();
    r.host.RunFrames(6);
    EXPECT_EQ(r.clicks, 2);
    EXPECT_NE(r.events.GetPointerData(Input::kMouseFingerId), nullptr);
}

TEST(UiFeed, WithoutAnEventSystemNothingIsOverAControl) {
    HeadlessHost host;
    Input& input = host.GetInput();
    uitest::MakeImage(host.GetScene(), uitest::MakeCanvas(host.GetScene(), "Canvas", 0), "Cover", 0, 0, 1080,
                      2340);
    input.Post(InputEvent::FingerDown(0, {10, 10}));
    host.RunFrame();
    EXPECT_EQ(input.GetTouchCount(), 1);
    EXPECT_FALSE(input.IsPointerOverGameObject(0));
    EXPECT_FALSE(input.IsPointerOverGameObject());
}
