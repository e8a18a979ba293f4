// The song catalogue: replacing the list, lookups with their logs, the daily pick's
// preferences and the recommendation draw, including draws that cannot succeed.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "content/CatalogueFixture.h"
#include "content/MusicListDataMgr.h"
#include "foundation/GameScene.h"
#include "foundation/Tools.h"
#include "progress/PlayerDataMgr.h"

namespace CarGame {
namespace {

using namespace testcatalogue;

// Loads song lists as JSON text into the shared catalogue object, then checks what its lookups and
// random draws return and which lines they log. SetUp resets the data managers and seeds the
// random generator, so a test starts with an empty catalogue and repeatable draws. The daily pick
// also depends on the save record, because a song with a progress entry there counts as touched;
// such tests load the catalogue, then the record, then draw. Where a draw is random, many results
// are gathered into a set and compared with the whole pool of candidates.
class MusicListDataMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameScene::ResetDataManagersForTests();
        Tools::SeedRandom(20240611);
        music = MusicListDataMgr::Instance();
    }

    // A held save record whose progress entries are exactly these song ids.
    void SetEntries(const std::vector<int>& ids) {
        // What marks a song as touched is that its entry is present, so every entry carries the
        // same unlockState.
        nlohmann::json list = nlohmann::json::array();
        for (int id : ids) list.push_back({{"id", id}, {"unlockState", -1}});
        PlayerDataMgr::Instance()->OnInit(nlohmann::json{{"musicDataList", list}}.dump());
    }

    // The ids the daily pick gives over many draws.
    std::set<int> DailyIds(int draws = 200) {
        // A set forgets order and frequency and leaves just the pool. If three songs are equally
        // likely, the chance that 200 draws miss one of them is about 3 * (2/3)^200, which is
        // practically zero.
        std::set<int> ids;
        for (int i = 0; i < draws; ++i) {
            const MusicData* s = music->GetDeliveryRandomData();
            // GoogleTest's fatal ASSERT macros need a function returning void, so this one records
            // the failure and goes on; the null check below then guards the dereference.
            EXPECT_NE(s, nullptr);
            if (s != nullptr) ids.insert(s->id);
        }
        return ids;
    }

    static std::vector<int> Ids(const std::vector<const MusicData*>& songs) {
        std::vector<int> ids;
        for (const MusicData* s : songs) ids.push_back(s->id);
        return ids;
    }

    MusicListDataMgr* music = nullptr;
};

TEST_F(MusicListDataMgrTest, AnswerReplacesTheListButAnEmptyOrBrokenOneKeepsIt) {
    music->OnInit(SongsJson(StandardSongs()));
    ASSERT_EQ(music->AllMusicDatas().size(), 6u);
    EXPECT_EQ(music->AllMusicDatas()[2].id, 3);
    EXPECT_EQ(music->AllMusicDatas()[2].name, "Song 3");

    // The four texts fail in different ways: nothing at all, an array cut off, an object where an
    // array is expected, and an id of the wrong type. The six songs loaded above must survive each
    // of them.
    for (const char* bad : {"", "[{\"id\": 1,", "{\"id\": 1}", "[{\"id\": \"one\"}]"}) {
        LogCapture log;
        music->OnInit(bad);
        const std::string out = log.Take();
        EXPECT_NE(out.find("音乐列表获得失败"), std::string::npos) << bad;
        EXPECT_EQ(music->AllMusicDatas().size(), 6u) << bad;
    }

    // Going from six songs to one shows that a valid answer replaces the list and does not append
    // to it.
    music->OnInit(SongsJson({{9, 0, 0}}));
    ASSERT_EQ(music->AllMusicDatas().size(), 1u);
    EXPECT_EQ(music->AllMusicDatas()[0].id, 9);
}

TEST_F(MusicListDataMgrTest, LookupsTakeTheFirstMatchAndLogWhatTheyDoNotFind) {
    // Song 2 appears twice with different levels: the first one answers.
    music->OnInit(SongsJson({{1, 0, 0}, {2, 4, 1}, {3, 3, 0}, {2, 0, 2}}));
    // SongsJson numbers levels by position, so the two rows with id 2 have levels 2 and 4; getting
    // level 2 proves that the earlier row wins.
    ASSERT_NE(music->GetMusicDataById(2), nullptr);
    EXPECT_EQ(music->GetMusicDataById(2)->level, 2);
    ASSERT_NE(music->GetMusicDataByLevel(3), nullptr);
    EXPECT_EQ(music->GetMusicDataByLevel(3)->id, 3);

    LogCapture log;
    EXPECT_EQ(music->GetMusicDataById(99), nullptr);
    EXPECT_EQ(music->GetMusicDataByLevel(5), nullptr);  // the highest level plus one
    const std::string out = log.Take();
    EXPECT_NE(out.find("当前id:99不存在。"), std::string::npos) << out;
    EXPECT_NE(out.find("当前level:5不存在。"), std::string::npos) << out;
}

TEST_F(MusicListDataMgrTest, SongsOfOneKindComeInCatalogueOrder) {
    music->OnInit(SongsJson(StandardSongs()));
    EXPECT_EQ(Ids(music->GetMusicDataByUnlockType(0)), (std::vector<int>{1, 2}));
    EXPECT_EQ(Ids(music->GetMusicDataByUnlockType(4)), (std::vector<int>{3, 5, 6}));
    EXPECT_EQ(Ids(music->GetMusicDataByUnlockType(3)), (std::vector<int>{4}));
    // A type that no song has gives an empty list.
    EXPECT_TRUE(music->GetMusicDataByUnlockType(7).empty());
}

// Which untouched songs the daily pick chooses from, by the first filter that matches.
TEST_F(MusicListDataMgrTest, DailyPickPrefersUntouchedHotThenNewThenExtraThenNormal) {
    // Each case names the touched songs in entries and the full pool in expected. For example,
    // with 1, 2, 3 and 5 touched, the standard songs leave 4 (Extra) and 6 (Normal), and Extra
    // wins, so only 4 may appear. Once every song is touched, neither the entries nor the tags
    // narrow the choice any more.
    struct Case {
        const char* what;
        std::vector<Song> songs;
        std::vector<int> entries;
        std::set<int> expected;
    } cases[] = {
        {"hot first", StandardSongs(), {}, {2, 5}},
        // A new player: entries for the free songs only; never a free song.
        {"new player", StandardSongs(), {1, 2}, {5}},
        {"new when no untouched hot", StandardSongs(), {1, 2, 5}, {3}},
        {"only new left untouched beats touched hot",
         {{1, 0, 2}, {2, 4, 2}, {3, 4, 1}, {4, 4, 1}},
         {1, 2},
         {3, 4}},
        {"extra when no hot or new", StandardSongs(), {1, 2, 3, 5}, {4}},
        {"normal last", StandardSongs(), {1, 2, 3, 4, 5}, {6}},
        {"all touched: whole catalogue", {{1, 0, 0}, {2, 4, 2}, {3, 3, 1}}, {1, 2, 3}, {1, 2, 3}},
    };
    // Catalogue and record are both rebuilt for each case, so touched songs from one case cannot
    // leak into the next; the pointer is fetched again after the reset.
    for (const Case& c : cases) {
        GameScene::ResetDataManagersForTests();
        music = MusicListDataMgr::Instance();
        music->OnInit(SongsJson(c.songs));
        SetEntries(c.entries);
        EXPECT_EQ(DailyIds(), c.expected) << c.what;
    }
}

TEST_F(MusicListDataMgrTest, DailyPickWithNoMatchingUntouchedSongStillPicksAnUntouchedOne) {
    // Songs 3 and 4 are untouched but carry a tag outside 0..2 and are not Extra.
    music->OnInit(SongsJson({{1, 0, 0}, {2, 0, 2}, {3, 4, 7}, {4, 4, 9}}));
    // Touching 1 and 2 removes the only songs with known tags. The draw must then fall back to the
    // untouched 3 and 4, not to the whole catalogue.
    SetEntries({1, 2});
    LogCapture log;
    const std::set<int> ids = DailyIds(100);
    const std::string out = log.Take();
    EXPECT_EQ(ids, (std::set<int>{3, 4}));
    EXPECT_NE(out.find("每日歌曲没有符合条件的候选"), std::string::npos);
}

TEST_F(MusicListDataMgrTest, DailyPickOnAnEmptyCatalogueIsNoneAndLogged) {
    // No list is loaded here; the test relies on the reset in SetUp.
    LogCapture log;
    EXPECT_EQ(music->GetDeliveryRandomData(), nullptr);
    EXPECT_EQ(CountLines(log.Take()), 1);
}

TEST_F(MusicListDataMgrTest, RecommendationsAreDistinctAndReproducibleFromTheSeed) {
    std::vector<Song> twelve;
    // All twelve songs share one kind and tag, so nothing but chance can order them.
    for (int i = 1; i <= 12; ++i) twelve.push_back({i, 4, 0});
    music->OnInit(SongsJson(twelve));

    Tools::SeedRandom(7);
    const std::vector<int> first = Ids(music->GetRandomRecommendedMusicDatas(12));
    // Sorting works on a copy because the drawn order in first is needed again for the comparison
    // after reseeding. Twelve drawn from twelve must sort to exactly 1..12, with no gap and no
    // repeat.
    std::vector<int> sorted = first;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));

    Tools::SeedRandom(7);
    EXPECT_EQ(Ids(music->GetRandomRecommendedMusicDatas(12)), first);

    // One fewer than the catalogue holds is the tightest request that still leaves a choice; a
    // repeated song would shrink the set below 11.
    const std::vector<int> eleven = Ids(music->GetRandomRecommendedMusicDatas(11));
    EXPECT_EQ(eleven.size(), 11u);
    EXPECT_EQ(std::set<int>(eleven.begin(), eleven.end()).size(), 11u);
    EXPECT_TRUE(music->GetRandomRecommendedMusicDatas(0).empty());
}

TEST_F(MusicListDataMgrTest, AskingForMoreSongsThanThereAreGivesEverySongOnceAndLogs) {
    music->OnInit(SongsJson(StandardSongs()));
    LogCapture log;
    const std::vector<int> ids = Ids(music->GetRandomRecommendedMusicDatas(12));
    const std::string out = log.Take();
    // The set alone would hide a song given twice, so the size is checked as well: six ids, all
    // different.
    EXPECT_EQ(std::set<int>(ids.begin(), ids.end()), (std::set<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(ids.size(), 6u);
    EXPECT_EQ(CountLines(out), 1) << out;

    GameScene::ResetDataManagersForTests();
    LogCapture quiet;
    EXPECT_TRUE(MusicListDataMgr::Instance()->GetRandomRecommendedMusicDatas(12).empty());
}

TEST_F(MusicListDataMgrTest, RandomIndexSkipsUsedOnesAndGivesUpWhenNoneIsLeft) {
    // Of the indices 0..4 only 2 is free, so the result does not depend on the seed. The chosen
    // index is also appended to the caller's list, which is how repeated calls avoid each other.
    std::vector<int> used = {0, 1, 3, 4};
    EXPECT_EQ(MusicListDataMgr::GetRandomIndex(used, 5), 2);
    EXPECT_EQ(used, (std::vector<int>{0, 1, 3, 4, 2}));

    // The last case has four entries for three indices, with 0 listed twice: what counts is that
    // 0, 1 and 2 are all covered, not that the list length equals the count.
    struct Case {
        std::vector<int> used;
        int count;
    } full[] = {{{0, 1, 2, 3, 4}, 5}, {{}, 0}, {{2, 0, 1, 0}, 3}};
    for (const Case& c : full) {
        // The method changes the list it is given, so it works on a copy; comparing that with the
        // original shows that a failed draw appends nothing.
        std::vector<int> u = c.used;
        LogCapture log;
        EXPECT_EQ(MusicListDataMgr::GetRandomIndex(u, c.count), -1) << c.count;
        EXPECT_EQ(CountLines(log.Take()), 1);
        EXPECT_EQ(u, c.used);
    }
}

}  // namespace
}  // namespace CarGame
