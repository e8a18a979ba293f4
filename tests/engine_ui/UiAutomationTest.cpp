// Clicking a button by name goes through hit testing, and says why when it cannot.
#include <gtest/gtest.h>

#include "UiTestHelpers.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiAutomation.h"

using namespace engine;

namespace {

// Builds a 1000 x 1000 screen holding one play button, then asks UiAutomation to press it by name
// or by reference. Each test starts from its own Screenful, bends the scene if needed, and
// compares the returned result and its message with the click counts kept by listeners. Success
// means an empty message and one more click; refusal means a message naming the reason and
// unchanged counts.
struct Screenful {
    Scene scene;
    GameObject* canvas;
    GameObject* panel;
    Button* play;
    int plays = 0;
    Screenful() {
        scene.GetScreen().SetSize(1000, 1000);
        canvas = uitest::MakeCanvas(scene, "Canvas", 0);
        panel = uitest::MakeRect(scene, canvas, "Panel", 0, 0, 1000, 1000);
        GameObject* b = uitest::MakeImage(scene, panel, "PlayButton", 400, 400, 200, 100);
        play = b->AddComponent<Button>();
        // The listener keeps a pointer to this Screenful, so the object must stay where it was
        // built; a copy's button would not count into the copy.
        play->onClick.AddListener([this] { ++plays; });
        // The label on top of the button is part of it, not a cover.
        uitest::MakeImage(scene, b, "Label", 50, 25, 100, 50);
    }
};

}  // namespace

TEST(UiAutomation, ClickByNameClicksAVisibleButton) {
    Screenful s;
    UiAutomation::ClickResult r = UiAutomation::ClickByName(s.scene, "PlayButton");
    EXPECT_TRUE(r) << r.message;
    EXPECT_TRUE(r.message.empty());
    EXPECT_EQ(s.plays, 1);

    // With an event system registered, the click goes through it.
    EventSystem events(s.scene);
    s.scene.SetService<EventSystem>(&events);
    EXPECT_TRUE(UiAutomation::ClickByName(s.scene, "PlayButton"));
    EXPECT_EQ(s.plays, 2);
    // Pointer data under the automation's own id shows that this event system handled the second
    // click.
    EXPECT_NE(events.GetPointerData(UiAutomation::kPointerId), nullptr);
    // The scene was given the address of a local that is destroyed before s, so it has to be
    // cleared while both still exist.
    s.scene.SetService<EventSystem>(nullptr);
}

TEST(UiAutomation, ClickByNameFailsWithTheReasonAndClicksNothing) {
    struct Case {
        const char* label;
        void (*arrange)(Screenful&);
        const char* name;
        const char* messagePart;
    };
    // The second case names an object that exists but has no Button, and it gets the same answer
    // as a name that does not exist.
    const Case cases[] = {
        {"unknown name", [](Screenful&) {}, "NoSuchButton", "no button named 'NoSuchButton'"},
        {"not a button", [](Screenful&) {}, "Label", "no button named 'Label'"},
        {"inactive", [](Screenful& s) { s.panel->SetActive(false); }, "PlayButton", "is inactive"},
        {"disabled", [](Screenful& s) { s.play->SetEnabled(false); }, "PlayButton", "is disabled"},
        {"not interactable", [](Screenful& s) { s.play->interactable = false; }, "PlayButton",
         "not interactable"},
        {"group not interactable",
         [](Screenful& s) { s.panel->AddComponent<CanvasGroup>()->interactable = false; }, "PlayButton",
         "not interactable"},
        {"sub-panel scaled to zero",
         [](Screenful& s) {
             s.panel->GetTransform().SetLocalScale({0, 0, 1});
         },
         "PlayButton", "is hidden"},
        {"moved off screen",
         [](Screenful& s) {
             // The button hangs from the panel, so it moves from x 400..600 to 2400..2600, past
             // the 1000 px screen width.
             s.panel->GetComponent<RectTransform>()->anchoredPosition = {2000, 0};
         },
         "PlayButton", "off screen"},
        {"covered by a higher canvas",
         [](Screenful& s) {
             GameObject* top = uitest::MakeCanvas(s.scene, "Popup", 10);
             uitest::MakeFullImage(s.scene, top, "Dimmer");
         },
         "PlayButton", "covered by 'Dimmer'"},
        {"covered by a later sibling",
         [](Screenful& s) { uitest::MakeImage(s.scene, s.panel, "Toast", 300, 420, 400, 60); }, "PlayButton",
         "covered by 'Toast'"},
        {"raycasts blocked",
         [](Screenful& s) { s.panel->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, "PlayButton",
         "nothing takes pointer events"},
    };
    for (const Case& c : cases) {
        // A fresh screen for each case keeps one arrangement from causing the next one's refusal.
        Screenful s;
        c.arrange(s);
        UiAutomation::ClickResult r = UiAutomation::ClickByName(s.scene, c.name);
        EXPECT_FALSE(r) << c.label;
        EXPECT_NE(r.message.find(c.messagePart), std::string::npos) << c.label << ": " << r.message;
        EXPECT_EQ(s.plays, 0) << c.label;
    }
}

TEST(UiAutomation, CoverThatTakesNoPointerDoesNotBlock) {
    Screenful s;
    GameObject* top = uitest::MakeCanvas(s.scene, "Overlay", 10);
    // Same full-screen cover on a higher canvas as the Dimmer case; only raycastTarget differs, so
    // that flag decides between blocked and clicked.
    uitest::MakeFullImage(s.scene, top, "Vignette")->GetComponent<Image>()->raycastTarget = false;
    EXPECT_TRUE(UiAutomation::ClickByName(s.scene, "PlayButton"));
    EXPECT_EQ(s.plays, 1);
}

TEST(UiAutomation, ClickPressesTheGivenButtonAmongSameNamedOnes) {
    Screenful s;
    // Spans (100, 100) to (300, 200), clear of the first button at (400, 400), so neither can
    // cover the other.
    GameObject* other = uitest::MakeImage(s.scene, s.panel, "PlayButton", 100, 100, 200, 100);
    Button* second = other->AddComponent<Button>();
    int seconds = 0;
    second->onClick.AddListener([&] { ++seconds; });

    EXPECT_TRUE(UiAutomation::Click(s.scene, *second));
    EXPECT_EQ(seconds, 1);
    EXPECT_EQ(s.plays, 0) << "the other button of that name is left alone";

    // A button passed by reference still goes through the checks, and a refused click leaves its
    // count at 1.
    other->SetActive(false);
    UiAutomation::ClickResult r = UiAutomation::Click(s.scene, *second);
    EXPECT_FALSE(r);
    EXPECT_NE(r.message.find("inactive"), std::string::npos) << r.message;
    EXPECT_EQ(seconds, 1);
}
