// The car catalogue: tables and their failures, lookups, the change doors' draws (also
// the ones that cannot succeed), the store preview and the mileage award car.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "content/CatalogueFixture.h"
#include "content/StoreDataMgr.h"
#include "foundation/EventManager.h"
#include "foundation/GameScene.h"
#include "foundation/Tools.h"
#include "progress/PlayerDataMgr.h"

namespace CarGame {
namespace {

using namespace testcatalogue;

// Loads generated car and colour tables into the shared store object and checks its lookups, door
// draws, preview broadcasts and mileage award. The draws also depend on the save record, which
// says which car is in use, how it is painted and which cars are owned. Tests therefore load the
// tables, usually then a record, and only then draw, with a seeded random generator. The door
// draws remember in two lists which rows they have given, and ClearRandomList empties both.
class StoreDataMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameScene::ResetDataManagersForTests();
        Tools::SeedRandom(99);
        store = StoreDataMgr::Instance();
    }

    void LoadTables(int cars, int colors) {
        // The colour count goes to the car table too, so that default colours stay within the
        // loaded rows: three cars with two colours get 1101, 1102 and 1101.
        store->OnInitCarTableList(CarsJson(cars, colors));
        store->OnInitColorTableList(ColorsJson(colors));
    }

    // A held record that owns exactly these cars (each painted in its colour) and drives
    // the first of them.
    void OwnCars(const std::vector<std::pair<int, int>>& carsAndColors, int mileageCarId = 0) {
        nlohmann::json list = nlohmann::json::array();
        for (auto [car, color] : carsAndColors) list.push_back({{"id", car}, {"ColorUsedId", color}});
        nlohmann::json record = {{"storeItemDataList", list}, {"mileageCarId", mileageCarId}};
        // With no cars there is no first one to drive, and front() on an empty list is undefined,
        // so carId is left out.
        if (!carsAndColors.empty()) record["carId"] = carsAndColors.front().first;
        // Grants every car of the tables; the tests that need missing cars clear the car
        // table around this call.
        PlayerDataMgr::Instance()->OnInit(record.dump());
    }

    StoreDataMgr* store = nullptr;
};

TEST_F(StoreDataMgrTest, TablesAreReplacedWholeAndAbsentAfterAnEmptyOrBrokenText) {
    LoadTables(3, 2);
    ASSERT_TRUE(store->CarTableList().has_value());
    EXPECT_EQ(store->CarTableList()->size(), 3u);
    EXPECT_EQ(store->ColorTableList()->size(), 2u);

    // Unlike the song catalogue, a bad text here drops the table held before. The three texts are
    // empty, cut off, and well formed with a number field of the wrong type.
    for (const char* bad : {"", "[{\"id\": 1", "[{\"id\": 1, \"unlock_num\": \"x\"}]"}) {
        LogCapture log;
        store->OnInitCarTableList(bad);
        store->OnInitColorTableList(bad);
        const std::string out = log.Take();
        EXPECT_FALSE(store->CarTableList().has_value()) << bad;
        EXPECT_FALSE(store->ColorTableList().has_value()) << bad;
        EXPECT_NE(out.find("道具数据出错"), std::string::npos) << bad;
        // Reloading gives the next bad text a table to remove; without it, later rounds would find
        // the tables already absent and prove nothing.
        LoadTables(3, 2);
    }

    LogCapture log;
    store->OnInitCarTableList("");
    EXPECT_EQ(store->GetCarTableById(1001), nullptr);
    log.Take();
}

TEST_F(StoreDataMgrTest, LookupsFindRowsAndLogTheMissingId) {
    LoadTables(3, 4);
    ASSERT_NE(store->GetCarTableById(1002), nullptr);
    // Car 1002 has index 1, so its unlock_num is 100 * 1; colour 1104 below has index 3, giving 10
    // + 3 = 13.
    EXPECT_EQ(store->GetCarTableById(1002)->unlock_num, 100);
    ASSERT_NE(store->GetColorTableById(1104), nullptr);
    EXPECT_EQ(store->GetColorTableById(1104)->unlock_num, 13);
    // CarsJson gives skill_type 3 to the second car alone, which is why 1002 counts as an
    // add-heart car and 1001 does not.
    EXPECT_TRUE(store->IsAddHeartCarById(1002));
    EXPECT_FALSE(store->IsAddHeartCarById(1001));

    LogCapture log;
    EXPECT_EQ(store->GetCarTableById(77), nullptr);
    EXPECT_EQ(store->GetColorTableById(88), nullptr);
    EXPECT_FALSE(store->IsAddHeartCarById(66));
    const std::string out = log.Take();
    EXPECT_NE(out.find("查找的CarTable出错。请检查77是否存在配表中。"), std::string::npos) << out;
    EXPECT_NE(out.find("查找的ColorTable出错。请检查88是否存在配表中。"), std::string::npos) << out;
}

TEST_F(StoreDataMgrTest, FiveCarsGiveThreeDifferentDoorsBeforeTheDrawnListStartsOver) {
    LoadTables(5, 5);
    OwnCars({{1001, 1101}});
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        Tools::SeedRandom(seed);
        // Starts each seed with empty lists, so the sizes checked below count only this round's
        // draws.
        store->ClearRandomList();
        std::set<int> seen;
        for (int i = 0; i < 3; ++i) {
            const CarTable* car = store->GetRandomCarTable();
            ASSERT_NE(car, nullptr);
            EXPECT_NE(car->id, 1001) << "seed " << seed;
            seen.insert(car->id);
        }
        EXPECT_EQ(seen.size(), 3u) << "seed " << seed;
        // Car 1001 is in use, which leaves four candidates. Three draws fill the list to 3, and
        // the fourth empties it before adding its own entry, so the size falls to 1 and an earlier
        // car may come again.
        EXPECT_EQ(store->RandomIndexList().size(), 3u);
        const CarTable* fourth = store->GetRandomCarTable();
        ASSERT_NE(fourth, nullptr);
        EXPECT_NE(fourth->id, 1001);
        EXPECT_EQ(store->RandomIndexList().size(), 1u) << "the fourth draw starts the list over";
    }
}

TEST_F(StoreDataMgrTest, TwoCarsAlwaysGiveTheOtherCarAndColour) {
    LoadTables(2, 2);
    // Car 1002 has index 1 and so default colour 1102. Painting it 1101 makes the two differ, so
    // the test can tell which of them the colour draw leaves out.
    OwnCars({{1002, 1101}});
    // Only one car and one colour can ever be drawn, so each repeat shows that a candidate already
    // given does not block the next draw.
    for (int i = 0; i < 20; ++i) {
        const CarTable* car = store->GetRandomCarTable();
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(car->id, 1001);
        // The colour in use is the one on the car in use (1101), not the car's default.
        const CarColorTable* color = store->GetRandomCarColorTable();
        ASSERT_NE(color, nullptr);
        EXPECT_EQ(color->id, 1102);
    }
}

TEST_F(StoreDataMgrTest, ColourDoorsSkipTheColourInUseAndRepeatNothingWithinALevel) {
    LoadTables(1, 6);
    OwnCars({{1001, 1103}});
    store->ClearRandomList();
    std::set<int> seen;
    // Six colours less the one in use leave five, so four draws can all differ without the list
    // starting over.
    for (int i = 0; i < 4; ++i) {
        const CarColorTable* color = store->GetRandomCarColorTable();
        ASSERT_NE(color, nullptr);
        EXPECT_NE(color->id, 1103);
        seen.insert(color->id);
    }
    EXPECT_EQ(seen.size(), 4u);
    store->ClearRandomList();
    EXPECT_TRUE(store->RandomColorIndexList().empty());
    EXPECT_TRUE(store->RandomIndexList().empty());
}

// Draws that cannot succeed end at once with none and a log line, never spinning.
TEST_F(StoreDataMgrTest, DoorDrawsWithNothingElseToDrawAreNoneAndLogged) {
    struct Case {
        const char* what;
        // In the first case the only row is the one in use; in the second there are no rows and no
        // record is loaded.
        int cars, colors;
    } cases[] = {{"single car and colour in use", 1, 1}, {"no rows", 0, 0}};
    for (const Case& c : cases) {
        GameScene::ResetDataManagersForTests();
        store = StoreDataMgr::Instance();
        LoadTables(c.cars, c.colors);
        if (c.cars > 0) OwnCars({{1001, 1101}});
        LogCapture log;
        EXPECT_EQ(store->GetRandomCarTable(), nullptr) << c.what;
        EXPECT_EQ(store->GetRandomCarColorTable(), nullptr) << c.what;
        // One line comes from each of the two failed draws.
        EXPECT_EQ(CountLines(log.Take()), 2) << c.what;
    }

    // An absent table is the same as an empty one.
    GameScene::ResetDataManagersForTests();
    store = StoreDataMgr::Instance();
    LogCapture log;
    EXPECT_EQ(store->GetRandomCarTable(), nullptr);
    EXPECT_EQ(store->GetRandomCarColorTable(), nullptr);
    log.Take();
}

TEST_F(StoreDataMgrTest, ASingleCarNotInUseCanStillBeDrawn) {
    LoadTables(1, 1);
    // No record held: nothing is in use.
    const CarTable* car = store->GetRandomCarTable();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->id, 1001);
}

TEST_F(StoreDataMgrTest, PreviewChangesBroadcastTheCarOrTheColourId) {
    LoadTables(3, 3);
    // The probe subscribes after the tables are loaded and releases its subscription when the test
    // ends.
    EventProbe<int> preview(EventManager::OnPreviewCarNotify);

    // Choosing a car also sets the preview colour to that car's default: 1003 has index 2, so its
    // colour is 1103.
    store->OnChangePreviewCarId(1003);
    EXPECT_EQ(store->PreviewCarId(), 1003);
    EXPECT_EQ(store->PreviewCarColorId(), 1103);

    // No loaded colour has id 7, yet it is taken as it is, and the previewed car stays the same.
    store->OnChangePreviewCarColorId(7);
    EXPECT_EQ(store->PreviewCarId(), 1003);
    EXPECT_EQ(store->PreviewCarColorId(), 7);

    // Each change broadcasts once through the same event, whose single number is a car id the
    // first time and a colour id the second.
    ASSERT_EQ(preview.Count(), 2u);
    EXPECT_EQ(std::get<0>(preview.calls[0]), 1003);
    EXPECT_EQ(std::get<0>(preview.calls[1]), 7);
}

TEST_F(StoreDataMgrTest, MileageAwardOffersAnUnownedCarOtherThanTheOfferedOneAndNeverTheLast) {
    LoadTables(5, 1);
    // Own only 1001 and offer 1002: the candidates are 1003, 1004, 1005.
    const std::string cars = CarsJson(5, 1);
    {
        LogCapture quiet;
        store->OnInitCarTableList("");  // so the record's grant adds nothing
        OwnCars({{1001, 1101}}, 1002);
        // The rows must be back before the draw, because the award is chosen from the car table;
        // by now the record already holds 1001 alone.
        store->OnInitCarTableList(cars);
    }

    std::set<int> offered;
    for (int i = 0; i < 200; ++i) {
        const CarTable* car = store->GetMileageAwardCar();
        ASSERT_NE(car, nullptr);
        offered.insert(car->id);
    }
    // Of the three candidates, 1003 and 1004 both turn up while 1005, the last in table order,
    // does not appear in 200 draws.
    EXPECT_EQ(offered, (std::set<int>{1003, 1004}));
}

TEST_F(StoreDataMgrTest, MileageAwardWithOneCandidateOrNone) {
    LoadTables(3, 1);
    const std::string cars = CarsJson(3, 1);
    {
        LogCapture quiet;
        store->OnInitCarTableList("");
        // Owning 1001 and 1003 with no car on offer leaves 1002 as the only candidate. It is
        // offered although it is also the last one, so the last is left out only when there are
        // others.
        OwnCars({{1001, 1101}, {1003, 1101}});
        store->OnInitCarTableList(cars);
    }
    ASSERT_NE(store->GetMileageAwardCar(), nullptr);
    EXPECT_EQ(store->GetMileageAwardCar()->id, 1002);

    // The car table is loaded again at this point, so the grant adds 1002 and leaves nothing to
    // offer.
    PlayerDataMgr::Instance()->OnGrantAllCars();
    EXPECT_EQ(store->GetMileageAwardCar(), nullptr);
}

}  // namespace
}  // namespace CarGame
