// The save file: what a save writes, the last good copy, damaged files kept aside and
// recovered from, and writes that fail part-way.
#include <gtest/gtest.h>

#include "support/ChildProcess.h"
#include "support/SaveRecordKeys.h"
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "content/CatalogueFixture.h"
#include "engine/host/FileSystem.h"
#include "foundation/GameScene.h"
#include "foundation/Tools.h"
#include "progress/PlayerDataJson.h"
#include "progress/PlayerDataMgr.h"

namespace CarGame {
namespace {

namespace fs = std::filesystem;
using namespace testcatalogue;

// The tests compare whole folder listings against these two names, so a change to either name in
// the save code has to be made here as well.
const char* const kSave = "QuorrandGame.json";
const char* const kLastGood = "QuorrandGame.last-good.json";

// Binary mode keeps the bytes as given, which the later text and size comparisons rely on. The
// temporary stream closes at the end of the statement, so the file is complete when this returns.
void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A file that cannot be opened reads as an empty string, the same as an empty file. Where that
// difference matters, the tests also check the listing or the path.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class PlayerDataSaveTest : public ::testing::Test {
protected:
    // mkdtemp replaces the six X characters in place, so it needs a writable string, and that
    // string then holds the real folder name. Each test gets a folder of its own. If this
    // assertion fails, the test body is skipped and never uses a null mgr.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "quorrand-save-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        Restart();
    }
    // The error_code form reports a failure through ec instead of throwing, so trouble while
    // cleaning up does not fail the test.
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    // A fresh process: new managers over the same data folder.
    void Restart() {
        // The reset has to come before Instance(), because mgr must point at the new manager and
        // not the discarded one. Files in the folder are left alone, which is what lets a test
        // save, restart and load again.
        GameScene::ResetDataManagersForTests();
        // A fixed seed gives each restart the same starting point for random draws.
        Tools::SeedRandom(3);
        LoadCatalogues(StandardSongs(), 3, 2);
        mgr = PlayerDataMgr::Instance();
        mgr->SetDataFolder(folder.string());
    }

    // The capture lives only for this one load, so the returned text holds nothing logged by
    // earlier steps.
    std::string LoadCapturingLog() {
        LogCapture log;
        mgr->LoadFromDataFolder();
        return log.Take();
    }

    // A sorted set makes comparisons independent of the order in which the directory is read. Only
    // the top level is listed, and the iterator throws if the folder is gone.
    std::set<std::string> Listing() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
        return names;
    }

    // The one file kept aside under this prefix; empty when there is none or several.
    fs::path KeptAside(const std::string& prefix) const {
        fs::path found;
        int n = 0;
        for (const std::string& name : Listing()) {
            if (name.starts_with(prefix)) {
                found = folder / name;
                ++n;
            }
        }
        // Two matches leave the last one in found but n at 2, so the result is still empty. A test
        // that expects one kept file therefore also fails when there are several.
        return n == 1 ? found : fs::path();
    }

    fs::path folder;
    // Not owned, and replaced by each Restart, so a pointer copied from it earlier must not be
    // used afterwards.
    PlayerDataMgr* mgr = nullptr;
};

// The empty log shows that a missing file is not treated as damage.
TEST_F(PlayerDataSaveTest, AMissingFileIsANewPlayerAndNothingIsWrittenUntilASave) {
    EXPECT_EQ(LoadCapturingLog(), "");
    EXPECT_TRUE(mgr->IsNewUser());
    EXPECT_EQ(mgr->CurCarId(), 1001);
    EXPECT_TRUE(Listing().empty());
}

TEST_F(PlayerDataSaveTest, TheFirstSaveWritesEveryKeyAndReadsBackTheSame) {
    mgr->LoadFromDataFolder();
    mgr->OnGoldChange(75);
    mgr->OnChangeCollectMusic(3, false);
    ASSERT_TRUE(mgr->SaveData());
    EXPECT_EQ(Listing(), (std::set<std::string>{kSave}));

    const nlohmann::json file = nlohmann::json::parse(ReadText(folder / kSave));
    std::vector<std::string> keys;
    for (auto it = file.begin(); it != file.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys.size(), testing_support::kSaveRecordKeys.size());
    for (const std::string& key : testing_support::kSaveRecordKeys) {
        EXPECT_TRUE(file.contains(key)) << key;
    }
    EXPECT_TRUE(file["musicDatas"].is_null());
    EXPECT_EQ(file["gold"], 75);

    const PlayerData saved = *mgr->GetPlayerData();
    Restart();
    EXPECT_EQ(LoadCapturingLog(), "");
    EXPECT_FALSE(mgr->IsNewUser());
    EXPECT_EQ(*mgr->GetPlayerData(), saved);
}

// The first save has nothing to replace. The second writes gold 10 and moves the gold 0 text to
// the last good copy; after the restart, the third writes 15 and the gold 10 text takes that
// place. Only one older generation is kept, so the listing stays at two names.
TEST_F(PlayerDataSaveTest, ASaveKeepsTheCleanFileItReplacesAsTheLastGoodCopy) {
    mgr->LoadFromDataFolder();
    ASSERT_TRUE(mgr->SaveData());
    const std::string first = ReadText(folder / kSave);
    mgr->OnGoldChange(10);
    ASSERT_TRUE(mgr->SaveData());
    EXPECT_EQ(ReadText(folder / kLastGood), first);
    EXPECT_EQ(PlayerDataJson::FromJson(ReadText(folder / kSave)).data->gold, 10);

    // Also across a restart: the file read cleanly at start-up becomes the last good copy.
    const std::string second = ReadText(folder / kSave);
    Restart();
    mgr->LoadFromDataFolder();
    mgr->OnGoldChange(5);
    ASSERT_TRUE(mgr->SaveData());
    EXPECT_EQ(ReadText(folder / kLastGood), second);
    EXPECT_EQ(Listing(), (std::set<std::string>{kSave, kLastGood}));
}

// The two files hold different gold, 640 and 12, so reading 640 proves the record came from the
// last good copy and not from the readable start of the damaged file.
TEST_F(PlayerDataSaveTest, ADamagedSaveIsKeptAsideAndTheLastGoodCopyIsLoadedAndPutBack) {
    PlayerData good = PlayerData::NewPlayerDefaults();
    good.gold = 640;
    good.noviceGuide = 1;
    const std::string goodText = PlayerDataJson::ToJson(good);
    WriteText(folder / kLastGood, goodText);
    WriteText(folder / kSave, "{\"gold\": 12, \"carId\"");

    const std::string log = LoadCapturingLog();
    EXPECT_FALSE(mgr->IsNewUser());
    EXPECT_EQ(mgr->Gold(), 640);
    EXPECT_NE(log.find("QuorrandGame.corrupt-"), std::string::npos) << log;
    EXPECT_NE(log.find("已从备份存档恢复"), std::string::npos) << log;

    const fs::path aside = KeptAside("QuorrandGame.corrupt-");
    ASSERT_FALSE(aside.empty());
    EXPECT_EQ(ReadText(aside), "{\"gold\": 12, \"carId\"");
    // Put back at once, so a run that ends before saving does not lose the recovery.
    EXPECT_EQ(ReadText(folder / kSave), goodText);

    // The second start finds the restored main file, so the same gold must come back by the
    // ordinary load.
    Restart();
    mgr->LoadFromDataFolder();
    EXPECT_EQ(mgr->Gold(), 640);
}

// Each kind of damage: kept aside byte for byte, a new player started, the reason logged.
TEST_F(PlayerDataSaveTest, ADamagedSaveWithoutALastGoodCopyStartsANewPlayer) {
    // The last two texts are well-formed JSON, so they are refused for other reasons than syntax.
    // The deep one nests 200 arrays in only 400 bytes. In the large one the string value alone has
    // kMaxSaveBytes characters, and the 20 around it push the file over the limit.
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"broken JSON", "{\"gold\": 12,"},
        {"empty file", ""},
        {"not an object", "[1, 2, 3]"},
        {"wrong type", "{\"gold\": \"many\"}"},
        {"too deep", std::string(200, '[') + std::string(200, ']')},
        {"too large", "{\"lastLoginDay\": \"" + std::string(PlayerDataMgr::kMaxSaveBytes, 'x') + "\"}"},
    };
    for (const Case& c : cases) {
        // Without emptying the folder, the file kept from the previous case would give KeptAside
        // two matches and an empty result.
        fs::remove_all(folder);
        fs::create_directories(folder);
        Restart();
        WriteText(folder / kSave, c.text);

        const std::string log = LoadCapturingLog();
        EXPECT_TRUE(mgr->IsNewUser()) << c.what;
        EXPECT_EQ(mgr->Gold(), 0) << c.what;
        EXPECT_EQ(mgr->CurCarId(), 1001) << c.what;
        EXPECT_NE(log.find("没有可用的备份存档，按新玩家开始"), std::string::npos) << c.what << ": " << log;
        const fs::path aside = KeptAside("QuorrandGame.corrupt-");
        ASSERT_FALSE(aside.empty()) << c.what;
        EXPECT_EQ(fs::file_size(aside), c.text.size()) << c.what;
        // The damaged file is moved and not copied, so its old name is free for the next save.
        EXPECT_FALSE(fs::exists(folder / kSave)) << c.what;

        // The new player's first save writes beside what was kept.
        ASSERT_TRUE(mgr->SaveData()) << c.what;
        // The two files are the new save and the kept one. No last good copy appears, since there
        // was no clean file to replace.
        EXPECT_EQ(Listing().size(), 2u) << c.what;
        EXPECT_EQ(ReadText(aside).size(), c.text.size()) << c.what;
    }
}

TEST_F(PlayerDataSaveTest, ADamagedLastGoodCopyIsKeptAsideToo) {
    WriteText(folder / kSave, "{oops");
    WriteText(folder / kLastGood, "{\"gold\": [");
    const std::string log = LoadCapturingLog();
    EXPECT_TRUE(mgr->IsNewUser());
    EXPECT_NE(log.find("备份存档也无法读取"), std::string::npos) << log;
    // The two prefixes differ right after "QuorrandGame.", so neither search matches the other's
    // file. If a kept file were missing, the path would be empty, the text would read as empty and
    // the comparison would fail.
    EXPECT_EQ(ReadText(KeptAside("QuorrandGame.corrupt-")), "{oops");
    EXPECT_EQ(ReadText(KeptAside("QuorrandGame.last-good.corrupt-")), "{\"gold\": [");
    EXPECT_EQ(Listing().size(), 2u);
}

// The loads run back to back with no save between them. Contents are compared instead of names: if
// the second kept file overwrote the first, only "{two" would be left.
TEST_F(PlayerDataSaveTest, TwoDamagedSavesInOneSecondAreBothKept) {
    for (const char* text : {"{one", "{two"}) {
        Restart();
        WriteText(folder / kSave, text);
        LoadCapturingLog();
    }
    std::set<std::string> kept;
    for (const std::string& name : Listing()) kept.insert(ReadText(folder / name));
    EXPECT_EQ(kept, (std::set<std::string>{"{one", "{two"}));
}

TEST_F(PlayerDataSaveTest, AWriteFailingPartWayKeepsTheOldFileAndTheRecord) {
    mgr->LoadFromDataFolder();
    ASSERT_TRUE(mgr->SaveData());
    const std::string before = ReadText(folder / kSave);
    mgr->OnGoldChange(999);

    {
        // The faults last only for this block, so the save after it can succeed.
        engine::FileSystemFaults faults;
        // Forty bytes is less than a full record needs, so the write stops part-way through.
        faults.failWriteAfterBytes = 40;
        engine::FileSystem::ScopedFaults scoped(faults);
        LogCapture log;
        EXPECT_FALSE(mgr->SaveData());
        const std::string out = log.Take();
        EXPECT_NE(out.find("存档写入失败"), std::string::npos) << out;
    }
    EXPECT_EQ(ReadText(folder / kSave), before);
    // No temporary file is left, and the failed copy left no half last-good file.
    EXPECT_EQ(Listing(), (std::set<std::string>{kSave}));
    EXPECT_EQ(mgr->Gold(), 999);

    ASSERT_TRUE(mgr->SaveData());
    EXPECT_EQ(PlayerDataJson::FromJson(ReadText(folder / kSave)).data->gold, 999);
    // The failed save replaced nothing, so the file from the first save is still the one that
    // becomes the last good copy.
    EXPECT_EQ(ReadText(folder / kLastGood), before);
}

// The faults stay in force to the end of the test. The checks read through the standard library,
// not the engine's file system. A listing with one name shows that neither a temporary file nor a
// last good copy stays behind.
TEST_F(PlayerDataSaveTest, AFailingRenameLeavesTheOldFileInPlace) {
    mgr->LoadFromDataFolder();
    ASSERT_TRUE(mgr->SaveData());
    const std::string before = ReadText(folder / kSave);
    mgr->OnGoldChange(1);
    engine::FileSystemFaults faults;
    faults.failRename = true;
    engine::FileSystem::ScopedFaults scoped(faults);
    LogCapture log;
    EXPECT_FALSE(mgr->SaveData());
    log.Take();
    EXPECT_EQ(ReadText(folder / kSave), before);
    EXPECT_EQ(Listing(), (std::set<std::string>{kSave}));
}

TEST_F(PlayerDataSaveTest, ADamagedFileThatAppearedAfterStartUpIsKeptBeforeASave) {
    mgr->OnInit("");  // started without reading the folder
    WriteText(folder / kSave, "{half");
    LogCapture log;
    ASSERT_TRUE(mgr->SaveData());
    log.Take();
    EXPECT_EQ(ReadText(KeptAside("QuorrandGame.corrupt-")), "{half");
    EXPECT_TRUE(PlayerDataJson::FromJson(ReadText(folder / kSave)).data.has_value());
    // Damaged text must not be taken for a last good copy, or a later recovery would load it.
    EXPECT_FALSE(fs::exists(folder / kLastGood));
}

// Each requirement is taken away in turn: first a folder without a record, then a record without a
// folder. The second refusal logs exactly one line.
TEST_F(PlayerDataSaveTest, SavingNeedsARecordAndAFolder) {
    EXPECT_FALSE(mgr->SaveData());  // no record yet
    EXPECT_TRUE(Listing().empty());

    mgr->SetDataFolder("");
    mgr->OnInit("");
    LogCapture log;
    EXPECT_FALSE(mgr->SaveData());
    EXPECT_EQ(CountLines(log.Take()), 1);

    // A folder that does not exist yet is made.
    mgr->SetDataFolder((folder / "nested" / "data").string());
    ASSERT_TRUE(mgr->SaveData());
    EXPECT_TRUE(fs::exists(folder / "nested" / "data" / kSave));
}

// A player some way in: what the chains below must never lose.
PlayerData EarnedPlayer(int gold, int games) {
    PlayerData p = PlayerData::NewPlayerDefaults();
    p.gold = gold;
    p.totalGameCounts = games;
    p.totalStarNum = 7;
    p.noviceGuide = 1;
    PlayerMusicData song;
    song.id = 1;
    song.musicStarNum = 3;
    song.musicMaxScoreNum = 900;
    p.musicDataList = std::vector<PlayerMusicData>{song};
    return p;
}

// Whatever is wrong with the save (missing, damaged, failing its checksum, not a file at
// all), a sound last good copy is loaded and put back, and no new player starts. Each
// case runs in a child, so one that blocks (a FIFO opened for reading) fails at the limit.
TEST_F(PlayerDataSaveTest, ASaveThatCannotBeUsedGivesWayToTheLastGoodCopy) {
    const std::string goodText = PlayerDataJson::ToJson(EarnedPlayer(5000, 41));
    std::string flippedDigit = goodText;
    flippedDigit[flippedDigit.find("5000")] = '4';
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
    } cases[] = {
        {"missing", [](const fs::path&) {}},
        {"broken JSON", [](const fs::path& p) { WriteText(p, "{\"gold\": 5"); }},
        {"checksum mismatch", [&](const fs::path& p) { WriteText(p, flippedDigit); }},
        {"a FIFO", [](const fs::path& p) { ::mkfifo(p.c_str(), 0644); }},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
    };
    for (const Case& c : cases) {
        fs::remove_all(folder);
        fs::create_directories(folder);
        WriteText(folder / kLastGood, goodText);
        c.make(folder / kSave);
        const testing_support::ChildOutcome outcome = testing_support::RunInChild([&] {
            Restart();
            LoadCapturingLog();
            if (mgr->IsNewUser() || mgr->Gold() != 5000 || mgr->TotalGameCounts() != 41) return 1;
            if (ReadText(folder / kSave) != goodText) return 2;  // put back at once
            mgr->OnGoldChange(1);
            if (!mgr->SaveData()) return 3;
            // The copy had no more progress than the save replacing it: no file kept for it.
            return ReadText(folder / kLastGood) == goodText ? 0 : 4;
        });
        ASSERT_TRUE(outcome.finished) << c.what << ": the load blocked";
        EXPECT_EQ(outcome.status, 0) << c.what;
    }
}

// A FIFO in the last good copy's place neither blocks a load nor a save; it is refused,
// moved aside and replaced by a real copy.
TEST_F(PlayerDataSaveTest, AFifoInTheLastGoodPlaceBlocksNeitherLoadNorSave) {
    WriteText(folder / kSave, "{broken");
    ASSERT_EQ(::mkfifo((folder / kLastGood).c_str(), 0644), 0);
    const testing_support::ChildOutcome outcome = testing_support::RunInChild([&] {
        LoadCapturingLog();
        if (!mgr->IsNewUser()) return 1;
        if (!mgr->SaveData() || !mgr->SaveData()) return 2;
        return fs::is_regular_file(folder / kLastGood) ? 0 : 3;
    });
    ASSERT_TRUE(outcome.finished) << "a FIFO blocked";
    EXPECT_EQ(outcome.status, 0);
}

// The full-disk chain: the save is damaged, the disk is full (so the copy cannot be put
// back and every save fails), and the player goes on earning. Not one coin or game of what
// reached the disk is lost, however the session ends.
TEST_F(PlayerDataSaveTest, TheFullDiskChainKeepsEveryEarnedCoinAndGame) {
    for (bool spaceReturnsInTheSession : {false, true}) {
        fs::remove_all(folder);
        fs::create_directories(folder);
        Restart();
        mgr->LoadFromDataFolder();
        mgr->OnGoldChange(5000);
        mgr->OnChangeTotalGameCounts(41);
        ASSERT_TRUE(mgr->SaveData());
        ASSERT_TRUE(mgr->SaveData());  // the sound file becomes the last good copy
        WriteText(folder / kSave, "{\"gold\": 50");  // torn by a crash

        Restart();
        {
            engine::FileSystemFaults full;
            full.failWriteAfterBytes = 0;
            engine::FileSystem::ScopedFaults scoped(full);
            LogCapture log;
            mgr->LoadFromDataFolder();
            EXPECT_EQ(mgr->Gold(), 5000);
            EXPECT_FALSE(fs::exists(folder / kSave)) << "the copy could not be put back";
            mgr->OnGoldChange(120);
            mgr->OnChangeTotalGameCounts(42);
            EXPECT_FALSE(mgr->SaveData());
            EXPECT_EQ(mgr->LastSaveFailure(), "disk full");
            EXPECT_FALSE(mgr->SaveData());
            log.Take();
        }
        if (spaceReturnsInTheSession) {
            ASSERT_TRUE(mgr->SaveData()) << "the next save point tries again";
            EXPECT_EQ(mgr->LastSaveFailure(), "");
        }

        Restart();
        LoadCapturingLog();
        EXPECT_FALSE(mgr->IsNewUser());
        EXPECT_EQ(mgr->Gold(), spaceReturnsInTheSession ? 5120 : 5000);
        EXPECT_EQ(mgr->TotalGameCounts(), spaceReturnsInTheSession ? 42 : 41);
        ASSERT_TRUE(mgr->SaveData());
        Restart();
        mgr->LoadFromDataFolder();
        EXPECT_EQ(mgr->Gold(), spaceReturnsInTheSession ? 5120 : 5000);
        const PlayerDataReadResult lastGood = PlayerDataJson::FromJson(ReadText(folder / kLastGood));
        ASSERT_TRUE(lastGood.data);
        EXPECT_GE(lastGood.data->totalGameCounts, 41);
    }
}

// A sound save with less progress than the last good copy (a new player written after the
// copy, say) may replace the copy only once the copy is kept aside.
TEST_F(PlayerDataSaveTest, ALastGoodCopyWithMoreProgressIsKeptAsideBeforeItIsReplaced) {
    const std::string aheadText = PlayerDataJson::ToJson(EarnedPlayer(5000, 41));
    WriteText(folder / kLastGood, aheadText);
    WriteText(folder / kSave, PlayerDataJson::ToJson(EarnedPlayer(9000, 3)));
    mgr->LoadFromDataFolder();
    EXPECT_EQ(mgr->Gold(), 9000);  // the save is sound, so it is the one loaded

    LogCapture log;
    ASSERT_TRUE(mgr->SaveData());
    const std::string out = log.Take();
    EXPECT_NE(out.find("games played 3 < 41"), std::string::npos) << out;
    EXPECT_EQ(ReadText(KeptAside("QuorrandGame.corrupt-")), aheadText);
    EXPECT_EQ(PlayerDataJson::FromJson(ReadText(folder / kLastGood)).data->totalGameCounts, 3);

    // Equal or more progress replaces the copy without keeping anything.
    ASSERT_TRUE(mgr->SaveData());
    EXPECT_EQ(Listing().size(), 3u);
}

TEST_F(PlayerDataSaveTest, KeysThisVersionDoesNotKnowSurviveASave) {
    nlohmann::json text = nlohmann::json::parse(PlayerDataJson::ToJson(EarnedPlayer(10, 1)));
    text["seasonPass"] = {{"level", 4}};
    text[std::string(PlayerDataJson::kChecksumKey)] = PlayerDataJson::Checksum(text);
    WriteText(folder / kSave, text.dump());
    mgr->LoadFromDataFolder();
    mgr->OnGoldChange(1);
    ASSERT_TRUE(mgr->SaveData());
    const nlohmann::json saved = nlohmann::json::parse(ReadText(folder / kSave));
    EXPECT_EQ(saved["seasonPass"], text["seasonPass"]);
    EXPECT_EQ(saved["gold"], 11);
}

TEST_F(PlayerDataSaveTest, AFailedSaveSaysWhyInPlainWords) {
    mgr->LoadFromDataFolder();
    struct Case {
        engine::FileSystemFaults faults;
        const char* words;
    } cases[] = {
        {{.failWriteAfterBytes = 10}, "disk full"},
        {{.failSync = true}, "the disk reported an error"},
    };
    for (const Case& c : cases) {
        engine::FileSystem::ScopedFaults scoped(c.faults);
        LogCapture log;
        EXPECT_FALSE(mgr->SaveData());
        log.Take();
        EXPECT_EQ(mgr->LastSaveFailure(), c.words);
    }
    ASSERT_TRUE(mgr->SaveData());
    EXPECT_EQ(mgr->LastSaveFailure(), "");
}

}  // namespace
}  // namespace CarGame
