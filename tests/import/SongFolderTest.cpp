/*
 * Checks the path from a community song folder to a playable level, first in parts and then whole.
 * The MidiReader and GuitarPart tests build MIDI bytes with test_midi::Write and compare the
 * decoded times with Seconds, a second statement of the tempo map in kTempoMap; the two must
 * change together. The SongIni tests parse text directly. FolderFixture writes a complete folder
 * before each of its tests, keeping the samples and medium notes as the expected values. The long
 * test reads that folder, generates a chart from it, installs the chart in a copy of the game's
 * content and lets autoplay run it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/OggVorbisWriter.h"
#include "content/MusicScore.h"
#include "content/TableParser.h"
#include "import/ChartGenerator.h"
#include "import/MidiReader.h"
#include "import/MidiWriter.h"
#include "import/SongFolder.h"
#include "sim/LevelRunner.h"
#include "sim/SimSession.h"
#include "support/SyntheticSong.h"

namespace {

using CarGame::GuitarDifficulty;
using CarGame::GuitarPart;
using CarGame::HandNote;
using CarGame::MidiFile;
using CarGame::MidiReader;
using CarGame::SongIni;

std::optional<MidiFile> Read(const std::vector<std::uint8_t>& bytes, std::string& error) {
    return MidiReader::Read(bytes, error);
}

// 480 ticks a quarter; 120 beats a minute, then 150 from tick 7680 (8 s in).
constexpr int kTpq = 480;
// The writer stores these as 500000 and 400000 microseconds a quarter, both exact, so rounding
// adds no error to the expected times.
const std::vector<test_midi::Tempo> kTempoMap = {{0, 120}, {7680, 150}};
// At 120 beats a minute 960 ticks pass in a second; from tick 7680 a quarter takes 0.4 s. Tick
// 8160 is therefore 8.0 + 480 * 0.4 / 480 = 8.4 s.
double Seconds(int tick) {
    return tick < 7680 ? tick / 960.0 : 8.0 + (tick - 7680) * 0.4 / kTpq;
}

}  // namespace

TEST(MidiReader, TheTempoMapTimesEveryNote) {
    // The notes lie on both sides of the tempo change and one starts exactly on it. The note at
    // 7680 ends at 8160, where the next begins, so a release and a new note share a tick. The last
    // runs from 9.6 s to 10.4 s.
    const std::vector<test_midi::Note> notes = {
        {0, 60, 240}, {960, 61, 240}, {7680, 62, 480}, {8160, 63, 100}, {9600, 64, 960}};
    std::string error;
    const auto file = Read(test_midi::Write(kTpq, kTempoMap, {{"PART GUITAR", notes}}), error);
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(file->format, 1);
    // Index 1, because the writer puts the tempo map in track 0.
    EXPECT_EQ(file->FindTrack("PART GUITAR"), 1);
    ASSERT_EQ(file->notes.size(), notes.size());
    for (std::size_t i = 0; i < notes.size(); ++i) {
        EXPECT_EQ(file->notes[i].note, notes[i].note);
        EXPECT_NEAR(file->notes[i].start, Seconds(notes[i].tick), 1e-6) << i;
        EXPECT_NEAR(file->notes[i].end, Seconds(notes[i].tick + notes[i].length), 1e-6) << i;
    }
}

TEST(MidiReader, RefusesBrokenFilesWithAReason) {
    const std::vector<std::uint8_t> good =
        test_midi::Write(kTpq, kTempoMap, {{"PART GUITAR", {{0, 60, 240}, {480, 62, 240}}}});
    // Overwrites bytes in a copy of the good file without changing its size, so a case differs
    // from a readable file in one field alone.
    auto with = [&](std::size_t at, std::initializer_list<std::uint8_t> bytes) {
        std::vector<std::uint8_t> b = good;
        std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
        return b;
    };
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    // The offsets follow the writer's layout: after the 8 bytes of the header chunk's id and
    // length come the format at 8, the track count at 10 and the ticks a quarter at 12. The tempo
    // track's id is at 14 and its length at 18. Dropping the last 5 bytes removes the 4-byte
    // end-of-track event and the final release's velocity, which leaves that event half written.
    const std::vector<Case> cases = {
        {"not a MIDI file", {'R', 'I', 'F', 'F', 0, 0, 0, 6}},
        {"format 2", with(8, {0, 2})},
        {"no tracks", with(10, {0, 0})},
        {"zero ticks a quarter", with(12, {0, 0})},
        {"a track longer than the file", with(18, {0x7f, 0xff, 0xff, 0xff})},
        {"an event cut off by the track's end", std::vector<std::uint8_t>(good.begin(), good.end() - 5)},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, so that an earlier message cannot pass for this one's
        // reason.
        std::string error;
        EXPECT_FALSE(Read(c.bytes, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    // Every cut of a good file is refused or read: never a read past its end.
    for (std::size_t n = 0; n < good.size(); ++n) {
        std::string error;
        const auto file = Read(
            std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n)), error);
        // Either outcome is accepted, but a refusal must carry a message. The cuts run from an
        // empty input to one byte short of the whole.
        EXPECT_TRUE(file.has_value() || !error.empty());
    }
}

TEST(GuitarPart, NotesOfADifficultyInTheLaneOfTheirFret) {
    // Expert: a three-note chord, a held note, a phrase of star power over two notes;
    // medium: one note, so the difficulty decides which notes come.
    const std::vector<test_midi::Note> notes = {
        {0, 96, 120},     {0, 98, 120},    {0, 100, 120},    // chord of frets 1, 3, 5
        {960, 97, 1920},                                     // held for a whole note
        {3840, 116, 960}, {3840, 99, 120}, {4320, 96, 120},  // star power over both
        {5760, 98, 120},                                     // after the phrase
        {0, 74, 120},                                        // medium
        {0, 40, 120},                                        // no difficulty's note
    };
    std::string error;
    const auto file = Read(
        test_midi::Write(kTpq, kTempoMap, {{"PART BASS", {{0, 96, 100}}}, {"PART GUITAR", notes}}), error);
    ASSERT_TRUE(file) << error;

    // Pitches 96 to 100 are expert lanes 1 to 5, so 96, 98 and 100 become 1, 3 and 5. Pitch 116
    // marks the phrase and is no note itself, which leaves seven; the bass track's 96 would make
    // eight.
    const std::vector<HandNote> expert = GuitarPart::Notes(*file, GuitarDifficulty::Expert, 0.5);
    ASSERT_EQ(expert.size(), 7u) << "the bass part's note is not the guitar's";
    const double d = 0.5;  // the delay
    struct Expect {
        double time;
        int lane;
        double sustainEnd;
        bool special;
    };
    // Short notes of 120 ticks are expected with sustainEnd equal to their start, while the
    // 1920-tick note from 1.0 s holds until 3.0 s. The phrase covers ticks 3840 to 4800, so the
    // notes at 3840 and 4320 are special and the one at 5760 is not. The delay shifts starts and
    // ends alike.
    const Expect want[] = {{d, 1, d, false},
                           {d, 3, d, false},
                           {d, 5, d, false},
                           {d + 1.0, 2, d + 3.0, false},
                           {d + Seconds(3840), 4, d + Seconds(3840), true},
                           {d + Seconds(4320), 1, d + Seconds(4320), true},
                           {d + Seconds(5760), 3, d + Seconds(5760), false}};
    for (std::size_t i = 0; i < expert.size(); ++i) {
        EXPECT_NEAR(expert[i].time, want[i].time, 1e-6) << i;
        EXPECT_EQ(expert[i].lane, want[i].lane) << i;
        EXPECT_NEAR(expert[i].sustainEnd, want[i].sustainEnd, 1e-6) << i;
        EXPECT_EQ(expert[i].special, want[i].special) << i;
    }
    const std::vector<HandNote> medium = GuitarPart::Notes(*file, GuitarDifficulty::Medium, 0);
    ASSERT_EQ(medium.size(), 1u);
    // The medium lanes start at pitch 72, so 74 is lane 3.
    EXPECT_EQ(medium[0].lane, 3);
    // A difficulty without notes gives way to the nearest with some, the easier of two.
    struct Fallback {
        GuitarDifficulty wanted, used;
    };
    // The file has medium and expert notes. Hard lies between the two and is the tie, which goes
    // to medium.
    for (const Fallback f : {Fallback{GuitarDifficulty::Easy, GuitarDifficulty::Medium},
                             Fallback{GuitarDifficulty::Hard, GuitarDifficulty::Medium}}) {
        // Starting from the wanted difficulty makes the check below fail unless Notes writes the
        // one it fell back to.
        GuitarDifficulty used = f.wanted;
        EXPECT_EQ(GuitarPart::Notes(*file, f.wanted, 0, &used).size(), 1u);
        EXPECT_EQ(used, f.used);
    }
}

TEST(SongIni, ReadsTheSongSection) {
    std::string error;
    // The text opens with a UTF-8 byte order mark and has CRLF line ends, a name in another
    // section, mixed case in section and key, a space after a value, a comment and an unfamiliar
    // key. None of these may raise a warning or change a value.
    const auto ini = SongIni::Parse(
        "\xEF\xBB\xBF[Other]\r\nname = Not This\r\n[Song]\r\nName = Folder Song \r\nartist=Test Band\r\n"
        "; a comment\r\ndelay = -120\r\nsong_length = 180500\r\ndiff_guitar = 4\r\nicon = x\r\n",
        error);
    ASSERT_TRUE(ini) << error;
    EXPECT_EQ(ini->name, "Folder Song");
    EXPECT_EQ(ini->artist, "Test Band");
    // The file gives milliseconds and the parser seconds: -120 becomes -0.12, and 180500 becomes
    // 180.5. A negative delay is kept.
    EXPECT_DOUBLE_EQ(ini->delay, -0.12);
    EXPECT_DOUBLE_EQ(ini->songLength, 180.5);
    EXPECT_EQ(ini->diffGuitar, 4);
    EXPECT_TRUE(ini->warnings.empty());
}

TEST(SongIni, BadValuesAreLeftOutAndNoSongSectionIsRefused) {
    std::string error;
    const auto ini = SongIni::Parse("[song]\nname=A\ndelay=soon\nsong_length=-5\ndiff_guitar=1e9\n", error);
    ASSERT_TRUE(ini) << error;
    // The rejected values leave the fields at 0, 0 and -1, with one warning for each of the three;
    // the rest of the section still counts.
    EXPECT_EQ(ini->delay, 0);
    EXPECT_EQ(ini->songLength, 0);
    EXPECT_EQ(ini->diffGuitar, -1);
    EXPECT_EQ(ini->warnings.size(), 3u);
    EXPECT_FALSE(SongIni::Parse("name = A\ndelay = 0\n", error));
    EXPECT_EQ(error, "no [song] section");
    EXPECT_FALSE(SongIni::Parse(std::string(SongIni::kMaxBytes + 1, ' '), error));
}

namespace {

// A community folder made here: a 40-second song at 120 then 150 beats a minute, song.ini
// with a delay, and a guitar part of medium notes on every beat with chords, a held
// note and a star power phrase (and expert notes that a normal import leaves out).
struct FolderFixture : ::testing::Test {
    // Declared before dir, whose initialiser uses folder.path; members are initialised in this
    // order.
    sim::TempFolder folder{"quorrand-song-folder"};
    sim::fs::path dir = folder.path / "Folder Song";
    // The samples as they were before encoding, which the chart test analyses directly.
    std::vector<float> audio;
    std::vector<test_midi::Note> medium;
    // In seconds; it must agree with the delay of 250 ms that SetUp writes to song.ini.
    static constexpr double kDelay = 0.25;

    void SetUp() override {
        sim::fs::create_directories(dir);
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a test reads it.
        std::ofstream(dir / "song.ini")
            << "[song]\nname = Folder Song\nartist = Test Band\ndelay = 250\nsong_length = 40000\n";
        static constexpr int kFrets[] = {0, 1, 2, 1, 2, 3, 4, 3, 2, 1};
        int tick = 4 * kTpq;
        // Starts at tick 1920 (2 s) and stops before 37 s with the delay included, inside the 40 s
        // of audio. The last beat is 83, at 36.4 s + 0.25 s. The step sits in the loop header so
        // that a skipped beat still moves tick on.
        for (int beat = 0; Seconds(tick) + kDelay < 37; ++beat, tick += kTpq) {
            if (beat >= 20 && beat < 26) continue;  // the held note's beats
            medium.push_back({tick, 72 + kFrets[beat % 10], 120});
            // Adds a second note two frets away, upwards from frets 0 to 2 and downwards from 3
            // and 4, so the chord stays within 0 to 4. Beat 12 has fret 2 and gets 74 and 76.
            if (beat % 8 == 4)
                medium.push_back({tick, 72 + kFrets[beat % 10] + (kFrets[beat % 10] < 3 ? 2 : -2), 120});
        }
        // Runs from tick 11520 to 14340 and lets go 60 ticks before beat 26 at 14400. It is
        // appended out of time order, which is harmless because the writer sorts its events.
        medium.push_back({4 * kTpq + 20 * kTpq, 74, 6 * kTpq - 60});  // held through six beats
        std::vector<test_midi::Note> notes = medium;
        // Beat 44, at tick 23040; the phrase lasts eight beats, from 20.8 s to 24.0 s.
        const int phrase = 4 * kTpq + 44 * kTpq;
        notes.push_back({phrase, 116, 8 * kTpq});
        // Expert notes half a beat apart go into the file but not into medium, so one that slipped
        // into a normal import would upset the count the test compares.
        for (int i = 0; i < 40; ++i) notes.push_back({4 * kTpq + i * kTpq / 2, 96 + i % 5, 60});
        const std::vector<std::uint8_t> midi = test_midi::Write(kTpq, kTempoMap, {{"PART GUITAR", notes}});
        std::ofstream(dir / "notes.mid", std::ios::binary)
            .write(reinterpret_cast<const char*>(midi.data()), static_cast<std::streamsize>(midi.size()));
        audio = test_audio::ShapedSong(120, 40);
        // A fatal failure in SetUp keeps the test body from running on a half-made folder.
        ASSERT_TRUE(
            tools::WriteBytes(dir / "song.ogg", tools::EncodeOggVorbis(audio, 1, test_audio::kRate, 0.2f)));
        ASSERT_TRUE(
            tools::WriteBytes(dir / "guitar.ogg", tools::EncodeOggVorbis(audio, 1, test_audio::kRate, 0.2f)));
    }
};

}  // namespace

TEST_F(FolderFixture, NotesLandWhereTheMidiFileAndTheDelayPutThemAndAutoplayCompletes) {
    ASSERT_TRUE(CarGame::SongFolder::Is(dir));
    std::string error;
    const auto song = CarGame::SongFolder::Read(dir, CarGame::ImportDifficulty::Normal, error);
    ASSERT_TRUE(song) << error;
    EXPECT_EQ(song->title, "Folder Song");
    EXPECT_EQ(song->artist, "Test Band");
    EXPECT_DOUBLE_EQ(song->songLength, 40.0);
    ASSERT_EQ(song->stems.size(), 2u);
    EXPECT_EQ(song->stems[0].filename(), "song.ogg");
    EXPECT_EQ(song->stems[1].filename(), "guitar.ogg");
    // That is 88 notes: 84 beats less the 6 skipped, 9 chord partners and the held note. Neither
    // the phrase marker nor the expert notes may add to it.
    ASSERT_EQ(song->notes.size(), medium.size());

    const music_analysis::Analysis analysis =
        music_analysis::Analyze(audio.data(), audio.size(), test_audio::kRate);
    const CarGame::GeneratedChart chart =
        CarGame::GenerateChart({&analysis, CarGame::ImportDifficulty::Normal, song->notes});
    std::string parseError;
    // Parses the generated JSON into MusicScore rows, so the checks below look at the chart as a
    // table and not as text.
    const auto rows = CarGame::TableParser::TryParse<CarGame::MusicScore>(chart.json, parseError);
    ASSERT_TRUE(rows) << parseError;
    EXPECT_GE(chart.platforms, 2) << "the held note and the star power phrase";
    EXPECT_GT(chart.obstacles, 0);
    EXPECT_EQ(chart.cups, 3);
    // Every note of the MIDI file is a row within a frame of its moment, in its fret's
    // lane: a note, or the cup, gold or key that took its place.
    for (const test_midi::Note& n : medium) {
        // Row times are in milliseconds: the first note, at tick 1920, belongs at (2.0 + 0.25) *
        // 1000 = 2250, and a row from about 2233 to 2267 matches it.
        const double at = (Seconds(n.tick) + kDelay) * 1000.0;
        const int lane = n.note - 72 + 1;  // over a platform: in the air; at its take-off: on its lanes
        bool found = false;
        // A row above the ground (y > 0) matches in whatever lane it is. On the ground it must be
        // in the fret's lane or in that lane drawn into 2 to 4, so a note of lane 1 may be found
        // in 2 and one of lane 5 in 4.
        for (const CarGame::MusicScore& r : *rows)
            if ((r.t == 0 || r.t == 3 || r.t == 4 || r.t == 14) && std::fabs(r.st - at) <= 1000.0 / 60 &&
                (r.y > 0 || r.l == lane || r.l == std::clamp(lane, 2, 4)))
                found = true;
        EXPECT_TRUE(found) << "note at tick " << n.tick;
    }

    // The game's content is copied into the scratch folder and changed there, which leaves the
    // shared tree as it was. The chart, the audio and the tempo must all be in place before the
    // session is built on this folder.
    sim::fs::path content = folder.path / "content";
    sim::fs::copy(sim::kShare / "content", content, sim::fs::copy_options::recursive);
    std::ofstream(content / "charts" / "1.json", std::ios::trunc) << chart.json;
    sim::fs::copy_file(dir / "song.ogg", content / "audio" / "1.ogg",
                       sim::fs::copy_options::overwrite_existing);
    // The whole file is parsed and its stream closed here, before the same path is opened with
    // trunc below; truncating first would lose the list.
    nlohmann::json songs = nlohmann::json::parse(std::ifstream(content / "songs.json"));
    songs[0]["bpm"] = analysis.bpm;
    std::ofstream(content / "songs.json", std::ios::trunc) << songs.dump();
    // The runner is built from the session's host, root and ads, so the session is declared first
    // and outlives it.
    sim::SimSession s(folder.path / "data", content);
    sim::SimOptions options;
    options.autoplay = true;
    sim::LevelRunner runner(s.host, *s.root, s.ads.get(), options, nullptr);
    ASSERT_EQ(runner.Run(), sim::LevelRunner::Outcome::Settled) << runner.Message();
    EXPECT_EQ(runner.Report().result, "completed");
    EXPECT_EQ(runner.Report().hearts, 1);
}

TEST_F(FolderFixture, AFolderMissingAPieceIsRefusedByName) {
    struct Case {
        const char* remove;
        const char* says;
    };
    for (const Case c :
         {Case{"song.ogg", "song.ogg"}, Case{"notes.mid", "notes.mid"}, Case{"song.ini", "song.ini"}}) {
        // The copies sit beside dir, not inside it, so the recursive copy cannot run into its own
        // output. Each case starts from the whole folder and lacks one file.
        const sim::fs::path copy = folder.path / (std::string("without-") + c.remove);
        sim::fs::copy(dir, copy, sim::fs::copy_options::recursive);
        sim::fs::remove(copy / c.remove);
        EXPECT_FALSE(CarGame::SongFolder::Is(copy));
        std::string error;
        EXPECT_FALSE(CarGame::SongFolder::Read(copy, CarGame::ImportDifficulty::Normal, error));
        // The message must name the missing file, so a general refusal is not enough.
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    // A notes.mid without a guitar part.
    const std::vector<std::uint8_t> midi =
        test_midi::Write(kTpq, kTempoMap, {{"PART DRUMS", {{0, 96, 100}}}});
    // Replaces the fixture's own notes.mid and leaves the other files present, so the refusal can
    // only come from the tracks. The drum note has an expert guitar pitch, 96, which makes the
    // track's name decide. SetUp writes a new folder for each test, so the change does not carry
    // over.
    std::ofstream(dir / "notes.mid", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(midi.data()), static_cast<std::streamsize>(midi.size()));
    std::string error;
    EXPECT_FALSE(CarGame::SongFolder::Read(dir, CarGame::ImportDifficulty::Normal, error));
    EXPECT_NE(error.find("guitar"), std::string::npos) << error;
}
