// The song search on the song list page: the hot songs for an empty field, names holding
// the typed text whatever its letter case (never singers), the clear button, and the
// field and results surviving the page being hidden.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/InputField.h"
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

}  // namespace
}  // namespace CarGame::songlisttest
