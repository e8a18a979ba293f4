// The settings page through its packaged layout: which sub-page shows, the three switches
// written to the save and drawn by their setting, the music switch pausing the song
// preview, and the documents opened from the about sub-page.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "audio_fx/MusicAudioData.h"
#include "audio_fx/MusicAudioMgr.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/EventManager.h"
#include "menus_settings/SettingsFixture.h"
#include "support/LogCapture.h"
#include "ui/widgets/ButtonTransition.h"

namespace CarGame {
namespace {

namespace fs = std::filesystem;
using settingstest::SettingsTest;

// Clicks the settings page's buttons by name and compares three things: what the page draws, what
// the saved record holds and which addresses were opened. The two helpers read a switch's look
// from the scales of its two pictures, and the switch tests hold that look against the stored
// setting. The page is already showing when a test starts, so tests about drawing hide and show it
// again to force a fresh start. The last test builds a second host with its own share folder,
// leaving the fixture's untouched.
bool ShowsSelected(const ButtonTransition* b) {
    // Exactly one picture may be visible, at scale 1, with the other at 0. A missing switch or
    // picture gives false, so the test fails instead of crashing.
    return b != nullptr && b->m_SelectedRect != nullptr && b->m_NormalRect != nullptr &&
           b->m_SelectedRect->GetTransform().GetLocalScale().x == 1.0f &&
           b->m_NormalRect->GetTransform().GetLocalScale().x == 0.0f;
}
bool ShowsNormal(const ButtonTransition* b) {
    // Not the opposite of ShowsSelected: with both pictures visible, or one missing, both helpers
    // give false. Tests therefore expect the wanted look to be true.
    return b != nullptr && b->m_SelectedRect != nullptr && b->m_NormalRect != nullptr &&
           b->m_SelectedRect->GetTransform().GetLocalScale().x == 0.0f &&
           b->m_NormalRect->GetTransform().GetLocalScale().x == 1.0f;
}

TEST_F(SettingsTest, ShowingStartsOnTheFirstSubPageAndTheTwoSubPagesLeadToEachOther) {
    EXPECT_TRUE(OnFirstPage());
    EXPECT_FALSE(Click("VersionBtn")) << "the about sub-page's buttons are hidden";

    ASSERT_TRUE(Click("AboutUsBtn"));
    EXPECT_TRUE(OnAboutPage());
    EXPECT_FALSE(Click("VibrationBtn")) << "the first sub-page's buttons are hidden";
    ASSERT_TRUE(Click("AboutBackBtn"));
    EXPECT_TRUE(OnFirstPage());

    // Leaving the page on the about sub-page: it comes back on the first.
    ASSERT_TRUE(Click("AboutUsBtn"));
    page->OnShowPanel(false);
    EXPECT_FALSE(page->GetGameObject().ActiveSelf());
    EXPECT_FALSE(Click("RateBtn"));
    // A hidden page does not follow the switch notification.
    EventManager::OnOpenSettingPanelSwitchNotify.BroadCastEvent(SettingPanel::kFirstPage);
    // The about sub-page is still the active one, so the notification sent while hidden was
    // ignored. The return to the first sub-page comes from showing the page again.
    EXPECT_TRUE(page->m_TwoPanel->GetGameObject().ActiveSelf());
    page->OnShowPanel(true);
    EXPECT_TRUE(OnFirstPage());

    const std::vector<std::string> events = Events();
    // One event comes from the showing before the test body and one from the second showing above.
    // Moving between sub-pages adds none.
    EXPECT_EQ(std::count(events.begin(), events.end(), "Show_Settings"), 2) << "once per showing";
}

// Ties together the names one switch goes by, which do not match each other: MusicBtn is stored as
// OpenSound and drawn by m_SoundEffectBtn, while EffectsBtn is stored as OpenEffectSound and drawn
// by m_HittingSoundBtn.
struct SwitchCase {
    const char* button;
    const char* saveKey;
    bool (PlayerDataMgr::*setting)() const;
    ButtonTransition* SettingOnePanel::*field;
};

TEST_F(SettingsTest, EachSwitchFlipsItsOwnSettingInTheSaveAndShowsTheNewValue) {
    const SwitchCase cases[] = {
        {"VibrationBtn", "OpenVibrate", &PlayerDataMgr::OpenVibrate, &SettingOnePanel::m_VibrationBtn},
        {"MusicBtn", "OpenSound", &PlayerDataMgr::IsOpenSound, &SettingOnePanel::m_SoundEffectBtn},
        {"EffectsBtn", "OpenEffectSound", &PlayerDataMgr::IsOpenEffectSound,
         &SettingOnePanel::m_HittingSoundBtn},
    };
    PlayerDataMgr* player = PlayerDataMgr::Instance();
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.button);
        const ButtonTransition* look = page->m_OnePanel->*(c.field);
        const bool before = (player->*(c.setting))();
        // The steps below expect off after the first click and on after the second, so a setting
        // that starts off would turn every check around.
        ASSERT_TRUE(before) << "a new player has every setting on";
        EXPECT_TRUE(ShowsSelected(look));
        // Taken before the click, as the baseline for the two switches that must not move.
        const nlohmann::json initial = SavedRecord();

        ASSERT_TRUE(Click(c.button));
        nlohmann::json saved = SavedRecord();
        EXPECT_EQ(saved[c.saveKey], 0);
        EXPECT_TRUE(ShowsNormal(look));
        // Cases are told apart by address, so the clicked switch is skipped and the other two are
        // compared.
        for (const SwitchCase& other : cases)
            if (&other != &c) {
                EXPECT_EQ(saved[other.saveKey], initial[other.saveKey]) << other.saveKey << " unchanged";
            }

        // The second click also puts the setting back on, so the next case starts with everything
        // on again.
        ASSERT_TRUE(Click(c.button));
        EXPECT_EQ(SavedRecord()[c.saveKey], 1);
        EXPECT_TRUE(ShowsSelected(look));
    }
}

TEST_F(SettingsTest, ShowingThePageDrawsEachSwitchFromTheStoredSetting) {
    PlayerDataMgr* player = PlayerDataMgr::Instance();
    // Changed through the player data and not by clicks, so no button handler redraws the
    // switches. Two go off and music stays on, a mix that a page drawing all switches alike would
    // fail.
    player->OnSetVibrate();
    player->OnSetEffectSound();
    page->OnShowPanel(false);
    page->OnShowPanel(true);
    EXPECT_TRUE(ShowsNormal(page->m_OnePanel->m_VibrationBtn));
    EXPECT_TRUE(ShowsSelected(page->m_OnePanel->m_SoundEffectBtn));
    EXPECT_TRUE(ShowsNormal(page->m_OnePanel->m_HittingSoundBtn));
}

TEST_F(SettingsTest, TheMusicSwitchPausesThePlayingPreviewAndResumesIt) {
    // The chosen song's id has to match the name of the clip added below, as the switch acts on
    // the preview of the current song.
    PlayerDataMgr::Instance()->OnChangePlayMusicId(11);
    MusicAudioMgr* music = MusicAudioMgr::Instance();
    // One second of silence, 8000 samples at 8000 Hz in one channel, so no song file is needed.
    music->OnAddMusic(engine::AudioClip::FromSamples("11", 8000, 1, std::vector<float>(8000, 0.0f)), true);
    music->Play("11", true);
    // Looks the song up anew on each call and counts a missing entry or source as not playing, so
    // it holds no pointer across the clicks.
    auto previewPlaying = [&] {
        auto it = music->NameToLoopAudioDatas().find("11");
        return it != music->NameToLoopAudioDatas().end() && it->second->AudioSource() != nullptr &&
               it->second->AudioSource()->IsPlaying();
    };
    ASSERT_TRUE(previewPlaying());
    ASSERT_TRUE(Click("MusicBtn"));
    EXPECT_FALSE(previewPlaying());
    EXPECT_FALSE(PlayerDataMgr::Instance()->IsOpenSound());
    ASSERT_TRUE(Click("MusicBtn"));
    EXPECT_TRUE(previewPlaying());
}

TEST_F(SettingsTest, TheAboutSubPageShowsTheAppVersion) {
    ASSERT_TRUE(Click("AboutUsBtn"));
    ui->Run(1);
    ASSERT_NE(page->m_TwoPanel->serlisetext, nullptr);
    // Compared with the app's own version value, so a new version number needs no change here.
    EXPECT_EQ(page->m_TwoPanel->serlisetext->text, std::string(sdk::DeviceTools::AppVersion()));
}

TEST_F(SettingsTest, ThePolicyAndTermsButtonsOpenTheDocumentsShippedWithTheGame) {
    ASSERT_TRUE(Click("AboutUsBtn"));
    const std::pair<const char*, const char*> cases[] = {
        {"PolicyBtn", "docs/privacy-policy.md"},
        {"TermsBtn", "docs/terms-of-use.md"},
    };
    // Made absolute and normalised because the addresses are compared as text, where a relative
    // path or a leftover ".." would not match.
    const fs::path share = fs::absolute(QUORRAND_TEST_SHARE_DIR).lexically_normal();
    for (const auto& [button, document] : cases) {
        SCOPED_TRACE(button);
        const size_t before = Opened().size();
        ASSERT_TRUE(Click(button));
        // Stops the test if nothing was opened, since taking the last entry of an empty list is
        // undefined.
        ASSERT_EQ(Opened().size(), before + 1);
        const std::string& address = Opened().back();
        const fs::path expected = share / document;
        EXPECT_EQ(address, "file://" + expected.generic_string());
        std::ifstream in(expected);
        std::string heading;
        std::getline(in, heading);
        // Searching backwards from position 0 can only match at the very start. A missing or empty
        // file leaves the heading empty, so this fails for it as well.
        EXPECT_EQ(heading.rfind("# ", 0), 0u) << "a document of our own is there: " << heading;
    }
}

// A share folder whose name needs escaping, with or without the documents.
TEST_F(SettingsTest, DocumentAddressesAreEscapedAndAMissingDocumentOpensNothing) {
    const fs::path share = folder->Path() / "my share";
    // Puts a file in the assets folder but none in docs, which gives the missing-document case
    // first.
    folder->Write("my share/assets/README.md", "assets");
    // Documents are looked up beside the assets folder, not inside it: assets in "my
    // share/assets/" means documents in "my share/docs/".
    engine::HeadlessHost other(engine::HeadlessConfig{.assetsDir = (share / "assets").string() + "/"});

    // Has to start before the calls below, whose message about the missing file it collects.
    testing_support::LogCapture log;
    EXPECT_EQ(SettingTwoPanel::DocumentAddress(other.GetScene(), "docs/privacy-policy.md"), "");
    EXPECT_FALSE(SettingTwoPanel::OpenDocument(other.GetScene(), "docs/privacy-policy.md"));
    const std::string out = log.Take();
    EXPECT_NE(out.find("privacy-policy.md is missing"), std::string::npos) << out;
    EXPECT_TRUE(other.GetUrlOpener().GetOpened().empty());

    // The document appears while the same host is running, so the lookup must check the disk on
    // each call and not remember the earlier miss.
    folder->Write("my share/docs/privacy-policy.md", "# Privacy policy\n");
    const std::string address = SettingTwoPanel::DocumentAddress(other.GetScene(), "docs/privacy-policy.md");
    const std::string path = fs::absolute(share).lexically_normal().generic_string();
    std::string escaped;
    // Builds the expected text independently of the code under test: "my share" becomes
    // "my%20share", and the other characters are copied.
    for (char c : path) escaped += c == ' ' ? std::string("%20") : std::string(1, c);
    EXPECT_EQ(address, "file://" + escaped + "/docs/privacy-policy.md");
    EXPECT_TRUE(SettingTwoPanel::OpenDocument(other.GetScene(), "docs/privacy-policy.md"));
    // Exactly one entry: asking for the address opens nothing, and the failed attempt earlier left
    // nothing behind.
    EXPECT_EQ(other.GetUrlOpener().GetOpened(), std::vector<std::string>{address});
}

}  // namespace
}  // namespace CarGame
