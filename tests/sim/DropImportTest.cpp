// A song file dropped onto the game: imported beside the running game with its progress
// on screen, said in a notice, listed under My music, played to its settlement, and
// removed again from its entry, leaving its progress in the save.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "common/SongDropImport.h"
#include "menus/HomePanelDataMgr.h"
#include "menus/MusicLibraryCtrl.h"
#include "sim/LevelRunner.h"
#include "sim/SimSession.h"
#include "ui/framework/UINotice.h"

namespace sim {
namespace {

using CarGame::MusicLibraryCtrl;

CarGame::HomePanel* OpenHome() {
    auto* ui = CarGame::UIManager::Instance();
    auto* home = ui != nullptr ? ui->GetPanel<CarGame::HomePanel>() : nullptr;
    return home != nullptr && ui->IsOpen(home) ? home : nullptr;
}

std::vector<int> ListedIds() {
    std::vector<int> ids;
    for (const CarGame::MusicListScrollerData& row : OpenHome()->m_Ctrl->MusicListPanel->_data)
        if (row.DataType == CarGame::MusicListScrollerData::kSongRow) ids.push_back(row.musicData->id);
    return ids;
}

TEST(DropImport, ADroppedSongIsImportedListedUnderMyMusicPlayedAndRemoved) {
    TempFolder folder{"quorrand-drop"};
    const fs::path data = folder.path / "data";
    // The player's own file: a song of another name from elsewhere on the disk.
    const fs::path song = folder.path / "Evening Ride.ogg";
    fs::copy_file(kShare / "content" / "audio" / "2.ogg", song);
    ASSERT_TRUE(PlayFirstSong(data, kShare / "content"));
    SimSession s(data, kShare / "content");
    ASSERT_TRUE(s.RunStartUp());
    ASSERT_TRUE(s.host.RunUntil([] { return OpenHome() != nullptr; }, 60));
    s.host.RunFrames(2);
    const std::vector<int> before = ListedIds();

    CarGame::ImportOptions options;
    options.libraryDir = (data / "library").string();
    options.runner = (kShare / ".." / ".." / "bin" / "quorrand-sim").lexically_normal().string();
    app::SongDropImport drops(s.host.GetMessages(), options);
    drops.Drop(song.string());
    drops.Drop((folder.path / "no-such-song.mp3").string());

    // The game runs on while the import works: the bar shows and fills, then goes.
    MusicLibraryCtrl* library = MusicLibraryCtrl::Instance();
    ASSERT_NE(library, nullptr);
    std::vector<std::string> notices;
    float mostDone = 0.0f;
    bool barSeen = false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while ((drops.Busy() || library->BarShown() || library->RefreshPending()) &&
           std::chrono::steady_clock::now() < until) {
        s.host.RunFrame();
        if (library->BarShown()) {
            barSeen = true;
            mostDone = std::max(mostDone, library->BarShare());
            EXPECT_NE(library->BarText().find("Evening Ride.ogg"), std::string::npos) << library->BarText();
        }
        const std::string& notice = CarGame::UINotice::Instance()->CurrentText();
        if (!notice.empty() && (notices.empty() || notices.back() != notice)) notices.push_back(notice);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    s.host.RunFrames(2);
    ASSERT_FALSE(drops.Busy()) << "the import never ended";
    EXPECT_TRUE(barSeen);
    EXPECT_GT(mostDone, 0.3f);
    EXPECT_FALSE(library->BarShown());
    // Both songs are said, whichever way round they came.
    bool added = false, refused = false;
    for (const std::string& n : notices) {
        added = added || n == "Evening Ride is in My music";
        refused = refused || n.find("no-such-song.mp3 could not be imported: no such file") != std::string::npos;
    }
    EXPECT_TRUE(added) << ::testing::PrintToString(notices);
    EXPECT_TRUE(refused) << ::testing::PrintToString(notices);

    // Listed under My music (and under All with the built-in songs).
    ASSERT_TRUE(s.ClickWhenReady("TabMyMusic"));
    const std::vector<int> mine = ListedIds();
    ASSERT_EQ(mine.size(), 1u);
    const int id = mine[0];
    EXPECT_GE(id, CarGame::MusicData::kFirstLibraryId);
    ASSERT_TRUE(s.ClickWhenReady("TabAll"));
    std::vector<int> all = before;
    all.push_back(id);
    EXPECT_EQ(ListedIds(), all);

    // Played from its entry to the settlement.
    SimOptions o;
    o.autoplay = true;
    o.song = id;
    LevelRunner runner(s.host, *s.root, s.ads.get(), o, nullptr);
    ASSERT_EQ(runner.Run(), LevelRunner::Outcome::Settled) << runner.Message();
    EXPECT_EQ(runner.Report().song, id);
    EXPECT_EQ(runner.Report().result, "completed");
    ASSERT_TRUE(s.host.RunUntil([] { return OpenHome() != nullptr; }, 600));
    s.host.RunFrames(2);

    // Its entry's remove button takes it out; its record stays in the progress.
    ASSERT_TRUE(s.ClickWhenReady("TabMyMusic"));
    s.host.RunFrames(2);
    CarGame::MusicItem* entry = nullptr;
    for (engine::ScrollListCellView* cell : OpenHome()->m_Ctrl->MusicListPanel->MusicListScroller->GetActiveCellViews())
        if (auto* item = dynamic_cast<CarGame::MusicItem*>(cell); item != nullptr && item->MusicId() == id) entry = item;
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(entry->m_RemoveBtn, nullptr);
    EXPECT_TRUE(entry->m_RemoveBtn->GetGameObject().ActiveInHierarchy());
    ASSERT_TRUE(engine::UiAutomation::Click(s.host.GetScene(), *entry->m_RemoveBtn));
    s.host.RunFrames(3);
    EXPECT_TRUE(ListedIds().empty()) << "My music is empty again";
    EXPECT_EQ(CarGame::UINotice::Instance()->CurrentText(), "Evening Ride was removed from My music");
    EXPECT_NE(CarGame::PlayerDataMgr::Instance()->GetMusicDataByID(id), nullptr) << "its progress stays";
    EXPECT_FALSE(fs::exists(data / "library" / "audio" / (std::to_string(id) + ".ogg")));
    ASSERT_TRUE(s.ClickWhenReady("TabAll"));
    EXPECT_EQ(ListedIds(), before);
}

}  // namespace
}  // namespace sim
