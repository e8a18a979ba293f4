// Layouts using the controls, layout groups, clips and scroll lists: fields and object
// references wired, and references that cannot be resolved refused with their fault.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/host/HeadlessHost.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/IScrollListDelegate.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/ScrollListCellView.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiLayoutLoader.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace engine;

namespace {

// Checks the JSON layout loader from both sides. The first test loads a fixture into a prefab,
// instantiates it in a headless scene, runs a frame and then inspects and taps the resulting
// objects, so what it reads depends on that order. The second feeds small inline layouts to the
// loader and compares error text, then shows that a component type registered by the caller can
// satisfy a reference.
std::string FixturePath(const char* name) {
    // Starts from the path the compiler recorded for this source, so the fixture is looked up
    // beside the test and not in a build folder.
    return (std::filesystem::path(__FILE__).parent_path() / "fixtures" / name).string();
}

// Gives null both when no object has the name and when the object lacks a T, so callers assert on
// the result before using it. Inactive objects are searched too.
template <class T>
T* Get(Scene& scene, const char* name) {
    GameObject* o = scene.FindIncludingInactive(name);
    return o ? o->GetComponent<T>() : nullptr;
}

// Supplies ten rows of 100 units each, enough to overflow the viewport, so the test can see that
// cells are made only for the rows near it.
struct TenRows : IScrollListDelegate {
    Prefab row{"Row", [](GameObject& o) {
                   o.AddComponent<RectTransform>();
                   o.AddComponent<ScrollListCellView>();
               }};
    int GetNumberOfCells(ScrollList&) override { return 10; }
    float GetCellViewSize(ScrollList&, int) override { return 100; }
    ScrollListCellView* GetCellView(ScrollList& list, int, int) override { return list.GetCellView(row); }
};

}  // namespace

TEST(UiLayoutLoaderWidgets, ControlsListsAndGroupsBuildWired) {
    UiLayoutLoader::Result r = UiLayoutLoader::LoadFromFile(FixturePath("settings_and_list.json"), {});
    ASSERT_TRUE(r.Ok()) << r.error;
    HeadlessConfig config;
    config.screenWidth = 1000;
    config.screenHeight = 1000;
    HeadlessHost host(config);
    Scene& scene = host.GetScene();
    EventSystem events(scene);
    // Registered before the prefab is instantiated, so the service is already there for any
    // component that looks it up.
    scene.SetService<EventSystem>(&events);
    ASSERT_NE(scene.Instantiate(r.prefab), nullptr);
    host.RunFrame();

    GameObject* settings = scene.Find("Settings");
    auto* vibration = Get<Toggle>(scene, "Vibration");
    auto* music = Get<Toggle>(scene, "Music");
    ASSERT_TRUE(vibration && music);
    EXPECT_TRUE(vibration->IsOn());
    EXPECT_FALSE(music->IsOn());
    // Both toggles must point at the one group on Settings; the tap further down relies on it to
    // switch Vibration off when Music goes on.
    EXPECT_EQ(vibration->GetGroup(), settings->GetComponent<ToggleGroup>());
    EXPECT_EQ(music->GetGroup(), settings->GetComponent<ToggleGroup>());
    ASSERT_NE(music->graphic, nullptr);
    EXPECT_EQ(&music->graphic->GetGameObject().GetTransform(), music->GetTransform().GetChild(0));
    EXPECT_FALSE(music->graphic->IsEnabled());

    // Laid out by the column: 10 from the top, 20 from the left, 5 between.
    Rect musicRect = RectTransform::GetScreenRectOf(music->GetGameObject());
    // Screen y grows upwards, so the column is measured down from 1000: 10 of padding, Vibration's
    // 60, a gap of 5 and Music's own 60 leave a bottom edge at 865.
    EXPECT_EQ(musicRect, Rect(20, 1000 - 10 - 60 - 5 - 60, 200, 60));
    EXPECT_EQ(RectTransform::GetScreenRectOf(*scene.Find("Spacer")).width, 100.0f);  // left alone

    // Tapping the centre of the computed rect, (120, 895), ties layout to input: the toggle has to
    // be hit where the layout put it.
    events.PointerDown(musicRect.Center());
    events.PointerUp(musicRect.Center());
    EXPECT_TRUE(music->IsOn());
    EXPECT_FALSE(vibration->IsOn());

    auto* volume = Get<Slider>(scene, "Volume");
    ASSERT_NE(volume, nullptr);
    // A value of 7 shows that the range was loaded as well, since a slider left at its default
    // range would hold it to 1. The 0.7 fill below fits a range of 0 to 10.
    EXPECT_EQ(volume->GetValue(), 7.0f);
    EXPECT_EQ(volume->fillRect, Get<RectTransform>(scene, "Fill"));
    EXPECT_EQ(volume->handleRect, Get<RectTransform>(scene, "Handle"));
    EXPECT_FLOAT_EQ(volume->fillRect->anchorMax.x, 0.7f);

    auto* search = Get<InputField>(scene, "Search");
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->GetText(), "lo");
    EXPECT_EQ(search->characterLimit, 20);
    ASSERT_NE(search->textComponent, nullptr);
    // The text given to the field has to reach the separate Text component, and being non-empty it
    // also hides the placeholder.
    EXPECT_EQ(search->textComponent->text, "lo");
    EXPECT_FALSE(search->placeholder->IsEnabled());

    auto* scroll = Get<ScrollRect>(scene, "List");
    auto* list = Get<ScrollList>(scene, "List");
    ASSERT_TRUE(scroll && list);
    EXPECT_EQ(scroll->content, Get<RectTransform>(scene, "Content"));
    EXPECT_EQ(scroll->viewport, Get<RectTransform>(scene, "Viewport"));
    EXPECT_EQ(scroll->movementType, ScrollRect::MovementType::Clamped);
    EXPECT_FLOAT_EQ(scroll->decelerationRate, 0.2f);
    // The third member is the top edge, which is why the first row starts at 100 below.
    EXPECT_EQ(list->padding, (RectOffset{0, 0, 100, 0}));
    EXPECT_EQ(list->spacing, 10.0f);
    EXPECT_EQ(Get<RectMask2D>(scene, "Viewport")->padding.top, 72.0f);
    TenRows rows;
    list->SetDelegate(&rows);
    // The delegate must be set first, as the reload takes the row count and sizes from it. The
    // cells are checked straight after, with no frame in between.
    list->ReloadData();
    // Rows at 100, 210, 320, 430 (and 540 in the look-ahead) meet the 500-tall viewport.
    ASSERT_EQ(list->GetActiveCellViews().size(), 5u);
    EXPECT_EQ(list->GetActiveCellViews()[0]->GetTransform().GetParent(),
              &scene.Find("Content")->GetTransform());
    // The viewport's top edge is at 500, and the 100 of top padding puts the first row's top at
    // 400.
    EXPECT_EQ(RectTransform::GetScreenRectOf(list->GetActiveCellViews()[0]->GetGameObject()).YMax(), 400.0f);

    // Three cells a row, centred in the 330 width, and the fitter grows the grid to two rows.
    auto grid = [&](const char* n) { return RectTransform::GetScreenRectOf(*scene.Find(n)); };
    // Three cells of 100 and two gaps of 15 make exactly 330, so centring leaves no margin: A
    // starts at 0 and C at 230.
    EXPECT_EQ(grid("A"), Rect(0, 150, 100, 50));
    EXPECT_EQ(grid("C"), Rect(230, 150, 100, 50));
    // D wraps to the second row: 150 less a gap of 10 and a height of 50 is 90. Two rows of 50
    // with that gap give the fitted height of 110.
    EXPECT_EQ(grid("D"), Rect(0, 90, 100, 50));
    EXPECT_EQ(Get<RectTransform>(scene, "Grid")->GetRect().height, 110.0f);
}

TEST(UiLayoutLoaderWidgets, BrokenReferencesAndValuesAreRefused) {
    // Splices the arguments in as raw JSON, so each must be a complete array. A is the object
    // under test; its sibling B exists but carries only an Image, which lets a case name a real
    // object of the wrong kind.
    auto layout = [](const std::string& components, const std::string& children = "[]") {
        return R"({"name": "Root", "children": [{"name": "A", "components": )" + components +
               R"(, "children": )" + children + R"(}, {"name": "B", "components": [{"type": "Image"}]}]})";
    };
    struct Case {
        std::string text;
        std::string messagePart;
    };
    // Paths start at the object holding the component, A. So "../B" is its sibling, "/B" starts
    // from the root, and "../.." climbs to Root and then one step too far. The later cases cover
    // wrong JSON types, unknown names and numbers out of range.
    const Case cases[] = {
        {layout(R"([{"type": "Toggle", "graphic": "Nope"}])"),
         "Root/A: Toggle: field 'graphic': no object 'Nope' (no child 'Nope')"},
        {layout(R"([{"type": "Toggle", "graphic": "../C"}])"), "no object '../C' (no child 'C')"},
        {layout(R"([{"type": "Toggle", "group": "../B"}])"),
         "Toggle: field 'group': '../B' has no ToggleGroup"},
        {layout(R"([{"type": "InputField", "textComponent": "/B"}])"), "'/B' has no Text"},
        {layout(R"([{"type": "Toggle", "graphic": "../.."}])"), "'../..' goes above the layout's root"},
        {layout(R"([{"type": "Toggle", "graphic": "X"}])", R"([{"name": "X"}])"), "'X' has no graphic"},
        {layout(R"([{"type": "ScrollRect", "content": 5}])"),
         "ScrollRect: field 'content': expected the path"},
        {layout(R"([{"type": "ScrollRect", "content": ""}])"), "expected the path"},
        {layout(R"([{"type": "ScrollList", "padding": {"up": 3}}])"), "unknown edge 'up'"},
        {layout(R"([{"type": "ScrollList", "padding": [1, 2, 3, 4]}])"), "expected an object of"},
        {layout(R"([{"type": "RectMask2D", "padding": {"top": "x"}}])"), "'top': expected a number"},
        {layout(R"([{"type": "InputField", "characterLimit": -1}])"), "at least 0"},
        {layout(R"([{"type": "GridLayoutGroup", "constraintCount": 0}])"), "at least 1"},
        {layout(R"([{"type": "Slider", "direction": "Up"}])"), "expected one of LeftToRight"},
        {layout(R"([{"type": "ContentSizeFitter", "verticalFit": "Fill"}])"),
         "expected one of Unconstrained"},
        {layout(R"([{"type": "VerticalLayoutGroup", "spacing": true}])"),
         "field 'spacing': expected a number"},
        {layout(R"([{"type": "ScrollRect", "decelerationRate": 2}])"), "from 0 to 1"},
    };
    for (const Case& c : cases) {
        UiLayoutLoader::Result r = UiLayoutLoader::LoadFromText(c.text, {}, "page.json");
        EXPECT_FALSE(r.Ok()) << c.text;
        // A refused layout must not hand back a partly built prefab.
        EXPECT_FALSE(r.prefab.IsValid());
        // Only a part of the message is matched, so most cases leave out the object path in front;
        // the first one pins it.
        EXPECT_NE(r.error.find(c.messagePart), std::string::npos)
            << "expected '" << c.messagePart << "' in: " << r.error;
    }

    // A graphic added by the caller counts as a graphic for a toggle.
    UiLayoutLoader::Options options;
    // The handler sees only JSON, as no object exists yet. It hands back through build the
    // function that later adds the component to the object.
    options.extraComponents["Ring"] = [](const nlohmann::json&, std::function<void(GameObject&)>& build) {
        build = [](GameObject& o) { o.AddComponent<Image>(); };
        return std::string();
    };
    // The same reference to X was refused above with "has no graphic"; here the Image added by
    // Ring makes it resolve.
    UiLayoutLoader::Result ok =
        UiLayoutLoader::LoadFromText(layout(R"([{"type": "Toggle", "graphic": "X"}])",
                                            R"([{"name": "X", "components": [{"type": "Ring"}]}])"),
                                     options);
    ASSERT_TRUE(ok.Ok()) << ok.error;
    Scene scene;
    scene.Instantiate(ok.prefab);
    // No frame has run, so the reference must already be wired when Instantiate returns.
    EXPECT_EQ(Get<Toggle>(scene, "A")->graphic, Get<Image>(scene, "X"));
}
