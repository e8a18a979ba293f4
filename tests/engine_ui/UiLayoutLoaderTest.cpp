// UI templates from JSON layouts: a sample panel built, measured and clicked, and broken
// layouts refused with a message that points at the fault.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAutomation.h"
#include "engine/ui/UiLayoutLoader.h"

using namespace engine;

namespace {

// Loads JSON layouts into prefabs, instantiates them in a scene and checks the resulting objects,
// their screen rectangles and their clicks. Assets supplies the lookups that turn sprite and
// texture names into objects, and Get fetches a component from a named object. A load returns a
// result whose error, warnings and prefab are checked before anything is instantiated. Missing
// sprites and unknown layer names still give a usable prefab, while structural faults give an
// error and no prefab.
std::string FixturePath(const char* name) {
    // Built from the path the compiler was given for this source file, so fixtures are read from
    // the source tree; if that path is relative, the result depends on the working directory.
    return (std::filesystem::path(__FILE__).parent_path() / "fixtures" / name).string();
}

// Sprites by name, as an atlas would serve them; "bar_fill" is missing on purpose.
struct Assets {
    std::map<std::string, std::shared_ptr<Sprite>> sprites;
    std::shared_ptr<Texture> preview = std::make_shared<Texture>();
    Assets() {
        for (const char* n : {"panel_bg", "button_green", "button_blue"}) {
            auto s = std::make_shared<Sprite>();
            s->name = n;
            s->width = 64;
            s->height = 32;
            sprites[n] = s;
        }
        preview->name = "car_preview";
        preview->isRenderTexture = true;
    }
    // Both lookups capture this, so the Assets object must outlive every use of the returned
    // options.
    UiLayoutLoader::Options Options() {
        UiLayoutLoader::Options o;
        o.sprites = [this](const std::string& n) {
            // Uses find rather than operator[], which would insert an empty entry for a missing
            // name. The null result is what tells the loader that the sprite does not exist.
            auto it = sprites.find(n);
            return it == sprites.end() ? nullptr : it->second;
        };
        o.textures = [this](const std::string& n) { return n == "car_preview" ? preview : nullptr; };
        return o;
    }
};

// Null means either that no object has the name or that it lacks the component, so callers assert
// before dereferencing. Inactive objects are searched too.
template <class T>
T* Get(Scene& scene, const char* name) {
    GameObject* o = scene.FindIncludingInactive(name);
    return o ? o->GetComponent<T>() : nullptr;
}

}  // namespace

TEST(UiLayoutLoader, SamplePanelBuildsWithEveryField) {
    Assets assets;
    UiLayoutLoader::Result r =
        UiLayoutLoader::LoadFromFile(FixturePath("sample_panel.json"), assets.Options());
    ASSERT_TRUE(r.Ok()) << r.error;
    ASSERT_TRUE(r.prefab.IsValid());
    EXPECT_EQ(r.prefab.name, "SamplePanel");
    // A sprite that cannot be found is a warning, not an error: the load still succeeds, and the
    // text gives the object's path and the sprite name. Exactly one is expected, so a further
    // unresolved name would fail here.
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_NE(r.warnings[0].find("SamplePanel/Progress: sprite 'bar_fill' not found"), std::string::npos)
        << r.warnings[0];

    Scene scene;
    GameObject* root = scene.Instantiate(r.prefab);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetName(), "SamplePanel");
    EXPECT_EQ(root->GetLayer(), Layers::NameToLayer("UI"));
    EXPECT_EQ(root->GetTransform().GetChildCount(), 8);
    // Checking a child by index as well as the count pins the sibling order, which decides what is
    // drawn and hit on top.
    EXPECT_EQ(root->GetTransform().GetChild(2)->GetGameObject().GetName(), "ResumeButton");

    auto* canvas = root->GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->renderMode, RenderMode::ScreenSpaceCamera);
    EXPECT_TRUE(canvas->overrideSorting);
    EXPECT_EQ(canvas->sortingOrder, 5);
    EXPECT_EQ(canvas->sortingLayerName, "UI");
    EXPECT_EQ(canvas->planeDistance, 5.0f);
    ASSERT_NE(root->GetComponent<CanvasScaler>(), nullptr);
    EXPECT_EQ(root->GetComponent<CanvasScaler>()->referenceResolution, Vector2(1024, 2048));
    EXPECT_NE(root->GetComponent<CanvasGroup>(), nullptr);

    auto* bg = Get<Image>(scene, "Background");
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->sprite, assets.sprites["panel_bg"]);
    EXPECT_EQ(bg->type, ImageType::Sliced);
    // Black with an alpha byte of 0xB3, which is 179 / 255, about 0.702.
    EXPECT_EQ(bg->color, Color(0, 0, 0, 0xB3 / 255.0f));

    auto* title = Get<Text>(scene, "Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text, "Paused");
    EXPECT_EQ(title->font, "DejaVuSans");
    EXPECT_EQ(title->fontSize, 64);
    EXPECT_EQ(title->alignment, TextAnchor::MiddleCenter);
    EXPECT_EQ(title->color, Color(1, 0.9f, 0.2f, 1));
    EXPECT_FALSE(title->raycastTarget);

    auto* progress = Get<Image>(scene, "Progress");
    ASSERT_NE(progress, nullptr);
    // Only the sprite is left empty; the fill settings from the same component must still be
    // applied.
    EXPECT_EQ(progress->sprite, nullptr);
    EXPECT_EQ(progress->type, ImageType::Filled);
    EXPECT_EQ(progress->fillMethod, FillMethod::Horizontal);
    EXPECT_EQ(progress->fillAmount, 0.25f);

    auto* preview = Get<RawImage>(scene, "CarPreview");
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->texture, assets.preview);
    EXPECT_EQ(preview->uvRect, Rect(0, 0, 1, 0.5f));

    // Hidden by a zero x and y scale rather than by being inactive, unlike DebugButton below.
    EXPECT_EQ(scene.FindIncludingInactive("ConfirmDialog")->GetTransform().GetLocalScale(), Vector3(0, 0, 1));
    GameObject* debug = scene.FindIncludingInactive("DebugButton");
    ASSERT_NE(debug, nullptr);
    // An inactive object is still built with its components, so it can be switched on later.
    EXPECT_FALSE(debug->ActiveSelf());
    EXPECT_NE(debug->GetComponent<Button>(), nullptr);
    // Every layout object is a UI object, listed RectTransform or not.
    for (auto& o : scene.GetObjects()) EXPECT_NE(o->GetComponent<RectTransform>(), nullptr) << o->GetName();

    // Laid out for the default 1080 x 2340 screen (factor 1080 / 1024).
    const float k = 1080.0f / 1024.0f;
    // The factor follows the width: 1080 / 1024 is about 1.055, where the height would give 2340 /
    // 2048, about 1.143. The button's centre is 100 units above the screen's middle, so y is 1170
    // + 105.47 = 1275.47, and its width is 400 units, or 421.875 px.
    Rect resume = Get<RectTransform>(scene, "ResumeButton")->GetScreenRect();
    EXPECT_NEAR(resume.Center().x, 540.0f, 1e-3f);
    EXPECT_NEAR(resume.Center().y, 1170.0f + 100.0f * k, 1e-2f);
    EXPECT_NEAR(resume.width, 400.0f * k, 1e-3f);
    Rect titleRect = Get<RectTransform>(scene, "Title")->GetScreenRect();
    // Screen y grows upwards, so YMax is the top edge: 200 units, about 210.94 px, below the top
    // of the screen.
    EXPECT_NEAR(titleRect.YMax(), 2340.0f - 200.0f * k, 1e-2f);
}

TEST(UiLayoutLoader, SamplePanelButtonsClickThroughHitTesting) {
    Assets assets;
    UiLayoutLoader::Result r =
        UiLayoutLoader::LoadFromFile(FixturePath("sample_panel.json"), assets.Options());
    ASSERT_TRUE(r.Ok()) << r.error;
    Scene scene;
    scene.Instantiate(r.prefab);
    std::string clicked;
    // Each listener copies name, because the loop variable is gone when the click arrives, but
    // refers to clicked, which outlives the clicks.
    for (const char* name : {"ResumeButton", "HomeButton", "ConfirmButton"})
        scene.FindIncludingInactive(name)->GetComponent<Button>()->onClick.AddListener(
            [&clicked, name] { clicked = name; });

    // The label over the resume button belongs to it.
    EXPECT_TRUE(UiAutomation::ClickByName(scene, "ResumeButton"));
    EXPECT_EQ(clicked, "ResumeButton");
    // The two refusals differ by cause: the dialog's zero scale makes its button hidden, while
    // DebugButton is switched off itself.
    EXPECT_NE(UiAutomation::ClickByName(scene, "ConfirmButton").message.find("hidden"), std::string::npos);
    EXPECT_NE(UiAutomation::ClickByName(scene, "DebugButton").message.find("inactive"), std::string::npos);

    // Showing the confirmation sub-panel covers the buttons beneath it.
    scene.Find("ConfirmDialog")->GetTransform().SetLocalScale({1, 1, 1});
    // Restoring the scale is enough to make the dialog take the pointer, so the same change that
    // frees ConfirmButton blocks HomeButton.
    UiAutomation::ClickResult home = UiAutomation::ClickByName(scene, "HomeButton");
    EXPECT_FALSE(home);
    EXPECT_NE(home.message.find("covered by 'ConfirmDialog'"), std::string::npos) << home.message;
    EXPECT_TRUE(UiAutomation::ClickByName(scene, "ConfirmButton"));
    EXPECT_EQ(clicked, "ConfirmButton");
}

TEST(UiLayoutLoader, EachInstanceIsIndependentAndExtraComponentsPlugIn) {
    struct Marker : Component {
        int value = 0;
    };
    UiLayoutLoader::Options options;
    // An extra component is registered as a parser. It returns an error text, empty for success,
    // and on success hands back a build function that adds the component to an object.
    options.extraComponents["Marker"] = [](const nlohmann::json& fields,
                                           std::function<void(GameObject&)>& build) {
        auto v = fields.find("value");
        if (v == fields.end() || !v->is_number_integer()) return std::string("needs an integer \"value\"");
        // Read out now and captured by value, so the build function does not depend on the JSON
        // reference when it runs for each instance.
        int value = v->get<int>();
        build = [value](GameObject& o) { o.AddComponent<Marker>()->value = value; };
        return std::string();
    };
    const char* text = R"({"name": "Cell", "components": [{"type": "Marker", "value": 7},
                                                          {"type": "Text", "text": "a"}]})";
    UiLayoutLoader::Result r = UiLayoutLoader::LoadFromText(text, options);
    ASSERT_TRUE(r.Ok()) << r.error;

    Scene scene;
    GameObject* a = scene.Instantiate(r.prefab);
    GameObject* b = scene.Instantiate(r.prefab);
    ASSERT_NE(a, b);
    EXPECT_EQ(a->GetComponent<Marker>()->value, 7);
    // Text changed on one instance must not reach the other, which would happen if both shared the
    // prefab's component.
    a->GetComponent<Text>()->text = "changed";
    EXPECT_EQ(b->GetComponent<Text>()->text, "a");

    UiLayoutLoader::Result bad =
        UiLayoutLoader::LoadFromText(R"({"name": "Cell", "components": [{"type": "Marker"}]})", options);
    // The parser supplies only the last part; the loader puts the source name, object path and
    // component type in front. With no source name passed, it reads "layout".
    EXPECT_EQ(bad.error, "layout: Cell: Marker: needs an integer \"value\"");
}

TEST(UiLayoutLoader, UnknownLayerNameKeepsTheDefaultLayer) {
    UiLayoutLoader::Result r = UiLayoutLoader::LoadFromText(R"({"name": "P", "layer": "NoSuchLayer"})", {});
    ASSERT_TRUE(r.Ok()) << r.error;
    Scene scene;
    GameObject* o = scene.Instantiate(r.prefab);
    // The misspelt layer does not fail the load; the object stays on layer 0.
    EXPECT_EQ(o->GetLayer(), 0);
}

TEST(UiLayoutLoader, BrokenLayoutsAreRefusedWithTheirFault) {
    // 200 nested lists are valid JSON, so only the depth limit of 96 can refuse them.
    std::string deepJson = std::string(200, '[') + std::string(200, ']');
    // L0 plus 40 nested children makes 41 objects, over the limit of 32. With the 40 lists between
    // them the JSON is 81 levels deep, under 96, so the object limit is the one that trips.
    std::string deepObjects = R"({"name": "L0")";
    for (int i = 1; i <= 40; ++i) deepObjects += R"(, "children": [{"name": "L)" + std::to_string(i) + "\"";
    // Each pass closes one child and the list holding it; the last brace closes L0.
    for (int i = 1; i <= 40; ++i) deepObjects += "}]";
    deepObjects += "}";

    struct Case {
        std::string text;
        std::string messagePart;
    };
    // Misspelt keys such as "childs" and "fillAmout" must be refused rather than ignored.
    // 10000000000 is a whole number but exceeds a 32-bit int, whose maximum is 2147483647. Paths
    // join object names with a slash, and a child without a readable name appears as "?".
    const Case cases[] = {
        {"{ \"name\": \"A\", ", "broken JSON"},
        {"", "broken JSON"},
        {"[]", "root object: an object must be a JSON object"},
        {R"({"components": []})", "needs a non-empty \"name\""},
        {R"({"name": "A", "childs": []})", "A: 'childs': unknown key 'childs'"},
        {R"({"name": "A", "active": "yes"})", "A: 'active': expected true or false"},
        {R"({"name": "A", "components": [{"type": "Dropdown"}]})", "A: unknown component type 'Dropdown'"},
        {R"({"name": "A", "components": [{"kind": "Image"}]})", "no \"type\" string"},
        {R"({"name": "A", "components": {"type": "Image"}})", "'components' must be a list"},
        {R"({"name": "A", "components": [{"type": "Image", "fillAmout": 1}]})",
         "A: Image: unknown field 'fillAmout'"},
        {R"({"name": "A", "components": [{"type": "Image", "fillAmount": 2}]})",
         "expected a number from 0 to 1"},
        {R"({"name": "A", "components": [{"type": "Canvas", "sortingOrder": "top"}]})",
         "Canvas: field 'sortingOrder': expected a whole number"},
        {R"({"name": "A", "components": [{"type": "Canvas", "sortingOrder": 10000000000}]})",
         "number out of range"},
        {R"({"name": "A", "components": [{"type": "Text", "alignment": "Centre"}]})",
         "expected one of UpperLeft"},
        {R"({"name": "A", "components": [{"type": "Image", "color": "#12"}]})", "#RRGGBB"},
        {R"({"name": "A", "components": [{"type": "Image", "color": [1, 2, 0]}]})", "from 0 to 1"},
        {R"({"name": "A", "components": [{"type": "RectTransform", "pivot": [0.5]}]})",
         "a list of 2 numbers"},
        {R"({"name": "A", "components": [{"type": "Button"}, {"type": "Button"}]})", "Button listed twice"},
        {R"({"name": "A", "components": [{"type": "Image"}, {"type": "Text"}]})", "more than one graphic"},
        {R"({"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]})",
         "A/B: unknown component type 'Nope'"},
        {R"({"name": "A", "children": [{"name": "B"}, 5]})", "A/?: an object must be a JSON object"},
        {deepJson, "JSON nested deeper than 96 levels"},
        {deepObjects, "objects nested deeper than 32 levels"},
    };
    for (const Case& c : cases) {
        UiLayoutLoader::Result r = UiLayoutLoader::LoadFromText(c.text, {}, "broken.json");
        EXPECT_FALSE(r.Ok()) << c.text;
        // A refused layout leaves no partly built prefab behind.
        EXPECT_FALSE(r.prefab.IsValid()) << c.text;
        // rfind with position 0 can match only at the start, so this checks that the message
        // begins with the source name passed in.
        EXPECT_EQ(r.error.rfind("broken.json: ", 0), 0u) << r.error;
        EXPECT_NE(r.error.find(c.messagePart), std::string::npos)
            << "expected '" << c.messagePart << "' in: " << r.error;
    }

    // A file that cannot be opened is reported through the same result, not by an exception.
    UiLayoutLoader::Result missing = UiLayoutLoader::LoadFromFile(FixturePath("no_such_layout.json"), {});
    EXPECT_FALSE(missing.Ok());
    EXPECT_NE(missing.error.find("cannot open"), std::string::npos);
}
