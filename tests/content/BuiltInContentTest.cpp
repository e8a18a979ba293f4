// The built-in content folder: a song list that parses, and for every song a chart of
// every prop kind, a cover and audio that decodes.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "content/MusicData.h"
#include "content/MusicScore.h"
#include "content/TableParser.h"
#include "engine/audio/AudioClip.h"
#include "engine/host/FileSystem.h"

namespace CarGame {
namespace {

const std::string kContent = QUORRAND_TEST_SHARE_DIR "/content";

std::string Read(const std::string& path) {
    auto r = engine::FileSystem::ReadWholeFile(path, 8u << 20);
    EXPECT_TRUE(r) << path << ": " << r.error;
    return r.content.value_or("");
}

TEST(BuiltInContent, EverySongIsCompleteAndPlayable) {
    auto songs = TableParser::Parse<MusicData>("songs", Read(kContent + "/songs.json"));
    ASSERT_TRUE(songs.has_value());
    ASSERT_GE(songs->size(), 3u);
    std::set<int> unlockTypes, tags, hards;
    for (const MusicData& song : *songs) {
        SCOPED_TRACE(song.name);
        unlockTypes.insert(song.unlock_type);
        tags.insert(song.tag);
        hards.insert(song.hard);
        EXPECT_GT(song.bpm, 0.0f);
        EXPECT_TRUE(std::filesystem::exists(kContent + "/covers/" + std::to_string(song.cover) + ".png"));

        auto chart = TableParser::Parse<MusicScore>("chart", Read(kContent + "/charts/" + std::to_string(song.id) + ".json"));
        ASSERT_TRUE(chart.has_value());
        std::set<int> kinds;
        int lastId = 0, lastStart = 0;
        for (const MusicScore& row : *chart) {
            kinds.insert(row.t);
            EXPECT_GT(row.ID, lastId) << "ids ascend";
            EXPECT_GE(row.st, lastStart) << "start times never go back";
            EXPECT_GE(row.l, 1);
            EXPECT_LE(row.l, 5);
            lastId = row.ID;
            lastStart = row.st;
        }
        EXPECT_EQ(kinds.size(), 15u) << "every prop kind appears";

        std::string error;
        auto clip = engine::AudioClip::Load(kContent + "/audio/" + std::to_string(song.id) + ".ogg",
                                            engine::AudioLoadType::Streaming, &error);
        ASSERT_NE(clip, nullptr) << error;
        EXPECT_GT(clip->GetLength(), lastStart / 1000.0f) << "the chart fits in the song";
    }
    EXPECT_EQ(unlockTypes.size(), 3u);
    EXPECT_EQ(tags.size(), 3u);
    EXPECT_EQ(hards.size(), 3u);
}

}  // namespace
}  // namespace CarGame
