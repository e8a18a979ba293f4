// The rating prompt opened from the settings (stars lit by taps, the store page above two
// stars, the rating recorded on every confirmation, the banner while it shows) and the
// debug panel behind twenty taps on the version line (each field editing its own tuning
// value of the car at once).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/host/UrlOpener.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GameDataMgr.h"
#include "menus/DebugPanel.h"
#include "menus/DebugPanelCtrl.h"
#include "menus/RatingUsPanel.h"
#include "menus/RatingUsPanelCtrl.h"
#include "menus_settings/SettingsFixture.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UINotice.h"
#include "ui/framework/UISceneBuilder.h"
#include "ui/widgets/UIButton.h"

namespace CarGame {
namespace {

using settingstest::SettingsTest;

// Drives the rating prompt and the debug panel by clicking buttons by name on the live settings
// page, then checks the saved record, the addresses handed to the opener, the banner and the car's
// tuning values. Both fixtures build on SettingsTest: one opens the prompt from the first
// sub-page, the other moves to the about sub-page during set-up because the version line is there.
// Their open helpers wait until the panel has finished opening and return it, or null on failure,
// so tests check the pointer before reading its controls. The number parsing at the end needs no
// page and runs without a fixture.
class RatingTest : public SettingsTest {
protected:
    RatingUsPanel* OpenPrompt() {
        // EXPECT rather than ASSERT throughout, because gtest's ASSERT macros return without a
        // value and cannot be used in a function that returns a pointer. The null check below does
        // that job instead.
        EXPECT_TRUE(Click("RateBtn"));
        RatingUsPanel* prompt = ui->manager->GetPanel<RatingUsPanel>();
        EXPECT_NE(prompt, nullptr);
        if (prompt == nullptr) return nullptr;
        EXPECT_TRUE(ui->RunUntilOpen(prompt));
        EXPECT_NE(prompt->m_Ctrl, nullptr);
        return prompt;
    }
    // Per star, left to right: lit or not, each drawn at its picture's own size.
    std::vector<bool> Lit(const RatingUsPanel* prompt) {
        std::vector<bool> lit;
        for (const UIButton* star : prompt->m_Ctrl->StarBtnList) {
            const auto* image = star->GetGameObject().GetComponent<engine::Image>();
            // A star's state is read from which of the prompt's two pictures it holds, compared by
            // pointer. A star holding some third picture counts as unlit and also fails the next
            // check.
            const bool on = image->sprite == prompt->m_Ctrl->star;
            EXPECT_TRUE(on || image->sprite == prompt->m_Ctrl->offStar);
            // Catches a change of picture that leaves the star at the other picture's width.
            EXPECT_EQ(star->GetGameObject().GetComponent<engine::RectTransform>()->sizeDelta.x,
                      static_cast<float>(image->sprite->width));
            lit.push_back(on);
        }
        return lit;
    }
    // Reads the saved record rather than the player object, so a rating that never reached the
    // save counts as not recorded.
    bool HasComment() { return SavedRecord()["hasComment"] == 1; }
};

TEST_F(RatingTest, TappedStarsLightFromTheLeftAndEachOpeningStartsUnlit) {
    RatingUsPanel* prompt = OpenPrompt();
    ASSERT_NE(prompt, nullptr);
    ASSERT_EQ(prompt->m_Ctrl->StarBtnList.size(), 5u);
    EXPECT_EQ(Lit(prompt), std::vector<bool>(5, false));
    // Star names count from 0, so StarBtn2 is the third star and lights three. The tap on StarBtn0
    // afterwards brings it down to one: a tap sets the rating and does not add to it.
    ASSERT_TRUE(Click("StarBtn2"));
    EXPECT_EQ(Lit(prompt), (std::vector<bool>{true, true, true, false, false}));
    ASSERT_TRUE(Click("StarBtn0"));
    EXPECT_EQ(Lit(prompt), (std::vector<bool>{true, false, false, false, false}));
    // All five are lit before confirming, so anything carried over to the next opening would show.
    ASSERT_TRUE(Click("StarBtn4"));
    ASSERT_TRUE(Click("RatingSureBtn"));
    EXPECT_FALSE(ui->manager->IsOpen(prompt));

    prompt = OpenPrompt();
    EXPECT_EQ(Lit(prompt), std::vector<bool>(5, false));
}

TEST_F(RatingTest, ConfirmingRecordsTheRatingAndOpensTheStorePageOnlyAboveTwoStars) {
    // The star tapped before confirming (-1: none) and whether the store page opens.
    const std::pair<int, bool> cases[] = {{-1, false}, {0, false}, {1, false},
                                          {2, true},   {3, true},  {4, true}};
    for (const auto& [star, opensStore] : cases) {
        SCOPED_TRACE("star " + std::to_string(star));
        // Each case needs a player with no rating recorded. Otherwise the flag set by the case
        // before would satisfy the check after confirming.
        PlayerDataMgr::Instance()->OnInit("");
        ASSERT_FALSE(HasComment());
        // The request counter keeps growing over the cases, so each one compares the difference.
        const int requests = tools->StorePageRequests();
        RatingUsPanel* prompt = OpenPrompt();
        ASSERT_NE(prompt, nullptr);
        if (star >= 0) {
            ASSERT_TRUE(Click(("StarBtn" + std::to_string(star)).c_str()));
        }
        // The star index is one less than the rating: -1 (no tap) gives 0 lit stars, 1 gives 2,
        // which stays below the store limit, and 2 gives 3, the first to open it.
        EXPECT_EQ(prompt->LitStarCount(), star + 1);
        ASSERT_TRUE(Click("RatingSureBtn"));
        EXPECT_EQ(tools->StorePageRequests() - requests, opensStore ? 1 : 0);
        EXPECT_TRUE(HasComment());
        EXPECT_FALSE(ui->manager->IsOpen(prompt));
    }
    // Only the cases for stars 2, 3 and 4 open the page, so the same address is listed exactly
    // three times.
    EXPECT_EQ(Opened(), std::vector<std::string>(3, std::string(sdk::kDefaultStoreUrl)));
}

// A machine with nothing to open addresses with: the store page of the rating prompt and
// the settings' documents each say so in the notice, with the address to go to.
TEST_F(RatingTest, WithoutAnOpenerTheNoticeGivesTheAddressToOpen) {
    ui->host.GetUrlOpener().UseLauncher("/nonexistent/xdg-open");
    UINotice* notice = UINotice::Instance();
    ASSERT_NE(notice, nullptr);
    ASSERT_NE(OpenPrompt(), nullptr);
    ASSERT_TRUE(Click("StarBtn4"));
    ASSERT_TRUE(Click("RatingSureBtn"));
    EXPECT_EQ(notice->CurrentText(), UISceneBuilder::NoOpenerNotice(std::string(sdk::kDefaultStoreUrl)));
    EXPECT_NE(notice->CurrentText().find("xdg-open"), std::string::npos);

    // Waits out the notice's showing and fading plus half a second, converted to frames. The text
    // must be empty before the next click, or the store page's notice could be mistaken for the
    // document's.
    ui->Run(static_cast<int>((UINotice::kShowSeconds + UINotice::kFadeSeconds + 0.5f) * uitest::kFramesPerSecond));
    ASSERT_EQ(notice->CurrentText(), "");
    ASSERT_TRUE(Click("AboutUsBtn"));
    ASSERT_TRUE(Click("PolicyBtn"));
    // The middle of the address is the folder of the machine running the test, so only its start
    // and end are compared.
    EXPECT_TRUE(notice->CurrentText().starts_with(UISceneBuilder::NoOpenerNotice("file://")))
        << notice->CurrentText();
    EXPECT_TRUE(notice->CurrentText().ends_with("privacy-policy.md")) << notice->CurrentText();
    EXPECT_TRUE(Opened().empty()) << "nothing was opened";
}

TEST_F(RatingTest, ClosingRecordsNothingAndTheBannerShowsOnlyWhileThePromptIs) {
    EXPECT_FALSE(ads->IsBannerShown());
    RatingUsPanel* prompt = OpenPrompt();
    ASSERT_NE(prompt, nullptr);
    EXPECT_TRUE(ads->IsBannerShown());
    EXPECT_FALSE(Click("RateBtn")) << "the prompt's mask covers the settings page";
    // A star is lit before closing, so the checks below show that a chosen rating is dropped, not
    // just that an untouched prompt records nothing.
    ASSERT_TRUE(Click("StarBtn4"));
    ASSERT_TRUE(Click("RatingCloseBtn"));
    EXPECT_FALSE(ui->manager->IsOpen(prompt));
    EXPECT_FALSE(ads->IsBannerShown());
    EXPECT_FALSE(HasComment());
    EXPECT_EQ(tools->StorePageRequests(), 0);
    EXPECT_TRUE(Click("RateBtn")) << "the settings page is reachable again";
}

TEST_F(RatingTest, ThePromptAndTheDebugPanelOpenByName) {
    // The cast gives null both when the name opens nothing and when it opens a panel of another
    // class, so one check covers name and type.
    EXPECT_NE(dynamic_cast<RatingUsPanel*>(ui->manager->OpenPanelByName("RatingUsPanel")), nullptr);
    EXPECT_NE(dynamic_cast<DebugPanel*>(ui->manager->OpenPanelByName("DebugPanel")), nullptr);
}

class DebugTest : public SettingsTest {
protected:
    void SetUp() override {
        // The base set-up comes first because it creates the page whose button is clicked next.
        SettingsTest::SetUp();
        ASSERT_TRUE(Click("AboutUsBtn"));
    }
    DebugPanel* Panel() const { return ui->manager->GetPanel<DebugPanel>(); }
    // Both halves are needed: the panel does not exist before its first opening, and once closed
    // it still exists but is not open.
    bool DebugOpen() const { return Panel() != nullptr && ui->manager->IsOpen(Panel()); }
    DebugPanel* OpenByTaps() {
        // Relies on the tap count standing at 0. With taps left over, the panel would open before
        // the twentieth click of this run.
        ClickTimes("VersionBtn", 20);
        DebugPanel* panel = Panel();
        EXPECT_NE(panel, nullptr);
        if (panel == nullptr) return nullptr;
        EXPECT_TRUE(ui->RunUntilOpen(panel));
        EXPECT_NE(panel->m_Ctrl, nullptr);
        return panel;
    }
};

TEST_F(DebugTest, TheTwentiethTapOpensTheDebugPanelAndTheCountStartsAgain) {
    ClickTimes("VersionBtn", 19);
    // A few frames pass so that a panel opening late would still be noticed.
    ui->Run(3);
    EXPECT_EQ(Panel(), nullptr) << "nineteen taps open nothing";
    EXPECT_EQ(page->m_TwoPanel->m_ClickVersionBtnNum, 19);
    ASSERT_TRUE(Click("VersionBtn"));
    ASSERT_NE(Panel(), nullptr);
    EXPECT_TRUE(ui->RunUntilOpen(Panel()));
    EXPECT_EQ(page->m_TwoPanel->m_ClickVersionBtnNum, 0);
    ASSERT_TRUE(Click("DebugBackBtn"));
    EXPECT_FALSE(DebugOpen());

    // The count survives leaving the sub-page and the settings page.
    ClickTimes("VersionBtn", 12);
    ASSERT_TRUE(Click("AboutBackBtn"));
    page->OnShowPanel(false);
    page->OnShowPanel(true);
    // Showing the page again starts on its first sub-page, so the about sub-page has to be entered
    // once more to reach the version line.
    ASSERT_TRUE(Click("AboutUsBtn"));
    ClickTimes("VersionBtn", 7);
    // 12 taps before leaving and 7 after make 19, so one more opens it. The panel from the first
    // opening still exists here, which is why this asks whether it is open and not whether it is
    // null.
    EXPECT_FALSE(DebugOpen());
    ASSERT_TRUE(Click("VersionBtn"));
    EXPECT_TRUE(DebugOpen());
}

TEST_F(DebugTest, EachFieldShowsAndEditsItsOwnTuningValueOfTheCar) {
    GameDataMgr* level = GameDataMgr::Instance();
    const auto& bindings = DebugPanel::Bindings();
    // Distinct starting values, so a field bound to the wrong value shows.
    for (size_t i = 0; i < bindings.size(); ++i) (level->*(bindings[i].set))(0.25f + static_cast<float>(i));
    // Opened only after the values are set, since the field texts are compared with them below.
    DebugPanel* panel = OpenByTaps();
    ASSERT_NE(panel, nullptr);
    // Must stay in the order of the bindings and hold a name for each: the loops use one index for
    // both.
    const char* names[] = {"CarUpAnimSpeed",       "CarDownAnimSpeed", "CarMoveSpeed",
                           "CarDragMinDis",        "CarRotationSpeed", "CarRotationReturnSpeed",
                           "CarRotationToZeroTime"};
    for (size_t i = 0; i < bindings.size(); ++i) {
        SCOPED_TRACE(names[i]);
        engine::InputField* field = panel->m_Ctrl->*(bindings[i].field);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->GetGameObject().GetName(), names[i]);
        EXPECT_EQ(field->GetText(), DebugPanel::FormatValue(0.25f + static_cast<float>(i)));
        // Filling in the field texts must not write a changed value back to the car.
        EXPECT_EQ((level->*(bindings[i].get))(), 0.25f + static_cast<float>(i)) << "read back unchanged";
    }
    for (size_t i = 0; i < bindings.size(); ++i) {
        SCOPED_TRACE(names[i]);
        ASSERT_TRUE((panel->m_Ctrl->*(bindings[i].field))->SubmitText(std::to_string(10 + i) + ".5"));
        // After each edit all values are checked, not just the edited one. With i = 1 the text is
        // "11.5": values 0 and 1 must read 10.5 and 11.5, while value 2 still reads 2.25. These
        // fractions are exact in a float, so plain equality works.
        for (size_t j = 0; j < bindings.size(); ++j)
            EXPECT_EQ((level->*(bindings[j].get))(),
                      j <= i ? 10.5f + static_cast<float>(j) : 0.25f + static_cast<float>(j))
                << names[j];
    }
}

TEST_F(DebugTest, AClearedOrUnreadableFieldStoresZeroUntilANumberIsTyped) {
    GameDataMgr* level = GameDataMgr::Instance();
    DebugPanel* panel = OpenByTaps();
    ASSERT_NE(panel, nullptr);
    engine::InputField* move = panel->m_Ctrl->CarMoveSpeed;
    ASSERT_TRUE(move->SubmitText(""));
    EXPECT_EQ(level->CarMoveSpeed(), 0.0f);
    // Each append changes the value at once, without a submit: the text becomes "1", then "1.25".
    ASSERT_TRUE(move->AppendText("1"));
    ASSERT_TRUE(move->AppendText(".25"));
    EXPECT_EQ(level->CarMoveSpeed(), 1.25f);
    // "1.25x" is rejected as a whole: neither the leading number nor the previous value is kept.
    ASSERT_TRUE(move->AppendText("x"));
    EXPECT_EQ(level->CarMoveSpeed(), 0.0f);
}

TEST_F(DebugTest, ReopeningDoesNotDoubleTheListenersAndClosedFieldsChangeNothing) {
    DebugPanel* panel = OpenByTaps();
    ASSERT_NE(panel, nullptr);
    engine::InputField* move = panel->m_Ctrl->CarMoveSpeed;
    // Counted while the panel is open, so its own listener is included. Closing must remove
    // exactly that one and leave the others on the field.
    const size_t wired = move->onValueChanged.GetListenerCount();
    ASSERT_TRUE(Click("DebugBackBtn"));
    move->SetText("7");
    EXPECT_NE(GameDataMgr::Instance()->CarMoveSpeed(), 7.0f) << "a closed panel listens to nothing";
    EXPECT_EQ(move->onValueChanged.GetListenerCount(), wired - 1);

    // The same panel object comes back, so the field pointer taken earlier still applies. Wiring
    // that was added on opening but not removed on closing would raise the count here.
    ASSERT_EQ(OpenByTaps(), panel);
    EXPECT_EQ(move->onValueChanged.GetListenerCount(), wired);
    ASSERT_TRUE(move->SubmitText("3"));
    EXPECT_EQ(GameDataMgr::Instance()->CarMoveSpeed(), 3.0f);
    ASSERT_TRUE(Click("DebugBackBtn")) << "one back listener closes it once";
    EXPECT_FALSE(DebugOpen());
}

TEST(DebugPanelText, ValuesReadBackExactlyAndOnlyFiniteDecimalsParse) {
    // The comparison is exact. The smallest value, 1e-7, would come back as 0 from a format with
    // six fixed decimals.
    for (float v : {0.3f, 0.001f, 0.15f, 100.0f, 0.0f, -2.5f, 1e-7f})
        EXPECT_EQ(DebugPanel::ParseValue(DebugPanel::FormatValue(v)), v) << DebugPanel::FormatValue(v);
    EXPECT_EQ(DebugPanel::FormatValue(0.3f), "0.3");
    // Spaces around the number and a single sign are accepted, but the rest must be one number to
    // its end: "1.2.3" does not yield 1.2. "1e99" is well formed but too large for a float, so it
    // gives no value rather than infinity.
    const std::pair<const char*, std::optional<float>> cases[] = {
        {" 2.5 ", 2.5f},         {"+3", 3.0f},          {"-1", -1.0f},
        {"1e-3", 0.001f},        {".5", 0.5f},          {"", std::nullopt},
        {"  ", std::nullopt},    {"-", std::nullopt},   {"abc", std::nullopt},
        {"1.2.3", std::nullopt}, {"1,5", std::nullopt}, {"++1", std::nullopt},
        {"inf", std::nullopt},   {"nan", std::nullopt}, {"1e99", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(DebugPanel::ParseValue(text), expected) << '"' << text << '"';
}

}  // namespace
}  // namespace CarGame
