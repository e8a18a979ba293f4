// Decoding clips: formats, streamed against whole decoding, seeking, fold-down, and every
// way a file can be unreadable.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "AudioFixtures.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/VorbisDecoder.h"
#include "engine/core/Log.h"

namespace {

using audio_test::AudioFixtures;
using audio_test::Fixtures;
using engine::AudioClip;
using engine::AudioLoadType;

// Collects a whole stream in reads of the given number of frames. Read counts in frames while the
// buffers hold single floats, hence the factor of the channel count in the buffer size and in the
// copy.
std::vector<float> ReadAll(engine::VorbisDecoder& d, long long chunk) {
    std::vector<float> out;
    std::vector<float> buf(static_cast<size_t>(chunk) * d.GetChannels());
    while (true) {
        const long long n = d.Read(buf.data(), chunk);
        // A negative count means a decoding failure. It is reported here and also ends the loop
        // below, so a broken stream cannot spin for ever.
        EXPECT_GE(n, 0) << d.GetError();
        if (n <= 0) break;
        // Takes only the frames delivered, because a read near the end may be shorter than the
        // chunk.
        out.insert(out.end(), buf.begin(), buf.begin() + n * d.GetChannels());
    }
    return out;
}

// Quiet the expected load failures.
class QuietLog : public ::testing::Test {
protected:
    // The old threshold is saved before it is raised, and TearDown puts it back even when an
    // assertion ends the test early, so later tests log as before.
    void SetUp() override {
        m_Saved = engine::GetLogThreshold();
        engine::SetLogThreshold(engine::LogLevel::Error);
    }
    void TearDown() override { engine::SetLogThreshold(m_Saved); }
    engine::LogLevel m_Saved{};
};

TEST(AudioClip, ReportsRateChannelsAndLengthOfBothFixturesInBothLoadTypes) {
    const auto& f = Fixtures();
    struct Case {
        std::string path;
        int rate, channels;
        long long frames;
    } cases[] = {{f.mono32, 32000, 1, 16000}, {f.stereo48, 48000, 2, 24000}};
    for (const auto& c : cases)
        for (AudioLoadType type : {AudioLoadType::DecompressOnLoad, AudioLoadType::Streaming}) {
            std::string error;
            auto clip = AudioClip::Load(c.path, type, &error);
            ASSERT_TRUE(clip) << c.path << ": " << error;
            EXPECT_EQ(clip->GetFrequency(), c.rate);
            EXPECT_EQ(clip->GetChannels(), c.channels);
            EXPECT_EQ(clip->GetSamples(), c.frames);
            // Both fixtures last the same time at different rates: 16000 / 32000 = 24000 / 48000 =
            // 0.5 s.
            EXPECT_FLOAT_EQ(clip->GetLength(), 0.5f);
            EXPECT_EQ(clip->IsStreamed(), type == AudioLoadType::Streaming);
            // A streamed clip keeps no decoded samples, so its data is empty; a decoded one holds
            // frames x channels floats, 48000 for the stereo file.
            EXPECT_EQ(clip->GetData().size(), type == AudioLoadType::Streaming ? 0u : c.frames * c.channels);
        }
    // The clip is named after its file, without folder or extension.
    EXPECT_EQ(AudioClip::Load(f.mono32, AudioLoadType::Streaming)->GetName(), "mono32");
}

TEST(AudioClip, DecodesTheSignalItWasMadeFromWithChannelsInOrder) {
    const auto& f = Fixtures();
    auto mono = AudioClip::Load(f.mono32, AudioLoadType::DecompressOnLoad);
    auto stereo = AudioClip::Load(f.stereo48, AudioLoadType::DecompressOnLoad);
    ASSERT_TRUE(mono && stereo);
    // 0.5 s of a sine of f Hz crosses zero f times (give or take the ends).
    EXPECT_NEAR(audio_test::ZeroCrossings(mono->GetData(), 1, 0), AudioFixtures::kMonoHz, 2);
    // The sides carry different tones, 440 and 880 Hz, so swapped channels would miss by hundreds
    // of crossings and not slip through the margin of 2.
    EXPECT_NEAR(audio_test::ZeroCrossings(stereo->GetData(), 2, 0), AudioFixtures::kLeftHz, 2);
    EXPECT_NEAR(audio_test::ZeroCrossings(stereo->GetData(), 2, 1), AudioFixtures::kRightHz, 2);
    // And it is the same waveform, not merely the same pitch (lossy, so within a margin).
    const auto original = audio_test::Sine(32000, 1, 0.5, AudioFixtures::kMonoHz);
    double err = 0.0;
    // Sums the squared differences; the square root of their mean is the typical error per sample.
    // A shift in time or a flipped sign would keep the pitch but push this far over the limit.
    for (size_t i = 0; i < original.size(); ++i) err += std::pow(original[i] - mono->GetData()[i], 2);
    EXPECT_LT(std::sqrt(err / original.size()), 0.02);
}

TEST(AudioClip, StreamedDecodingEqualsWholeDecodingSampleForSample) {
    const auto& f = Fixtures();
    for (const std::string& path : {f.mono32, f.stereo48}) {
        auto whole = AudioClip::Load(path, AudioLoadType::DecompressOnLoad);
        auto streamed = AudioClip::Load(path, AudioLoadType::Streaming);
        ASSERT_TRUE(whole && streamed);
        // One frame at a time, an odd size, and a large block, so that reads begin and end at many
        // different places inside the codec's own blocks. The result is compared exactly: chunking
        // must not change a single sample.
        for (long long chunk : {1LL, 337LL, 4096LL}) {
            // A fresh decoder per chunk size, since ReadAll leaves the last one at the end of the
            // stream.
            auto decoder = streamed->OpenStream();
            ASSERT_TRUE(decoder);
            EXPECT_EQ(ReadAll(*decoder, chunk), whole->GetData()) << path << " in chunks of " << chunk;
        }
    }
}

TEST(AudioClip, StreamsFromMemoryAsFromTheFile) {
    const auto& f = Fixtures();
    auto fromFile = AudioClip::Load(f.stereo48, AudioLoadType::DecompressOnLoad);
    // These bytes and the file come from one encoding, which is what allows an exact comparison
    // with the clip loaded from disk.
    auto fromMemory = AudioClip::LoadFromMemory("song", f.stereo48Bytes, AudioLoadType::Streaming);
    ASSERT_TRUE(fromFile && fromMemory);
    EXPECT_EQ(fromMemory->GetName(), "song");
    auto decoder = fromMemory->OpenStream();
    ASSERT_TRUE(decoder);
    EXPECT_EQ(ReadAll(*decoder, 1000), fromFile->GetData());
}

TEST(AudioClip, SeekLandsOnTheExactFrame) {
    const auto& f = Fixtures();
    for (const std::string& path : {f.mono32, f.stereo48}) {
        auto whole = AudioClip::Load(path, AudioLoadType::DecompressOnLoad);
        // The clip is a temporary that is gone after this statement, so the decoder must not
        // depend on it staying alive.
        auto decoder = AudioClip::Load(path, AudioLoadType::Streaming)->OpenStream();
        ASSERT_TRUE(whole && decoder);
        const int ch = whole->GetChannels();
        const long long frames = whole->GetSamples();
        // Forwards, backwards, the first and the last frame.
        for (long long target : {8000LL, 1LL, frames - 1, 12345LL, 0LL, 3LL}) {
            ASSERT_TRUE(decoder->Seek(target)) << decoder->GetError();
            EXPECT_EQ(decoder->Tell(), target);
            // Near the end fewer than 64 frames are left: for the last frame this gives min(64, 1)
            // = 1.
            const long long want = std::min(64LL, frames - target);
            std::vector<float> got(static_cast<size_t>(want) * ch);
            ASSERT_EQ(decoder->Read(got.data(), want), want);
            // Positions are in frames while the data is interleaved, so both ends are multiplied
            // by the channel count.
            const std::vector<float> expected(whole->GetData().begin() + target * ch,
                                              whole->GetData().begin() + (target + want) * ch);
            EXPECT_EQ(got, expected) << path << " at frame " << target;
        }
    }
}

TEST(AudioClip, FoldsWideFilesDownToStereo) {
    audio_test::TempFolder dir;
    // Vorbis 5.1 order: FL C FR RL RR LFE. Each case puts the tone on one channel.
    struct Case {
        int channel;
        float left, right;  // expected gain of the tone on each output side
    } cases[] = {{0, 1.0f, 0.0f},    {1, 0.7071f, 0.7071f}, {2, 0.0f, 1.0f},
                 {3, 0.7071f, 0.0f}, {4, 0.0f, 0.7071f},    {5, 0.0f, 0.0f}};
    // The same tone as a plain mono clip, against which the level of each output side is measured.
    const auto mono = AudioClip::FromSamples("ref", 32000, 1, audio_test::Sine(32000, 1, 0.25, 500));
    for (const auto& c : cases) {
        const std::string path = dir.File("six" + std::to_string(c.channel) + ".ogg");
        ASSERT_TRUE(audio_test::WriteBytes(
            path,
            audio_test::EncodeOggVorbis(audio_test::Sine(32000, 6, 0.25, 500, 0.5f, c.channel), 6, 32000)));
        auto clip = AudioClip::Load(path, AudioLoadType::DecompressOnLoad);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->GetChannels(), 2);
        // The clip reports two channels for playback but still knows how many the file had.
        EXPECT_EQ(clip->GetSourceChannels(), 6);
        double l = 0, r = 0, ref = 0;
        for (long long i = 0; i < clip->GetSamples(); ++i) {
            l += std::pow(clip->GetData()[2 * i], 2);
            r += std::pow(clip->GetData()[2 * i + 1], 2);
            ref += std::pow(mono->GetData()[i], 2);
        }
        // The ratio of two sums of squares is a power ratio, so its root is the amplitude gain.
        // The margin allows for the loss of the codec.
        EXPECT_NEAR(std::sqrt(l / ref), c.left, 0.03) << "channel " << c.channel;
        EXPECT_NEAR(std::sqrt(r / ref), c.right, 0.03) << "channel " << c.channel;
    }
}

TEST(AudioClip, FromSamplesChecksWhatItIsGiven) {
    // 16000 floats in 2 channels are 8000 frames, one second at 8000 Hz.
    auto ok = AudioClip::FromSamples("beep", 8000, 2, std::vector<float>(16000, 0.25f));
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->GetSamples(), 8000);
    EXPECT_FLOAT_EQ(ok->GetLength(), 1.0f);
    // Hides the messages of the four expected refusals below.
    engine::SetLogThreshold(engine::LogLevel::Error);
    EXPECT_FALSE(AudioClip::FromSamples("wide", 8000, 3, std::vector<float>(30, 0.0f)));
    EXPECT_FALSE(AudioClip::FromSamples("no rate", 0, 1, std::vector<float>(30, 0.0f)));
    EXPECT_FALSE(AudioClip::FromSamples("empty", 8000, 1, {}));
    // Three floats cannot fill whole frames of two channels, so the clip is refused and not cut
    // short.
    EXPECT_FALSE(AudioClip::FromSamples("half frame", 8000, 2, std::vector<float>(3, 0.0f)));
    engine::SetLogThreshold(engine::LogLevel::Info);
    // A sample that is not a number does not spoil the clip: it is replaced with silence and its
    // neighbours stay.
    auto nan = AudioClip::FromSamples("nan", 8000, 1, {0.5f, std::nanf(""), 0.5f});
    ASSERT_TRUE(nan);
    EXPECT_EQ(nan->GetData()[1], 0.0f);
}

using AudioClipErrors = QuietLog;

// A longer, noisy stream spreads its audio over many pages, so one page can be damaged
// while the headers and the last page stay whole.
std::vector<unsigned char> ManyPages() {
    // 48000 frames a second, for 2 seconds, in 2 channels.
    std::vector<float> noise(48000 * 2 * 2);
    unsigned x = 1;
    for (float& v : noise) {
        // A simple generator that relies on unsigned wrap-around. Its fixed seed gives the same
        // noise in each run, and so a repeatable page layout.
        x = x * 1664525u + 1013904223u;
        // The upper 24 bits divided by 2^24 lie in [0, 1); after the shift and scaling the samples
        // lie in [-0.25, 0.25).
        v = (static_cast<float>(x >> 8) / 16777216.0f - 0.5f) * 0.5f;
    }
    return audio_test::EncodeOggVorbis(noise, 2, 48000);
}

// Finds pages by the marker that begins each one. The bound is written as i + 4 <= size because
// size - 4 would wrap round for a buffer of fewer than four bytes.
std::vector<size_t> PageOffsets(const std::vector<unsigned char>& b) {
    std::vector<size_t> pages;
    for (size_t i = 0; i + 4 <= b.size(); ++i)
        if (std::memcmp(&b[i], "OggS", 4) == 0) pages.push_back(i);
    return pages;
}

TEST_F(AudioClipErrors, UnreadableDataFailsWithAReasonInBothLoadTypes) {
    const auto& f = Fixtures();
    const std::vector<unsigned char>& good = *f.mono32Bytes;
    const std::vector<size_t> pages = PageOffsets(good);
    // The first Ogg page holds the identification header alone and audio begins on a page of its
    // own, so with three or more pages, cutting off the last one leaves the headers whole.
    ASSERT_GE(pages.size(), 3u);
    auto cut = [&](size_t n) { return std::vector<unsigned char>(good.begin(), good.begin() + n); };
    const std::string text = "this is not audio, just some words in a file with an .ogg name";
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        // Text that the error must contain. It makes sure a case fails for its own reason and not
        // because of some earlier check.
        const char* reason;
    } cases[] = {
        {"empty", {}, "not an Ogg Vorbis"},
        {"text", std::vector<unsigned char>(text.begin(), text.end()), "not an Ogg Vorbis"},
        {"cut inside the headers", cut(200), "truncated"},
        {"cut inside the last page", cut(good.size() - 100), "truncated"},
        {"cut before the last page", cut(pages.back()), "does not end the stream"},
        {"header rate 0", audio_test::WithHeaderRate(good, 0), "header"},
        {"header rate 2 GHz", audio_test::WithHeaderRate(good, 2000000000u), "sample rate"},
        {"a granule of years", audio_test::WithLastGranule(ManyPages(), 1LL << 40), "implausible length"},
    };
    // Sanity: the rate patch alone keeps a stream readable when the rate is plausible.
    ASSERT_TRUE(AudioClip::LoadFromMemory(
        "ok", std::make_shared<std::vector<unsigned char>>(audio_test::WithHeaderRate(good, 44100)),
        AudioLoadType::DecompressOnLoad));
    audio_test::TempFolder dir;
    for (const auto& c : cases) {
        const std::string path = dir.File("bad.ogg");
        ASSERT_TRUE(audio_test::WriteBytes(path, c.bytes));
        for (AudioLoadType type : {AudioLoadType::DecompressOnLoad, AudioLoadType::Streaming}) {
            std::string error;
            EXPECT_FALSE(AudioClip::Load(path, type, &error)) << c.what;
            EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
            // Cleared so that the message from the file load cannot satisfy the check on the load
            // from memory.
            error.clear();
            auto bytes = std::make_shared<const std::vector<unsigned char>>(c.bytes);
            EXPECT_FALSE(AudioClip::LoadFromMemory("bad", bytes, type, &error)) << c.what;
            EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << " (memory): " << error;
        }
    }
}

TEST_F(AudioClipErrors, MissingFileOrAFolderFails) {
    audio_test::TempFolder dir;
    std::string error;
    EXPECT_FALSE(AudioClip::Load(dir.File("absent.ogg"), AudioLoadType::Streaming, &error));
    EXPECT_NE(error.find("cannot open file"), std::string::npos) << error;
    error.clear();
    // Here any reason will do, because how opening or reading a folder fails differs between
    // platforms.
    EXPECT_FALSE(AudioClip::Load(dir.Path().string(), AudioLoadType::DecompressOnLoad, &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(AudioClipErrors, TooManyChannelsAreRefused) {
    audio_test::TempFolder dir;
    const std::string path = dir.File("nine.ogg");
    ASSERT_TRUE(audio_test::WriteBytes(
        path, audio_test::EncodeOggVorbis(audio_test::Sine(32000, 9, 0.1, 500), 9, 32000)));
    std::string error;
    EXPECT_FALSE(AudioClip::Load(path, AudioLoadType::DecompressOnLoad, &error));
    // The message must name the count found in the file.
    EXPECT_NE(error.find("channel count 9"), std::string::npos) << error;
}

TEST_F(AudioClipErrors, ADamagedPageFailsAWholeDecodeButAStreamPlaysOnPastIt) {
    std::vector<unsigned char> bytes = ManyPages();
    const std::vector<size_t> pages = PageOffsets(bytes);
    // With at least six pages the middle one is neither a header page nor the last, so the stream
    // still opens and its length can still be read.
    ASSERT_GE(pages.size(), 6u);
    const size_t middle = pages[pages.size() / 2];
    // Changes twenty bytes beyond the fixed 27-byte page header, so the marker stays in place but
    // the page no longer matches its checksum. XOR with a non-zero value is certain to alter each
    // byte it touches.
    for (size_t i = middle + 60; i < middle + 80; ++i) bytes[i] ^= 0x5a;
    auto shared = std::make_shared<const std::vector<unsigned char>>(bytes);

    std::string error;
    // Decoding whole is strict: a clip with a gap is refused, not delivered short.
    EXPECT_FALSE(AudioClip::LoadFromMemory("damaged", shared, AudioLoadType::DecompressOnLoad, &error));
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;

    auto streamed = AudioClip::LoadFromMemory("damaged", shared, AudioLoadType::Streaming, &error);
    ASSERT_TRUE(streamed) << error;
    auto decoder = streamed->OpenStream();
    ASSERT_TRUE(decoder);
    const std::vector<float> all = ReadAll(*decoder, 4096);
    EXPECT_GT(all.size(), 0u);
    // The length comes from the intact last page and still counts the lost frames, so fewer floats
    // arrive than frames x 2 channels.
    EXPECT_LT(all.size(), static_cast<size_t>(streamed->GetSamples()) * 2);  // the damaged page is gone
}

TEST_F(AudioClipErrors, TooLongToDecodeWholeAsksToBeStreamed) {
    // The last page claims eleven minutes: too long to hold decoded, fine to stream.
    auto bytes = std::make_shared<const std::vector<unsigned char>>(
        audio_test::WithLastGranule(ManyPages(), 11LL * 60 * 48000));
    std::string error;
    // Eleven minutes at 48 kHz are 31,680,000 frames, about 253 MB as stereo floats. The length is
    // judged from the last page's position, although the data really holds two seconds of audio.
    EXPECT_FALSE(AudioClip::LoadFromMemory("long", bytes, AudioLoadType::DecompressOnLoad, &error));
    EXPECT_NE(error.find("stream it"), std::string::npos) << error;
    // The very same bytes load as a stream, so the limit concerns holding the decoded samples and
    // not the file itself.
    auto streamed = AudioClip::LoadFromMemory("long", bytes, AudioLoadType::Streaming, &error);
    ASSERT_TRUE(streamed) << error;
    EXPECT_NEAR(streamed->GetLength(), 660.0f, 0.01f);
}

}  // namespace
