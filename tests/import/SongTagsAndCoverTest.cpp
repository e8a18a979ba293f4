// Tags and covers of imported songs: read from every format whatever the file is named,
// embedded pictures decoded within bounds, and a cover made from the song itself when
// there is none.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "import/SongCover.h"
#include "import/SongDecoder.h"
#include "import/SongFiles.h"
#include "import/SongTags.h"

namespace {

using CarGame::SongCover;
using CarGame::SongTagReader;
using CarGame::SongTags;
using importtest::Format;
using importtest::ScratchDir;

// Each round sends a song through write, rename, tag and read, and the last check repeats the read
// from memory, so the file and memory entry points are held to the same title. The formats share
// one scratch folder.
TEST(SongTags, TitleArtistAndCoverComeFromEveryFormatsTags) {
    ScratchDir dir;
    const std::vector<uint8_t> jpeg = importtest::MakeJpeg(64, 48);
    for (Format format : {Format::Mp3, Format::Flac, Format::Ogg, Format::Opus, Format::Wav}) {
        // Named as something else: the kind is told from the bytes.
        const auto path = dir / (std::string("song") + Extension(format) + ".bin");
        // The song is written under a name without an extension and then moved, which frees
        // "written" for the next format. The format is passed explicitly because no name used here
        // tells it truthfully.
        ASSERT_TRUE(importtest::WriteSong(dir / "written", format, 48000, 2, 6.0, 330.0)) << Extension(format);
        importtest::fs::rename(dir / "written", path);
        ASSERT_TRUE(importtest::WriteTags(path, format, "Caf\xc3\xa9\x01 Night", "The Band", jpeg, "image/jpeg"))
            << Extension(format);
        const SongTags tags = SongTagReader::Read(path.string());
        // The two bytes C3 A9 are one UTF-8 letter and must survive, while the control byte 01
        // turns into a single question mark. Cleaning byte by byte would damage the letter.
        EXPECT_EQ(tags.title, "Caf\xc3\xa9? Night") << Extension(format) << ": cleaned for showing";
        EXPECT_EQ(tags.artist, "The Band") << Extension(format);
        // The cover comes back byte for byte as the encoded JPEG. Turning it into pixels is a
        // separate step, done by SongCover::Decode.
        EXPECT_EQ(tags.cover, jpeg) << Extension(format);
        // The tags read from memory are the same (the fuzz target's way in).
        const std::vector<uint8_t> bytes = importtest::ReadAll(path);
        EXPECT_EQ(SongTagReader::ReadBytes(bytes.data(), bytes.size()).title, tags.title);
    }
    // This song never goes through WriteTags, so the reader has to report missing tags as empty
    // fields.
    ASSERT_TRUE(importtest::WriteSong(dir / "bare.flac", Format::Flac, 44100, 1, 6.0, 330.0));
    const SongTags bare = SongTagReader::Read((dir / "bare.flac").string());
    EXPECT_TRUE(bare.title.empty() && bare.artist.empty() && bare.cover.empty());
    // A run of FF bytes also matches the set bits that open an MPEG audio frame, so this junk
    // looks a little like an MP3 and must still yield no title.
    const std::vector<uint8_t> junk(300, 0xFF);
    EXPECT_TRUE(SongTagReader::ReadBytes(junk.data(), junk.size()).title.empty());
}

TEST(SongCover, EmbeddedPicturesAreDecodedWithinBoundsAndFitted) {
    std::string error;
    // The picture is returned as an optional, with the reason for a refusal left in error. A
    // picture of 64 by 48 is expected back at its own size, not enlarged to kSide.
    const std::optional<engine::bounded_png::Picture> small = SongCover::Decode(importtest::MakeJpeg(64, 48), error);
    ASSERT_TRUE(small) << error;
    EXPECT_EQ(small->width, 64);
    EXPECT_EQ(small->height, 48);
    EXPECT_GT(small->pixels[0], 200) << "red on the left";
    // Pixels take four bytes each, so this is byte 254: the blue value of the last pixel in the
    // first row. The threshold is 200 and not 255 because JPEG is lossy.
    EXPECT_GT(small->pixels[(64 - 1) * 4 + 2], 200) << "blue on the right";

    const std::optional<engine::bounded_png::Picture> large = SongCover::Decode(importtest::MakeJpeg(1500, 1000), error);
    ASSERT_TRUE(large) << error;
    EXPECT_EQ(large->width, SongCover::kSide) << "scaled to the size covers are shown at";
    // The multiplication has to come first: in integers 1000 / 1500 is 0, whereas this order gives
    // two thirds of kSide, rounded down.
    EXPECT_EQ(large->height, SongCover::kSide * 1000 / 1500);

    std::vector<uint8_t> cut = importtest::MakeJpeg(200, 200);
    // The first third keeps the JPEG signature, so the refusal has to come from the missing data
    // and not from an unknown format.
    cut.resize(cut.size() / 3);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // The first case has 4.4 million pixels, against 1.5 million in the picture accepted above, so
    // the bound must lie between the two.
    const std::vector<Case> refused = {
        {"beyond the pixel bound", importtest::MakeJpeg(4000, 1100)},
        {"a JPEG cut short", cut},
        {"neither JPEG nor PNG", std::vector<uint8_t>(100, 'g')},
        {"nothing", {}},
    };
    for (const Case& c : refused) {
        // Without this, a message left by the previous case would satisfy the check that the
        // refusal gave a reason.
        error.clear();
        EXPECT_FALSE(SongCover::Decode(c.bytes, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST(SongCover, ASongWithoutOneGetsACoverFromItsSpectrum) {
    // Makes six seconds of a pure sine, 264600 samples, so that one pitch should dominate the
    // spectrum.
    auto tone = [](double hz) {
        std::vector<float> mono(44100 * 6);
        for (size_t i = 0; i < mono.size(); ++i) mono[i] = 0.4f * static_cast<float>(std::sin(2 * M_PI * hz * i / 44100.0));
        return mono;
    };
    // The brightest row of the picture's middle column: where the song's pitch is drawn.
    auto brightestRow = [](const engine::bounded_png::Picture& p) {
        // Starting at -1 lets row 0 count even when it is black, and the strict comparison below
        // keeps the topmost of equally bright rows.
        int best = 0, bestValue = -1;
        for (int y = 0; y < p.height; ++y) {
            // Skips y full rows, then half a row, at four bytes a pixel. The brightness is the
            // largest of the first three bytes, which leaves the fourth, alpha, out.
            const uint8_t* px = &p.pixels[(static_cast<size_t>(y) * p.width + p.width / 2) * 4];
            const int value = std::max({px[0], px[1], px[2]});
            if (value > bestValue) best = y, bestValue = value;
        }
        return best;
    };
    const engine::bounded_png::Picture low = SongCover::FromSpectrum(tone(110.0), 44100);
    // 3520 Hz is 32 times 110 Hz, five octaves higher, which leaves ample room for the 50 rows
    // demanded below.
    const engine::bounded_png::Picture high = SongCover::FromSpectrum(tone(3520.0), 44100);
    ASSERT_EQ(low.width, SongCover::kMadeSide);
    ASSERT_EQ(low.pixels.size(), static_cast<size_t>(SongCover::kMadeSide) * SongCover::kMadeSide * 4);
    // Rows are counted from the top, so the lower pitch must have the larger row number.
    EXPECT_GT(brightestRow(low), brightestRow(high) + 50) << "a low song is drawn low, a high one high";
    // The tone is generated afresh and all bytes compared, so anything random or dependent on the
    // time in the drawing would fail here.
    EXPECT_EQ(low.pixels, SongCover::FromSpectrum(tone(110.0), 44100).pixels) << "the same song, the same cover";
    // Shorter than one spectrum: still a whole picture.
    EXPECT_EQ(SongCover::FromSpectrum(std::vector<float>(100, 0.1f), 44100).pixels.size(), low.pixels.size());
}

}  // namespace
