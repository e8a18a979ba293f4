// The settlement's recommended songs: which rows a showing builds (the daily row rule,
// twelve songs without repeats), the header and clip as the list scrolls, the entries
// following the song that previews, and a song started from the list closing the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "content/MusicData.h"
#include "content/MusicListDataMgr.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/UiAutomation.h"
#include "foundation/EventManager.h"
#include "foundation/Tools.h"
#include "game/flow/GameDataMgr.h"
#include "menus/DailyMusicItem.h"
#include "menus/MusicItem.h"
#include "progress/PlayerDataMgr.h"
#include "support/EventRecorders.h"
#include "ui/UiSceneFixture.h"
#include "ui/screens/settlement/SettlementPanel.h"
#include "ui/screens/settlement/SettlementPanelCtrl.h"
#include "ui/screens/settlement/SettlementSongScroller.h"
#include "ui/widgets/UIButton.h"

namespace CarGame {
namespace {

using EM = EventManager;

using testing_support::Scoped;

// Keeps the ids in the order they came, repeats included, so comparing with a one-element list
// also proves that there was a single start.
struct Started {
    std::vector<int> ids;
    void On(int id) { ids.push_back(id); }
};

// More songs than the twelve rows of a showing, so three are left out each time and the choice
// matters. The ids run from 101 to 115.
constexpr int kSongs = 15;
constexpr int kFirstId = 101;

std::string Songs() {
    nlohmann::json rows = nlohmann::json::array();
    for (int i = 0; i < kSongs; ++i)
        rows.push_back({{"id", kFirstId + i},
                        {"level", 1 + i},
                        {"name", "Song " + std::to_string(kFirstId + i)},
                        {"unlock_type", i == 0 ? 0 : 4},
                        {"hard", 1},
                        {"bpm", 120}});
    return rows.dump();
}

// The panel pointer is set by Open() and belongs to the UI manager. Tests that reopen the screen
// overwrite it.
class SettlementSongScrollerTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::make_unique<uitest::TempFolder>();
        ui = std::make_unique<uitest::UiScene>(QUORRAND_TEST_SHARE_DIR "/assets", folder->Path().string());
        RegisterSettlementPanels(*ui->manager);
        MusicListDataMgr::Instance()->OnInit(Songs());
        PlayerDataMgr* player = PlayerDataMgr::Instance();
        player->OnInit("");
        player->SetDataFolder(folder->Path().string());
        player->OnChangePlayMusicId(kFirstId);
        // A cup count of 1 gives closing something to clear: a later reading of 0 shows that the
        // panel closed in its own way.
        GameDataMgr::Instance()->OnChangeGameCupNum(1);
    }
    void TearDown() override {
        ui.reset();
        folder.reset();
    }

    // Returns null if the panel has no controller, so callers assert on the result before using
    // it.
    SettlementSongScroller* Open() {
        panel = ui->manager->OpenPanel<SettlementPanel>();
        EXPECT_TRUE(ui->RunUntilOpen(panel));
        if (panel->m_Ctrl == nullptr) return nullptr;
        EXPECT_NE(panel->m_Ctrl->ScrollerPanel, nullptr);
        return panel->m_Ctrl->ScrollerPanel;
    }

    // Lists the song ids in row order, so two showings can be compared as wholes. Each row must
    // have its song, as the pointer isn't checked here.
    static std::vector<int> RowIds(const SettlementSongScroller& s) {
        std::vector<int> ids;
        for (const MusicListScrollerData& row : s._data) ids.push_back(row.musicData->id);
        return ids;
    }

    std::unique_ptr<uitest::TempFolder> folder;
    std::unique_ptr<uitest::UiScene> ui;
    SettlementPanel* panel = nullptr;
};

TEST_F(SettlementSongScrollerTest, TheFirstSettlementShowsTwelveDifferentSongsAndNoDailyRow) {
    // Seeded before opening, because the rows are drawn while the panel opens.
    Tools::SeedRandom(7);
    SettlementSongScroller* s = Open();
    ASSERT_NE(s, nullptr);
    // The run being settled is already counted, so a player's first settlement reads 1 and not 0.
    ASSERT_EQ(PlayerDataMgr::Instance()->TotalGameCounts(), 1);
    ASSERT_EQ(s->_data.size(), 12u);
    std::set<int> distinct;
    for (const MusicListScrollerData& row : s->_data) {
        EXPECT_EQ(row.DataType, MusicListScrollerData::kSongRow);
        ASSERT_NE(row.musicData, nullptr);
        EXPECT_NE(MusicListDataMgr::Instance()->GetMusicDataById(row.musicData->id), nullptr);
        // The set drops repeats, so its size falls below twelve if a song was drawn twice.
        distinct.insert(row.musicData->id);
    }
    EXPECT_EQ(distinct.size(), 12u) << "no song twice";

    // The entries shown are song entries bound to their rows, 250 tall.
    ASSERT_NE(s->m_Scroller, nullptr);
    const auto& cells = s->m_Scroller->GetActiveCellViews();
    ASSERT_FALSE(cells.empty());
    for (engine::ScrollListCellView* cell : cells) {
        auto* item = dynamic_cast<MusicItem*>(cell);
        ASSERT_NE(item, nullptr) << "row " << cell->dataIndex;
        // An entry is matched to its row through dataIndex, since the active entries are just
        // those near the visible part and not the whole list.
        EXPECT_EQ(item->MusicId(), s->_data[static_cast<size_t>(cell->dataIndex)].musicData->id);
        // The position after the row minus the one before it is the row's height, whatever padding
        // or rows lie above.
        EXPECT_EQ(s->m_Scroller->GetScrollPositionForDataIndex(cell->dataIndex, engine::ScrollList::CellViewPosition::After) -
                      s->m_Scroller->GetScrollPositionForDataIndex(cell->dataIndex),
                  SettlementSongScroller::kCellSize);
    }
    EXPECT_EQ(s->m_Scroller->GetScrollPositionForDataIndex(0), static_cast<float>(s->PadTop));

    // The draws come from the shared random source: the same seed, the same rows.
    const std::vector<int> first = RowIds(*s);
    panel->Close();
    // Without this the second opening would count as a returning player's, and a daily row could
    // take the place of a drawn song.
    PlayerDataMgr::Instance()->OnChangeTotalGameCounts(0);  // a first settlement again
    Tools::SeedRandom(7);
    Open();
    EXPECT_EQ(RowIds(*s), first);
}

TEST_F(SettlementSongScrollerTest, TheDailyRowShowsForAReturningPlayerWhoHasNotPlayedTodaysSong) {
    PlayerDataMgr* player = PlayerDataMgr::Instance();
    const int daily = player->DeliveryMusicId();
    ASSERT_NE(MusicListDataMgr::Instance()->GetMusicDataById(daily), nullptr);
    enum class Record { None, NotPlayedDaily, PlayedDaily };
    struct Case {
        int gamesBefore;
        Record record;
        bool dailyRow;
    };
    // The daily row needs an earlier game and no record of today's song being played as the daily
    // one. Having a record is not enough to hide it: the third case has one, unplayed, and still
    // gets the row.
    for (const Case c : {Case{0, Record::None, false}, Case{1, Record::None, true},
                         Case{1, Record::NotPlayedDaily, true}, Case{1, Record::PlayedDaily, false},
                         Case{5, Record::PlayedDaily, false}, Case{5, Record::None, true}}) {
        SCOPED_TRACE("games " + std::to_string(c.gamesBefore) + ", record " + std::to_string(static_cast<int>(c.record)));
        // Starts the player over for each case, so a record unlocked in one case cannot hide the
        // row in the next.
        player->OnInit("");
        player->OnChangePlayMusicId(kFirstId);
        const int today = player->DeliveryMusicId();
        player->OnChangeTotalGameCounts(c.gamesBefore);
        // The last argument marks the song as played as the daily one, 1, or merely owned, 0. For
        // None the call is left out, so no record exists.
        if (c.record != Record::None)
            player->UnlockMusic(today, -1, 0, 0, c.record == Record::PlayedDaily ? 1 : 0);
        SettlementSongScroller* s = Open();
        ASSERT_NE(s, nullptr);
        // The daily row is counted among the twelve, so it takes the place of one drawn song.
        ASSERT_EQ(s->_data.size(), 12u);
        // Comparing two truth values checks both directions: the row is there when expected and
        // absent when not.
        EXPECT_EQ(s->_data[0].DataType == MusicListScrollerData::kDailyRow, c.dailyRow);
        int dailyRows = 0;
        // Each comparison adds 0 or 1, so a second daily row further down the list would be
        // noticed too.
        for (const MusicListScrollerData& row : s->_data) dailyRows += row.DataType == MusicListScrollerData::kDailyRow;
        EXPECT_EQ(dailyRows, c.dailyRow ? 1 : 0);
        if (c.dailyRow) {
            EXPECT_EQ(s->_data[0].musicData->id, today);
            engine::ScrollListCellView* first = s->m_Scroller->GetCellViewAtDataIndex(0);
            auto* entry = dynamic_cast<DailyMusicItem*>(first);
            ASSERT_NE(entry, nullptr) << "the daily row gets the daily entry";
            EXPECT_EQ(entry->MusicId(), today);
        }
        panel->Close();
    }
}

TEST_F(SettlementSongScrollerTest, StartingASongFromTheListClosesTheSettlement) {
    SettlementSongScroller* s = Open();
    ASSERT_NE(s, nullptr);
    // Both ids are read before the click, because it closes the screen they come from.
    const int nextId = panel->m_NextId;
    const int rowSong = s->_data[0].musicData->id;
    Started started;
    Scoped sub{EM::OnMusicItemPlayGame.Subscribe(Action<int>::Bind(&started, &Started::On))};
    // Noted before the click, since a record that already existed would say nothing about whether
    // the next-song step ran.
    const bool nextHadRecord = PlayerDataMgr::Instance()->GetMusicDataByID(nextId) != nullptr;

    // The search goes by name through the whole scene. The check below expects the button it finds
    // to be the one in the first row.
    const auto click = engine::UiAutomation::ClickByName(ui->Scene(), "PlayBtn");
    ASSERT_TRUE(click) << click.message;
    EXPECT_EQ(started.ids, (std::vector<int>{rowSong})) << "only the entry's own start";
    EXPECT_FALSE(ui->manager->IsOpen(panel));
    EXPECT_EQ(GameDataMgr::Instance()->GameCupNum(), 0) << "closed the settlement's own way";
    EXPECT_NE(PlayerDataMgr::Instance()->GetMusicDataByID(rowSong), nullptr);
    // No seed is set in this test, so the first row may happen to hold the next song. Its record
    // would then come from the row's own start, and the check is left out.
    if (nextId != rowSong && !nextHadRecord) {
        EXPECT_EQ(PlayerDataMgr::Instance()->GetMusicDataByID(nextId), nullptr) << "no next-song step ran";
    }
}

TEST_F(SettlementSongScrollerTest, TheHeaderMovesWithTheListUntilItReachesTheTop) {
    SettlementSongScroller* s = Open();
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->m_Title, nullptr);
    ASSERT_NE(s->ScrollerMask, nullptr);
    // The offsets below hold for a bar height of zero. With a bar, the header would stop
    // elsewhere.
    ASSERT_EQ(s->m_BarHeight, 0.0f);
    // The list must be long enough to scroll to 900, or the later position could not be reached.
    ASSERT_GT(s->m_Scroller->GetScrollSize(), 900.0f);
    const float insetBefore = s->ScrollerMask->padding.top;
    EXPECT_EQ(s->m_Title->anchoredPosition.y, 0.0f);

    // Still short of the header's full travel, so the header moves by exactly the distance
    // scrolled.
    s->m_Scroller->SetScrollPosition(300.0f);
    EXPECT_EQ(s->m_Title->anchoredPosition.y, 300.0f);
    EXPECT_EQ(s->ScrollerMask->padding.top, insetBefore) << "unchanged until the header stops";

    s->m_Scroller->SetScrollPosition(900.0f);
    // At 900 the list has gone past the header's travel. The header stays at that limit, and the
    // mask's top inset becomes PadTop minus the travel, so rows are cut off below the header.
    EXPECT_EQ(s->m_Title->anchoredPosition.y, SettlementSongScroller::kTitleTravel);
    EXPECT_EQ(s->ScrollerMask->padding.top, static_cast<float>(s->PadTop) - SettlementSongScroller::kTitleTravel);
    // The scroller keeps its own copy of the padding, which has to agree with the mask.
    EXPECT_EQ(s->m_ScrollerMaskPad[SettlementSongScroller::kPadTop], s->ScrollerMask->padding.top);

    // The way back is checked too: the header must leave its limit and return to the start.
    s->m_Scroller->SetScrollPosition(0.0f);
    EXPECT_EQ(s->m_Title->anchoredPosition.y, 0.0f);
}

TEST_F(SettlementSongScrollerTest, ListeningToARowRedrawsTheEntriesForTheNewSong) {
    SettlementSongScroller* s = Open();
    ASSERT_NE(s, nullptr);
    // A row whose song is not the one already previewing (its listen button is hidden).
    MusicItemBase* listened = nullptr;
    for (engine::ScrollListCellView* cell : s->m_Scroller->GetActiveCellViews()) {
        auto* entry = dynamic_cast<MusicItemBase*>(cell);
        if (entry != nullptr && entry->MusicId() != PlayerDataMgr::Instance()->CurPlayMusicId()) {
            listened = entry;
            break;
        }
    }
    ASSERT_NE(listened, nullptr);
    // Copied before the click, as the entries are redrawn by it and the checks need the song that
    // was chosen.
    const int rowSong = listened->MusicId();
    ASSERT_NE(listened->m_PlayMusicBtn, nullptr);
    ASSERT_TRUE(engine::UiAutomation::Click(ui->Scene(), *listened->m_PlayMusicBtn));
    EXPECT_EQ(PlayerDataMgr::Instance()->CurPlayMusicId(), rowSong);
    // The active entries are fetched again, because the redraw may have changed them.
    for (engine::ScrollListCellView* cell : s->m_Scroller->GetActiveCellViews()) {
        auto* entry = dynamic_cast<MusicItemBase*>(cell);
        ASSERT_NE(entry, nullptr);
        // The preview must show on the entry of the chosen song and be gone from the others, so an
        // entry that kept its old state fails as well.
        EXPECT_EQ(entry->IsPreviewShown(), entry->MusicId() == rowSong) << "row " << cell->dataIndex;
    }
}

}  // namespace
}  // namespace CarGame
