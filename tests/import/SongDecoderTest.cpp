// Decoding song files from outside: every format the importer takes, at any rate, comes
// out at the library's rate with its length and pitch kept; what is not a song is
// refused with a reason a player can read.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "import/SongDecoder.h"
#include "import/SongFiles.h"

namespace {

using CarGame::DecodedSong;
using CarGame::SongDecoder;
using importtest::Format;
using importtest::ScratchDir;

// Upward zero crossings per second of the first channel: the tone's pitch.
double Pitch(const DecodedSong& song) {
    const std::vector<float> mono = song.Mono();
    int crossings = 0;
    for (size_t i = 1; i < mono.size(); ++i) crossings += mono[i - 1] < 0.0f && mono[i] >= 0.0f ? 1 : 0;
    return crossings / song.Seconds();
}

TEST(SongDecoder, EveryFormatAtAnyRateComesOutAtTheLibraryRate) {
    struct Case {
        Format format;
        int rate;
        int channels;
    };
    const std::vector<Case> cases = {
        {Format::Wav, 44100, 2}, {Format::Wav, 22050, 1}, {Format::Flac, 48000, 2}, {Format::Ogg, 32000, 2},
        {Format::Mp3, 44100, 2}, {Format::Mp3, 48000, 1}, {Format::Opus, 48000, 2},
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.rate) + "-" + std::to_string(c.channels) + Extension(c.format);
        ASSERT_TRUE(importtest::WriteSong(dir / name, c.format, c.rate, c.channels, 8.0, 440.0)) << name;
        std::string error;
        const std::optional<DecodedSong> song = SongDecoder::Decode((dir / name).string(), error);
        ASSERT_TRUE(song) << name << ": " << error;
        EXPECT_EQ(song->channels, c.channels) << name;
        // Lossy coders pad their start and end by a few milliseconds.
        EXPECT_NEAR(song->Seconds(), 8.0, 0.08) << name;
        EXPECT_NEAR(Pitch(*song), 440.0, 4.4) << name << ": the resampled tone keeps its pitch";
    }
}

TEST(SongDecoder, WhatIsNotASongIsRefusedWithItsReason) {
    ScratchDir dir;
    importtest::WriteAll(dir / "notes.mp3", std::vector<uint8_t>(4000, 'x'));
    importtest::WriteAll(dir / "empty.wav", {});
    ASSERT_TRUE(importtest::WriteSong(dir / "silent.flac", Format::Flac, 44100, 2, 10.0, 0.0));
    ASSERT_TRUE(importtest::WriteSong(dir / "blip.wav", Format::Wav, 44100, 1, 1.0, 440.0));
    // A whole file cut in half: its header still promises the full length.
    ASSERT_TRUE(importtest::WriteSong(dir / "whole.wav", Format::Wav, 44100, 2, 10.0, 440.0));
    std::vector<uint8_t> bytes = importtest::ReadAll(dir / "whole.wav");
    bytes.resize(bytes.size() / 2);
    importtest::WriteAll(dir / "cut.wav", bytes);
    // Three hours, at a rate low enough to keep the file small.
    ASSERT_TRUE(importtest::WriteFrames(dir / "three-hours.wav", 1000, 1, std::vector<float>(3 * 3600 * 1000, 0.1f), true));

    struct Case {
        const char* file;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"notes.mp3", "not a song file"},   {"empty.wav", "not a song file"},
        {"silent.flac", "silent"},          {"blip.wav", "too short"},
        {"cut.wav", "cut short"},           {"three-hours.wav", "too long"},
        {"no-such-file.ogg", "not a song file"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(SongDecoder::Decode((dir / c.file).string(), error)) << c.file;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.file << ": " << error;
    }
}

}  // namespace
