// The packaged tables and the content folder, one file damaged at a time, as the game and
// the level runner meet them: each either plays on (the game reaches the home screen or a
// level, the runner a settlement) or gives up with the reason, never waits for ever.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "content/NetworkManager.h"
#include "menus/HomePanel.h"
#include "sim/LevelRunner.h"
#include "sim/SimSession.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/playing/PlayingPanel.h"

namespace sim {
namespace {

using Outcome = LevelRunner::Outcome;

enum class Damage { Removed, Emptied, EmptyArray, Truncated };

struct Case {
    const char* file;  // under the share folder
    Damage damage;
    bool returning;      // a player whose guide is done, else a new player
    const char* gaveUp;  // a fragment of the reason both give up with; null: they play on
};

const char* DamageName(Damage d) {
    switch (d) {
        case Damage::Removed:
            return "removed";
        case Damage::Emptied:
            return "emptied";
        case Damage::EmptyArray:
            return "empty_array";
        case Damage::Truncated:
            return "truncated";
    }
    return "";
}

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.file << " " << DamageName(c.damage) << (c.returning ? " (returning player)" : " (new player)");
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    std::string name = std::string(info.param.returning ? "returning_" : "new_") + info.param.file + "_" +
                       DamageName(info.param.damage);
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

void DamageFile(const fs::path& file, Damage damage) {
    if (damage == Damage::Removed) {
        fs::remove_all(file);  // a file, or a folder with everything in it
        return;
    }
    std::string text;
    {
        std::ifstream in(file, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    switch (damage) {
        case Damage::Removed:
            return;
        case Damage::Emptied:
            text.clear();
            break;
        case Damage::EmptyArray:
            text = "[]";
            break;
        case Damage::Truncated:
            text.resize(text.size() / 2);
            break;
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

template <class Panel>
bool IsOpen() {
    CarGame::UIManager* ui = CarGame::UIManager::Instance();
    Panel* panel = ui != nullptr ? ui->GetPanel<Panel>() : nullptr;
    return panel != nullptr && ui->IsOpen(panel);
}

class DamagedFiles : public ::testing::TestWithParam<Case> {
protected:
    TempFolder folder{"quorrand-damaged-" + CaseName({GetParam(), 0})};
    fs::path assets = folder.path / "assets";
    fs::path content = folder.path / "content";
    fs::path save = folder.path / "save";

    void SetUp() override {
        fs::copy(kShare / "assets", assets, fs::copy_options::recursive);
        fs::copy(kShare / "content", content, fs::copy_options::recursive);
        fs::create_directories(save);
        if (GetParam().returning) MakeReturningPlayer();
        DamageFile(folder.path / GetParam().file, GetParam().damage);
    }

    // A save from a first start with every file intact, with the guide marked done.
    void MakeReturningPlayer() {
        {
            SimSession first(save, content, false, assets);
            ASSERT_TRUE(first.RunStartUp());
        }
        nlohmann::json record = ReadSave(save);
        ASSERT_TRUE(record.is_object());
        record["noviceGuide"] = 1;
        record.erase("saveChecksum");  // edited by hand: written as an older version would
        std::ofstream(save / "QuorrandGame.json", std::ios::trunc) << record.dump();
    }

    // A data folder that starts as the save does.
    fs::path DataFolder(const char* name) {
        const fs::path dir = folder.path / name;
        fs::copy(save, dir, fs::copy_options::recursive);
        return dir;
    }
};

// As the headless game runs its frames: it gives up (exit status 1) with the reason the
// moment there is one.
TEST_P(DamagedFiles, TheGameReachesHomeOrALevelOrGivesUpWithTheReason) {
    const Case& c = GetParam();
    SimSession game(DataFolder("game"), content, false, assets);
    std::string reason;
    bool reached = false;
    for (int frame = 0; frame < 900 && !reached; ++frame) {
        reason = CarGame::NetworkManager::Instance()->GiveUpReason();
        if (!reason.empty()) break;
        reached = IsOpen<CarGame::HomePanel>() || IsOpen<CarGame::PlayingPanel>();
        game.host.RunFrame();
    }
    if (c.gaveUp == nullptr) {
        EXPECT_TRUE(reached) << "neither home nor a level after 900 frames; gave up: '" << reason << "'";
        EXPECT_EQ(reason, "");
    } else {
        EXPECT_NE(reason.find(c.gaveUp), std::string::npos) << "gave up: '" << reason << "'";
    }
}

TEST_P(DamagedFiles, TheRunnerReachesTheSettlementOrGivesUpWithTheReason) {
    const Case& c = GetParam();
    SimSession session(DataFolder("sim"), content, false, assets);
    SimOptions options;
    options.autoplay = true;
    options.maxSeconds = 600.0;
    LevelRunner runner(session.host, *session.root, session.ads.get(), options, nullptr);
    const Outcome outcome = runner.Run();
    ASSERT_NE(outcome, Outcome::TimedOut) << runner.Message();
    if (c.gaveUp == nullptr) {
        EXPECT_EQ(outcome, Outcome::Settled) << runner.Message();
    } else {
        EXPECT_EQ(outcome, Outcome::GameGaveUp);
        EXPECT_NE(runner.Message().find(c.gaveUp), std::string::npos) << runner.Message();
    }
}

constexpr const char* kCantLoad = "could not be loaded from the packaged assets";
constexpr const char* kNoProps = "the prop table is empty or unreadable";
constexpr const char* kNoCars = "there is no car to drive";
constexpr const char* kNoColours = "a new player's car has no colour";

// Every table in every damage, for a new player.
INSTANTIATE_TEST_SUITE_P(
    Tables, DamagedFiles,
    ::testing::Values(Case{"assets/scene.json", Damage::Removed, false, kCantLoad},
                      Case{"assets/scene.json", Damage::Emptied, false, nullptr},
                      Case{"assets/scene.json", Damage::EmptyArray, false, nullptr},
                      Case{"assets/scene.json", Damage::Truncated, false, nullptr},
                      Case{"assets/prop.json", Damage::Removed, false, kCantLoad},
                      Case{"assets/prop.json", Damage::Emptied, false, kNoProps},
                      Case{"assets/prop.json", Damage::EmptyArray, false, kNoProps},
                      Case{"assets/prop.json", Damage::Truncated, false, kNoProps},
                      Case{"assets/ScenesResTable.json", Damage::Removed, false, kCantLoad},
                      Case{"assets/ScenesResTable.json", Damage::Emptied, false, nullptr},
                      Case{"assets/ScenesResTable.json", Damage::EmptyArray, false, nullptr},
                      Case{"assets/ScenesResTable.json", Damage::Truncated, false, nullptr},
                      Case{"assets/car_table.json", Damage::Removed, false, kCantLoad},
                      Case{"assets/car_table.json", Damage::Emptied, false, kNoCars},
                      Case{"assets/car_table.json", Damage::EmptyArray, false, kNoCars},
                      Case{"assets/car_table.json", Damage::Truncated, false, kNoCars},
                      Case{"assets/car_color_table.json", Damage::Removed, false, kCantLoad},
                      Case{"assets/car_color_table.json", Damage::Emptied, false, kNoColours},
                      Case{"assets/car_color_table.json", Damage::EmptyArray, false, kNoColours},
                      Case{"assets/car_color_table.json", Damage::Truncated, false, kNoColours}),
    CaseName);

// A returning player keeps its car's colour from the save, but no car table is still no
// car to drive.
INSTANTIATE_TEST_SUITE_P(ReturningPlayerTables, DamagedFiles,
                         ::testing::Values(Case{"assets/prop.json", Damage::EmptyArray, true, kNoProps},
                                           Case{"assets/car_table.json", Damage::EmptyArray, true, kNoCars},
                                           Case{"assets/car_color_table.json", Damage::EmptyArray, true,
                                                nullptr}),
                         CaseName);

constexpr const char* kNoSongLoads = "no song of the song list could be loaded: song 1: ";

// Every file of the content folder removed, for a new player (whose first song is song 1,
// which gives way to song 2 when it cannot be played), and every chart or every audio file
// at once.
INSTANTIATE_TEST_SUITE_P(Content, DamagedFiles,
                         ::testing::Values(Case{"content/songs.json", Damage::Removed, false, "no song list"},
                                           Case{"content/charts/1.json", Damage::Removed, false, nullptr},
                                           Case{"content/charts/2.json", Damage::Removed, false, nullptr},
                                           Case{"content/charts/3.json", Damage::Removed, false, nullptr},
                                           Case{"content/audio/1.ogg", Damage::Removed, false, nullptr},
                                           Case{"content/audio/2.ogg", Damage::Removed, false, nullptr},
                                           Case{"content/audio/3.ogg", Damage::Removed, false, nullptr},
                                           Case{"content/covers/1.png", Damage::Removed, false, nullptr},
                                           Case{"content/covers/2.png", Damage::Removed, false, nullptr},
                                           Case{"content/covers/3.png", Damage::Removed, false, nullptr},
                                           Case{"content/charts", Damage::Removed, false, kNoSongLoads},
                                           Case{"content/audio", Damage::Removed, false, kNoSongLoads}),
                         CaseName);

}  // namespace
}  // namespace sim
