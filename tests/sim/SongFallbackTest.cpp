// A song that cannot be played, met as a new player's first song or chosen from the song
// list: the level goes on with the first other song of the list that loads, a notice says
// which song could not be played and why, and only when no song loads does the game give
// up with the reason (and, with nobody to give up for it, go back home).
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "content/MusicListDataMgr.h"
#include "engine/ui/Text.h"
#include "menus/HomePanel.h"
#include "sim/LevelRunner.h"
#include "sim/SimSession.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UINotice.h"
#include "ui/screens/loading/MusicLoadingPanel.h"
#include "ui/screens/loading/MusicLoadingPanelCtrl.h"

namespace sim {
namespace {

using Outcome = LevelRunner::Outcome;

struct Case {
    const char* name;
    std::vector<const char*> removed;  // under the content folder
    std::vector<const char*> garbled;  // overwritten with text that is no Ogg file
    int chosen;                        // a returning player's song from the list; 0: a new player
    int played;                        // the settlement's song; 0: the game gives up
    std::vector<const char*> notices;  // the notices, in order
    const char* gaveUp;                // a fragment of the reason, when it gives up
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class SongFallback : public ::testing::TestWithParam<Case> {
protected:
    TempFolder folder{std::string("quorrand-fallback-") + GetParam().name};
    fs::path content = folder.path / "content";
    fs::path data = folder.path / "data";

    void SetUp() override {
        WriteContentWithChart(content, MiddleLaneChart({1500, 2500}));
        for (const char* id : {"2", "3"})
            std::ofstream(content / "charts" / (std::string(id) + ".json"), std::ios::trunc)
                << MiddleLaneChart({1500, 2500}).dump();
        if (GetParam().chosen != 0) MakeReturningPlayer();
        for (const char* file : GetParam().removed) fs::remove_all(content / file);
        for (const char* file : GetParam().garbled)
            std::ofstream(content / file, std::ios::binary | std::ios::trunc) << "not an Ogg file";
    }

    void MakeReturningPlayer() {
        {
            SimSession first(data, content);
            ASSERT_TRUE(first.RunStartUp());
        }
        nlohmann::json record = ReadSave(data);
        ASSERT_TRUE(record.is_object());
        record["noviceGuide"] = 1;
        record.erase("saveChecksum");  // edited by hand: written as an older version would
        std::ofstream(data / "QuorrandGame.json", std::ios::trunc) << record.dump();
    }
};

TEST_P(SongFallback, TheLevelGoesOnWithAnotherSongAndTheNoticeSaysWhy) {
    const Case& c = GetParam();
    SimSession session(data, content);
    SimOptions options;
    options.autoplay = true;
    if (c.chosen != 0) options.song = c.chosen;
    LevelRunner runner(session.host.GetScene(), *session.root, session.ads.get(), options, nullptr);
    std::vector<std::string> notices;
    CarGame::UINotice* notice = CarGame::UINotice::Instance();
    std::string loadingShowed;  // the song name on the song loading screen, last seen
    auto noteShown = [&] {
        const std::string& shown = notice->CurrentText();
        if (!shown.empty() && (notices.empty() || notices.back() != shown)) notices.push_back(shown);
        CarGame::UIManager* ui = CarGame::UIManager::Instance();
        CarGame::MusicLoadingPanel* loading = ui->GetPanel<CarGame::MusicLoadingPanel>();
        if (loading != nullptr && ui->IsOpen(loading) && loading->m_Ctrl != nullptr &&
            loading->m_Ctrl->MusciName != nullptr)
            loadingShowed = loading->m_Ctrl->MusciName->text;
    };
    std::optional<Outcome> outcome;
    for (int frame = 0; frame < 60 * 120 && !outcome; ++frame) {
        outcome = runner.BeforeFrame();
        if (!outcome) session.host.RunFrame();
        noteShown();
    }
    ASSERT_TRUE(outcome.has_value()) << "neither a settlement nor a reason in two minutes";
    // The notices that wait their turn show after the outcome.
    for (int frame = 0; frame < 60 * 30 && (notice->WaitingCount() > 0 || !notice->CurrentText().empty());
         ++frame) {
        session.host.RunFrame();
        noteShown();
    }
    EXPECT_EQ(notices, std::vector<std::string>(c.notices.begin(), c.notices.end()));
    if (c.played != 0) {
        ASSERT_EQ(*outcome, Outcome::Settled) << runner.Message();
        EXPECT_EQ(runner.Report().song, c.played);
        const CarGame::MusicData* played = CarGame::MusicListDataMgr::Instance()->GetMusicDataById(c.played);
        ASSERT_NE(played, nullptr);
        EXPECT_EQ(loadingShowed, played->name) << "the loading screen names the song that is loaded";
        session.host.Quit();
        EXPECT_EQ(ReadSave(data)["curPlayMusicId"], c.played) << "the save holds the song played";
        return;
    }
    ASSERT_EQ(*outcome, Outcome::GameGaveUp) << runner.Message();
    EXPECT_EQ(runner.Message(), std::string("song loading failed: ") + c.gaveUp);
    // In a window nobody ends the game: the loading screen gives way to the home screen.
    CarGame::UIManager* ui = CarGame::UIManager::Instance();
    EXPECT_TRUE(session.host.RunUntil(
        [ui] {
            CarGame::HomePanel* home = ui->GetPanel<CarGame::HomePanel>();
            return home != nullptr && ui->IsOpen(home);
        },
        300));
}

INSTANTIATE_TEST_SUITE_P(
    Songs, SongFallback,
    ::testing::Values(
        Case{"first_chart_missing",
             {"charts/1.json"},
             {},
             0,
             2,
             {"\u201cSunrise Avenue\u201d could not be played: its chart is missing or unreadable \u2014 "
              "playing "
              "\u201cCopper Lights\u201d instead"},
             nullptr},
        Case{"first_audio_missing",
             {"audio/1.ogg"},
             {},
             0,
             2,
             {"\u201cSunrise Avenue\u201d could not be played: its audio is missing \u2014 playing "
              "\u201cCopper Lights\u201d instead"},
             nullptr},
        // The second song fails too: the third is played, never the first again.
        Case{"first_audio_and_second_chart_missing",
             {"audio/1.ogg", "charts/2.json"},
             {},
             0,
             3,
             {"\u201cSunrise Avenue\u201d could not be played: its audio is missing \u2014 playing "
              "\u201cCopper Lights\u201d instead",
              "\u201cCopper Lights\u201d could not be played: its chart is missing or unreadable \u2014 "
              "playing "
              "\u201cMidnight Relay\u201d instead"},
             nullptr},
        Case{"chosen_audio_missing",
             {"audio/3.ogg"},
             {},
             3,
             1,
             {"\u201cMidnight Relay\u201d could not be played: its audio is missing \u2014 playing "
              "\u201cSunrise Avenue\u201d instead"},
             nullptr},
        Case{"chosen_audio_unreadable",
             {},
             {"audio/1.ogg"},
             1,
             2,
             {"\u201cSunrise Avenue\u201d could not be played: its audio cannot be read \u2014 playing "
              "\u201cCopper Lights\u201d instead"},
             nullptr},
        Case{"no_audio_at_all",
             {"audio"},
             {},
             0,
             0,
             {"\u201cSunrise Avenue\u201d could not be played: its audio is missing \u2014 playing "
              "\u201cCopper Lights\u201d instead",
              "\u201cCopper Lights\u201d could not be played: its audio is missing \u2014 playing "
              "\u201cMidnight Relay\u201d instead",
              "\u201cMidnight Relay\u201d could not be played: its audio is missing \u2014 and no other song "
              "can "
              "be played"},
             "no song of the song list could be loaded: song 1: its audio is missing; song 2: its audio is "
             "missing; song 3: its audio is missing"},
        Case{"chosen_and_every_other_chart_missing",
             {"charts"},
             {},
             2,
             0,
             {"\u201cCopper Lights\u201d could not be played: its chart is missing or unreadable \u2014 "
              "playing "
              "\u201cSunrise Avenue\u201d instead",
              "\u201cSunrise Avenue\u201d could not be played: its chart is missing or unreadable \u2014 "
              "playing "
              "\u201cMidnight Relay\u201d instead",
              "\u201cMidnight Relay\u201d could not be played: its chart is missing or unreadable \u2014 and "
              "no "
              "other song can be played"},
             "no song of the song list could be loaded: song 2: its chart is missing or unreadable; song 1: "
             "its "
             "chart is missing or unreadable; song 3: its chart is missing or unreadable"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sim
