// The song list page through its layout: the view of each category tab, the daily row,
// favourites liked in a row, the header and clip as the list is dragged, the back-to-top
// signal, the jump to the last played song, and the previews following the song listened to.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/RectMask2D.h"
#include "engine/ui/UiAutomation.h"
#include "menus/DailyMusicItem.h"
#include "menus/HomePanelDataMgr.h"
#include "menus/MusicItem.h"
#include "menus/MusicSearchPanel.h"
#include "menus_songlist/SongListFixture.h"
#include "support/LogCapture.h"

namespace CarGame::songlisttest {
namespace {

using Type = GlobalEnum::MusicTitleType;

// The test is a plain function pointer, so a lambda passed here can't capture anything. Ids are
// tried from 1 up to kSongs, so the result comes out in the order Catalogue() lists the songs.
std::vector<int> Ids(bool (*keep)(int id)) {
    std::vector<int> ids;
    for (int id = 1; id <= kSongs; ++id)
        if (keep(id)) ids.push_back(id);
    return ids;
}

using MusicListPanelTest = SongListFixture;

TEST_F(MusicListPanelTest, EachTabBuildsItsViewInCatalogueOrderAndReturnsToTheTop) {
    const int daily = PlayerDataMgr::Instance()->DeliveryMusicId();
    // The expected rows below are built from this id, and the last check uses it as an index into
    // the rows, so an id outside the catalogue has to stop the test here.
    ASSERT_GE(daily, 1);
    ASSERT_LE(daily, kSongs);
    // The daily song is expected twice: with daily song 5 the rows are 5, 1, 2, 3, 4, 5 and so on
    // to 30, which makes 31.
    std::vector<int> all{daily};
    for (int id = 1; id <= kSongs; ++id) all.push_back(id);
    struct Case {
        Type type;
        std::vector<int> ids;
    };
    // These conditions mirror the tag and hard formulas in Catalogue() and must change with them.
    // New gives 4, 8, 12, 16, 20 and 24; 28 drops out because multiples of 7 take tag 2 first.
    // Hard gives 2, 5 up to 29, and Expert 3, 6 up to 30. All stands last because the checks after
    // the loop read the rows it leaves behind.
    const Case cases[] = {
        {Type::New, Ids([](int id) { return id != 1 && id % 7 != 0 && id % 4 == 0; })},
        {Type::Hard, Ids([](int id) { return (id - 1) % 3 == 1; })},
        {Type::Expert, Ids([](int id) { return (id - 1) % 3 == 2; })},
        {Type::Favorite, {}},
        {static_cast<Type>(9), {}},
        {Type::All, all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("tab " + std::to_string(static_cast<int>(c.type)));
        // Moves the list away from the top first; otherwise the check for position 0 could pass
        // without the tab change resetting anything.
        page->MusicListScroller->SetScrollPosition(900.0f);
        HomePanelDataMgr::Instance()->OnChangeMusicTitleType(c.type);
        EXPECT_EQ(RowIds(), c.ids);
        EXPECT_EQ(page->MusicListScroller->GetNumberOfCells(), static_cast<int>(c.ids.size()));
        EXPECT_EQ(page->MusicListScroller->GetScrollPosition(), 0.0f);
        Run(1);
        // This loop covers just the entries that exist for rows now in view; the full row order
        // was already compared through RowIds(). For an empty tab the loop has nothing to check.
        for (engine::ScrollListCellView* cell : page->MusicListScroller->GetActiveCellViews()) {
            const size_t row = static_cast<size_t>(cell->dataIndex);
            const bool dailyRow = c.type == Type::All && row == 0;
            EXPECT_EQ(page->_data[row].DataType,
                      dailyRow ? MusicListScrollerData::kDailyRow : MusicListScrollerData::kSongRow);
            if (dailyRow)
                EXPECT_NE(dynamic_cast<DailyMusicItem*>(cell), nullptr)
                    << "the daily row gets the daily entry";
            else
                EXPECT_NE(dynamic_cast<MusicItem*>(cell), nullptr) << "row " << row;
            EXPECT_EQ(dynamic_cast<MusicItemBase*>(cell)->MusicId(), c.ids[row]) << "row " << row;
        }
    }
    // 30 songs and the daily row; the daily song also stands at its catalogue place.
    EXPECT_EQ(page->_data.size(), static_cast<size_t>(kSongs + 1));
    // The daily row at index 0 shifts the catalogue by one, so song n sits at index n: song 5
    // would be at index 4 without it and is at 5 with it.
    EXPECT_EQ(page->_data[static_cast<size_t>(daily)].musicData->id, daily);
}

TEST_F(MusicListPanelTest, SongsLikedInTheirRowsMakeTheFavouritesViewWhichIsNotRebuiltByLiking) {
    // The row is an index into the current view, so the same number can mean another song under
    // another tab. A failed ASSERT in here leaves the lambda, not the whole test.
    auto likeRow = [&](int row) {
        engine::ScrollListCellView* cell = page->MusicListScroller->GetCellViewAtDataIndex(row);
        ASSERT_NE(cell, nullptr) << "row " << row;
        engine::GameObject* like = Child(cell->GetGameObject(), "HasLikeBtn");
        ASSERT_NE(like, nullptr);
        Tap(*like);
    };
    // In the All view, row n + 1 is song n: like songs 5 then 2.
    likeRow(5);
    likeRow(2);
    PlayerDataMgr* player = PlayerDataMgr::Instance();
    EXPECT_TRUE(player->FindCollectSongById(5));
    EXPECT_TRUE(player->FindCollectSongById(2));

    HomePanelDataMgr::Instance()->OnChangeMusicTitleType(Type::Favorite);
    EXPECT_EQ(RowIds(), (std::vector<int>{2, 5})) << "catalogue order, not the order liked";

    // Unliking in the favourites view leaves the row until a tab is chosen again.
    Run(1);
    // Row 0 of this view is song 2. The same button that liked it now takes the like away.
    likeRow(0);
    EXPECT_FALSE(player->FindCollectSongById(2));
    EXPECT_EQ(RowIds(), (std::vector<int>{2, 5}));
    // Choosing the tab that is already chosen still rebuilds its rows, and that is what finally
    // drops song 2.
    HomePanelDataMgr::Instance()->OnChangeMusicTitleType(Type::Favorite);
    EXPECT_EQ(RowIds(), (std::vector<int>{5}));

    // A favourite the catalogue does not hold is ignored.
    player->OnChangeCollectMusic(999, false);
    HomePanelDataMgr::Instance()->OnChangeMusicTitleType(Type::Favorite);
    EXPECT_EQ(RowIds(), (std::vector<int>{5}));
}

TEST_F(MusicListPanelTest, TheHeaderTravelsWithTheDraggedListThenStaysAndTheClipFollows) {
    // Locals are destroyed in reverse order, so the recorder, declared first, outlives the
    // subscription that holds a pointer to it.
    Recorder<bool> backTop;
    Scoped sub{
        EventManager::OnShowBackTopNotify.Subscribe(Action<bool>::Bind(&backTop, &Recorder<bool>::On))};
    ASSERT_NE(page->TitleRect, nullptr);
    ASSERT_NE(page->ScrollerMask, nullptr);
    EXPECT_EQ(page->MusicListScroller->padding.top, 640.0f);
    EXPECT_EQ(page->MusicListScroller->GetScrollPositionForDataIndex(0), 640.0f)
        << "the header's room above row 0";
    EXPECT_EQ(page->ScrollerMask->padding.top, 640.0f);
    EXPECT_EQ(page->TitleRect->anchoredPosition.y, 0.0f);

    // Set positions first, for exact figures.
    struct Case {
        // The header moves with the scroll up to 568, and the inset is 640 less the header's
        // offset: scroll 300 gives 300 and 340, scroll 600 gives 568 and 72. The signal is true
        // past 568, so 568 itself still gives false. The final case returns to 0 to show that the
        // header and the clip come back as well.
        float scroll, header, inset;
        bool backTop;
    };
    for (const Case c : {Case{300.0f, 300.0f, 340.0f, false}, Case{568.0f, 568.0f, 72.0f, false},
                         Case{600.0f, 568.0f, 72.0f, true}, Case{2000.0f, 568.0f, 72.0f, true},
                         Case{0.0f, 0.0f, 640.0f, false}}) {
        SCOPED_TRACE("scroll " + std::to_string(c.scroll));
        backTop.calls.clear();
        // No frame runs before the checks, so the header, the clip and the signal must all be up
        // to date when this call returns.
        page->MusicListScroller->SetScrollPosition(c.scroll);
        EXPECT_EQ(page->TitleRect->anchoredPosition.y, c.header);
        EXPECT_EQ(page->ScrollerMask->padding.top, c.inset);
        EXPECT_EQ(page->m_ScrollerMaskPad[MusicListPanel::kPadTop], c.inset);
        EXPECT_EQ(page->ScrollerMask->padding.left, 0.0f) << "the other insets keep their values";
        EXPECT_EQ(page->ScrollerMask->padding.bottom, 0.0f);
        // The recorder was cleared for this case, so this demands exactly one signal per change of
        // position, even from 600 to 2000 where the value stays true.
        EXPECT_EQ(backTop.calls, std::vector<bool>{c.backTop});
    }

    // A finger's drag moves the list, and every movement places the header for it.
    backTop.calls.clear();
    DragUp(800.0f);
    Run(50);  // inertia settles
    // Inertia decides where the list comes to rest, so the position is read back instead of being
    // predicted. It has to lie past 568 for the fixed header and inset figures below to apply.
    const float scroll = page->MusicListScroller->GetScrollPosition();
    ASSERT_GT(scroll, 568.0f) << "the drag scrolled the list";
    // Calling back() on an empty vector is undefined, so an empty record must end the test before
    // the last signal is read.
    ASSERT_FALSE(backTop.calls.empty());
    EXPECT_GT(backTop.calls.size(), 3u) << "raised on every movement";
    EXPECT_TRUE(backTop.calls.back());
    EXPECT_EQ(page->TitleRect->anchoredPosition.y, 568.0f);
    EXPECT_EQ(page->ScrollerMask->padding.top, 72.0f);

    // The home screen's back-to-top button.
    backTop.calls.clear();
    page->OnBackTop();
    EXPECT_EQ(page->MusicListScroller->GetScrollPosition(), 0.0f);
    EXPECT_EQ(page->TitleRect->anchoredPosition.y, 0.0f);
    ASSERT_FALSE(backTop.calls.empty());
    EXPECT_FALSE(backTop.calls.back());
}

TEST_F(MusicListPanelTest, ShowingThePageJumpsSoTheLastPlayedSongIsTheSecondRow) {
    PlayerDataMgr* player = PlayerDataMgr::Instance();
    const int daily = player->DeliveryMusicId();
    struct Case {
        int playing;
        int topRow;
    };
    // Song n stands at row n of the All view (row 0 is the daily row, which is the first
    // place the daily song is found). The daily song is random: keep the others off it.
    const int first = daily == 5 ? 6 : 5;
    const int other = daily == 12 ? 13 : 12;
    // With song 5 playing, row 4 is at the top and song 5 is second. The daily song is found at
    // row 0, which has no row above it, and 999 is in no row, so both leave the list at the top.
    for (const Case c : {Case{first, first - 1}, Case{other, other - 1}, Case{daily, 0}, Case{999, 0}}) {
        SCOPED_TRACE("playing " + std::to_string(c.playing));
        // The song changes while the page is hidden, so the jump being measured comes from showing
        // the page again.
        Show(false);
        player->OnChangePlayMusicId(c.playing);
        Show(true);
        // Row 0 needs its own figure: the scroller places it at 640, under the header's room,
        // while a list at the top stands at 0.
        EXPECT_EQ(page->MusicListScroller->GetScrollPosition(),
                  c.topRow == 0 ? 0.0f : page->MusicListScroller->GetScrollPositionForDataIndex(c.topRow));
    }
    // The view itself survives hiding: the category last built stays.
    HomePanelDataMgr::Instance()->OnChangeMusicTitleType(Type::Expert);
    const std::vector<int> expert = RowIds();
    Show(false);
    Show(true);
    EXPECT_EQ(RowIds(), expert);
}

TEST_F(MusicListPanelTest, ListeningToASongSwitchesThePreviewInEveryVisibleEntry) {
    auto listen = [&](int row) {
        engine::ScrollListCellView* cell = page->MusicListScroller->GetCellViewAtDataIndex(row);
        ASSERT_NE(cell, nullptr);
        engine::GameObject* btn = Child(cell->GetGameObject(), "ListenBtn");
        ASSERT_NE(btn, nullptr);
        Tap(*btn);
    };
    // Entries are compared by song id, not by row, because the daily song can be in view twice: if
    // it is song 2, rows 0 and 2 must both show the preview. The sound may start some time after
    // the tap, so it is waited for, up to a limit.
    auto expectOnly = [&](int id) {
        PlayerDataMgr* player = PlayerDataMgr::Instance();
        EXPECT_EQ(player->CurPlayMusicId(), id);
        for (engine::ScrollListCellView* cell : page->MusicListScroller->GetActiveCellViews()) {
            auto* entry = dynamic_cast<MusicItemBase*>(cell);
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->IsPreviewShown(), entry->MusicId() == id) << "row " << cell->dataIndex;
        }
        EXPECT_TRUE(host->RunUntil([&] { return LoopPlaying(id); }, 100)) << "song " << id << " preview";
    };
    // Showing the page may have jumped to another row; the taps below need rows 2 and 3 to have
    // entries.
    page->OnBackTop();
    Run(1);
    // The songs used in this test are 1 to 3, the ones with audio in the built-in content, so
    // LoopPlaying can become true for them.
    listen(2);  // song 2
    expectOnly(2);
    listen(3);  // song 3: the earlier preview stops
    expectOnly(3);
    EXPECT_FALSE(LoopPlaying(2));

    // A hidden page no longer follows; shown again, it redraws for the current song.
    Show(false);
    PlayerDataMgr::Instance()->OnChangePlayMusicId(1);
    Show(true);
    page->OnBackTop();
    Run(1);
    expectOnly(1);
}

// Every redraw binds the entries again and each asks whether the current preview plays;
// with the music off the answer must not start it again.
TEST_F(MusicListPanelTest, WithTheMusicTurnedOffRedrawingTheListKeepsThePreviewPaused) {
    PlayerDataMgr* player = PlayerDataMgr::Instance();
    // OnSetSound flips the setting, so the test has to begin with sound on for the first call to
    // turn it off and the second to turn it on.
    ASSERT_TRUE(player->IsOpenSound());
    player->OnChangePlayMusicId(2);
    page->OnBackTop();
    Run(1);
    ASSERT_TRUE(host->RunUntil([] { return LoopPlaying(2); }, 100));
    // Loops are keyed by the song id as text, and at() throws for a missing key, so this has to
    // come after the wait that saw song 2 playing. Keeping the pointer lets the later checks look
    // at this same source.
    engine::AudioSource* source = MusicAudioMgr::Instance()->NameToLoopAudioDatas().at("2")->AudioSource();

    player->OnSetSound();
    ASSERT_TRUE(source->IsPaused());
    const struct {
        const char* redraw;
        std::function<void()> act;
    } redraws[] = {
        {"back to the top", [&] { page->OnBackTop(); }},
        {"a drag", [&] { DragUp(300.0f); }},
        {"the current song changing", [&] { EventManager::OnPlayMusicAudio.BroadCastEvent(); }},
        {"hidden and shown again",
         [&] {
             Show(false);
             Show(true);
         }},
    };
    for (const auto& r : redraws) {
        SCOPED_TRACE(r.redraw);
        r.act();
        // Leaves a few frames in which a wrongly restarted preview would show up.
        Run(5);
        EXPECT_TRUE(source->IsPaused());
        EXPECT_FALSE(LoopPlaying(2));
    }

    player->OnSetSound();
    EXPECT_TRUE(LoopPlaying(2)) << "turned on again, the preview goes on";
}

TEST_F(MusicListPanelTest, TheSearchPageTakesThePlaceOfHeaderAndList) {
    Recorder<bool> backTop;
    Scoped sub{
        EventManager::OnShowBackTopNotify.Subscribe(Action<bool>::Bind(&backTop, &Recorder<bool>::On))};
    ASSERT_NE(page->MusicSearchPanel, nullptr);
    EXPECT_FALSE(page->MusicSearchPanel->GetGameObject().ActiveSelf());

    ASSERT_TRUE(engine::UiAutomation::ClickByName(Scene(), "SearchBtn"));
    // Shown objects are checked with ActiveInHierarchy, which also needs every parent active;
    // hidden ones with ActiveSelf, which proves that the object itself was switched off.
    EXPECT_TRUE(page->MusicSearchPanel->GetGameObject().ActiveInHierarchy());
    EXPECT_FALSE(page->TitleRect->GetGameObject().ActiveSelf());
    EXPECT_FALSE(page->MusicListScroller->GetGameObject().ActiveSelf());
    EXPECT_EQ(backTop.calls, std::vector<bool>{false});

    backTop.calls.clear();
    ASSERT_TRUE(engine::UiAutomation::ClickByName(Scene(), "CloseSearchBtn"));
    EXPECT_FALSE(page->MusicSearchPanel->GetGameObject().ActiveSelf());
    EXPECT_TRUE(page->TitleRect->GetGameObject().ActiveInHierarchy());
    EXPECT_TRUE(page->MusicListScroller->GetGameObject().ActiveInHierarchy());
    EXPECT_TRUE(backTop.calls.empty()) << "closing raises nothing";
}

TEST_F(MusicListPanelTest, AMissingDailySongOrAnEmptyCarCatalogueIsLoggedAndTheRestStillShows) {
    {
        testing_support::LogCapture log;
        PlayerDataMgr::Instance()->OnInit(R"({"deliveryMusicId": 999, "carId": 1001})");
        // Confirms that the player kept the unknown id; without it the log message below would not
        // be put to the test.
        ASSERT_EQ(PlayerDataMgr::Instance()->DeliveryMusicId(), 999);
        HomePanelDataMgr::Instance()->OnChangeMusicTitleType(Type::All);
        EXPECT_NE(log.Take().find("the daily song 999 is not in the catalogue"), std::string::npos);
    }
    // Without a daily row there are 30 rows and song n moves to index n - 1.
    std::vector<int> songs;
    for (int id = 1; id <= kSongs; ++id) songs.push_back(id);
    EXPECT_EQ(RowIds(), songs) << "no daily row";
    for (const MusicListScrollerData& row : page->_data)
        EXPECT_EQ(row.DataType, MusicListScrollerData::kSongRow);

    {
        testing_support::LogCapture log;
        // The page is hidden and shown again after the cars are emptied, so that it meets the
        // empty catalogue while being shown.
        StoreDataMgr::Instance()->OnInitCarTableList("");
        Show(false);
        Show(true);
        EXPECT_NE(log.Take().find("the car catalogue is empty"), std::string::npos);
    }
    EXPECT_TRUE(page->GetGameObject().ActiveSelf());
    EXPECT_EQ(RowIds(), songs);
    ASSERT_TRUE(engine::UiAutomation::ClickByName(Scene(), "CarRightBtn"))
        << "an arrow with no cars does nothing";
    EXPECT_EQ(page->m_CarIndex, 0);
}

}  // namespace
}  // namespace CarGame::songlisttest
