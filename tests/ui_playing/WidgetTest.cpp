// The shared widgets: the pointer-event hub's listener lists, the click sound of the
// button (silent while the playing screen is open), the slider's release report, the
// two-look toggle, and the shaped images' meshes and hit tests.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiAutomation.h"
#include "engine/ui/UiRaycaster.h"
#include "ui/framework/UIEvent.h"
#include "ui/screens/playing/PlayingPanel.h"
#include "ui/widgets/ButtonTransition.h"
#include "ui/widgets/CircleImage.h"
#include "ui/widgets/EmptyImage.h"
#include "ui/widgets/SimpleRoundedImage.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UISlider.h"
#include "ui/widgets/UIVertexHelper.h"
#include "ui_playing/WidgetFixture.h"

namespace CarGame {
namespace {

using engine::EventTriggerType;
using engine::PointerEventData;
using uitest::WidgetFixture;

// Records which of its methods the hub called.
struct Probe {
    // Holds 1 for each call of A and 2 for each call of B, in call order, so {1, 2, 1} reads as A,
    // B, A.
    std::vector<int> calls;
    void A(PointerEventData&) { calls.push_back(1); }
    void B(PointerEventData&) { calls.push_back(2); }
};

// Builds a new callback on each use. Removal therefore depends on callbacks comparing equal when
// they have the same object and the same method, not on passing the original one back.
UIEvent::Callback On(Probe& p, void (Probe::*m)(PointerEventData&)) {
    return UIEvent::Callback::Bind(&p, m);
}

// Covers UIEvent, the hub component that keeps one callback list per pointer event kind and runs
// that list when the matching handler is called.
class UIEventTest : public WidgetFixture {};

TEST_F(UIEventTest, AddListenerMakesTheHubOnceAndEachKindReachesItsOwnList) {
    engine::GameObject* go = ui->Scene().CreateGameObject("Target");
    Probe p;
    UIEvent::AddListener(*go, EventTriggerType::PointerClick, On(p, &Probe::A));
    UIEvent::AddListener(*go, EventTriggerType::Drag, On(p, &Probe::B));
    std::vector<UIEvent*> hubs;
    // Collects the hubs instead of fetching one, because a single lookup would hide a second hub
    // added by mistake.
    go->GetComponentsInChildren(hubs);
    ASSERT_EQ(hubs.size(), 1u) << "the second call reuses the hub";
    UIEvent* hub = hubs[0];
    EXPECT_EQ(UIEvent::Get(*go), hub);
    EXPECT_EQ(hub->OnPointerClickrNotify.size(), 1u);
    EXPECT_EQ(hub->OnDragNotify.size(), 1u);

    PointerEventData data;
    hub->OnPointerClick(data);
    hub->OnDrag(data);
    hub->OnPointerDown(data);  // nothing listens
    // A ran for the click and B for the drag, each once. The PointerDown delivery left no entry,
    // since its list is empty.
    EXPECT_EQ(p.calls, (std::vector<int>{1, 2}));
}

TEST_F(UIEventTest, EveryPointerKindMapsToItsListAndOtherKindsAreIgnored) {
    struct Case {
        EventTriggerType type;
        // Pointers to members let one loop check each kind against both its list and its handler,
        // so a kind wired to a neighbour's list is caught in its own row.
        std::vector<UIEvent::Callback> UIEvent::*list;
        void (UIEvent::*deliver)(PointerEventData&);
    };
    const Case cases[] = {
        {EventTriggerType::PointerEnter, &UIEvent::OnPointerEnterNotify, &UIEvent::OnPointerEnter},
        {EventTriggerType::PointerExit, &UIEvent::OnPointerExitNotify, &UIEvent::OnPointerExit},
        {EventTriggerType::PointerDown, &UIEvent::OnPointerDownNotify, &UIEvent::OnPointerDown},
        {EventTriggerType::PointerUp, &UIEvent::OnPointerUpNotify, &UIEvent::OnPointerUp},
        {EventTriggerType::PointerClick, &UIEvent::OnPointerClickrNotify, &UIEvent::OnPointerClick},
        {EventTriggerType::Drag, &UIEvent::OnDragNotify, &UIEvent::OnDrag},
        {EventTriggerType::BeginDrag, &UIEvent::OnBeginDragNotify, &UIEvent::OnBeginDrag},
        {EventTriggerType::EndDrag, &UIEvent::OnEndDragNotify, &UIEvent::OnEndDrag},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // A fresh object for each kind, so its hub starts with empty lists and the size of 1 below
        // comes from this row alone.
        engine::GameObject* go = ui->Scene().CreateGameObject("Target");
        Probe p;
        UIEvent::AddListener(*go, c.type, On(p, &Probe::A));
        UIEvent* hub = UIEvent::Get(*go);
        EXPECT_EQ((hub->*c.list).size(), 1u);
        PointerEventData data;
        (hub->*c.deliver)(data);
        EXPECT_EQ(p.calls.size(), 1u);
        // Passes a newly built callback that is equal to the added one, which must be enough to
        // empty the list again.
        UIEvent::RemoveListener(*go, c.type, On(p, &Probe::A));
        EXPECT_TRUE((hub->*c.list).empty());
    }
    engine::GameObject* go = ui->Scene().CreateGameObject("Other");
    Probe p;
    // Scroll is a valid trigger type with no list among the eight. Adding a listener for it must
    // neither fail nor land in one of the other lists.
    UIEvent::AddListener(*go, EventTriggerType::Scroll, On(p, &Probe::A));
    UIEvent* hub = UIEvent::Get(*go);
    for (const Case& c : cases) EXPECT_TRUE((hub->*c.list).empty());
}

TEST_F(UIEventTest, ATwiceAddedListenerRunsTwiceAndRemovalTakesOffTheLastEqualOne) {
    engine::GameObject* go = ui->Scene().CreateGameObject("Target");
    Probe p;
    UIEvent::AddListener(*go, EventTriggerType::PointerClick, On(p, &Probe::A));
    UIEvent::AddListener(*go, EventTriggerType::PointerClick, On(p, &Probe::B));
    UIEvent::AddListener(*go, EventTriggerType::PointerClick, On(p, &Probe::A));
    PointerEventData data;
    UIEvent::Get(*go)->OnPointerClick(data);
    EXPECT_EQ(p.calls, (std::vector<int>{1, 2, 1}));

    // The list is A, B, A. The search runs from the end, so the third entry goes and A, B remains;
    // a search from the front would leave B, A and the next click would record {2, 1}.
    UIEvent::RemoveListener(*go, EventTriggerType::PointerClick, On(p, &Probe::A));
    p.calls.clear();
    UIEvent::Get(*go)->OnPointerClick(data);
    EXPECT_EQ(p.calls, (std::vector<int>{1, 2})) << "the last A went, the first stays";

    // Same method but a different object, so it does not equal either remaining entry. Both parts
    // must match for a removal.
    Probe other;
    UIEvent::RemoveListener(*go, EventTriggerType::PointerClick, On(other, &Probe::A));  // never added
    UIEvent::RemoveListener(*go, EventTriggerType::PointerDown, On(p, &Probe::A));       // other kind
    // Both removals above found nothing, and finding nothing leaves the list as it was: still A
    // and B.
    EXPECT_EQ(UIEvent::Get(*go)->OnPointerClickrNotify.size(), 2u);
}

TEST_F(UIEventTest, RemovingFromAnObjectThatNeverHadAHubAddsNothing) {
    engine::GameObject* go = ui->Scene().CreateGameObject("Plain");
    Probe p;
    UIEvent::RemoveListener(*go, EventTriggerType::PointerClick, On(p, &Probe::A));
    // Removal must look the hub up without creating it. Both places are checked: the component on
    // the object and the Hubs() registry keyed by the object.
    EXPECT_EQ(go->GetComponent<UIEvent>(), nullptr);
    EXPECT_EQ(UIEvent::Hubs().count(go), 0u);
}

TEST_F(UIEventTest, LayoutTriggersRunBeforeTheCodeListeners) {
    engine::GameObject* go = ui->Scene().CreateGameObject("Target");
    std::vector<int> order;
    Probe p;
    UIEvent::AddListener(*go, EventTriggerType::PointerUp, On(p, &Probe::A));
    // Added after the code listener and still expected to run first, so the order depends on the
    // kind of listener and not on when it was added.
    UIEvent::Get(*go)->AddTrigger(EventTriggerType::PointerUp, [&](PointerEventData&) {
        EXPECT_TRUE(p.calls.empty()) << "the trigger runs first";
        order.push_back(0);
    });
    PointerEventData data;
    UIEvent::Get(*go)->OnPointerUp(data);
    // Guards the check inside the lambda: if the trigger never ran, that expectation would never
    // be evaluated and the test would pass without proving anything.
    EXPECT_EQ(order.size(), 1u);
    EXPECT_EQ(p.calls.size(), 1u);
}

TEST_F(UIEventTest, AClickThroughHitTestingReachesTheHubOnALayoutObject) {
    engine::GameObject* screen = Place(R"([ { "name": "Area", "components": [
        { "type": "RectTransform", "sizeDelta": [200, 200] }, { "type": "EmptyImage" }, { "type": "UIEvent" },
        { "type": "Button" } ] } ])");
    ASSERT_NE(screen, nullptr);
    engine::GameObject* area = ui->Scene().Find("Area");
    Probe p;
    UIEvent::AddListener(*area, EventTriggerType::PointerClick, On(p, &Probe::A));
    UIEvent::AddListener(*area, EventTriggerType::PointerDown, On(p, &Probe::B));
    ASSERT_TRUE(engine::UiAutomation::ClickByName(ui->Scene(), "Area"));
    // The automated click sends a press before the click, so B (2) comes before A (1) even though
    // the click listener was added first.
    EXPECT_EQ(p.calls, (std::vector<int>{2, 1}));
}

// Covers UIButton, which adds an ID and a click sound to the engine's button. ClickSounds() from
// the fixture counts the effect sources now playing that clip.
class UIButtonTest : public WidgetFixture {};

TEST_F(UIButtonTest, AClickRunsTheListenersThenPlaysTheClickSound) {
    ASSERT_NE(Place(R"([ { "name": "Btn", "components": [
        { "type": "RectTransform", "sizeDelta": [200, 100] }, { "type": "Image" },
        { "type": "UIButton", "ID": 7 } ] } ])"),
              nullptr);
    // FindButton returns the engine's base type, so the cast shows that the layout type "UIButton"
    // really built the derived class with its ID field.
    auto* button = dynamic_cast<UIButton*>(engine::UiAutomation::FindButton(ui->Scene(), "Btn"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->ID, 7);
    int clicks = 0;
    // Starts at -1 so that a listener that never ran cannot be mistaken for one that ran and heard
    // no sound.
    int soundsDuringListener = -1;
    button->onClick.AddListener([&] {
        ++clicks;
        // Sampled inside the listener, the only moment that can tell whether the sound starts
        // before or after the listeners run.
        soundsDuringListener = ClickSounds();
    });
    ASSERT_TRUE(engine::UiAutomation::ClickByName(ui->Scene(), "Btn"));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(soundsDuringListener, 0) << "the sound follows the listeners";
    EXPECT_EQ(ClickSounds(), 1);
}

TEST_F(UIButtonTest, ButtonsAreSilentWhileThePlayingScreenIsOpenAndSoundAgainAfterItCloses) {
    // The widget fixture does not register the playing panels itself, so this test has to do it
    // before opening one.
    RegisterPlayingPanels(*ui->manager);
    ASSERT_NE(Place(R"([ { "name": "Btn", "components": [
        { "type": "RectTransform", "sizeDelta": [200, 100] }, { "type": "Image" }, { "type": "UIButton" } ] } ])"),
              nullptr);
    PlayingPanel* playing = ui->manager->OpenPanel<PlayingPanel>();
    ASSERT_TRUE(ui->RunUntilOpen(playing));
    // The playing screen's sub-panels are hidden by scale, so the button stays reachable.
    auto* button = engine::UiAutomation::FindButton(ui->Scene(), "Btn");
    ASSERT_NE(button, nullptr);
    // Hands the click straight to the button, so the result does not depend on what the raycaster
    // would find on top. The temporary event data lives until the end of the statement, which
    // covers the whole call.
    button->OnPointerClick(*std::make_unique<PointerEventData>());
    EXPECT_EQ(ClickSounds(), 0);

    playing->Close();
    button->OnPointerClick(*std::make_unique<PointerEventData>());
    // No frame is run after Close(), so the sound must be back at once. A count of 1 also confirms
    // that the silent click did not leave a late sound behind.
    EXPECT_EQ(ClickSounds(), 1);
}

// Covers UISlider: the callback for the end of a change, and the wiring of its parts from a
// layout.
class UISliderTest : public WidgetFixture {};

TEST_F(UISliderTest, ReleasingReportsTheCurrentValueOnceAndNothingWithoutACallback) {
    engine::GameObject* go = ui->Scene().CreateGameObject("Slider");
    go->AddComponent<engine::RectTransform>();
    UISlider* slider = go->AddComponent<UISlider>();
    PointerEventData data;
    slider->SetValue(0.25f);
    // The callback is still unset here, so the release must check for that before calling it.
    slider->OnPointerUp(data);  // no callback: nothing to call

    struct Sink {
        std::vector<float> got;
        void End(float v) { got.push_back(v); }
    } sink;
    // A single callback that is assigned, not a list that is added to; a second assignment would
    // replace this one.
    slider->onValueChangeEnd = Action<float>::Bind(&sink, &Sink::End);
    slider->SetValue(0.75f);
    EXPECT_TRUE(sink.got.empty()) << "changes while dragging are not reported";
    slider->OnPointerUp(data);
    // One entry only: the earlier release at 0.25 is not delivered late. Comparing floats exactly
    // works because 0.75 has an exact binary form and is passed through unchanged.
    EXPECT_EQ(sink.got, (std::vector<float>{0.75f}));
}

TEST_F(UISliderTest, TheLayoutWiresFillAndHandleBelowTheSlider) {
    ASSERT_NE(Place(R"([ { "name": "Volume", "components": [
        { "type": "RectTransform", "sizeDelta": [400, 40] },
        { "type": "UISlider", "minValue": 0, "maxValue": 10, "wholeNumbers": true, "value": 4,
          "fillRect": "Area/Fill", "handleRect": "Handle" } ],
        "children": [ { "name": "Area", "components": [ { "type": "RectTransform" } ],
                        "children": [ { "name": "Fill", "components": [ { "type": "RectTransform" } ] } ] },
                      { "name": "Handle", "components": [ { "type": "RectTransform" } ] } ] } ])"),
              nullptr);
    UISlider* slider = ui->Scene().Find("Volume")->GetComponent<UISlider>();
    ASSERT_NE(slider, nullptr);
    // The layout gives paths relative to the slider's own object: "Area/Fill" goes down two levels
    // and "Handle" one. The comparison is by pointer, so a different RectTransform would not pass.
    EXPECT_EQ(slider->fillRect, ui->Scene().Find("Fill")->GetComponent<engine::RectTransform>());
    EXPECT_EQ(slider->handleRect, ui->Scene().Find("Handle")->GetComponent<engine::RectTransform>());
    // 4 is whole and lies between 0 and 10, so neither the range nor wholeNumbers may change it.
    EXPECT_FLOAT_EQ(slider->GetValue(), 4.0f);
}

// Needs no fixture or scene, because loading from text only produces a result with either a prefab
// or an error and nothing is instantiated.
TEST(WidgetLayoutTest, UnknownOrWronglyTypedFieldsRefuseTheLayoutNamingTheField) {
    const auto options = UISceneBuilder::LayoutOptions(nullptr);
    auto load = [&](const std::string& component) {
        return engine::UiLayoutLoader::LoadFromText(R"({ "name": "X", "components": [ )" + component + " ] }",
                                                    options, "bad");
    };
    // Field names are case-sensitive: the field is "ID", so "Id" is refused as unknown instead of
    // being silently ignored.
    EXPECT_NE(load(R"({ "type": "UIButton", "Id": 3 })").error.find("Id"), std::string::npos);
    // "segements" is the field name as the code spells it. The refusal here is about the type,
    // text where a number is needed, and a layout must use this same spelling.
    EXPECT_NE(load(R"({ "type": "CircleImage", "segements": "many" })").error.find("segements"),
              std::string::npos);
    EXPECT_NE(load(R"({ "type": "SimpleRoundedImage", "color": "red" })").error.find("color"),
              std::string::npos);
    // The counterpart to the refusals: known fields with the right types load, and a colour is
    // written as hex with alpha, where a word such as "red" is not accepted.
    EXPECT_TRUE(
        load(R"({ "type": "CircleImage", "fill": false, "thickness": 8, "color": "#FF000080" })").Ok());
}

// Covers ButtonTransition, which switches between two child looks by scale and does not deactivate
// either of them.
class ButtonTransitionTest : public WidgetFixture {};

TEST_F(ButtonTransitionTest, ExactlyOneLookIsShown) {
    ASSERT_NE(Place(R"([ { "name": "Tab", "components": [
        { "type": "RectTransform" }, { "type": "ButtonTransition", "m_SelectedRect": "On", "m_NormalRect": "Off" } ],
        "children": [ { "name": "On", "components": [ { "type": "RectTransform" } ] },
                      { "name": "Off", "components": [ { "type": "RectTransform" } ] } ] } ])"),
              nullptr);
    auto* t = ui->Scene().Find("Tab")->GetComponent<ButtonTransition>();
    ASSERT_NE(t, nullptr);
    ASSERT_NE(t->m_SelectedRect, nullptr);
    ASSERT_NE(t->m_NormalRect, nullptr);
    // Goes on, off and on again, so both directions are exercised and the last step shows that the
    // selected look returns after being hidden.
    for (bool selected : {true, false, true}) {
        t->OnSetBtnStyle(selected);
        EXPECT_EQ(t->m_SelectedRect->GetTransform().GetLocalScale().x, selected ? 1.0f : 0.0f);
        EXPECT_EQ(t->m_NormalRect->GetTransform().GetLocalScale().x, selected ? 0.0f : 1.0f);
    }
}

class ShapedImageTest : public WidgetFixture {
protected:
    // An image of that size on the overlay canvas, centred on the screen.
    template <class T>
    T* Make(const char* type, float w, float h) {
        // std::to_string writes 100 as "100.000000", which is a valid JSON number, so the text can
        // be placed in the layout as it is.
        const std::string size = "[" + std::to_string(w) + ", " + std::to_string(h) + "]";
        Place(R"([ { "name": "Shape", "components": [ { "type": "RectTransform", "sizeDelta": )" + size +
              R"( }, { "type": ")" + type + R"(" } ] } ])");
        // The result of Place is not used. If the layout was refused, no "Shape" exists and null
        // is returned, which is why callers assert on the pointer before using it.
        engine::GameObject* go = ui->Scene().Find("Shape");
        return go == nullptr ? nullptr : go->GetComponent<T>();
    }
    // In screen pixels, the space that hit tests work in. Call it only after Make has succeeded,
    // since the found object is used without a null check.
    engine::Vector2 Centre() const {
        return engine::RectTransform::GetScreenRectOf(*ui->Scene().Find("Shape")).Center();
    }
    // Only the sizes are filled in, with no pixel data. The ring tests need a sprite that is not
    // null, as its presence is what switches on hit testing by shape.
    static std::shared_ptr<engine::Sprite> SomeSprite() {
        auto s = std::make_shared<engine::Sprite>();
        s->texture = std::make_shared<engine::Texture>();
        s->texture->width = 64;
        s->texture->height = 64;
        s->width = 64;
        s->height = 64;
        return s;
    }
};

TEST_F(ShapedImageTest, EmptyImageDrawsNothingButTakesPointerEvents) {
    EmptyImage* image = Make<EmptyImage>("EmptyImage", 100, 100);
    ASSERT_NE(image, nullptr);
    UIVertexHelper vh;
    // A leftover vertex, so that the zero below proves OnPopulateMesh clears the helper and does
    // not merely add nothing to it.
    vh.AddVert({}, {}, {});
    image->OnPopulateMesh(vh);
    EXPECT_EQ(vh.GetCurrentVertCount(), 0);
    EXPECT_EQ(image->color.a, 0.0f);
    int clicks = 0;
    engine::GameObject* go = ui->Scene().Find("Shape");
    struct C {
        int* n;
        void On(PointerEventData&) { ++*n; }
    } c{&clicks};
    UIEvent::AddListener(*go, EventTriggerType::PointerClick, UIEvent::Callback::Bind(&c, &C::On));
    go->AddComponent<engine::Button>();
    EXPECT_TRUE(engine::UiAutomation::ClickByName(ui->Scene(), "Shape"));
    EXPECT_EQ(clicks, 1);
}

TEST_F(ShapedImageTest, DiscAndRingTriangleCountsFollowFillPercent) {
    CircleImage* c = Make<CircleImage>("CircleImage", 100, 100);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->image, c);
    struct Case {
        bool fill;
        float percent;
        // A full circle has 30 rim points. A disc adds one centre vertex: 31 when full, 15 + 1 =
        // 16 at half. A ring has each rim point twice, outer and inner: 60 when full, 30 at half.
        int vertices;
        // A disc has one triangle per gap between rim points and a ring has two. Half a circle has
        // 15 points and so 14 gaps, giving 14 or 28. The full circle also joins the last point to
        // the first, giving 30 or 60.
        int triangles;
    };
    const Case cases[] = {
        {true, 1.0f, 31, 30},   // closed disc
        {true, 0.5f, 16, 14},   // half disc, no closing triangle
        {false, 1.0f, 60, 60},  // closed ring
        {false, 0.5f, 30, 28},  // half ring
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.fill) + " " + std::to_string(k.percent));
        c->fill = k.fill;
        c->fillPercent = k.percent;
        UIVertexHelper vh;
        c->OnPopulateMesh(vh);
        EXPECT_EQ(vh.GetCurrentVertCount(), k.vertices);
        EXPECT_EQ(vh.GetTriangleCount(), k.triangles);
        // An index equal to or above the vertex count would point outside the mesh.
        for (int i : vh.triangles) ASSERT_LT(i, vh.GetCurrentVertCount());
        // Works back from the vertex counts: a disc leaves out its centre, 31 - 1 = 30, and a ring
        // halves, 60 / 2 = 30. The same component goes through all four cases, so exact sizes also
        // show that these lists are rebuilt and not appended to.
        EXPECT_EQ(c->outterVertices.size(), static_cast<size_t>(k.fill ? k.vertices - 1 : k.vertices / 2));
        EXPECT_EQ(c->innerVertices.size(), k.fill ? 0u : static_cast<size_t>(k.vertices / 2));
    }
    c->fill = true;
    c->fillPercent = 1.0f;
    UIVertexHelper vh;
    c->OnPopulateMesh(vh);
    // Vertex 0 is the disc's centre, so index 1 is the first rim point. With the pivot in the
    // middle, 0.5 * 100 gives 50.
    EXPECT_FLOAT_EQ(vh.vertices[1].position.x, 50.0f) << "outer radius = pivot x * width, first at angle 0";
    EXPECT_NEAR(vh.vertices[1].position.y, 0.0f, 1e-4f);
}

// The allowed range is 0 to half the width, here 80 / 2 = 40, so 100 becomes 40 and -3 becomes 0.
// Assigning the field does not clamp it; that happens when a frame runs.
TEST_F(ShapedImageTest, ThicknessIsPulledIntoRangeOnTheNextFrame) {
    CircleImage* c = Make<CircleImage>("CircleImage", 80, 80);
    ASSERT_NE(c, nullptr);
    c->thickness = 100.0f;
    ui->Run(1);
    EXPECT_FLOAT_EQ(c->thickness, 40.0f);
    c->thickness = -3.0f;
    ui->Run(1);
    EXPECT_FLOAT_EQ(c->thickness, 0.0f);
}

TEST_F(ShapedImageTest, ARingIsHitOnlyBetweenItsRimsAndWithoutASpriteEverywhere) {
    CircleImage* c = Make<CircleImage>("CircleImage", 100, 100);
    ASSERT_NE(c, nullptr);
    c->fill = false;
    c->thickness = 10.0f;
    UIVertexHelper vh;
    // The hit test uses the outlines stored by the last mesh build, so the mesh has to be built
    // after fill and thickness are set and before the first shape test.
    c->OnPopulateMesh(vh);
    const engine::Vector2 centre = Centre();
    // Screen pixels per layout unit: the shape is 100 units wide, so its width on screen divided
    // by 100 converts the local offsets used below, whatever scale the canvas applies.
    const float scale = engine::RectTransform::GetScreenRectOf(*ui->Scene().Find("Shape")).width / 100.0f;
    // The 0.3 units upwards keep the point off the horizontal line through the centre, on which
    // the rim point at angle 0 lies, so the result does not hang on a line that passes exactly
    // through a vertex.
    auto at = [&](float localX) {
        return engine::Vector2{centre.x + localX * scale, centre.y + 0.3f * scale};
    };
    EXPECT_TRUE(c->IsRaycastLocationValid(at(0.0f))) << "no sprite: the whole rectangle";
    c->sprite = SomeSprite();
    EXPECT_FALSE(c->IsRaycastLocationValid(at(0.0f))) << "the hole";
    // The outer radius is 50 and the thickness 10, so the ring covers 40 to 50 units from the
    // centre: 45 is on it, 35 falls in the hole.
    EXPECT_TRUE(c->IsRaycastLocationValid(at(45.0f))) << "on the ring";
    EXPECT_TRUE(c->IsRaycastLocationValid(at(-45.0f)));
    EXPECT_FALSE(c->IsRaycastLocationValid(at(35.0f))) << "inside the inner rim";

    c->fill = true;
    // Changing fill alone leaves the stored ring outlines in place; this rebuild replaces them
    // with the disc's. Then 35, a miss before, becomes a hit.
    c->OnPopulateMesh(vh);
    EXPECT_TRUE(c->IsRaycastLocationValid(at(0.0f))) << "a disc is hit at its centre";
    EXPECT_TRUE(c->IsRaycastLocationValid(at(35.0f)));
}

TEST_F(ShapedImageTest, TheRaycasterFindsARingWithASpriteOnlyOnTheRing) {
    CircleImage* c = Make<CircleImage>("CircleImage", 100, 100);
    ASSERT_NE(c, nullptr);
    c->fill = false;
    c->thickness = 10.0f;
    c->sprite = SomeSprite();
    ui->Run(1);  // nobody builds the mesh by hand: the frame does
    const engine::Vector2 centre = Centre();
    const float scale = engine::RectTransform::GetScreenRectOf(*ui->Scene().Find("Shape")).width / 100.0f;
    // Goes through the whole raycaster and not just the shape's own test. Hitting nothing and
    // hitting some other object both count as a miss.
    auto hit = [&](float localX) {
        const engine::RaycastResult r =
            engine::UiRaycaster::Raycast(ui->Scene(), {centre.x + localX * scale, centre.y + 0.3f * scale});
        return r.gameObject != nullptr && r.gameObject->GetName() == "Shape";
    };
    EXPECT_TRUE(hit(45.0f)) << "on the ring";
    EXPECT_TRUE(hit(-45.0f));
    EXPECT_FALSE(hit(0.0f)) << "the hole";

    // A change shows from the next frame on.
    c->fill = true;
    // The hit test follows the last built mesh, so the centre only becomes solid once this frame
    // has rebuilt it.
    ui->Run(1);
    EXPECT_TRUE(hit(0.0f)) << "a disc is hit at its centre";
}

TEST_F(ShapedImageTest, RoundedRadiusIsBoundedByTheRectangleAndCornersUseTriangleNum) {
    SimpleRoundedImage* r = Make<SimpleRoundedImage>("SimpleRoundedImage", 60, 40);
    ASSERT_NE(r, nullptr);
    r->Radius = 100.0f;
    // Half the shorter side is the limit: 40 / 2 = 20, so 100 is drawn as 20, and -5 below is
    // drawn as 0. No frame is needed in between, unlike CircleImage's thickness.
    EXPECT_FLOAT_EQ(r->DrawnRadius(), 20.0f);
    r->Radius = -5.0f;
    EXPECT_FLOAT_EQ(r->DrawnRadius(), 0.0f);

    struct Case {
        int asked;
        int used;
    };
    // 4 lies within the limits and is used as it stands; 0 is raised to the minimum and 50 is
    // lowered to the maximum.
    for (const Case k : {Case{4, 4}, Case{0, SimpleRoundedImage::MinTriangleNum},
                         Case{50, SimpleRoundedImage::MaxTriangleNum}}) {
        SCOPED_TRACE(k.asked);
        // Drawn as 20, so on a 60 by 40 shape the arcs are centred at x = 10 or -10 and y = 0,
        // from 30 - 20 and 20 - 20. The last loop measures from there: an uncut corner at (30, 20)
        // would be about 28.3 away, beyond the radius, and would fail.
        r->Radius = 100.0f;
        r->TriangleNum = k.asked;
        UIVertexHelper vh;
        r->OnPopulateMesh(vh);
        // Six triangles make up the body and each of the four corners adds its own fan: with 4 per
        // corner, 6 + 16 = 22.
        EXPECT_EQ(vh.GetTriangleCount(), 6 + 4 * k.used);
        // The limits start reversed, so the first vertex replaces all four and an empty mesh would
        // fail the checks below.
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (const UIVertex& v : vh.vertices) {
            minX = std::min(minX, v.position.x);
            maxX = std::max(maxX, v.position.x);
            minY = std::min(minY, v.position.y);
            maxY = std::max(maxY, v.position.y);
        }
        // Rounding must not shrink the shape: the mesh still reaches all four sides of the 60 by
        // 40 rectangle, measured from its centre.
        EXPECT_NEAR(minX, -30.0f, 1e-4f);
        EXPECT_NEAR(maxX, 30.0f, 1e-4f);
        EXPECT_NEAR(minY, -20.0f, 1e-4f);
        EXPECT_NEAR(maxY, 20.0f, 1e-4f);
        // No corner point lies beyond the radius-20 arcs: the rectangle's corners are cut.
        for (const UIVertex& v : vh.vertices)
            EXPECT_FALSE(std::abs(v.position.x) > 10.0f + 1e-3f && std::abs(v.position.y) > 0.0f + 1e-3f &&
                         std::hypot(std::abs(v.position.x) - 10.0f, std::abs(v.position.y)) > 20.0f + 1e-3f);
    }
}

}  // namespace
}  // namespace CarGame
