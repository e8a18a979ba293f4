// quorrand-import as a player runs it: a batch of good and bad files imports the good
// ones, says why for each bad one and leaves nothing of them behind; the same audio keeps
// its id; the songs play in the level runner; --remove takes one out; and an import
// killed at any moment leaves the library as it was.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "import/MidiWriter.h"
#include "import/SongFiles.h"
#include "import/ValidationRun.h"

namespace {

namespace fs = std::filesystem;
using importtest::Format;
using importtest::ScratchDir;
using nlohmann::json;

// Goes two folders up from the share folder and into bin: /p/share/game becomes /p/bin. The path
// is worked out as text, without looking at the disk.
const fs::path kBin = (fs::path(QUORRAND_TEST_SHARE_DIR) / ".." / ".." / "bin").lexically_normal();
const std::string kImport = (kBin / "quorrand-import").string();
const std::string kRunner = (kBin / "quorrand-sim").string();

struct ImportRun {
    std::vector<json> lines;
    int status = -1;
};

// Runs the importer with its arguments as a list and collects what it prints, one JSON value a
// line. A line that isn't JSON fails the test but is still kept, so the number of entries matches
// the number of lines printed.
ImportRun Import(const std::vector<std::string>& args) {
    std::vector<std::string> argv{kImport};
    argv.insert(argv.end(), args.begin(), args.end());
    ImportRun run;
    std::istringstream out(CarGame::ValidationRun::RunProgram(argv, run.status));
    for (std::string line; std::getline(out, line);) {
        json parsed = json::parse(line, nullptr, false);
        EXPECT_FALSE(parsed.is_discarded()) << "standard output holds JSON lines only: " << line;
        run.lines.push_back(parsed);
    }
    return run;
}

// No list file yet means an empty library. A half-written one gives a discarded value instead of
// throwing, which is neither equal to an earlier list nor two songs long, so the kill test below
// would fail on it.
json LibrarySongs(const fs::path& data) {
    std::ifstream in(data / "library" / "songs.json");
    return in ? json::parse(in, nullptr, false) : json::array();
}

// Everything in the library folder but its lock, relative to it.
std::set<std::string> LibraryFiles(const fs::path& data) {
    std::set<std::string> files;
    // Iterating over a folder that doesn't exist would throw, so a library not yet created counts
    // as empty.
    if (!fs::exists(data / "library")) return files;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(data / "library"))
        if (e.is_regular_file() && e.path().filename() != ".lock")
            files.insert(fs::relative(e.path(), data / "library").string());
    return files;
}

TEST(ImportCommand, ABatchImportsTheGoodFilesAndSaysWhyForEachBadOne) {
    ScratchDir dir;
    const fs::path data = dir / "data";
    const fs::path songs = dir / "songs";
    fs::create_directories(songs / "inner");
    ASSERT_TRUE(importtest::WriteSong(songs / "beat.flac", Format::Flac, 48000, 2, 30.0, 220.0, 120.0));
    ASSERT_TRUE(importtest::WriteTags(songs / "beat.flac", Format::Flac, "Night Drive", "Lane Four",
                                      importtest::MakeJpeg(300, 300), "image/jpeg"));
    // A file name full of shell syntax, with a UTF-8 character and the control byte 0x01 before
    // its extension. It should come out as the song's title with the character kept, the control
    // byte turned into a question mark and .mp3 dropped.
    const std::string odd = "$(touch pwned); `rm -rf x` \"quoted\" \xe2\x99\xaa\x01.mp3";
    ASSERT_TRUE(importtest::WriteSong(songs / "inner" / odd, Format::Mp3, 44100, 2, 25.0, 330.0, 96.0));
    ASSERT_TRUE(importtest::WriteSong(songs / "inner" / "quiet.wav", Format::Wav, 44100, 1, 20.0, 0.0));
    importtest::WriteAll(songs / "inner" / "letter.ogg", std::vector<uint8_t>(5000, 'a'));
    importtest::WriteAll(songs / "inner" / "readme.txt", std::vector<uint8_t>(10, 'a'));  // not a song's name

    const ImportRun run = Import({"--data-dir", data.string(), songs.string(), (dir / "missing.wav").string()});
    EXPECT_EQ(run.status, 1) << "some files were refused";
    // Four song files from the folder and its subfolder plus the missing path make five lines.
    // readme.txt gets no line at all, since its extension is not a song's.
    ASSERT_EQ(run.lines.size(), 5u);
    std::map<std::string, json> byFile;
    // Keyed by file name, so the test doesn't depend on the order in which the files are reported.
    // The names in the batch must therefore differ from each other.
    for (const json& line : run.lines) byFile[fs::path(line.at("file").get<std::string>()).filename().string()] = line;
    EXPECT_NE(byFile["missing.wav"].value("error", "").find("no such file"), std::string::npos);
    EXPECT_NE(byFile["quiet.wav"].value("error", "").find("silent"), std::string::npos);
    EXPECT_NE(byFile["letter.ogg"].value("error", "").find("not a song file"), std::string::npos);
    const json& tagged = byFile["beat.flac"];
    // Stops here if the import failed: reading a missing key from a const JSON object is
    // undefined, so the lookups below need a successful record.
    ASSERT_TRUE(tagged.contains("id")) << tagged.dump();
    EXPECT_EQ(tagged["title"], "Night Drive");
    EXPECT_EQ(tagged["artist"], "Lane Four");
    EXPECT_EQ(tagged["cover"], "tags");
    EXPECT_NEAR(tagged["bpm"].get<double>(), 120.0, 1.2);
    EXPECT_GT(tagged["notes"].get<int>(), 20);
    EXPECT_EQ(tagged["validation"]["result"], "completed");
    const json& named = byFile[odd];
    ASSERT_TRUE(named.contains("id")) << named.dump();
    EXPECT_EQ(named["title"], "$(touch pwned); `rm -rf x` \"quoted\" \xe2\x99\xaa?") << "the file's name, as data";
    EXPECT_EQ(named["cover"], "spectrum");
    // Had the name reached a shell, touch would have made this file. The importer inherits the
    // test's working folder, so a relative path looks in the right place.
    EXPECT_FALSE(fs::exists("pwned"));
    EXPECT_FALSE(fs::exists(songs / "inner" / "pwned"));

    // Exactly the two good songs, each whole, named by id alone; nothing of the others.
    const int a = tagged["id"], b = named["id"];
    std::set<std::string> expected;
    for (int id : {a, b}) {
        const std::string n = std::to_string(id);
        // Each song owns three files named by its id. Comparing the complete sets below finds
        // leftovers as well as missing files.
        expected.insert("audio/" + n + ".ogg");
        expected.insert("charts/" + n + ".json");
        expected.insert("covers/" + n + ".png");
    }
    expected.insert("songs.json");
    EXPECT_EQ(LibraryFiles(data), expected);
    const json list = LibrarySongs(data);
    ASSERT_EQ(list.size(), 2u);

    // The same audio again keeps its id and its one record.
    const ImportRun again = Import({"--data-dir", data.string(), (songs / "beat.flac").string()});
    // A repeated import is a success with status 0, not a refusal: it reports the id from the
    // first time, and the list stays at two songs.
    ASSERT_EQ(again.lines.size(), 1u);
    EXPECT_EQ(again.lines[0]["id"], a);
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(LibrarySongs(data).size(), 2u);

    // The library's songs play in the runner like built-in ones (a returning player's).
    int status = -1;
    // Plays built-in song 1 first, so the data folder belongs to a player who has played before
    // when the imported song is run with it.
    CarGame::ValidationRun::RunProgram({kRunner, "--data-dir", data.string(), "--song", "1", "--autoplay"}, status);
    ASSERT_EQ(status, 0);
    const CarGame::ValidationResult played =
        CarGame::ValidationRun::Run(kRunner, (fs::path(QUORRAND_TEST_SHARE_DIR) / "content").string(), data.string(), a);
    EXPECT_TRUE(played.completed) << played.result << " " << played.error;

    // --remove takes one out, files and all; its progress stays in the save.
    const ImportRun removed = Import({"--data-dir", data.string(), "--remove", std::to_string(b)});
    EXPECT_EQ(removed.status, 0);
    ASSERT_EQ(removed.lines.size(), 1u);
    EXPECT_EQ(removed.lines[0]["removed"], b);
    EXPECT_EQ(LibrarySongs(data).size(), 1u);
    EXPECT_FALSE(fs::exists(data / "library" / "audio" / (std::to_string(b) + ".ogg")));
    // Removing the same id again is an error with status 1, not a silent success.
    const ImportRun gone = Import({"--data-dir", data.string(), "--remove", std::to_string(b)});
    EXPECT_EQ(gone.status, 1);
    EXPECT_TRUE(gone.lines.at(0).contains("error"));

    // Status 2 is kept for a wrong command line, here an unknown difficulty or no song given,
    // while 1 means that a file or id was refused. x.wav doesn't exist either, yet the result is
    // 2, so the options are judged before the files.
    EXPECT_EQ(Import({"--data-dir", data.string(), "--difficulty", "brutal", "x.wav"}).status, 2);
    EXPECT_EQ(Import({"--data-dir", data.string()}).status, 2);
}

TEST(ImportCommand, ACommunitySongFolderIsOneSongWithItsHandMadeNotesAndItsStemsMixed) {
    ScratchDir dir;
    const fs::path data = dir / "data";
    const fs::path folder = dir / "shared" / "Some Band - Hand Made";
    fs::create_directories(folder);
    std::ofstream(folder / "song.ini") << "[song]\nname = Hand Made\nartist = Some Band\ndelay = 0\n";
    // A note on every beat at 120 BPM from the second bar, in the Medium frets (72..76).
    constexpr int kTpq = 480;
    std::vector<test_midi::Note> notes;
    // Beats 4 to 49 give 46 notes. At 120 BPM a beat lasts 0.5 s, so they run from 2 s to 24.5 s,
    // inside the 30 s song.
    for (int beat = 4; beat < 50; ++beat) notes.push_back({beat * kTpq, 72 + beat % 5, 120});
    const std::vector<uint8_t> midi = test_midi::Write(kTpq, {{0, 120.0}}, {{"PART GUITAR", notes}});
    importtest::WriteAll(folder / "notes.mid", midi);
    ASSERT_TRUE(importtest::WriteSong(folder / "song.ogg", Format::Ogg, 44100, 2, 30.0, 220.0, 120.0));
    // Two seconds longer than song.ogg on purpose: the imported length of 32 s then shows that
    // this stem was mixed in.
    ASSERT_TRUE(importtest::WriteSong(folder / "guitar.ogg", Format::Ogg, 44100, 1, 32.0, 440.0));
    ASSERT_TRUE(importtest::WriteSong(dir / "shared" / "loose.wav", Format::Wav, 44100, 1, 20.0, 300.0, 90.0));

    const ImportRun run = Import({"--data-dir", data.string(), (dir / "shared").string()});
    EXPECT_EQ(run.status, 0);
    ASSERT_EQ(run.lines.size(), 2u) << "the folder is one song, its stems no songs of their own";
    // Picks the folder's line by its path, because either song may be reported first.
    const json& song = fs::path(run.lines[0]["file"].get<std::string>()) == folder ? run.lines[0] : run.lines[1];
    ASSERT_TRUE(song.contains("id")) << song.dump();
    EXPECT_EQ(song["title"], "Hand Made");
    EXPECT_EQ(song["artist"], "Some Band");
    EXPECT_NEAR(song["seconds"].get<double>(), 32.0, 0.1) << "as long as its longest stem";
    // A hand-made note may become a cup, gold or a key instead of a plain note, so the four kinds
    // are added up. Up to four may be lost, which asks for at least 42 of the 46.
    EXPECT_GE(song["notes"].get<int>() + song["cups"].get<int>() + song["gold"].get<int>() + song["keys"].get<int>(),
              static_cast<int>(notes.size()) - 4)
        << "the hand-made notes are the chart's";
    EXPECT_EQ(song["validation"]["result"], "completed");
}

TEST(ImportCommand, AnImportKilledAtAnyMomentLeavesTheLibraryAsItWas) {
    ScratchDir dir;
    const fs::path data = dir / "data";
    ASSERT_TRUE(importtest::WriteSong(dir / "first.wav", Format::Wav, 44100, 2, 20.0, 200.0, 100.0));
    ASSERT_TRUE(importtest::WriteSong(dir / "second.wav", Format::Wav, 44100, 2, 40.0, 300.0, 140.0));
    ASSERT_EQ(Import({"--data-dir", data.string(), (dir / "first.wav").string()}).status, 0);
    // The list after one finished import is the state a killed import has to leave in place.
    const json before = LibrarySongs(data);
    ASSERT_EQ(before.size(), 1u);

    // Killed after ever longer times: the list is the old one or has the new song whole.
    bool sawOld = false;
    for (int ms : {30, 150, 400, 800}) {
        const pid_t child = fork();
        if (child == 0) {
            // The strings are named so that the pointers handed to execl stay valid. execl returns
            // only when it fails, and _exit then ends the child at once, without running the rest
            // of the tests a second time in the copy.
            const std::string d = data.string(), f = (dir / "second.wav").string();
            execl(kImport.c_str(), kImport.c_str(), "--data-dir", d.c_str(), f.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        // SIGKILL can't be caught, so the importer gets no chance to tidy up. If it has already
        // finished, the signal does nothing, and its process id stays reserved until waitpid.
        kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is really gone, so nothing is still writing when the library is
        // read.
        waitpid(child, &status, 0);
        const json now = LibrarySongs(data);
        ASSERT_TRUE(now == before || now.size() == 2u) << ms << " ms: " << now.dump();
        sawOld = sawOld || now == before;
        // Checks the first song as well as the new one: whichever list is found, each song in it
        // must have its audio and chart on disk.
        for (const json& song : now) {
            const std::string n = std::to_string(song.at("id").get<int>());
            EXPECT_TRUE(fs::exists(data / "library" / "audio" / (n + ".ogg"))) << ms << " ms";
            EXPECT_TRUE(fs::exists(data / "library" / "charts" / (n + ".json"))) << ms << " ms";
        }
        // Once the second song is in the list, later rounds would only import known audio again
        // and say nothing about an interrupted import.
        if (now.size() == 2u) break;
    }
    // Without this the test could pass on a fast machine where the first import finished before
    // its kill, having shown nothing.
    EXPECT_TRUE(sawOld) << "no kill landed before the import committed";
    // The next import clears what a killed one left and completes.
    const ImportRun next = Import({"--data-dir", data.string(), (dir / "second.wav").string()});
    EXPECT_EQ(next.status, 0);
    EXPECT_EQ(LibrarySongs(data).size(), 2u);
    // rfind with position 0 returns 0 exactly when the name begins with the prefix, so a staging
    // entry left at the top of the library fails here.
    for (const fs::directory_entry& e : fs::directory_iterator(data / "library"))
        EXPECT_NE(e.path().filename().string().rfind(".staging-", 0), 0u) << e.path();
}

}  // namespace
