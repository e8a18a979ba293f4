// The settlement screen: the run's figures, what the data step writes to the player's
// progress and to the save file, the star slots and the result sound, the level counters
// cleared at closing, and where each button leads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "audio_fx/EffectsAudioMgr.h"
#include "audio_fx/MusicAudioData.h"
#include "audio_fx/MusicAudioMgr.h"
#include "content/MusicListDataMgr.h"
#include "content/StoreDataMgr.h"
#include "content/VelbriskMusicManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAutomation.h"
#include "foundation/EventManager.h"
#include "game/flow/GameDataMgr.h"
#include "menus/HomePanel.h"
#include "menus/TextAutoScrolling.h"
#include "progress/PlayerDataMgr.h"
#include "sdk/ContentService.h"
#include "support/EventRecorders.h"
#include "ui/UiSceneFixture.h"
#include "ui/screens/settlement/SettlementPanel.h"
#include "ui/screens/settlement/SettlementPanelCtrl.h"
#include "ui/widgets/ButtonTransition.h"
#include "ui/widgets/UIButton.h"

namespace CarGame {
namespace {

using EM = EventManager;

using testing_support::Scoped;
using testing_support::Recorder;

// The ids tie the rows of Cars() to the tests: each names a car with a different skill type, 0 for
// none, 2 for the coin bonus and 1 for the score bonus.
constexpr int kPlainCar = 1001;
constexpr int kCoinCar = 1002;
constexpr int kScoreCar = 1003;

// Songs 11, 12, 13 at levels 1, 2, 3; only the first is free, so a new player has a
// record of it alone.
std::string Songs() {
    nlohmann::json rows = nlohmann::json::array();
    for (int i = 0; i < 3; ++i)
        rows.push_back({{"id", 11 + i},
                        {"level", 1 + i},
                        {"name", "Song " + std::to_string(11 + i)},
                        {"unlock_type", i == 0 ? 0 : 4},
                        {"bpm", 120}});
    return rows.dump();
}

// All three cars carry the same skill_num of 0.5, even the plain one, so the skill type alone
// decides whether a bonus applies. They also share colour 1101, which Colors() must therefore
// supply.
std::string Cars() {
    nlohmann::json rows = nlohmann::json::array();
    const std::pair<int, int> skills[] = {{kPlainCar, 0}, {kCoinCar, 2}, {kScoreCar, 1}};
    for (const auto& [id, skill] : skills)
        rows.push_back({{"id", id},
                        {"name", "Car"},
                        {"level", 1},
                        {"unlock_type", 1},
                        {"unlock_num", 0},
                        {"defaul_color_id", 1101},
                        {"skill_type", skill},
                        {"skill_num", 0.5}});
    return rows.dump();
}

// The explicit array() call keeps the single row wrapped in an array, the same shape as the other
// tables. Its id has to match the defaul_color_id used in Cars().
std::string Colors() {
    return nlohmann::json::array({{{"id", 1101},
                                   {"name", "Colour"},
                                   {"unlock_type", 0},
                                   {"unlock_num", 0},
                                   {"decal_color", "112233"},
                                   {"pearlescent_color", "445566"},
                                   {"exhaust_color", "778899"}}})
        .dump();
}

// Each test gets its own temporary folder and UI scene, while the data managers are reached
// through their shared instances and loaded again in SetUp. Tests change state through Run(), then
// Open() a panel, then read the player, the level state, the labels or the save.
class SettlementPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder comes first because the scene is built with its path.
        folder = std::make_unique<uitest::TempFolder>();
        ui = std::make_unique<uitest::UiScene>(QUORRAND_TEST_SHARE_DIR "/assets", folder->Path().string());
        RegisterSettlementPanels(*ui->manager);
        // The tables go in before the player is set up, since the songs and cars the player refers
        // to are looked up by id in them.
        MusicListDataMgr::Instance()->OnInit(Songs());
        StoreDataMgr::Instance()->OnInitCarTableList(Cars());
        StoreDataMgr::Instance()->OnInitColorTableList(Colors());
        PlayerDataMgr* player = PlayerDataMgr::Instance();
        player->OnInit("");
        // Saves go to the temporary folder, where SavedRecord() reads them back, so no test sees
        // another's file.
        player->SetDataFolder(folder->Path().string());
        player->OnChangeTheCarUsed(kPlainCar);
        player->OnChangePlayMusicId(11);
    }
    void TearDown() override {
        // The reverse of SetUp: the scene goes while the folder it was given still exists.
        ui.reset();
        folder.reset();
    }

    // The level state a run leaves behind.
    static void Run(int stars, int score, int goldProps, int stones) {
        // These are raw counts. Opening the panel turns them into a result: with the coin car, 4
        // gold props and 10 stones become 51 gold.
        GameDataMgr* level = GameDataMgr::Instance();
        level->OnChangeGameCupNum(stars);
        level->OnChangeGameTotalScoreNum(score);
        level->OnAddGoldNum(goldProps);
        level->OnAddStoneNum(stones);
    }

    // Runs frames until the panel counts as open, so callers see it after its data step. The
    // checks are EXPECT because gtest's ASSERT needs a function returning void; after a failure
    // the pointer still goes back to the caller.
    SettlementPanel* Open() {
        SettlementPanel* p = ui->manager->OpenPanel<SettlementPanel>();
        EXPECT_TRUE(ui->RunUntilOpen(p));
        EXPECT_NE(p->m_Ctrl, nullptr);
        return p;
    }

    // A missing label becomes a text that no expected value equals, so the comparison fails with a
    // message instead of reading through null.
    static std::string Text(const engine::Text* t) { return t != nullptr ? t->text : "<none>"; }

    // Effect sources now playing the clip of that effect.
    int Playing(GlobalEnum::EffectAudioType type) {
        engine::GameObject* audio = ui->Scene().Find("EffectsAudioMgr");
        if (audio == nullptr) return 0;
        // An effect's clip is named by the number of its enum value, so the sound is recognised by
        // name and not by which source plays it.
        const std::string name = std::to_string(static_cast<int>(type));
        int n = 0;
        // The object carries components of several kinds, so each is cast and those that are not
        // audio sources are skipped. The condition covers the whole chain: a source adds one when
        // it is playing, has a clip and the clip's name matches.
        for (const auto& c : audio->GetComponents())
            if (auto* s = dynamic_cast<engine::AudioSource*>(c.get()))
                n += s->IsPlaying() && s->GetClip() != nullptr && s->GetClip()->GetName() == name ? 1 : 0;
        return n;
    }

    // Parsing runs with exceptions off: a missing or broken save gives a discarded value, for
    // which is_object() is false, instead of a throw in the middle of the test.
    nlohmann::json SavedRecord() const {
        std::ifstream in(PlayerDataMgr::Instance()->SaveFilePath(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return nlohmann::json::parse(text.str(), nullptr, false);
    }

    // Declared before the scene, so that even without TearDown the scene would be destroyed first.
    std::unique_ptr<uitest::TempFolder> folder;
    std::unique_ptr<uitest::UiScene> ui;
};

// A plain TEST without the fixture, as the three calculations are static and need no scene or
// player.
TEST(SettlementFigures, GoldScoreAndMileageFollowTheCarAndTheEarnedCars) {
    constexpr int coin = static_cast<int>(GlobalEnum::CarSkillType::CoinBonus);
    constexpr int score = static_cast<int>(GlobalEnum::CarSkillType::ScoreBonus);
    // The figures fit one gold for each gold prop and three for each stone: 4 + 3 x 10 = 34. The
    // coin car adds half, 34 x 1.5 = 51, and a single prop gives 1.5, cut to 1.
    EXPECT_EQ(SettlementPanel::RunGold(4, 10, 0, 0.0f), 34);
    EXPECT_EQ(SettlementPanel::RunGold(4, 10, coin, 0.5f), 51);
    EXPECT_EQ(SettlementPanel::RunGold(4, 10, score, 0.5f), 34) << "a score car earns no extra gold";
    EXPECT_EQ(SettlementPanel::RunGold(1, 0, coin, 0.5f), 1) << "truncated";
    // 1001 x 1.5 = 1501.5, cut to 1501. The coin car leaves the score alone, just as the score car
    // leaves the gold alone.
    EXPECT_EQ(SettlementPanel::RunScore(1001, score, 0.5f), 1501);
    EXPECT_EQ(SettlementPanel::RunScore(1001, coin, 0.5f), 1001);

    struct Case {
        int mileage, earned, shown, total;
    };
    // Each earned car adds five to both numbers: with mileage 2 and one car earned, 2 + 5 = 7 is
    // shown out of 5 x (1 + 1) = 10. With mileage 0 and two earned, it is 10 out of 15.
    for (const Case& c : {Case{5, 0, 5, 5}, Case{1, 0, 1, 5}, Case{2, 1, 7, 10}, Case{0, 2, 10, 15}}) {
        // Both start at -1, which no case expects, so an output the function fails to write is
        // caught.
        int shown = -1, total = -1;
        SettlementPanel::MileageDisplay(c.mileage, c.earned, shown, total);
        EXPECT_EQ(shown, c.shown) << c.mileage << " with " << c.earned;
        EXPECT_EQ(total, c.total) << c.mileage << " with " << c.earned;
    }
}

TEST_F(SettlementPanelTest, TheDataStepWritesTheRunAndSavesIt) {
    PlayerDataMgr* player = PlayerDataMgr::Instance();
    // The coin car is chosen so that gold and score part ways: 4 props and 10 stones give 51
    // instead of 34, while the score stays at 1200.
    player->OnChangeTheCarUsed(kCoinCar);
    // The values before the run are noted so that the checks measure what the run added and do not
    // depend on what a new player starts with.
    const int gold = player->Gold();
    const int games = player->TotalGameCounts();
    const int mileage = player->MileageNum();
    Run(2, 1200, 4, 10);
    // Opening is all it takes: the checks below follow with no button pressed and the panel still
    // open.
    SettlementPanel* p = Open();

    const PlayerMusicData* record = player->GetMusicDataByID(11);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->musicStarNum, 2);
    EXPECT_EQ(record->musicMaxScoreNum, 1200);
    EXPECT_EQ(player->TotalStarNum(), 2);
    EXPECT_EQ(player->Gold(), gold + 51);
    EXPECT_EQ(player->TotalGameCounts(), games + 1);
    EXPECT_EQ(player->MileageNum(), mileage + 1);
    EXPECT_EQ(Text(p->m_Ctrl->GameScoreText), "1200");
    EXPECT_EQ(Text(p->m_Ctrl->AddGoldNumText), "51");
    EXPECT_EQ(Text(p->m_Ctrl->MileageText), std::to_string(mileage + 1) + "/5");
    ASSERT_NE(p->m_Ctrl->MileageProgress, nullptr);
    // The bar's width is the same fraction as the label: at a mileage of 1 it is a fifth of the
    // background's width.
    EXPECT_FLOAT_EQ(p->m_Ctrl->MileageProgress->sizeDelta.x,
                    static_cast<float>(mileage + 1) / 5.0f * p->m_Ctrl->MileageProgressBg->GetRect().width);

    // The save on disk already holds the result, before any button is pressed.
    const nlohmann::json saved = SavedRecord();
    // Checked first because value() throws when the JSON is not an object.
    ASSERT_TRUE(saved.is_object()) << "no readable save at " << player->SaveFilePath();
    // The default of -1 keeps a key missing from the save apart from a real zero.
    EXPECT_EQ(saved.value("gold", -1), gold + 51);
    EXPECT_EQ(saved.value("totalGameCounts", -1), games + 1);
    EXPECT_EQ(saved.value("mileageNum", -1), mileage + 1);
    EXPECT_EQ(saved.value("totalStarNum", -1), 2);
}

TEST_F(SettlementPanelTest, AWorseRunKeepsTheBestStarsAndScoreAndAMileageOfFiveStaysFive) {
    PlayerDataMgr* player = PlayerDataMgr::Instance();
    player->OnChangeTheCarUsed(kScoreCar);
    // Six steps against a limit of five: the last one must be held back, and the assertion
    // confirms that the player is at the limit before the runs begin.
    for (int i = 0; i < 6; ++i) player->OnChangeMileageNum(player->MileageNum() + 1);
    ASSERT_EQ(player->MileageNum(), 5);

    // With the score bonus the runs count as 1000 x 1.5 = 1500 and 200 x 1.5 = 300, so the second
    // is worse in both stars and score.
    Run(3, 1000, 0, 0);
    SettlementPanel* p = Open();
    EXPECT_EQ(Text(p->m_Ctrl->GameScoreText), "1500") << "the score car's bonus";
    // Closing clears the counters, so the second run starts from zero as it would in play.
    p->Close();
    Run(1, 200, 0, 0);
    Open();

    const PlayerMusicData* record = player->GetMusicDataByID(11);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->musicStarNum, 3);
    EXPECT_EQ(record->musicMaxScoreNum, 1500);
    // The first run adds its three stars and the second adds none, although it earned one. The
    // number of games still rises with both.
    EXPECT_EQ(player->TotalStarNum(), 3) << "only improvements add to the total";
    EXPECT_EQ(player->TotalGameCounts(), 2);
    EXPECT_EQ(player->MileageNum(), 5);
    // MileageNum() and GetMileageNum() are separate readings. The plain 5/5 label is expected when
    // the second is not above zero; the limit itself is checked either way.
    if (player->GetMileageNum() <= 0) {
        EXPECT_EQ(Text(p->m_Ctrl->MileageText), "5/5");
    }
    EXPECT_EQ(SavedRecord().value("mileageNum", -1), 5);
}

TEST_F(SettlementPanelTest, ARunWithMoreCupsThanStarSlotsEarnsThreeStars) {
    PlayerDataMgr* player = PlayerDataMgr::Instance();
    // Thirteen cups against three slots. The figure has to be cut to three before it is stored, or
    // the song's record, the player's total and the save would all be too high.
    Run(13, 100, 0, 0);
    SettlementPanel* p = Open();
    EXPECT_EQ(p->LastRunFigures().stars, 3);
    const PlayerMusicData* record = player->GetMusicDataByID(11);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->musicStarNum, 3);
    EXPECT_EQ(player->TotalStarNum(), 3);
    EXPECT_EQ(SavedRecord().value("totalStarNum", -1), 3);

    // A later three-cup run of the song adds nothing more.
    p->Close();
    // Equal to the stored best, not better, so the total must stay at 3. Had the record kept 13,
    // or the total been raised by the plain count, it would differ.
    Run(3, 100, 0, 0);
    Open();
    EXPECT_EQ(player->TotalStarNum(), 3);
}

TEST_F(SettlementPanelTest, TheSongNameRollsWhenItIsWiderThanItsFrame) {
    struct Case {
        std::string name;
        bool rolls;
    };
    // Sixty of a wide letter are sure to overflow the frame, while five letters fit, so the two
    // cases fall clearly on either side of the width.
    for (const Case& c : {Case{"Short", false}, Case{std::string(60, 'W'), true}}) {
        SCOPED_TRACE(c.name);
        // Replaces the whole list with one song under the same id, so the name is all that changes
        // between the cases.
        MusicListDataMgr::Instance()->OnInit(
            nlohmann::json::array({{{"id", 11}, {"level", 1}, {"name", c.name}, {"unlock_type", 0}, {"bpm", 120}}})
                .dump());
        // The song is selected again after the list is replaced and before the panel opens, so
        // that the panel shows the name just loaded.
        GameDataMgr::Instance()->OnChangeCurPlayMusicData(11);
        SettlementPanel* p = Open();
        TextAutoScrolling* name = p->m_Ctrl->MusicNameText;
        ASSERT_NE(name, nullptr);
        ASSERT_NE(name->m_Text, nullptr);
        EXPECT_EQ(name->m_Text->text, c.name);
        EXPECT_EQ(name->IsRolling(), c.rolls);
        if (c.rolls) {
            // The roll moves the text's own rectangle inside the frame, so that position is read.
            // A negative x means it has moved left and uncovered its end.
            auto* text = name->m_Text->GetGameObject().GetComponent<engine::RectTransform>();
            ui->Run(6 * uitest::kFramesPerSecond);  // back at the left, a pause, then halfway out
            EXPECT_LT(text->anchoredPosition.x, 0.0f) << "the text moves to show its end";
        }
        p->Close();
        EXPECT_FALSE(name->IsRolling()) << "no roll outlives the screen";
    }
}

TEST_F(SettlementPanelTest, TwoOrMoreStarsSoundAsAWinAndTheSlotsFillOneAfterAnother) {
    struct Case {
        int stars;
        bool win;
    };
    // The line between losing and winning runs between one star and two, so both neighbours are
    // tested along with the two ends.
    for (const Case c : {Case{0, false}, Case{1, false}, Case{2, true}, Case{3, true}}) {
        SCOPED_TRACE(c.stars);
        Run(c.stars, 100, 0, 0);
        SettlementPanel* p = Open();
        // Both sounds are checked in each case, so a run that plays both, or neither, fails too.
        EXPECT_EQ(Playing(GlobalEnum::EffectAudioType::Win) > 0, c.win);
        EXPECT_EQ(Playing(GlobalEnum::EffectAudioType::Lose) > 0, !c.win);
        p->Close();
        // Playing() looks at every source, so a sound still running from this case would be
        // counted in the next one.
        ui->Run(200);  // the sounds run out
    }

    Run(2, 100, 0, 0);
    SettlementPanel* p = Open();
    const std::vector<engine::Animator*>& cups = p->m_Ctrl->CupAnimList;
    ASSERT_EQ(cups.size(), 3u);
    // Gives one letter for each slot from left to right, F for the filled state and e for anything
    // else, so a single comparison checks both the number filled and their order.
    auto states = [&] {
        std::string s;
        for (engine::Animator* a : cups) {
            const auto info = a->GetCurrentAnimatorStateInfo();
            s += info.IsName(SettlementPanelCtrl::kCupFilledState) ? 'F' : 'e';
        }
        return s;
    };
    // The slots are read at three moments: after two frames the first is filled, a quarter of a
    // second later the second. The further full second gives a third slot time to fill wrongly.
    ui->Run(2);
    EXPECT_EQ(states(), "Fee");
    ui->Run(uitest::kFramesPerSecond / 4);
    EXPECT_EQ(states(), "FFe");
    ui->Run(uitest::kFramesPerSecond);
    EXPECT_EQ(states(), "FFe") << "slots past the stars stay empty";
}

TEST_F(SettlementPanelTest, ClosingClearsTheLevelCountersAndHidesTheCarView) {
    Recorder<bool> car;
    // Subscribed before the panel opens, so the showing itself is recorded. The handle is declared
    // after the recorder and is therefore destroyed before it.
    Scoped sub{EM::OnSettlementCarNotify.Subscribe(Action<bool>::Bind(&car, &Recorder<bool>::On))};
    GameDataMgr* level = GameDataMgr::Instance();
    Run(3, 900, 2, 7);
    // These counters are moved off their cleared values first, or the checks after closing would
    // pass without any clearing. The heart count goes to 0 because its cleared value is 1.
    level->OnChangeGameCombeNum(12);
    level->OnChangeSpeedUpNum(30);
    level->OnChangeHeartNum(0);
    level->OnChangeColorIndex();
    SettlementPanel* p = Open();
    EXPECT_EQ(car.calls, (std::vector<bool>{true}));
    // The panel works from these counters while it is shown, so clearing them belongs to closing
    // and not to opening.
    EXPECT_EQ(level->GameCupNum(), 3) << "the counters stay until closing";

    p->Close();
    EXPECT_EQ(car.calls, (std::vector<bool>{true, false}));
    EXPECT_EQ(level->GameCombeNum(), 0);
    EXPECT_EQ(level->GameCupNum(), 0);
    EXPECT_EQ(level->GameTotalScoreNum(), 0);
    EXPECT_EQ(level->SpeedUpNum(), 0);
    EXPECT_EQ(level->StoneNum(), 0);
    EXPECT_EQ(level->GoldNum(), 0);
    // The one counter here that doesn't go back to zero: a new level begins with one heart.
    EXPECT_EQ(level->HeartNum(), 1);
    EXPECT_EQ(level->ChangeColorIndex(), 0);
}

TEST_F(SettlementPanelTest, NextAndReplayCloseThenStartTheirSong) {
    struct Case {
        const char* button;
        int current;
        int started;
    };
    // After the catalogue's last song the next song is its first.
    for (const Case c : {Case{"NextBtn", 11, 12}, Case{"NextBtn", 13, 11}, Case{"ReplayBtn", 12, 12}}) {
        SCOPED_TRACE(std::string(c.button) + " from " + std::to_string(c.current));
        // The current song decides what both buttons start, so it is set before the panel opens.
        PlayerDataMgr::Instance()->OnChangePlayMusicId(c.current);
        Run(1, 10, 0, 0);
        SettlementPanel* p = Open();
        // Made afresh for each case, so the list holds the starts of this click alone and an exact
        // comparison also catches a second start.
        Recorder<int> started;
        Scoped sub{EM::OnMusicItemPlayGame.Subscribe(Action<int>::Bind(&started, &Recorder<int>::On))};
        ASSERT_TRUE(engine::UiAutomation::ClickByName(ui->Scene(), c.button));
        EXPECT_EQ(started.calls, (std::vector<int>{c.started}));
        EXPECT_FALSE(ui->manager->IsOpen(p));
        // The counters are back at zero, so the button went through the panel's closing and didn't
        // just start a song over it.
        EXPECT_EQ(GameDataMgr::Instance()->GameCupNum(), 0);
        // Song 12 has no record for a new player, so in the first case the button must create it.
        // Songs 11 and 12 already have theirs in the later cases.
        EXPECT_NE(PlayerDataMgr::Instance()->GetMusicDataByID(c.started), nullptr) << "the next song has a record";
    }
}

TEST_F(SettlementPanelTest, HomeClosesAndAsksForTheHomeScreen) {
    Run(1, 10, 0, 0);
    SettlementPanel* p = Open();
    Recorder<int> started;
    Scoped sub{EM::OnMusicItemPlayGame.Subscribe(Action<int>::Bind(&started, &Recorder<int>::On))};
    // What is printed during the click is kept for the failure message at the end.
    testing::internal::CaptureStdout();
    const auto click = engine::UiAutomation::ClickByName(ui->Scene(), "BackHomeBtn");
    // Capturing ends before the first assertion, since an assertion that failed earlier would
    // return with the output still redirected.
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(click) << click.message;
    EXPECT_FALSE(ui->manager->IsOpen(p));
    // Going home must not start the current song or the next one.
    EXPECT_TRUE(started.calls.empty());
    EXPECT_NE(ui->manager->GetPanel<HomePanel>(), nullptr) << "the home screen is asked for: " << out;

    // Closed, the buttons are no longer listened to: a reopened panel answers once.
    Open();
    ASSERT_TRUE(engine::UiAutomation::ClickByName(ui->Scene(), "ReplayBtn"));
    // The recorder has listened since before the first closing. A handler left over from the first
    // opening would answer this click as well and give 11 twice.
    EXPECT_EQ(started.calls, (std::vector<int>{11}));
}

TEST_F(SettlementPanelTest, ASongStartedElsewhereClosesTheScreenAndLikeOnlyAdds) {
    Run(1, 10, 0, 0);
    SettlementPanel* p = Open();
    // Pressed twice because a button that toggled would pass the first check and take the song out
    // again on the second.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(engine::UiAutomation::ClickByName(ui->Scene(), "LikeBtn"));
        EXPECT_TRUE(PlayerDataMgr::Instance()->ContainsMusic(11)) << "press " << i + 1;
    }
    ASSERT_NE(p->m_Ctrl->LikeBtn, nullptr);
    // A scale of 1 means that the selected mark is showing, so the button agrees with the stored
    // list after both presses.
    EXPECT_EQ(p->m_Ctrl->LikeBtn->m_SelectedRect->GetTransform().GetLocalScale().x, 1.0f);

    // These two set up the last check: the next song is 12 and has no record yet, so a record
    // found afterwards could come from nothing but the next-song step.
    ASSERT_EQ(p->m_NextId, 12);
    ASSERT_EQ(PlayerDataMgr::Instance()->GetMusicDataByID(12), nullptr);
    Recorder<int> started;
    Scoped sub{EM::OnMusicItemPlayGame.Subscribe(Action<int>::Bind(&started, &Recorder<int>::On))};
    // Song 13 is neither the current song, 11, nor the next one, 12, so a start made by the panel
    // would show up as a different id.
    EM::OnMusicItemPlayGame.BroadCastEvent(13);
    EXPECT_FALSE(ui->manager->IsOpen(p));
    EXPECT_EQ(started.calls, (std::vector<int>{13})) << "the panel starts no song of its own";
    EXPECT_EQ(PlayerDataMgr::Instance()->GetMusicDataByID(12), nullptr) << "no next-song step ran";
}

TEST_F(SettlementPanelTest, AHeldSongLoopsWhileTheScreenShowsAndReplayStopsIt) {
    MusicAudioMgr* music = MusicAudioMgr::Instance();
    // The clip bears the song's id as its name, which is the key the loop is looked up by. Its
    // samples are all zero, as the test needs a sound that plays and not one that is heard.
    music->OnAddMusic(engine::AudioClip::FromSamples("11", 8000, 1, std::vector<float>(8000, 0.0f)), true);
    // Looks the entry up again on each call, because it may appear or change between checks. No
    // entry, or an entry without a source, counts as not playing.
    auto loopPlaying = [&] {
        auto it = music->NameToLoopAudioDatas().find("11");
        if (it == music->NameToLoopAudioDatas().end()) return false;
        engine::AudioSource* source = it->second->AudioSource();
        return source != nullptr && source->IsPlaying();
    };
    // Adding the clip starts nothing, so the loop found later was started by opening the panel.
    ASSERT_FALSE(loopPlaying());
    Run(1, 10, 0, 0);
    testing::internal::CaptureStdout();
    Open();
    const std::string out = testing::internal::GetCapturedStdout();
    // The search is exact, so the odd capital in the logged word has to stay as it is in both
    // places.
    EXPECT_NE(out.find("PLaying 11"), std::string::npos) << out;
    EXPECT_TRUE(loopPlaying());
    ASSERT_TRUE(engine::UiAutomation::ClickByName(ui->Scene(), "ReplayBtn"));
    EXPECT_FALSE(loopPlaying());
}

// The song comes either from the music player's cache or from the content service; with
// the music off it loops paused either way, and redrawing the recommended songs (whose
// entries ask after the current song) leaves it paused.
TEST_F(SettlementPanelTest, WithTheMusicOffTheSongLoopsPausedWhetherHeldOrLoaded) {
    auto content = sdk::ContentService::Register(ui->host.GetBridge(), ui->host.GetMessages(),
                                                 {QUORRAND_TEST_SHARE_DIR "/content"});
    VelbriskMusicManager::Create(ui->Scene());
    MusicAudioMgr* music = MusicAudioMgr::Instance();
    PlayerDataMgr* player = PlayerDataMgr::Instance();
    // The call takes no value, so the assertion after it makes sure that it left the sound off and
    // not on.
    player->OnSetSound();
    ASSERT_FALSE(player->IsOpenSound());
    // Song 1 is not among the rows of Songs(), which run from 11 to 13. It is never added to the
    // player by hand, so its clip has to come through the content service.
    const struct {
        const char* how;
        int song;
        bool held;
    } cases[] = {{"held by the music player", 11, true}, {"loaded from the content", 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        const std::string name = std::to_string(c.song);
        if (c.held)
            music->OnAddMusic(engine::AudioClip::FromSamples(name, 8000, 1, std::vector<float>(8000, 0.0f)),
                              true);
        player->OnChangePlayMusicId(c.song);
        // Returns null until the loop entry exists, which lets the same lambda serve both as the
        // waiting condition and for the checks after it.
        auto source = [&]() -> engine::AudioSource* {
            auto it = music->NameToLoopAudioDatas().find(name);
            return it != music->NameToLoopAudioDatas().end() ? it->second->AudioSource() : nullptr;
        };
        Run(1, 10, 0, 0);
        SettlementPanel* p = Open();
        // A loaded song arrives some frames after the panel opens, so the test waits for it with a
        // limit. A held one is normally there at once.
        ASSERT_TRUE(ui->host.RunUntil([&] { return source() != nullptr; }, 60)) << "the song is there";
        EXPECT_TRUE(source()->IsPaused());
        EM::OnPlayMusicAudio.BroadCastEvent();
        // A few frames pass so that a resume which doesn't happen at once would still be caught.
        ui->Run(5);
        EXPECT_TRUE(source()->IsPaused());
        EXPECT_FALSE(source()->IsPlaying());
        p->Close();
        ui->Run(2);
        // Ends this case's loop, so the next case doesn't begin with another song still held in
        // it.
        music->StopAllLoop();
    }
}

TEST_F(SettlementPanelTest, ThePlayingScreenOpensTheSettlementByName) {
    UIBasePanel* opened = ui->manager->OpenPanelByName("SettlementPanel");
    // The cast gives null both for a panel that was not created and for one of another type, so
    // one assertion covers the two.
    ASSERT_NE(dynamic_cast<SettlementPanel*>(opened), nullptr);
    EXPECT_TRUE(ui->RunUntilOpen(opened));
}

}  // namespace
}  // namespace CarGame
