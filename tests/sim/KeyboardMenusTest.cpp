// The menus by keyboard in the real game: Escape goes back from every page and prompt
// and leaves the song list alone, Tab moves a visible ring through the buttons a player
// could press and Enter presses the one it is on, the paging keys scroll the song list,
// and Escape leaves the ready screen for home.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "menus/HomePanel.h"
#include "menus/HomePanelCtrl.h"
#include "menus/MusicListPanel.h"
#include "menus/MusicSearchPanel.h"
#include "menus/RatingUsPanel.h"
#include "menus/SettingPanel.h"
#include "menus/StorePanel.h"
#include "sim/LevelRunner.h"
#include "sim/SimSession.h"
#include "ui/framework/UIKeyboardNav.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/playing/PlayingPanel.h"

namespace sim {
namespace {

using engine::InputEvent;
using engine::KeyCode;

// The lookup is done anew on each call, so a wait can poll it. Null stands for no manager, no such
// panel, or a panel that exists but is not open; any other result is an open panel.
template <class T>
T* OpenPanel() {
    auto* ui = CarGame::UIManager::Instance();
    T* panel = ui != nullptr ? ui->GetPanel<T>() : nullptr;
    return panel != nullptr && ui->IsOpen(panel) ? panel : nullptr;
}

// Null counts as not shown, so a panel pointer can be passed unchecked. Activity is asked of the
// whole hierarchy: a page that is itself active under an inactive parent is hidden too.
bool Shown(const engine::Component* c) {
    return c != nullptr && c->GetGameObject().ActiveInHierarchy();
}

// The built-in content with its songs repeated up to `count`, so the song list is
// several views long.
void WriteLongSongList(const fs::path& dir, int count) {
    // The whole folder is copied first, because the loop below makes its extra charts and audio
    // from the files already in `dir`.
    fs::copy(kShare / "content", dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    std::ifstream in(dir / "songs.json");
    const nlohmann::json builtIn = nlohmann::json::parse(in);
    nlohmann::json songs = nlohmann::json::array();
    for (int id = 1; id <= count; ++id) {
        // Ids count from 1 and the array from 0. With three built-in songs, id 5 takes entry (5 -
        // 1) % 3 = 1, the second song. The entry is copied, so the changes below leave `builtIn`
        // as it was for later rounds.
        nlohmann::json song = builtIn[static_cast<size_t>(id - 1) % builtIn.size()];
        // Read before the id is overwritten, since it names the chart and audio files to copy
        // from.
        const int from = song["id"];
        song["id"] = id;
        song["name"] = "Song " + std::to_string(id);
        songs.push_back(song);
        // A song that keeps its id already has its files, and copy_file fails when source and
        // target are the same file, even when told to overwrite.
        if (id == from) continue;
        for (const char* kind : {"charts", "audio"}) {
            const std::string ext = std::string(kind) == "charts" ? ".json" : ".ogg";
            fs::copy_file(dir / kind / (std::to_string(from) + ext), dir / kind / (std::to_string(id) + ext),
                          fs::copy_options::overwrite_existing);
        }
    }
    // The temporary stream closes at the end of this statement, so the list is fully on disk
    // before a session reads it.
    std::ofstream(dir / "songs.json", std::ios::trunc) << songs.dump();
}

// Inactive objects match too, which the focus ring needs: it is looked up before the first Tab has
// switched it on. Destroyed objects still in the scene's list are passed over, and the first match
// in list order wins.
engine::GameObject* FindEvenInactive(engine::Scene& scene, std::string_view name) {
    for (const auto& o : scene.GetObjects())
        if (!o->IsDestroyed() && o->GetName() == name) return o.get();
    return nullptr;
}

// `folder` comes first because the two paths are built from it. `home` and `nav` point into the
// session's scene and are good only while `s` lives.
struct KeyboardMenus : ::testing::Test {
    TempFolder folder{"quorrand-keyboard-menus"};
    fs::path data = folder.path / "data";
    fs::path content = folder.path / "content";
    std::unique_ptr<SimSession> s;
    CarGame::HomePanelCtrl* home = nullptr;
    CarGame::UIKeyboardNav* nav = nullptr;

    // A returning player at the home screen.
    void SetUp() override {
        WriteLongSongList(content, 30);
        ASSERT_TRUE(PlayFirstSong(data, content));
        // Made after the first song was played on the same data folder, so this session starts
        // from what that play left there.
        s = std::make_unique<SimSession>(data, content);
        ASSERT_TRUE(s->RunStartUp());
        ASSERT_TRUE(s->host.RunUntil([] { return OpenPanel<CarGame::HomePanel>() != nullptr; }, 60));
        s->host.RunFrames(2);
        home = OpenPanel<CarGame::HomePanel>()->m_Ctrl;
        ASSERT_NE(home, nullptr);
        engine::GameObject* keys = s->host.GetScene().Find("UIKeyboardNav");
        ASSERT_NE(keys, nullptr);
        nav = keys->GetComponent<CarGame::UIKeyboardNav>();
        ASSERT_NE(nav, nullptr);
    }
    // The session goes while the temporary folder still exists. This also runs after a failed
    // SetUp, where resetting an empty pointer does nothing.
    void TearDown() override { s.reset(); }

    // A key pressed and let go, through the engine's input, and a frame to settle.
    void Press(KeyCode key, bool shift = false) {
        engine::Input& in = s->host.GetInput();
        // Shift goes down before the key and up after it, so it is held for the whole press. The
        // frame between down and up lets the game see the key as held.
        if (shift) in.Post(InputEvent::KeyDown(KeyCode::Shift));
        in.Post(InputEvent::KeyDown(key));
        s->host.RunFrame();
        in.Post(InputEvent::KeyUp(key));
        if (shift) in.Post(InputEvent::KeyUp(KeyCode::Shift));
        s->host.RunFrames(2);
    }
    bool Click(const char* name) { return s->ClickWhenReady(name, 60); }
};

TEST_F(KeyboardMenus, EscapeGoesBackFromEachPageAndPromptAndLeavesTheSongListAlone) {
    struct Case {
        const char* what;
        std::vector<const char*> clicks;         // how the page or prompt is reached
        std::function<bool()> isUp;              // it shows
        std::function<bool()> isBackWhereItWas;  // after one Escape
    };
    // The search is not covered here, so its case checks for it separately.
    auto onSongList = [&] {
        return Shown(home->MusicListPanel) && !Shown(home->StorePanel) && !Shown(home->SettingPanel);
    };
    const Case cases[] = {
        {"the store page", {"HomeStoreBtn"}, [&] { return Shown(home->StorePanel); }, onSongList},
        {"the settings page", {"HomeSettingBtn"}, [&] { return Shown(home->SettingPanel); }, onSongList},
        {"the search",
         {"SearchBtn"},
         [&] { return Shown(home->MusicListPanel->MusicSearchPanel); },
         [&] { return onSongList() && !Shown(home->MusicListPanel->MusicSearchPanel); }},
        {"the rating prompt over the settings",
         {"HomeSettingBtn", "RateBtn"},
         [] { return OpenPanel<CarGame::RatingUsPanel>() != nullptr; },
         [&] { return OpenPanel<CarGame::RatingUsPanel>() == nullptr && Shown(home->SettingPanel); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* name : c.clicks) ASSERT_TRUE(Click(name)) << name;
        s->host.RunFrames(30);  // opening moves end
        ASSERT_TRUE(c.isUp());
        Press(KeyCode::Escape);
        s->host.RunFrames(30);
        // Expected rather than asserted, so one failing case still returns to the song list and
        // lets the others run.
        EXPECT_TRUE(c.isBackWhereItWas());
        // Back to the song list for the next case.
        while (!onSongList() && Click("HomeMusicListBtn")) s->host.RunFrames(2);
        // The loop above also ends when the button cannot be clicked; a stuck page then fails
        // here, since the next case's clicks start from the song list.
        ASSERT_TRUE(onSongList());
    }
    // On the song list itself Escape does nothing: no page, no prompt, the game goes on.
    Press(KeyCode::Escape);
    EXPECT_TRUE(onSongList());
    EXPECT_NE(OpenPanel<CarGame::HomePanel>(), nullptr);
}

TEST_F(KeyboardMenus, TabMovesAVisibleRingThroughTheButtonsAndEnterPressesTheOneItIsOn) {
    EXPECT_EQ(nav->GetFocused(), nullptr);
    engine::GameObject* ring = FindEvenInactive(s->host.GetScene(), "FocusRing");
    ASSERT_NE(ring, nullptr);
    EXPECT_FALSE(ring->ActiveSelf()) << "no ring before the first Tab";

    const std::vector<engine::Button*> order = nav->FocusOrder();
    // With three buttons the first, second and last differ, so wrapping to the last cannot be
    // mistaken for a step to the second.
    ASSERT_GE(order.size(), 3u);
    // Top to bottom: each button stands no lower than the next one's row allows.
    for (size_t i = 1; i < order.size(); ++i) {
        const engine::Rect a = engine::RectTransform::GetScreenRectOf(order[i - 1]->GetGameObject());
        const engine::Rect b = engine::RectTransform::GetScreenRectOf(order[i]->GetGameObject());
        // Screen y grows upward here. With a tolerance of 20, a center at 100 may be followed by
        // one at 115, taken as the same row, but not by one at 125.
        EXPECT_GE(a.Center().y + CarGame::UIKeyboardNav::kRowTolerance, b.Center().y) << i;
    }
    Press(KeyCode::Tab);
    EXPECT_EQ(nav->GetFocused(), order[0]);
    EXPECT_TRUE(ring->ActiveSelf());
    const engine::Rect button = engine::RectTransform::GetScreenRectOf(order[0]->GetGameObject());
    const engine::Rect around = engine::RectTransform::GetScreenRectOf(*ring);
    EXPECT_LT(around.x, button.x);
    EXPECT_LT(around.y, button.y);
    EXPECT_GT(around.x + around.width, button.x + button.width);
    EXPECT_GT(around.y + around.height, button.y + button.height);
    Press(KeyCode::Tab);
    EXPECT_EQ(nav->GetFocused(), order[1]);
    Press(KeyCode::Tab, true);
    EXPECT_EQ(nav->GetFocused(), order[0]) << "Shift+Tab goes back";
    Press(KeyCode::Tab, true);
    EXPECT_EQ(nav->GetFocused(), order.back()) << "and wraps";

    // Round to the store's page button, and Enter presses it.
    for (size_t i = 0; i < order.size() && nav->GetFocused()->GetGameObject().GetName() != "HomeStoreBtn";
         ++i)
        Press(KeyCode::Tab);
    // The loop makes at most one full round, so a button that Tab never reaches fails here instead
    // of looping forever.
    ASSERT_EQ(nav->GetFocused()->GetGameObject().GetName(), "HomeStoreBtn");
    Press(KeyCode::Enter);
    EXPECT_TRUE(Shown(home->StorePanel));
}

TEST_F(KeyboardMenus, ThePagingKeysScrollTheSongList) {
    engine::ScrollList* list = home->MusicListPanel->MusicListScroller;
    ASSERT_NE(list, nullptr);
    // The scroll size is the furthest position, as the End check below shows, so the view itself
    // adds the third length. It also leaves room for a full page down from the second stop.
    ASSERT_GT(list->GetScrollSize(), 2.0f * list->GetScrollRectSize()) << "the list is over three views long";
    // Whether a position is a row's leading edge, and how many edges lie between two.
    auto isEdge = [&](float p) {
        for (int row = 0; row < list->GetNumberOfCells(); ++row)
            if (std::fabs(list->GetScrollPositionForDataIndex(row) - p) < 0.01f) return true;
        return false;
    };
    // Both ends are left out by a small margin. With edges at 0, 100 and 200, one lies between 0
    // and 200 and none between 100 and 200.
    auto edgesBetween = [&](float a, float b) {
        int n = 0;
        for (int row = 0; row < list->GetNumberOfCells(); ++row) {
            const float e = list->GetScrollPositionForDataIndex(row);
            n += e > a + 0.01f && e < b - 0.01f ? 1 : 0;
        }
        return n;
    };
    Press(KeyCode::Home);
    EXPECT_EQ(list->GetScrollPosition(), 0.0f);
    Press(KeyCode::Down);
    const float first = list->GetScrollPosition();
    EXPECT_GT(first, 0.0f);
    EXPECT_TRUE(isEdge(first)) << "a row's top at the top of the view";
    Press(KeyCode::Down);
    const float second = list->GetScrollPosition();
    EXPECT_TRUE(isEdge(second));
    EXPECT_GT(second, first);
    // Both stops are row edges and the second is further on, so no edge between them means they
    // are neighbouring rows.
    EXPECT_EQ(edgesBetween(first, second), 0) << "one row down";
    Press(KeyCode::Up);
    EXPECT_FLOAT_EQ(list->GetScrollPosition(), first) << "one row up";
    // Up went back to `first`; this returns to `second`, from which the page checks measure.
    Press(KeyCode::Down);
    Press(KeyCode::PageDown);
    EXPECT_FLOAT_EQ(list->GetScrollPosition(), second + list->GetScrollRectSize());
    Press(KeyCode::PageUp);
    EXPECT_FLOAT_EQ(list->GetScrollPosition(), second);
    Press(KeyCode::End);
    EXPECT_FLOAT_EQ(list->GetScrollPosition(), list->GetScrollSize());
    Press(KeyCode::Down);
    EXPECT_FLOAT_EQ(list->GetScrollPosition(), list->GetScrollSize()) << "no further than the end";
}

TEST_F(KeyboardMenus, EscapeLeavesTheReadyScreenForHome) {
    ASSERT_TRUE(s->PlaySongFromList(1));
    // An open playing panel is not enough: the wait is for its Ready state, so that Escape is
    // tried on that screen.
    ASSERT_TRUE(s->host.RunUntil(
        [] {
            auto* p = OpenPanel<CarGame::PlayingPanel>();
            return p != nullptr && p->m_PanelState == CarGame::GlobalEnum::PlayingPanelState::Ready;
        },
        600));
    s->host.RunFrames(30);
    Press(KeyCode::Escape);
    // Polled, as home need not be open right after the key press.
    EXPECT_TRUE(s->host.RunUntil([] { return OpenPanel<CarGame::HomePanel>() != nullptr; }, 600));
}

}  // namespace
}  // namespace sim
