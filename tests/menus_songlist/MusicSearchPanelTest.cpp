// The song search on the song list page: the hot songs for an empty field, names holding
// the typed text whatever its letter case (never singers), the clear button, the field
// and results surviving the page being hidden, and typing into the field by keyboard.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAutomation.h"
#include "menus/MusicItem.h"
#include "menus/MusicSearchPanel.h"
#include "menus_songlist/SongListFixture.h"

namespace CarGame::songlisttest {
namespace {

class MusicSearchPanelTest : public SongListFixture {
protected:
    void SetUp() override {
        SongListFixture::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(engine::UiAutomation::ClickByName(Scene(), "SearchBtn"));
        search = page->MusicSearchPanel;
        ASSERT_NE(search, nullptr);
        ASSERT_NE(search->SearchInputField, nullptr);
        Run(1);
    }
    std::vector<int> Results() const {
        std::vector<int> ids;
        for (const MusicData* d : search->_data) ids.push_back(d->id);
        return ids;
    }
    // The songs the visible entries show, in row order.
    std::vector<int> Shown() const {
        std::vector<int> ids;
        for (engine::ScrollListCellView* cell : search->SearchScroller->GetActiveCellViews())
            if (auto* item = dynamic_cast<MusicItem*>(cell)) ids.push_back(item->MusicId());
        return ids;
    }
    MusicSearchPanel* search = nullptr;
};

const std::vector<int> kHot{1, 7, 14, 21, 28};

TEST_F(MusicSearchPanelTest, TheFieldFindsNamesHoldingTheTextIgnoringCase) {
    EXPECT_EQ(Results(), kHot) << "an empty field lists the hot songs";
    EXPECT_EQ(Shown(), kHot);
    struct Case {
        std::string typed;
        std::vector<int> ids;
    };
    const Case cases[] = {
        {"LOVE", {1, 2}},  // Lovely Day, Glove Box; not the song whose singer is Love Crew
        {"love", {1, 2}}, {"oVe b", {2}}, {"Track 2", {20, 21, 22, 23, 24, 25, 26, 27, 28, 29}},
        {"Singer", {}},  // singers are not searched
        {"zzz", {}},      {"", kHot},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.typed + "'");
        ASSERT_TRUE(search->SearchInputField->SubmitText(c.typed));
        Run(1);
        EXPECT_EQ(Results(), c.ids);
        // The entries show the first results, in order.
        const std::vector<int> shown = Shown();
        ASSERT_LE(shown.size(), c.ids.size());
        EXPECT_TRUE(std::equal(shown.begin(), shown.end(), c.ids.begin()));
        EXPECT_EQ(shown.empty(), c.ids.empty());
        EXPECT_EQ(search->SearchScroller->GetScrollPosition(), 0.0f);
    }
}

TEST_F(MusicSearchPanelTest, ClearingAndHidingTheSearchKeepTheRightResults) {
    ASSERT_TRUE(search->SearchInputField->SubmitText("glove"));
    EXPECT_EQ(Results(), (std::vector<int>{2}));

    // Hiding the song list page and showing it again keeps the text and results.
    Show(false);
    Show(true);
    EXPECT_EQ(search->SearchInputField->GetText(), "glove");
    EXPECT_EQ(Results(), (std::vector<int>{2}));

    Run(1);
    ASSERT_TRUE(engine::UiAutomation::ClickByName(Scene(), "ClearInputBtn"));
    EXPECT_EQ(search->SearchInputField->GetText(), "");
    EXPECT_EQ(Results(), kHot);
    EXPECT_EQ(Shown(), kHot);

    // A closed search page no longer hears its field.
    ASSERT_TRUE(engine::UiAutomation::ClickByName(Scene(), "CloseSearchBtn"));
    search->SearchInputField->SetText("glove");
    EXPECT_EQ(Results(), kHot);
}

TEST_F(MusicSearchPanelTest, AResultStartsItsSongLikeAnyEntry) {
    Recorder<int> started;
    Scoped sub{EventManager::OnMusicItemPlayGame.Subscribe(Action<int>::Bind(&started, &Recorder<int>::On))};
    ASSERT_TRUE(search->SearchInputField->SubmitText("Glove"));
    Run(1);
    ASSERT_TRUE(engine::UiAutomation::ClickByName(Scene(), "PlayBtn"));
    EXPECT_EQ(started.calls, std::vector<int>{2});
    EXPECT_NE(PlayerDataMgr::Instance()->GetMusicDataByID(2), nullptr) << "the song has a record to settle";
}

// The field as a player types into it: focused by a press through the engine's input,
// then fed key presses and typed text as the window delivers them; the list follows
// every change.
TEST_F(MusicSearchPanelTest, TypingIntoTheFieldByKeyboardFiltersTheListAsYouType) {
    using engine::InputEvent;
    using engine::KeyCode;
    engine::Input& input = host->GetInput();
    engine::InputField* field = search->SearchInputField;
    const engine::Vector2 at = engine::RectTransform::GetScreenRectOf(field->GetGameObject()).Center();
    input.Post(InputEvent::FingerDown(3, at));
    Run(1);
    input.Post(InputEvent::FingerUp(3, at));
    Run(1);
    ASSERT_TRUE(field->IsFocused());
    EXPECT_TRUE(input.IsTextInputWanted()) << "the window is asked for typed text";
    input.GetClipboard().SetText("Track 2\n");

    auto key = [](KeyCode k) { return std::vector<InputEvent>{InputEvent::KeyDown(k), InputEvent::KeyUp(k)}; };
    auto ctrl = [](KeyCode k) {
        return std::vector<InputEvent>{InputEvent::KeyDown(KeyCode::Ctrl), InputEvent::KeyDown(k),
                                       InputEvent::KeyUp(k), InputEvent::KeyUp(KeyCode::Ctrl)};
    };
    auto text = [](const char* t) { return std::vector<InputEvent>{InputEvent::Text(t)}; };
    struct Step {
        const char* what;
        std::vector<InputEvent> events;
        std::string text;
        std::vector<int> ids;
    };
    const Step steps[] = {
        {"typed a letter at a time", {InputEvent::Text("G"), InputEvent::Text("l"), InputEvent::Text("ove")}, "Glove",
         {2}},
        {"Backspace", key(KeyCode::Backspace), "Glov", {2}},
        {"Ctrl+A, then typing replaces it all", [&] {
             auto e = ctrl(KeyCode::A);
             e.push_back(InputEvent::Text("LOVE"));
             return e;
         }(),
         "LOVE", {1, 2}},
        {"Home, then Delete takes the first letter", [&] {
             auto e = key(KeyCode::Home);
             for (const InputEvent& x : key(KeyCode::Delete)) e.push_back(x);
             return e;
         }(),
         "OVE", {1, 2}},
        {"typing at the caret", text("gl"), "glOVE", {2}},
        {"Left, Right and Backspace in the middle", [&] {
             auto e = key(KeyCode::Left);
             for (const InputEvent& x : key(KeyCode::Right)) e.push_back(x);
             for (const InputEvent& x : key(KeyCode::Backspace)) e.push_back(x);
             return e;
         }(),
         "gOVE", {}},
        {"a two-byte character goes in and out whole", [&] {
             auto e = key(KeyCode::End);
             e.push_back(InputEvent::Text("\xC3\xA9"));
             for (const InputEvent& x : key(KeyCode::Backspace)) e.push_back(x);
             return e;
         }(),
         "gOVE", {}},
        {"Ctrl+A, Ctrl+V pastes one line", [&] {
             auto e = ctrl(KeyCode::A);
             for (const InputEvent& x : ctrl(KeyCode::V)) e.push_back(x);
             return e;
         }(),
         "Track 2", {20, 21, 22, 23, 24, 25, 26, 27, 28, 29}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // One frame per key: a key pressed again waits for the frame after its release.
        for (const InputEvent& e : step.events) {
            input.Post(e);
            Run(1);
        }
        Run(1);
        EXPECT_EQ(field->GetText(), step.text);
        EXPECT_EQ(Results(), step.ids);
    }
    ASSERT_NE(field->textComponent, nullptr);
    EXPECT_EQ(field->textComponent->text, "Track 2|") << "the caret shows where typing goes";

    // Escape ends the edit only; the page stays open with its results until the next
    // Escape closes it.
    input.Post(InputEvent::KeyDown(KeyCode::Escape));
    input.Post(InputEvent::KeyUp(KeyCode::Escape));
    Run(2);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_FALSE(input.IsTextInputWanted());
    EXPECT_TRUE(search->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(Results().size(), 10u);
    EXPECT_EQ(field->textComponent->text, "Track 2");
    input.Post(InputEvent::KeyDown(KeyCode::Escape));
    input.Post(InputEvent::KeyUp(KeyCode::Escape));
    Run(2);
    EXPECT_FALSE(search->GetGameObject().ActiveInHierarchy()) << "the second Escape closes the search";
}

}  // namespace
}  // namespace CarGame::songlisttest
