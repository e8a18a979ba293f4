// The built-in content folder: a song list that parses, and for every song a chart of
// every prop kind, a cover and audio that decodes; and charts that play well: obstacles
// that can always be steered around, notes in the air only over diving platforms, cups
// over the whole song.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/MusicData.h"
#include "content/MusicScore.h"
#include "content/TableParser.h"
#include "engine/audio/AudioClip.h"
#include "engine/host/FileSystem.h"
#include "foundation/GameConfig.h"
#include "foundation/GlobalEnum.h"
#include "game/flow/GameDataMgr.h"
#include "game/props/PropEntity.h"
#include "game/props/PropLanes.h"

namespace CarGame {
namespace {

using NoteType = GlobalEnum::NoteType;

const std::string kContent = QUORRAND_TEST_SHARE_DIR "/content";
// The road speed factor the level runs with (the game root's default).
constexpr float kPropMoveSpeed = 30.0f;
// The simulated and the real finger drag the car across the road at most this fast; a
// chart asks for half of it at most.
constexpr float kFingerSpeed = 12.0f;

std::string Read(const std::string& path) {
    auto r = engine::FileSystem::ReadWholeFile(path, 8u << 20);
    EXPECT_TRUE(r) << path << ": " << r.error;
    return r.content.value_or("");
}

bool IsKind(const MusicScore& row, NoteType kind) {
    return row.t == static_cast<int>(kind);
}

// What the car is meant to collect: where the notes lead.
bool OnPath(const MusicScore& row) {
    return IsKind(row, NoteType::CommonNote) || IsKind(row, NoteType::Cup) || IsKind(row, NoteType::Gold) ||
           IsKind(row, NoteType::Keys);
}

// Every way the chart's path and obstacles fail to play well, one line each: the path
// moving faster than half the finger can follow, or an obstacle within reach of the
// path anywhere from the last path moment before it to the first one after it.
std::vector<std::string> PathProblems(const std::vector<MusicScore>& chart) {
    std::vector<std::string> problems;
    std::map<int, std::pair<float, float>> path;  // moment (ms) -> z range of the path there
    for (const MusicScore& row : chart)
        if (OnPath(row)) {
            const float z = PropLanes::GetPosZ(row.l);
            auto [it, fresh] = path.try_emplace(row.st, z, z);
            it->second = {std::min(it->second.first, z), std::max(it->second.second, z)};
        }
    for (auto it = path.begin(); it != path.end() && std::next(it) != path.end(); ++it) {
        const auto next = std::next(it);
        const float dz = std::max(std::fabs(next->second.first - it->second.second),
                                  std::fabs(next->second.second - it->second.first));
        const float seconds = (next->first - it->first) / GameConfig::MillisecondsToSeconds;
        if (dz > kFingerSpeed / 2 * seconds)
            problems.push_back("path leaps " + std::to_string(dz) + " at " + std::to_string(next->first) + " ms");
    }
    for (const MusicScore& row : chart) {
        if (!IsKind(row, NoteType::RedObstacles)) continue;
        auto after = path.upper_bound(row.st);
        auto before = path.lower_bound(row.st);
        if (after == path.end() || before == path.begin()) continue;  // nothing to lead around it
        --before;
        float lo = 1e9f, hi = -1e9f;
        for (auto it = before; it != std::next(after); ++it) {
            lo = std::min(lo, it->second.first);
            hi = std::max(hi, it->second.second);
        }
        const float z = PropLanes::GetPosZ(row.l);
        const float clearance = z < lo ? lo - z : z > hi ? z - hi : 0.0f;
        if (clearance <= PropEntity::kReach)
            problems.push_back("obstacle on lane " + std::to_string(row.l) + " at " + std::to_string(row.st) +
                               " ms is in the path's way");
    }
    return problems;
}

MusicScore Row(NoteType kind, int st, int lane) {
    MusicScore row;
    row.t = static_cast<int>(kind);
    row.st = st;
    row.l = lane;
    return row;
}

TEST(ChartPathCheck, FindsObstaclesInThePathsWayAndLeapsTooFast) {
    const NoteType note = NoteType::CommonNote, red = NoteType::RedObstacles;
    struct Case {
        const char* what;
        std::vector<MusicScore> chart;
        size_t problems;
    };
    const Case cases[] = {
        {"an obstacle on the lane between two notes that change lanes",
         {Row(note, 1000, 1), Row(red, 1200, 2), Row(note, 1400, 3)}, 1},
        {"an obstacle on the lane of a note at its own moment",
         {Row(note, 1000, 2), Row(red, 1500, 3), Row(note, 1500, 3), Row(note, 2000, 3)}, 1},
        {"an obstacle beside a path that stays in one lane", {Row(note, 1000, 3), Row(red, 1200, 4), Row(note, 1400, 3)}, 0},
        {"an obstacle two lanes away from a path moving across", {Row(note, 1000, 1), Row(red, 1200, 4), Row(note, 1400, 2)}, 0},
        {"an obstacle before the first note", {Row(red, 500, 3), Row(note, 1000, 3)}, 0},
        {"a leap of four lanes in a tenth of a second", {Row(note, 1000, 1), Row(note, 1100, 5)}, 1},
        {"a lane a quarter second", {Row(note, 1000, 1), Row(note, 1250, 2), Row(note, 1500, 3)}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(PathProblems(c.chart).size(), c.problems) << c.what;
}

struct Song {
    MusicData record;
    std::vector<MusicScore> chart;
    float seconds = 0;  // audio length
};

class BuiltInContent : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        auto records = TableParser::Parse<MusicData>("songs", Read(kContent + "/songs.json"));
        ASSERT_TRUE(records.has_value());
        for (const MusicData& record : *records) {
            Song song{record, {}, 0};
            auto chart = TableParser::Parse<MusicScore>("chart", Read(kContent + "/charts/" + std::to_string(record.id) + ".json"));
            if (chart) song.chart = *chart;
            std::string error;
            auto clip = engine::AudioClip::Load(kContent + "/audio/" + std::to_string(record.id) + ".ogg",
                                                engine::AudioLoadType::Streaming, &error);
            EXPECT_NE(clip, nullptr) << record.name << ": " << error;
            if (clip) song.seconds = clip->GetLength();
            s_Songs.push_back(std::move(song));
        }
    }
    static void TearDownTestSuite() { s_Songs.clear(); }
    static inline std::vector<Song> s_Songs;
};

TEST_F(BuiltInContent, EverySongIsCompleteAndPlayable) {
    ASSERT_GE(s_Songs.size(), 3u);
    std::set<int> unlockTypes, tags, hards, ids;
    for (const Song& song : s_Songs) {
        SCOPED_TRACE(song.record.name);
        EXPECT_TRUE(ids.insert(song.record.id).second) << "ids are unique";
        unlockTypes.insert(song.record.unlock_type);
        tags.insert(song.record.tag);
        hards.insert(song.record.hard);
        EXPECT_GE(song.record.bpm, 70.0f);
        EXPECT_LE(song.record.bpm, 170.0f);
        EXPECT_GE(song.seconds, 60.0f);
        EXPECT_LE(song.seconds, 120.0f);
        EXPECT_TRUE(std::filesystem::exists(kContent + "/covers/" + std::to_string(song.record.cover) + ".png"));

        ASSERT_FALSE(song.chart.empty());
        std::set<int> kinds;
        int lastId = 0, lastStart = 0;
        for (const MusicScore& row : song.chart) {
            kinds.insert(row.t);
            EXPECT_GT(row.ID, lastId) << "ids ascend";
            EXPECT_GE(row.st, lastStart) << "start times never go back";
            EXPECT_TRUE(PropLanes::IsLane(row.l)) << row.ID;
            if (row.t >= static_cast<int>(NoteType::SpeedUp) && row.t <= static_cast<int>(NoteType::SlowDownDivide)) {
                EXPECT_GT(row.v, 0) << "a speed door changes the speed, row " << row.ID;
            }
            lastId = row.ID;
            lastStart = row.st;
        }
        EXPECT_EQ(kinds.size(), 15u) << "every prop kind appears";
        EXPECT_GT(song.seconds, lastStart / GameConfig::MillisecondsToSeconds) << "the chart fits in the song";
    }
    EXPECT_EQ(unlockTypes.size(), 3u);
    EXPECT_EQ(tags.size(), 3u);
    EXPECT_EQ(hards.size(), 3u);
    // A new player's first song: free and easy.
    EXPECT_EQ(s_Songs[0].record.unlock_type, static_cast<int>(GlobalEnum::MusicType::Free));
    EXPECT_EQ(s_Songs[0].record.hard, 1);
}

TEST_F(BuiltInContent, ObstaclesAlwaysLeaveThePathOfTheNotesFree) {
    for (const Song& song : s_Songs) {
        const auto problems = PathProblems(song.chart);
        EXPECT_TRUE(problems.empty()) << song.record.name << ": " << problems.size() << " problems, first: "
                                      << (problems.empty() ? "" : problems.front());
        const auto obstacles = std::count_if(song.chart.begin(), song.chart.end(),
                                             [](const MusicScore& r) { return IsKind(r, NoteType::RedObstacles); });
        EXPECT_GE(obstacles, 5) << song.record.name << ": something to steer around";
    }
}

// The car takes off as it reaches a platform (laid DivingPlatformLen ahead of its row's
// place, met within reach of the car) and is high in the air for the middle of its
// flight: notes in the air must be there, on the platform's lane, and none on the ground.
TEST_F(BuiltInContent, NotesInTheAirRideOverDivingPlatforms) {
    for (const Song& song : s_Songs) {
        SCOPED_TRACE(song.record.name);
        const float speed = GameDataMgr::MoveSpeedFor(song.record.bpm, kPropMoveSpeed);
        struct Flight {
            float from, to;  // seconds: surely high in the air
            int lane;
        };
        std::vector<Flight> flights;
        for (const MusicScore& row : song.chart) {
            if (!IsKind(row, NoteType::DivingPlatform)) continue;
            const float interval = (row.et - row.st) / GameConfig::MillisecondsToSeconds;
            EXPECT_GE(interval, 1.0f) << "a platform over a long held sound, row " << row.ID;
            EXPECT_GE(row.l, 2) << "a platform the car can meet, row " << row.ID;
            EXPECT_LE(row.l, 4) << "a platform the car can meet, row " << row.ID;
            const float earliest = row.st / GameConfig::MillisecondsToSeconds + GameConfig::DivingPlatformLen / speed;
            const float latest = earliest + 2 * PropEntity::kReach / speed;
            flights.push_back({latest + 0.2f * interval, earliest + 0.8f * interval, row.l});
        }
        ASSERT_GE(flights.size(), 1u);
        std::vector<int> airNotes(flights.size(), 0);
        for (const MusicScore& row : song.chart) {
            if (!OnPath(row)) continue;
            const float at = row.st / GameConfig::MillisecondsToSeconds;
            bool over = false;
            for (size_t i = 0; i < flights.size(); ++i) {
                const Flight& f = flights[i];
                const bool high = at > f.from && at < f.to;
                if (row.y > 0 && high && row.l == f.lane) {
                    over = true;
                    ++airNotes[i];
                }
                if (row.y == 0) {
                    EXPECT_FALSE(high) << "a ground prop under a flight, row " << row.ID;
                }
            }
            if (row.y > 0) {
                EXPECT_TRUE(over) << "a prop in the air out of the flying car's reach, row " << row.ID;
            }
        }
        for (size_t i = 0; i < flights.size(); ++i) EXPECT_GE(airNotes[i], 1) << "notes over platform " << i;
    }
}

TEST_F(BuiltInContent, CupsAreSpreadOverTheSong) {
    for (const Song& song : s_Songs) {
        SCOPED_TRACE(song.record.name);
        const int first = song.chart.front().st, last = song.chart.back().st;
        std::set<int> thirds;
        for (const MusicScore& row : song.chart)
            if (IsKind(row, NoteType::Cup)) thirds.insert(std::min(2, 3 * (row.st - first) / std::max(1, last - first)));
        EXPECT_EQ(thirds.size(), 3u) << "a cup in every third of the song";
    }
}

}  // namespace
}  // namespace CarGame
