// Toggles, toggle groups, sliders and input fields driven through pointer events, as a
// player would use them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine_ui/UiTestHelpers.h"

using namespace engine;

namespace {

struct UiScene {
    Scene scene;
    EventSystem events{scene};
    GameObject* canvas;
    UiScene() {
        scene.GetScreen().SetSize(1000, 1000);
        scene.SetService<EventSystem>(&events);
        canvas = uitest::MakeCanvas(scene, "Canvas", 0);
    }
    void Tap(Vector2 p) {
        events.PointerDown(p);
        events.PointerUp(p);
    }
};

struct ToggleWithCheck {
    Toggle* toggle;
    Image* check;
    std::vector<bool> changes;
};

// A 100 x 100 toggle at (x, 0) with a check-mark image inside it.
void MakeToggle(UiScene& u, const std::string& name, float x, ToggleWithCheck& out) {
    GameObject* o = uitest::MakeImage(u.scene, u.canvas, name, x, 0, 100, 100);
    out.toggle = o->AddComponent<Toggle>();
    out.check = uitest::MakeImage(u.scene, o, name + "Check", 25, 25, 50, 50)->GetComponent<Image>();
    out.check->raycastTarget = false;
    out.toggle->graphic = out.check;
    out.toggle->SetIsOnWithoutNotify(false);
    out.toggle->onValueChanged.AddListener([&out](bool on) { out.changes.push_back(on); });
}

}  // namespace

TEST(Toggle, ClickFlipsItAndNotifiesOnce) {
    UiScene u;
    ToggleWithCheck t;
    MakeToggle(u, "Vibration", 0, t);
    EXPECT_FALSE(t.check->IsEnabled());

    u.Tap({50, 50});
    EXPECT_TRUE(t.toggle->IsOn());
    EXPECT_TRUE(t.check->IsEnabled());
    EXPECT_EQ(t.changes, std::vector<bool>{true});

    u.Tap({50, 50});
    EXPECT_FALSE(t.toggle->IsOn());
    EXPECT_FALSE(t.check->IsEnabled());
    EXPECT_EQ(t.changes, (std::vector<bool>{true, false}));

    // Mirroring a setting shows it without telling anyone; setting the same value is no change.
    t.toggle->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(t.check->IsEnabled());
    t.toggle->SetIsOn(true);
    EXPECT_EQ(t.changes.size(), 2u);

    // A press carried away by a drag, and a switched-off toggle, change nothing.
    u.events.PointerDown({50, 50});
    u.events.PointerMove({500, 500});
    u.events.PointerUp({500, 500});
    t.toggle->interactable = false;
    u.Tap({50, 50});
    EXPECT_TRUE(t.toggle->IsOn());
    EXPECT_EQ(t.changes.size(), 2u);
}

TEST(ToggleGroup, KeepsExactlyOneOnUnlessSwitchingOffIsAllowed) {
    UiScene u;
    ToggleGroup* group = u.canvas->AddComponent<ToggleGroup>();
    ToggleWithCheck t[3];
    for (int i = 0; i < 3; ++i) {
        MakeToggle(u, "Tab" + std::to_string(i), 200.0f * static_cast<float>(i), t[i]);
        t[i].toggle->SetGroup(group);
    }
    u.scene.RunPendingStarts();  // the group's Start turns the first one on
    EXPECT_TRUE(t[0].toggle->IsOn());
    EXPECT_EQ(t[0].changes, std::vector<bool>{true});

    u.Tap({250, 50});
    EXPECT_TRUE(t[1].toggle->IsOn());
    EXPECT_FALSE(t[0].toggle->IsOn());
    EXPECT_FALSE(t[0].check->IsEnabled());
    EXPECT_EQ(t[0].changes, (std::vector<bool>{true, false}));
    EXPECT_EQ(t[1].changes, std::vector<bool>{true});
    EXPECT_TRUE(t[2].changes.empty());

    // The last one on cannot be clicked off: nothing changes, nothing is told.
    u.Tap({250, 50});
    EXPECT_TRUE(t[1].toggle->IsOn());
    EXPECT_EQ(t[1].changes.size(), 1u);
    ASSERT_EQ(group->ActiveToggles().size(), 1u);
    EXPECT_EQ(group->ActiveToggles()[0], t[1].toggle);

    group->allowSwitchOff = true;
    u.Tap({250, 50});
    EXPECT_FALSE(group->AnyTogglesOn());

    // An inactive member takes no part; one turned on in code still turns the others off.
    t[2].toggle->GetGameObject().SetActive(false);
    t[0].toggle->SetIsOn(true);
    EXPECT_EQ(group->GetToggles().size(), 2u);
    t[1].toggle->SetIsOn(true);
    EXPECT_FALSE(t[0].toggle->IsOn());
}

TEST(ToggleGroup, DestroyedGroupReleasesItsToggles) {
    UiScene u;
    GameObject* holder = uitest::MakeRect(u.scene, u.canvas, "Holder", 0, 0, 10, 10);
    ToggleGroup* group = holder->AddComponent<ToggleGroup>();
    ToggleWithCheck a;
    MakeToggle(u, "A", 0, a);
    a.toggle->SetGroup(group);
    u.scene.DestroyImmediate(holder);
    EXPECT_EQ(a.toggle->GetGroup(), nullptr);
    u.Tap({50, 50});
    u.Tap({50, 50});
    EXPECT_FALSE(a.toggle->IsOn());  // switches off freely without its group
}

namespace {

struct SliderRig {
    Slider* slider;
    RectTransform* fill;
    RectTransform* handle;
    std::vector<float> changes;
};

// A 400 x 40 slider at (100, 100) with a fill and a 20-wide handle inside it.
void MakeSlider(UiScene& u, SliderRig& out, float w = 400, float h = 40) {
    GameObject* o = uitest::MakeImage(u.scene, u.canvas, "Slider", 100, 100, w, h);
    out.fill = uitest::MakeRect(u.scene, o, "Fill", 0, 0, 0, 0)->GetComponent<RectTransform>();
    GameObject* handle = u.scene.CreateGameObject("Handle", &o->GetTransform());
    out.handle = handle->AddComponent<RectTransform>();
    out.handle->sizeDelta = {20, 20};
    handle->AddComponent<Image>();
    out.slider = o->AddComponent<Slider>();
    out.slider->fillRect = out.fill;
    out.slider->handleRect = out.handle;
    out.slider->onValueChanged.AddListener([&out](float v) { out.changes.push_back(v); });
}

}  // namespace

TEST(Slider, PressAndDragSetTheValueAlongTheTrack) {
    struct Case {
        Slider::Direction direction;
        float min, max;
        bool whole;
        Vector2 press;  // a point on the 400 x 400 track at (100, 100)
        float expected;
    };
    const Case cases[] = {
        {Slider::Direction::LeftToRight, 0, 1, false, {200, 300}, 0.25f},
        {Slider::Direction::RightToLeft, 0, 1, false, {200, 300}, 0.75f},
        {Slider::Direction::BottomToTop, 0, 1, false, {300, 400}, 0.75f},
        {Slider::Direction::TopToBottom, 0, 1, false, {300, 400}, 0.25f},
        {Slider::Direction::LeftToRight, 10, 20, false, {400, 300}, 17.5f},
        {Slider::Direction::LeftToRight, 0, 10, true, {232, 300}, 3.0f},  // 3.3 rounds to 3
        {Slider::Direction::LeftToRight, 0, 10, true, {100, 300}, 0.0f},  // the very edge
    };
    for (const Case& c : cases) {
        UiScene u;
        SliderRig r;
        MakeSlider(u, r, 400, 400);
        r.slider->direction = c.direction;
        r.slider->minValue = c.min;
        r.slider->maxValue = c.max;
        r.slider->wholeNumbers = c.whole;
        r.slider->SetValueWithoutNotify(c.max);  // so that the press is a change
        u.events.PointerDown(c.press);
        EXPECT_NEAR(r.slider->GetValue(), c.expected, 1e-4f) << int(c.direction) << " " << c.min;
        u.events.PointerUp(c.press);
    }
}

TEST(Slider, DragFollowsTheFingerAndMovesFillAndHandle) {
    UiScene u;
    SliderRig r;
    MakeSlider(u, r);
    u.events.PointerDown({200, 120});  // a quarter along
    EXPECT_FLOAT_EQ(r.slider->GetValue(), 0.25f);
    u.events.PointerMove({204, 120});  // no drag threshold for a slider
    EXPECT_FLOAT_EQ(r.slider->GetValue(), 0.26f);
    u.events.PointerMove({400, 130});
    EXPECT_FLOAT_EQ(r.slider->GetValue(), 0.75f);
    EXPECT_FLOAT_EQ(r.fill->anchorMax.x, 0.75f);
    EXPECT_FLOAT_EQ(r.fill->anchorMin.x, 0.0f);
    EXPECT_FLOAT_EQ(r.handle->anchorMin.x, 0.75f);
    EXPECT_NEAR(r.handle->GetScreenRect().Center().x, 400.0f, 1e-3f);
    u.events.PointerMove({900, 120});  // past the end
    u.events.PointerUp({900, 120});
    EXPECT_FLOAT_EQ(r.slider->GetValue(), 1.0f);
    EXPECT_EQ(r.changes, (std::vector<float>{0.25f, 0.26f, 0.75f, 1.0f}));

    // Pressing the handle off its centre does not make it jump.
    r.slider->SetValue(0.5f);
    r.changes.clear();
    u.events.PointerDown({305, 120});
    EXPECT_TRUE(r.changes.empty());
    u.events.PointerMove({345, 120});
    EXPECT_FLOAT_EQ(r.slider->GetValue(), 0.6f);
    u.events.PointerUp({345, 120});

    // Not interactable: presses pass it by.
    r.slider->interactable = false;
    u.events.PointerDown({150, 120});
    u.events.PointerUp({150, 120});
    EXPECT_FLOAT_EQ(r.slider->GetValue(), 0.6f);
}

TEST(Slider, ValueStaysInsideTheRange) {
    UiScene u;
    SliderRig r;
    MakeSlider(u, r);
    r.slider->SetValue(5.0f);
    EXPECT_EQ(r.slider->GetValue(), 1.0f);
    r.slider->maxValue = 0.5f;  // a narrower range applies at once
    EXPECT_EQ(r.slider->GetValue(), 0.5f);
    EXPECT_EQ(r.slider->GetNormalizedValue(), 1.0f);
    r.slider->minValue = r.slider->maxValue = 2.0f;  // an empty range
    EXPECT_EQ(r.slider->GetValue(), 2.0f);
    EXPECT_EQ(r.slider->GetNormalizedValue(), 0.0f);
    r.slider->minValue = 0.0f;
    r.slider->maxValue = 100.0f;
    r.slider->wholeNumbers = true;
    r.slider->SetValue(41.6f);
    EXPECT_EQ(r.slider->GetValue(), 42.0f);
    r.changes.clear();
    r.slider->SetValue(42.2f);  // rounds to the same value: no change
    EXPECT_TRUE(r.changes.empty());
}

namespace {

struct FieldRig {
    InputField* field;
    Text* text;
    Text* placeholder;
    std::vector<std::string> changes;
    std::vector<std::string> ends;
};

void MakeField(UiScene& u, FieldRig& out) {
    GameObject* o = uitest::MakeImage(u.scene, u.canvas, "Search", 0, 0, 600, 100);
    GameObject* text = uitest::MakeRect(u.scene, o, "Text", 0, 0, 600, 100);
    out.text = text->AddComponent<Text>();
    out.text->raycastTarget = false;
    GameObject* ph = uitest::MakeRect(u.scene, o, "Placeholder", 0, 0, 600, 100);
    out.placeholder = ph->AddComponent<Text>();
    out.placeholder->text = "Search songs";
    out.placeholder->raycastTarget = false;
    out.field = o->AddComponent<InputField>();
    out.field->textComponent = out.text;
    out.field->placeholder = out.placeholder;
    out.field->SetTextWithoutNotify("");
    out.field->onValueChanged.AddListener([&out](const std::string& s) { out.changes.push_back(s); });
    out.field->onEndEdit.AddListener([&out](const std::string& s) { out.ends.push_back(s); });
}

}  // namespace

TEST(InputField, SubmittedTextIsShownAndReported) {
    UiScene u;
    FieldRig f;
    MakeField(u, f);
    EXPECT_TRUE(f.placeholder->IsEnabled());

    ASSERT_TRUE(f.field->SubmitText("love"));
    EXPECT_EQ(f.field->GetText(), "love");
    EXPECT_EQ(f.text->text, "love");
    EXPECT_FALSE(f.placeholder->IsEnabled());
    EXPECT_EQ(f.changes, std::vector<std::string>{"love"});
    EXPECT_EQ(f.ends, std::vector<std::string>{"love"});
    EXPECT_FALSE(f.field->IsFocused());

    // The same text again is no change, but it still ends an edit.
    f.field->SubmitText("love");
    EXPECT_EQ(f.changes.size(), 1u);
    EXPECT_EQ(f.ends.size(), 2u);

    // Clearing from code (a clear button) notifies and shows the placeholder again.
    f.field->SetText("");
    EXPECT_EQ(f.changes.back(), "");
    EXPECT_TRUE(f.placeholder->IsEnabled());

    f.field->interactable = false;
    EXPECT_FALSE(f.field->SubmitText("x"));
    EXPECT_FALSE(f.field->AppendText("x"));
    EXPECT_EQ(f.field->GetText(), "");
}

TEST(InputField, CharacterLimitCountsCharactersNotBytes) {
    UiScene u;
    FieldRig f;
    MakeField(u, f);
    f.field->characterLimit = 5;
    f.field->SubmitText("h\xC3\xA9llo world");  // "héllo world"
    EXPECT_EQ(f.field->GetText(), "h\xC3\xA9llo");
    EXPECT_EQ(InputField::CountCharacters(f.field->GetText()), 5u);
    EXPECT_TRUE(f.field->AppendText("!"));  // accepted, but there is no room
    EXPECT_EQ(f.field->GetText(), "h\xC3\xA9llo");
    EXPECT_EQ(f.changes.size(), 1u);

    f.field->SetText("\xC3\xA9");
    EXPECT_TRUE(f.field->Backspace());  // a two-byte character goes whole
    EXPECT_EQ(f.field->GetText(), "");
    EXPECT_FALSE(f.field->Backspace());

    // One line only: line breaks and tabs never get in.
    f.field->characterLimit = 0;
    f.field->SetText("a\nb\tc");
    EXPECT_EQ(f.field->GetText(), "abc");
}

// Edits at the caret: the limit cuts what is typed, never what is there; a selection of
// the whole text is replaced by typing, removed by Backspace or Delete, and collapsed by
// moving the caret.
TEST(InputField, EditsAtTheCaretKeepTheLimitAndTheSelection) {
    UiScene u;
    FieldRig f;
    MakeField(u, f);
    f.field->characterLimit = 5;
    f.field->SetText("abcde");
    EXPECT_EQ(f.field->GetCaret(), 5u) << "a text set from outside puts the caret at its end";
    f.field->MoveCaret(-2);
    EXPECT_TRUE(f.field->InsertText("XY"));  // no room
    EXPECT_EQ(f.field->GetText(), "abcde");
    EXPECT_TRUE(f.field->Backspace());
    EXPECT_EQ(f.field->GetText(), "abde");
    EXPECT_EQ(f.field->GetCaret(), 2u);
    f.field->InsertText("XYZ");  // room for one
    EXPECT_EQ(f.field->GetText(), "abXde");
    EXPECT_EQ(f.field->GetCaret(), 3u);
    EXPECT_TRUE(f.field->Delete());
    EXPECT_EQ(f.field->GetText(), "abXe");
    f.field->MoveCaretToEnd();
    EXPECT_FALSE(f.field->Delete()) << "nothing after the caret";

    f.field->SelectAll();
    f.field->InsertText("\xC3\xA9t\xC3\xA9s");  // "étés" in place of the whole text
    EXPECT_EQ(f.field->GetText(), "\xC3\xA9t\xC3\xA9s");
    EXPECT_FALSE(f.field->IsAllSelected());
    f.field->MoveCaretToStart();
    f.field->MoveCaret(1);
    EXPECT_EQ(f.field->GetCaret(), 2u) << "over a whole two-byte character";
    f.field->SelectAll();
    f.field->MoveCaret(-1);
    EXPECT_EQ(f.field->GetCaret(), 0u) << "a selection collapses to its start";
    EXPECT_EQ(f.field->GetText(), "\xC3\xA9t\xC3\xA9s");
    f.field->SelectAll();
    EXPECT_TRUE(f.field->Delete());
    EXPECT_EQ(f.field->GetText(), "");
}

TEST(InputField, ClickFocusesAndPressingElsewhereEndsTheEdit) {
    UiScene u;
    FieldRig f;
    MakeField(u, f);
    uitest::MakeImage(u.scene, u.canvas, "Elsewhere", 0, 500, 100, 100);

    u.Tap({300, 50});
    EXPECT_TRUE(f.field->IsFocused());
    EXPECT_EQ(u.events.GetSelectedGameObject(), &f.field->GetGameObject());
    f.field->AppendText("gl");
    f.field->AppendText("ove");
    EXPECT_EQ(f.changes, (std::vector<std::string>{"gl", "glove"}));

    // Tapping the focused field again keeps the edit going.
    u.Tap({100, 50});
    EXPECT_TRUE(f.field->IsFocused());
    EXPECT_TRUE(f.ends.empty());

    u.Tap({50, 550});
    EXPECT_FALSE(f.field->IsFocused());
    EXPECT_EQ(u.events.GetSelectedGameObject(), nullptr);
    EXPECT_EQ(f.ends, std::vector<std::string>{"glove"});

    // A press that turns into a drag selects but does not focus.
    u.events.PointerDown({300, 50});
    u.events.PointerMove({300, 400});
    u.events.PointerUp({300, 400});
    EXPECT_FALSE(f.field->IsFocused());

    // A field that is not interactable does not take focus.
    f.field->interactable = false;
    u.Tap({300, 50});
    EXPECT_FALSE(f.field->IsFocused());
}
