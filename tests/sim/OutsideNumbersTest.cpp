// Numbers from a save, the song list or a chart at the ends of the int range and beyond,
// one at a time, through the real start-up, level and settlement: each run reaches the
// settlement and saves, counters stop at their limits instead of wrapping, and a song or
// chart row that cannot be played is left out while the rest plays.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <fstream>
#include <optional>
#include <ostream>

#include "content/MusicListDataMgr.h"
#include "engine/audio/AudioClip.h"
#include "game/flow/GameDataMgr.h"
#include "sim/LevelRunner.h"
#include "sim/SimSession.h"

namespace sim {
namespace {

using Outcome = LevelRunner::Outcome;
using json = nlohmann::json;

constexpr int kLastRowId = 100;

json Row(int id, int t, json st, json et = 0, json v = 0, json y = 0) {
    return {{"ID", id}, {"t", t}, {"st", st}, {"et", et}, {"v", v}, {"b", 0}, {"l", 3}, {"y", y}};
}

// Two notes, a key and a gold on the middle lane, `extra` rows, then a cup as the last row.
json Chart(const json& extra = json::array()) {
    json rows = json::array({Row(1, 0, 1500), Row(2, 14, 2000), Row(3, 0, 2500), Row(4, 4, 3000)});
    for (const json& r : extra) rows.push_back(r);
    rows.push_back(Row(kLastRowId, 3, 4500));
    return rows;
}

// The first song's audio length in ms, as the level's clip has it.
int FirstSongAudioMs() {
    std::shared_ptr<engine::AudioClip> clip =
        engine::AudioClip::Load((kShare / "content" / "audio" / "1.ogg").string(), engine::AudioLoadType::Streaming);
    return clip != nullptr ? static_cast<int>(std::ceil(clip->GetLengthSeconds() * 1000.0)) : 0;
}

struct Case {
    const char* name;
    // Save fields set before the run (a returning player), as {"key", value} pairs; a key
    // "song1.<field>" sets a field of song 1's entry. Null: a new player.
    json save;
    // Changes to the content: the first song's chart, song entries replaced by id.
    json chartExtra = json::array();
    json songEdits = json::object();  // {"<id>": {"field": value}}
    // What must hold after the run, on the save written at the quit.
    void (*check)(const json& save, const RunReport& run) = nullptr;
    int refusedRowId = 0;   // a chart row that must not be in the level's chart
    int refusedSongId = 0;  // a song that must not be in the catalogue
    bool carSpeedAtTop = false;  // the car's speed counter must reach INT_MAX, not wrap
    // When set, a note row (ID 5) this long after the end of the first song's audio.
    int startPastAudioMs = 0;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

const json* SongEntry(const json& save, int id) {
    for (const json& m : save["musicDataList"])
        if (m["id"] == id) return &m;
    return nullptr;
}

class OutsideNumbers : public ::testing::TestWithParam<Case> {
protected:
    TempFolder folder{std::string("quorrand-numbers-") + GetParam().name};
    fs::path content = folder.path / "content";
    fs::path data = folder.path / "data";

    void SetUp() override {
        fs::copy(kShare / "content", content, fs::copy_options::recursive);
        fs::create_directories(data);
        const Case& c = GetParam();
        for (int song : {1, 2, 3}) {
            json extra = c.chartExtra;
            if (song == 1 && c.startPastAudioMs != 0) extra.push_back(Row(5, 0, FirstSongAudioMs() + c.startPastAudioMs));
            const json chart = song == 1 ? Chart(extra) : Chart();
            std::ofstream(content / "charts" / (std::to_string(song) + ".json"), std::ios::trunc) << chart.dump();
        }
        json songs = json::parse(std::ifstream(content / "songs.json"));
        for (json& s : songs) {
            const std::string id = std::to_string(s["id"].get<int>());
            if (c.songEdits.contains(id)) s.update(c.songEdits[id]);
        }
        std::ofstream(content / "songs.json", std::ios::trunc) << songs.dump();
        if (!c.save.is_null()) MakeSave(c.save);
    }

    // A first start's save, with the guide done and the case's fields written in.
    void MakeSave(const json& fields) {
        {
            SimSession first(data, content);
            ASSERT_TRUE(first.RunStartUp());
        }
        json record = ReadSave(data);
        ASSERT_TRUE(record.is_object());
        record["noviceGuide"] = 1;
        record.erase("saveChecksum");  // edited by hand: written as an older version would
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            const std::string& key = it.key();
            if (key.starts_with("song1.")) {
                for (json& m : record["musicDataList"])
                    if (m["id"] == 1) m[key.substr(6)] = it.value();
            } else {
                record[key] = it.value();
            }
        }
        std::ofstream(data / "QuorrandGame.json", std::ios::trunc) << record.dump();
    }
};

TEST_P(OutsideNumbers, TheRunReachesTheSettlementAndSavesWithEveryNumberBounded) {
    const Case& c = GetParam();
    SimSession s(data, content);
    SimOptions options;
    options.autoplay = true;
    options.maxSeconds = 300.0;
    LevelRunner runner(s.host.GetScene(), *s.root, s.ads.get(), options, nullptr);
    std::optional<Outcome> outcome;
    int topSpeed = INT_MIN;
    for (int frame = 0; frame < 60 * 300 && !outcome; ++frame) {
        outcome = runner.BeforeFrame();
        if (!outcome) s.host.RunFrame();
        topSpeed = std::max(topSpeed, CarGame::GameDataMgr::Instance()->CarSpeed());
    }
    ASSERT_EQ(outcome, Outcome::Settled) << runner.Message();
    const RunReport run = runner.Report();
    EXPECT_EQ(run.result, "completed");
    // The level ends after the chart's last playable row, a cup at 4.5 s.
    EXPECT_LT(run.clockSeconds, 30.0);
    const std::optional<std::vector<CarGame::MusicScore>>& chart = CarGame::GameDataMgr::Instance()->CurPlayMusicScore();
    ASSERT_TRUE(chart.has_value());
    EXPECT_EQ(chart->back().ID, kLastRowId);
    for (const CarGame::MusicScore& row : *chart) EXPECT_NE(row.ID, c.refusedRowId) << "a refused row was played";
    if (c.refusedSongId != 0) {
        EXPECT_EQ(CarGame::MusicListDataMgr::Instance()->GetMusicDataById(c.refusedSongId), nullptr);
        EXPECT_NE(run.song, c.refusedSongId);
        EXPECT_EQ(CarGame::MusicListDataMgr::Instance()->AllMusicDatas().size(), 2u);
    }
    if (c.carSpeedAtTop) EXPECT_EQ(topSpeed, INT_MAX);

    s.host.Quit();
    const json save = ReadSave(data);
    ASSERT_TRUE(save.is_object()) << "the run was not saved";
    if (c.check != nullptr) c.check(save, run);
}

const int kTop = INT_MAX;
const int kBottom = INT_MIN;

INSTANTIATE_TEST_SUITE_P(
    Save, OutsideNumbers,
    ::testing::Values(
        Case{"GoldAtTheTop", {{"gold", kTop}}, {}, {},
             [](const json& save, const RunReport& run) {
                 EXPECT_GT(run.gold, 0);
                 EXPECT_EQ(save["gold"], kTop);
             }},
        Case{"GoldJustBelowTheTop", {{"gold", kTop - 1}}, {}, {},
             [](const json& save, const RunReport&) { EXPECT_EQ(save["gold"], kTop); }},
        Case{"GameCountsAtTheTop", {{"totalGameCounts", kTop}}, {}, {},
             [](const json& save, const RunReport&) { EXPECT_EQ(save["totalGameCounts"], kTop); }},
        Case{"GameCountsBelowZero", {{"totalGameCounts", kBottom}}, {}, {},
             [](const json& save, const RunReport&) { EXPECT_EQ(save["totalGameCounts"], 1); }},
        Case{"MileageAtTheTop", {{"mileageNum", kTop}}, {}, {},
             [](const json& save, const RunReport&) { EXPECT_EQ(save["mileageNum"], 5); }},
        Case{"MileageAtTheBottom", {{"mileageNum", kBottom}}, {}, {},
             [](const json& save, const RunReport&) { EXPECT_EQ(save["mileageNum"], 1); }},
        Case{"MileageAwardsAtTheTop", {{"getMileageNum", kTop}}, {}, {},
             [](const json& save, const RunReport&) { EXPECT_EQ(save["getMileageNum"], kTop); }},
        Case{"KeysAtTheTop", {{"hasKeysNum", kTop}}, {}, {},
             [](const json& save, const RunReport&) { EXPECT_EQ(save["hasKeysNum"], 3); }},
        Case{"KeysAtTheBottom", {{"hasKeysNum", kBottom}}, {}, {},
             [](const json& save, const RunReport& run) {
                 EXPECT_EQ(run.keys, 1);  // read as none, then the chart's key
                 EXPECT_EQ(save["hasKeysNum"], 1);
             }},
        Case{"TotalStarsAtTheTop", {{"totalStarNum", kTop}, {"song1.musicStarNum", 0}}, {}, {},
             [](const json& save, const RunReport& run) {
                 EXPECT_GT(run.stars, 0);
                 EXPECT_EQ(save["totalStarNum"], kTop);
             }},
        Case{"SongStarsAtTheBottom", {{"totalStarNum", 0}, {"song1.musicStarNum", kBottom}}, {}, {},
             [](const json& save, const RunReport& run) {
                 ASSERT_NE(SongEntry(save, 1), nullptr);
                 EXPECT_EQ((*SongEntry(save, 1))["musicStarNum"], run.stars);
                 EXPECT_EQ(save["totalStarNum"], run.stars);
             }},
        Case{"SongStarsAndScoreAtTheTop",
             {{"totalStarNum", 7}, {"song1.musicStarNum", kTop}, {"song1.musicMaxScoreNum", kTop}}, {}, {},
             [](const json& save, const RunReport&) {
                 ASSERT_NE(SongEntry(save, 1), nullptr);
                 EXPECT_EQ((*SongEntry(save, 1))["musicStarNum"], 3);
                 EXPECT_EQ((*SongEntry(save, 1))["musicMaxScoreNum"], kTop);
                 EXPECT_EQ(save["totalStarNum"], 7);
             }}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

constexpr int kSpeedUpMultiply = 10;
constexpr int kSlowDownDivide = 11;

json TenTimesTenDoors() {
    json rows = json::array();
    for (int i = 0; i < 10; ++i) rows.push_back(Row(10 + i, kSpeedUpMultiply, 3100 + 100 * i, 0, 10));
    return rows;
}

INSTANTIATE_TEST_SUITE_P(
    Content, OutsideNumbers,
    ::testing::Values(
        Case{"StartAtTheBottom", nullptr, json::array({Row(5, 0, kBottom)}), {}, nullptr, 5},
        Case{"EndAtTheBottom", nullptr, json::array({Row(5, 2, 3200, kBottom)}), {}, nullptr, 5},
        Case{"DoorOperandAtTheTop", nullptr, json::array({Row(5, 8, 3200, 0, kTop)}), {}, nullptr, 5},
        Case{"DoorOperandAtTheBottom", nullptr, json::array({Row(5, 9, 3200, 0, kBottom)}), {}, nullptr, 5},
        Case{"DoorOperandBeyondTheIntRange", nullptr, json::array({Row(5, 11, 3200, 0, 4294967296LL)}), {},
             nullptr, 5},
        Case{"RowIdAtTheTop", nullptr, json::array({Row(kTop, 0, 3200)}), {}, nullptr, kTop},
        Case{"HeightFarAboveTheRoad", nullptr, json::array({Row(5, 0, 3200, 0, 0, kTop)}), {}, nullptr, 5},
        Case{"StartOfTheWrongType", nullptr, json::array({Row(5, 0, "soon")}), {}, nullptr, 5},
        Case{"RowAMinutePastTheAudio", nullptr, {}, {}, nullptr, 5, 0, false, 61000},
        Case{"TenTimesTenDoors", nullptr, TenTimesTenDoors(), {}, nullptr, 0, 0, true},
        Case{"TenTimesTenDoorsThenADivideByMinusOne", nullptr,
             [] {
                 json rows = TenTimesTenDoors();
                 rows.push_back(Row(30, kSlowDownDivide, 4200, 0, -1));
                 return rows;
             }(),
             {}, nullptr, 0, 0, true},
        Case{"SongLevelAtTheTop", nullptr, {}, {{"1", {{"level", kTop}}}}},
        Case{"SongTempoNearTheFloatTop", nullptr, {}, {{"1", {{"bpm", 3e38}}}}, nullptr, 0, 1},
        Case{"SongTempoZero", nullptr, {}, {{"1", {{"bpm", 0}}}}, nullptr, 0, 1},
        Case{"SongTempoNegative", nullptr, {}, {{"1", {{"bpm", -120}}}}, nullptr, 0, 1},
        Case{"SongTempoBeyondTheFloatRange", nullptr, {}, {{"1", {{"bpm", 1e39}}}}, nullptr, 0, 1},
        Case{"SongFieldOfTheWrongType", nullptr, {}, {{"2", {{"hard", "hard"}}}}, nullptr, 0, 2}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sim
