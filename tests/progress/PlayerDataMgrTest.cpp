// Progress operations: a new player's record, a read record, and every operation with its
// event and limits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/CatalogueFixture.h"
#include "foundation/EventManager.h"
#include "foundation/GameScene.h"
#include "foundation/Tools.h"
#include "progress/PlayerDataJson.h"
#include "progress/PlayerDataMgr.h"

namespace CarGame {
namespace {

using namespace testcatalogue;

constexpr int kCars = 3;
constexpr int kColors = 4;

// The managers are singletons that outlive a test, so each test starts by resetting them. No
// record exists after SetUp; a test makes one by calling OnInit.
class PlayerDataMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The order matters: a reset also drops the loaded catalogues, so loading follows it, and
        // the manager is fetched after both. A test that resets again must fetch it again.
        GameScene::ResetDataManagersForTests();
        // The mileage car is drawn at random, so a fixed seed keeps runs repeatable.
        Tools::SeedRandom(5);
        LoadCatalogues(StandardSongs(), kCars, kColors);
        mgr = PlayerDataMgr::Instance();
    }

    // Valid only once OnInit has made a record. It returns a reference to the live record, so take
    // a copy to compare before and after.
    const PlayerData& Record() const { return *mgr->GetPlayerData(); }

    PlayerDataMgr* mgr = nullptr;
};

// Every car of the table, in table order, with every colour in table order; the default
// colour keeps its price as advert counter, the others 0.
void ExpectEveryCarInEveryColour(const PlayerData& d, int firstCarAdNum) {
    ASSERT_TRUE(d.storeItemDataList.has_value());
    ASSERT_EQ(d.storeItemDataList->size(), static_cast<size_t>(kCars));
    for (int i = 0; i < kCars; ++i) {
        const PlayerStoreItemData& car = (*d.storeItemDataList)[static_cast<size_t>(i)];
        // Default colours go round the colour table: cars 1001, 1002 and 1003 get 1101, 1102 and
        // 1103, and a fifth car would start again at 1101.
        const int defaultColor = 1101 + i % kColors;
        EXPECT_EQ(car.id, 1001 + i);
        EXPECT_EQ(car.ColorUsedId, defaultColor);
        EXPECT_EQ(car.AdNum, i == 0 ? firstCarAdNum : 0) << car.id;
        ASSERT_TRUE(car.ColorIdList.has_value());
        std::vector<int> colorIds;
        for (const PlayerCarColorData& c : *car.ColorIdList) {
            colorIds.push_back(c.id);
            // The price of a colour is 10 plus its place in the table, so the default 1102 of car
            // 1002 carries 11 and that car's other colours 0.
            EXPECT_EQ(c.AdNum, c.id == defaultColor ? 10 + (c.id - 1101) : 0) << car.id << "/" << c.id;
        }
        // The first car got its default colour before the grant added the rest.
        std::vector<int> expected;
        if (i == 0) expected.push_back(defaultColor);
        for (int k = 0; k < kColors; ++k) {
            if (i != 0 || 1101 + k != defaultColor) expected.push_back(1101 + k);
        }
        EXPECT_EQ(colorIds, expected) << car.id;
    }
}

TEST_F(PlayerDataMgrTest, ANewPlayerStartsFromTheCataloguesWithEveryCarInEveryColour) {
    // The probes have to exist before OnInit, or they would miss the events raised while the
    // record is made.
    EventProbe<int> carAdded(EventManager::OnCarAdNumNotify);
    EventProbe<> keys(EventManager::OnCollectKeysNotify);
    EXPECT_TRUE(mgr->PlayerDataIsEmpty());

    mgr->OnInit("");

    ASSERT_FALSE(mgr->PlayerDataIsEmpty());
    const PlayerData& d = Record();
    EXPECT_TRUE(mgr->IsNewUser());
    EXPECT_EQ(d.curPlayMusicId, 1);
    EXPECT_EQ(d.gold, 0);
    EXPECT_EQ(d.totalStarNum, 0);
    EXPECT_EQ(d.totalGameCounts, 0);
    EXPECT_TRUE(mgr->IsGuide());
    EXPECT_FALSE(mgr->IsUserComment());
    EXPECT_TRUE(mgr->OpenVibrate());
    EXPECT_TRUE(mgr->IsOpenSound());
    EXPECT_TRUE(mgr->IsOpenEffectSound());
    EXPECT_EQ(d.carId, 1001);
    EXPECT_EQ(d.carColorId, 1101);
    EXPECT_EQ(d.mileageNum, 0);
    EXPECT_EQ(d.getMileageNum, 0);
    EXPECT_EQ(d.hasKeysNum, 0);
    EXPECT_EQ(d.lastLoginDay, std::optional<std::string>(""));
    EXPECT_EQ(d.collectMusicIds, std::optional<std::vector<int>>(std::vector<int>{}));
    EXPECT_FALSE(d.musicDatas.has_value());

    // One entry per free song, in song-list order.
    ASSERT_TRUE(d.musicDataList.has_value());
    ASSERT_EQ(d.musicDataList->size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const PlayerMusicData& m = (*d.musicDataList)[i];
        EXPECT_EQ(m.id, static_cast<int>(i) + 1);
        EXPECT_EQ(m.unlockState, 0);
        EXPECT_EQ(m.musicStarNum, 0);
        EXPECT_EQ(m.musicMaxScoreNum, 0);
        EXPECT_EQ(m.dailyExperience, 0);
    }
    // The only untouched hot song; the mileage car is drawn from all but the last
    // unowned car, which leaves 1002.
    EXPECT_EQ(d.deliveryMusicId, 5);
    EXPECT_EQ(d.mileageCarId, 1002);

    ExpectEveryCarInEveryColour(d, /*firstCarAdNum=*/0);
    // Three cars are added but only the first is announced; the grant of all the others raises no
    // event for them.
    ASSERT_EQ(carAdded.Count(), 1u);
    EXPECT_EQ(std::get<0>(carAdded.calls[0]), 1001);
    EXPECT_EQ(keys.Count(), 1u);
}

TEST_F(PlayerDataMgrTest, TheFirstCarKeepsItsPriceAsAdvertCounter) {
    // With the car table reordered so the first car has a price, the first car's entry
    // comes from the ordinary grant (its unlock_num), not the grant of all cars (0).
    nlohmann::json cars = nlohmann::json::parse(CarsJson(kCars, kColors));
    // Puts car 1003 first and 1001 last. The table has to be loaded again before OnInit, which
    // takes the first car from it.
    std::swap(cars[0], cars[2]);
    StoreDataMgr::Instance()->OnInitCarTableList(cars.dump());
    mgr->OnInit("");
    const PlayerStoreItemData* first = mgr->OnGetPlayerStoreItemDataByCarId(1003);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->AdNum, 200);
    EXPECT_EQ(mgr->OnGetPlayerStoreItemDataByCarId(1001)->AdNum, 0);
    // The current colour follows the new first car: 1003 has 1103 as its default.
    EXPECT_EQ(Record().carColorId, 1103);
}

TEST_F(PlayerDataMgrTest, ANewPlayerWithoutSongsOrCarsIsStillARecord) {
    // Drops the catalogues that SetUp loaded, so OnInit meets an empty song list and an empty car
    // table. Each is logged, and the record is still made, with song 0 and no cars.
    GameScene::ResetDataManagersForTests();
    mgr = PlayerDataMgr::Instance();
    LogCapture log;
    mgr->OnInit("");
    const std::string out = log.Take();
    ASSERT_FALSE(mgr->PlayerDataIsEmpty());
    EXPECT_EQ(Record().curPlayMusicId, 0);
    EXPECT_EQ(Record().storeItemDataList->size(), 0u);
    EXPECT_NE(out.find("歌曲列表为空"), std::string::npos) << out;
    EXPECT_NE(out.find("车辆表为空"), std::string::npos) << out;
}

TEST_F(PlayerDataMgrTest, ASavedRecordIsKeptAsReadAndThenGrantedEveryCar) {
    // The saved values differ from what a grant would give, such as 42 for the car and 9 for its
    // colour, so an entry that was overwritten would show.
    PlayerData saved;
    saved.gold = 321;
    saved.curPlayMusicId = 4;
    saved.carId = 1002;
    saved.carColorId = 1104;
    saved.noviceGuide = 1;
    PlayerStoreItemData car;
    car.id = 1002;
    car.AdNum = 42;
    car.ColorUsedId = 1104;
    PlayerCarColorData owned;
    owned.id = 1104;
    owned.AdNum = 9;
    car.ColorIdList = std::vector<PlayerCarColorData>{owned};
    saved.storeItemDataList = std::vector<PlayerStoreItemData>{car};
    nlohmann::json text = nlohmann::json::parse(PlayerDataJson::ToJson(saved));
    // Edited as an older version would have written it: without the integrity field.
    text.erase(std::string(PlayerDataJson::kChecksumKey));
    // Works only because the integrity field is gone: with it in place, adding or removing a key
    // would break the match and the text would be refused.
    text["someFutureKey"] = {1, 2, 3};
    text.erase("collectMusicIds");

    EventProbe<int> carAdded(EventManager::OnCarAdNumNotify);
    LogCapture log;
    mgr->OnInit(text.dump());
    // Neither the unknown key nor the missing list is worth a message.
    EXPECT_EQ(log.Take(), "");

    EXPECT_FALSE(mgr->IsNewUser());
    EXPECT_FALSE(mgr->IsGuide());
    EXPECT_EQ(mgr->Gold(), 321);
    EXPECT_EQ(mgr->CurPlayMusicId(), 4);
    // A list missing from the save stays absent; the new player's empty list is not filled in.
    EXPECT_FALSE(mgr->CollectMusicIds().has_value());
    EXPECT_FALSE(Record().musicDataList.has_value());
    EXPECT_EQ(carAdded.Count(), 0u);

    // The owned car keeps its entry and colour counters; the other colours are added after
    // it, the missing cars after that.
    const auto& list = *mgr->PlayerStoreItemDatas();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].id, 1002);
    EXPECT_EQ(list[0].AdNum, 42);
    EXPECT_EQ(list[0].ColorUsedId, 1104);
    std::vector<std::pair<int, int>> colors;
    for (const auto& c : *list[0].ColorIdList) colors.emplace_back(c.id, c.AdNum);
    // The owned 1104 keeps its place and its 9, and the rest follow in table order. 1102 gets 11
    // because it is this car's default colour, the other two get 0.
    EXPECT_EQ(colors, (std::vector<std::pair<int, int>>{{1104, 9}, {1101, 0}, {1102, 11}, {1103, 0}}));
    EXPECT_EQ(list[1].id, 1001);
    EXPECT_EQ(list[2].id, 1003);
}

TEST_F(PlayerDataMgrTest, AnUnreadableTextStartsANewPlayerAndSaysSo) {
    LogCapture log;
    // Valid JSON with the wrong type for gold, so the reader refuses it. The first car's id below
    // shows that the whole new-player setup ran, not just an empty record.
    mgr->OnInit("{\"gold\": \"lots\"}");
    const std::string out = log.Take();
    EXPECT_TRUE(mgr->IsNewUser());
    EXPECT_EQ(mgr->Gold(), 0);
    EXPECT_EQ(mgr->CurCarId(), 1001);
    EXPECT_NE(out.find("玩家数据解析失败"), std::string::npos) << out;
}

TEST_F(PlayerDataMgrTest, GrantingEverythingTwiceChangesNothing) {
    mgr->OnInit("");
    // A copy on purpose: Record() refers to the live record, and a reference would only be
    // compared with itself.
    const PlayerData before = Record();
    mgr->OnGrantAllCars();
    mgr->OnAddCarDataWithAllColors(1002);
    EXPECT_EQ(Record(), before);
}

// Starts each test from a new player's record: songs 1 and 2 have entries, every car is owned in
// every colour, and the totals are 0.
class PlayerDataOpsTest : public PlayerDataMgrTest {
protected:
    void SetUp() override {
        // Has to come first, since it sets mgr and loads the catalogues that OnInit reads.
        PlayerDataMgrTest::SetUp();
        mgr->OnInit("");
    }
};

TEST_F(PlayerDataOpsTest, SongEntriesAreAddedOnceAndOverwrittenWhole) {
    EXPECT_EQ(mgr->GetUnlockMusicCount(), 2);
    mgr->OnFreePlayExperience(5);
    mgr->OnFreePlayExperience(5);
    ASSERT_NE(mgr->GetMusicDataByID(5), nullptr);
    EXPECT_EQ(mgr->GetMusicDataByID(5)->unlockState, -1);
    EXPECT_EQ(mgr->GetUnlockMusicCount(), 3);  // counted whatever the unlock state

    // An existing entry is left as it is.
    mgr->UnlockMusic(1, 0, 2, 900, 0);
    mgr->OnFreePlayExperience(1);
    EXPECT_EQ(mgr->GetMusicDataByID(1)->musicStarNum, 2);

    mgr->OnDailyExperience(1);
    // The fields are id, stars, best score, unlock state, daily flag, whereas UnlockMusic takes
    // id, unlock state, stars, score, daily flag. The call with 1, 0, 2, 900, 0 is therefore
    // stored as 1, 2, 900, 0, and the daily flag has since become 1.
    EXPECT_EQ(*mgr->GetMusicDataByID(1), (PlayerMusicData{{1}, 2, 900, 0, 1}));
    // Song 6 had no entry, so one is made with unlock state -1; song 1 above kept its own state.
    mgr->OnDailyExperience(6);
    EXPECT_EQ(*mgr->GetMusicDataByID(6), (PlayerMusicData{{6}, 0, 0, -1, 1}));

    // Overwriting lowers stars without touching the total.
    EventProbe<> stars(EventManager::OnChangeTotalStarNumNotify);
    mgr->UnlockMusic(1, 1, 0, 5, 0);
    EXPECT_EQ(*mgr->GetMusicDataByID(1), (PlayerMusicData{{1}, 0, 5, 1, 0}));
    mgr->UnlockMusic(PlayerMusicData{{8}, 3, 30, 2, 0});
    // Songs 1 and 2 from the start, then 5, 6 and 8.
    EXPECT_EQ(mgr->GetUnlockMusicCount(), 5);
    EXPECT_EQ(Record().musicDataList->back().id, 8);
    EXPECT_EQ(mgr->TotalStarNum(), 0);
    EXPECT_EQ(stars.Count(), 0u);
    EXPECT_EQ(mgr->GetMusicDataByID(77), nullptr);
}

TEST_F(PlayerDataOpsTest, StarTotalGrowsOnlyByTheGainOfTheBestStars) {
    // Sets a best of 2 stars without touching the total, which stays 0, so the gains below can be
    // read off directly.
    mgr->UnlockMusic(2, 0, 2, 1000, 0);
    EventProbe<> stars(EventManager::OnChangeTotalStarNumNotify);

    // The gain is 3 - 2 = 1 star. The score of 800 is below the best of 1000 and is not stored:
    // stars and score are kept as separate bests.
    mgr->OnChangeMusicData(2, 3, 800);
    EXPECT_EQ(mgr->TotalStarNum(), 1);
    EXPECT_EQ(mgr->GetMusicDataByID(2)->musicStarNum, 3);
    EXPECT_EQ(mgr->GetMusicDataByID(2)->musicMaxScoreNum, 1000);
    EXPECT_EQ(stars.Count(), 1u);

    // Fewer stars than the best change neither the total nor raise the event, while the higher
    // score is still taken.
    mgr->OnChangeMusicData(2, 1, 1500);
    EXPECT_EQ(mgr->TotalStarNum(), 1);
    EXPECT_EQ(mgr->GetMusicDataByID(2)->musicStarNum, 3);
    EXPECT_EQ(mgr->GetMusicDataByID(2)->musicMaxScoreNum, 1500);
    EXPECT_EQ(stars.Count(), 1u);

    LogCapture log;
    // A result for a song without an entry is logged in one line and dropped; no entry is made for
    // it.
    mgr->OnChangeMusicData(99, 3, 10);
    EXPECT_EQ(CountLines(log.Take()), 1);
    EXPECT_EQ(mgr->GetMusicDataByID(99), nullptr);
    EXPECT_EQ(mgr->TotalStarNum(), 1);

    // The argument is added to the total and does not replace it: 1 + 4 = 5.
    mgr->OnChangeTotalStarNum(4);
    EXPECT_EQ(mgr->TotalStarNum(), 5);
    EXPECT_EQ(stars.Count(), 2u);
}

TEST_F(PlayerDataOpsTest, FavouritesHoldEachSongOnceInTheOrderAdded) {
    // The second argument is true to remove and false to add. Adding song 7 again leaves it in its
    // first place, and removing the absent 9 has no effect.
    mgr->OnChangeCollectMusic(7, false);
    mgr->OnChangeCollectMusic(3, false);
    mgr->OnChangeCollectMusic(7, false);
    EXPECT_EQ(*mgr->CollectMusicIds(), (std::vector<int>{7, 3}));
    EXPECT_TRUE(mgr->FindCollectSongById(7));
    EXPECT_TRUE(mgr->ContainsMusic(3));
    mgr->OnChangeCollectMusic(7, true);
    mgr->OnChangeCollectMusic(9, true);
    EXPECT_EQ(*mgr->CollectMusicIds(), (std::vector<int>{3}));
    EXPECT_FALSE(mgr->ContainsMusic(7));

    // A record read without the list: removing keeps it absent, adding makes it.
    mgr->OnInit("{}");
    mgr->OnChangeCollectMusic(4, true);
    EXPECT_FALSE(mgr->CollectMusicIds().has_value());
    mgr->OnChangeCollectMusic(4, false);
    EXPECT_EQ(*mgr->CollectMusicIds(), (std::vector<int>{4}));
}

TEST_F(PlayerDataOpsTest, ChoosingACarPutsItBackInItsDefaultColour) {
    EventProbe<> used(EventManager::OnChangeTheCarUsedNotify);
    mgr->OnChangeCarUsedColor(1002, 1104);
    EXPECT_EQ(mgr->GetCarUsedColor(1002), 1104);
    EXPECT_EQ(Record().carColorId, 1104);

    // Choosing the car discards the 1104 picked above: 1002 goes back to 1102, and the record's
    // current colour follows.
    mgr->OnChangeTheCarUsed(1002);
    EXPECT_EQ(mgr->CurCarId(), 1002);
    EXPECT_EQ(mgr->GetCarUsedColor(1002), 1102);
    EXPECT_EQ(Record().carColorId, 1102);
    EXPECT_EQ(used.Count(), 2u);

    // A car the player does not have: the id is taken, the colours are not touched.
    mgr->OnInit("{\"carId\": 1001, \"carColorId\": 1103}");
    // Car 5000 is not in the car table, so the grant in OnInit did not add it. Its colour reads as
    // -1, the current colour stays 1103, and the event is raised all the same.
    mgr->OnChangeCarUsedColor(5000, 1101);
    EXPECT_EQ(mgr->GetCarUsedColor(5000), -1);
    EXPECT_EQ(Record().carColorId, 1103);
    EXPECT_EQ(used.Count(), 3u);
}

TEST_F(PlayerDataOpsTest, AddingAnOwnedCarOnlyAnnouncesIt) {
    const PlayerData before = Record();
    EventProbe<int> carAdded(EventManager::OnCarAdNumNotify);
    mgr->OnAddCarDataToPlayerData(1002);
    EXPECT_EQ(Record(), before);
    ASSERT_EQ(carAdded.Count(), 1u);
    EXPECT_EQ(std::get<0>(carAdded.calls[0]), 1002);
}

TEST_F(PlayerDataOpsTest, GoldKeysAndMileageKeepTheirLimits) {
    EventProbe<> gold(EventManager::OnChangeGoldNotify);
    // Gold has no lower limit here: 50 - 80 leaves -30.
    mgr->OnGoldChange(50);
    mgr->OnGoldChange(-80);
    EXPECT_EQ(mgr->Gold(), -30);
    EXPECT_EQ(gold.Count(), 2u);

    EventProbe<> keys(EventManager::OnCollectKeysNotify);
    struct Case {
        int in, stored;
    } keyCases[] = {{2, 2}, {5, 3}, {-1, 0}, {3, 3}, {4, 3}};
    for (const Case& c : keyCases) {
        mgr->OnChangeHasKeysNum(c.in);
        EXPECT_EQ(mgr->HasKeysNum(), c.stored) << c.in;
    }
    // One event per call, even when the stored number stays the same, as with the final 4 that is
    // held to the 3 already there.
    EXPECT_EQ(keys.Count(), 5u);

    // Mileage is limited only at the top: 7 is stored as 5, while -2 is stored as it is. Keys
    // above are held to 0..3 at both ends.
    struct Case mileage[] = {{4, 4}, {7, 5}, {5, 5}, {-2, -2}};
    for (const Case& c : mileage) {
        mgr->OnChangeMileageNum(c.in);
        EXPECT_EQ(mgr->MileageNum(), c.stored) << c.in;
    }

    // Takes the new total, not an increment, so the caller adds the one itself.
    mgr->OnChangeTotalGameCounts(mgr->TotalGameCounts() + 1);
    EXPECT_EQ(mgr->TotalGameCounts(), 1);
}

TEST_F(PlayerDataOpsTest, MileageCarIsChangedOnlyWhenTheCatalogueOffersOne) {
    mgr->OnChangeMileageCarId();  // every car is owned now: nothing offered
    EXPECT_EQ(mgr->MileageCarId(), 1002);
}

TEST_F(PlayerDataOpsTest, CurrentAndDailySongs) {
    EventProbe<> playing(EventManager::OnPlayMusicAudio);
    mgr->OnChangePlayMusicId(6);
    EXPECT_EQ(mgr->CurPlayMusicId(), 6);
    EXPECT_EQ(playing.Count(), 1u);

    // Gives song 5, the only untouched hot song, an entry, so the next choice has to fall back on
    // something else.
    mgr->OnFreePlayExperience(5);
    mgr->OnChangeDailyMusicId();
    EXPECT_EQ(mgr->DeliveryMusicId(), 3);  // hot songs are touched: the new one
}

TEST_F(PlayerDataOpsTest, SettingsToggleAndDayCountersAreStored) {
    // Only a stored 1 counts as on. A 1 turns into 0, and any other number tried here, 2 and -1
    // included, turns into 1.
    struct Case {
        int stored, toggled;
    } toggles[] = {{1, 0}, {0, 1}, {2, 1}, {-1, 1}};
    for (const Case& c : toggles) {
        mgr->OnInit(nlohmann::json{{"OpenVibrate", c.stored}, {"OpenEffectSound", c.stored}}.dump());
        mgr->OnSetVibrate();
        mgr->OnSetEffectSound();
        EXPECT_EQ(Record().OpenVibrate, c.toggled) << c.stored;
        EXPECT_EQ(Record().OpenEffectSound, c.toggled) << c.stored;
        EXPECT_EQ(mgr->OpenVibrate(), c.toggled == 1);
    }

    mgr->OnChangeGuideState();
    EXPECT_FALSE(mgr->IsGuide());
    mgr->OnChangeHasComment();
    EXPECT_TRUE(mgr->IsUserComment());
    mgr->OnChangeLastLoginDay("11-06-2024");
    EXPECT_EQ(mgr->LastLoginDay(), std::optional<std::string>("11-06-2024"));
    mgr->OnChangeShowInterGetRewardNum(0);
    EXPECT_EQ(mgr->ShowInterGetRewardNum(), 0);
}

// Both calls go into one list, so that their order is checked along with the song names.
struct LoopRecorder {
    std::vector<std::string> calls;
    void Pause(const std::string& name) { calls.push_back("pause " + name); }
    void Resume(const std::string& name) { calls.push_back("resume " + name); }
};

TEST_F(PlayerDataOpsTest, MusicSettingPausesAndResumesThePreviewOfTheCurrentSong) {
    // The new player's sound is on, so two switches without a loop control bring it back on before
    // the recorder is attached.
    mgr->OnSetSound();  // no music player yet: the setting alone changes
    EXPECT_FALSE(mgr->IsOpenSound());
    mgr->OnSetSound();
    EXPECT_TRUE(mgr->IsOpenSound());

    LoopRecorder loops;
    // The actions hold a pointer to loops, while the manager outlives this test. The control
    // therefore has to be cleared before loops goes out of scope.
    mgr->SetPreviewLoopControl({Action<const std::string&>::Bind(&loops, &LoopRecorder::Pause),
                                Action<const std::string&>::Bind(&loops, &LoopRecorder::Resume)});
    mgr->OnChangePlayMusicId(12);
    // Switching off pauses and switching on resumes, each time with the current song's id as text.
    // The third switch comes after the control was cleared, so it turns the sound off without a
    // further call.
    mgr->OnSetSound();
    mgr->OnSetSound();
    mgr->SetPreviewLoopControl({});
    mgr->OnSetSound();
    EXPECT_EQ(loops.calls, (std::vector<std::string>{"pause 12", "resume 12"}));
    EXPECT_FALSE(mgr->IsOpenSound());
}

// Uses the base fixture, where OnInit has not run. Every operation must then do nothing and raise
// no gold event, and the getters give 0, false or absent.
TEST_F(PlayerDataMgrTest, WithoutARecordOperationsChangeNothingAndReadAsEmpty) {
    EventProbe<> gold(EventManager::OnChangeGoldNotify);
    mgr->OnGoldChange(5);
    mgr->OnChangeHasKeysNum(2);
    mgr->UnlockMusic(1, 0, 0, 0, 0);
    mgr->OnChangeCollectMusic(1, false);
    mgr->OnGrantAllCars();
    mgr->OnSetSound();
    EXPECT_TRUE(mgr->PlayerDataIsEmpty());
    EXPECT_EQ(mgr->Gold(), 0);
    // False without a record, although a new player is in the guide: there is nobody to guide yet.
    EXPECT_FALSE(mgr->IsGuide());
    EXPECT_FALSE(mgr->PlayerStoreItemDatas().has_value());
    EXPECT_EQ(gold.Count(), 0u);
    EXPECT_FALSE(mgr->SaveData());
}

}  // namespace
}  // namespace CarGame
