// The packaged playing-screen layout wires every sub-panel reference, and a broken
// sub-panel entry refuses the layout with the field named.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/UiLayoutLoader.h"
#include "ui/framework/UISceneBuilder.h"
#include "ui_subpanels/SubPanelFixture.h"

namespace CarGame {
namespace {

using State = GlobalEnum::PlayingPanelState;

// Checks the layout from both sides: the packaged one must resolve its references in each
// sub-panel state, and small hand-written ones with a bad field must be refused. The first test
// relies on text printed to standard output as well as on the controller's pointers, while the
// second reads the loader's returned error.
class SubPanelLayoutTest : public uitest::SubPanelFixture {};

TEST_F(SubPanelLayoutTest, EveryStateShowsItsSubPanelWithEveryReferenceFound) {
    // Capturing begins before Open so that messages printed while the layout loads are caught
    // along with those from later state changes.
    testing::internal::CaptureStdout();
    PlayingPanel* p = Open();
    // The six different states here correspond to the six controller pointers checked below.
    for (State s : {State::GuideReady, State::Ready, State::Game, State::GamePause, State::GameFail,
                    State::GameCountDown, State::Game})
        p->OnPanelState(s);
    ui->Run(2);
    const std::string out = testing::internal::GetCapturedStdout();
    // These phrases must stay in step with the wording of the messages, because the check is for
    // their absence.
    EXPECT_EQ(out.find("nothing at"), std::string::npos) << out;
    EXPECT_EQ(out.find(" for a panel reference"), std::string::npos) << out;
    const PlayingPanelCtrl* c = p->m_Ctrl;
    EXPECT_NE(c->GuideReadyPanel, nullptr);
    EXPECT_NE(c->ReadyPanel, nullptr);
    EXPECT_NE(c->GamePanel, nullptr);
    EXPECT_NE(c->GamePausePanel, nullptr);
    EXPECT_NE(c->GameFailPanel, nullptr);
    EXPECT_NE(c->GameCountDownPanel, nullptr);
}

TEST_F(SubPanelLayoutTest, ABrokenEntryRefusesTheLayoutWithTheFieldNamed) {
    // Each row pairs a component entry with the field its error must mention; for example,
    // m_CountDownSpriteList is given a single string where a list belongs.
    const struct {
        const char* component;
        const char* named;
    } cases[] = {
        {R"({ "type": "GamePausePanel", "m_ContinueBtn": 3 })", "m_ContinueBtn"},
        {R"({ "type": "GameCountDownPanel", "m_CountDownSpriteList": "One" })", "m_CountDownSpriteList"},
        {R"({ "type": "GameFailPanel", "m_ProgressImageList": [1, 2] })", "m_ProgressImageList"},
        {R"({ "type": "GamePanel", "m_SpeedUpColor": "orange" })", "m_SpeedUpColor"},
        {R"({ "type": "CombeNum", "m_StartPosX": "wide" })", "m_StartPosX"},
        {R"({ "type": "ReadyPanel", "StartButton": "X" })", "StartButton"},
        {R"({ "type": "ReadyStorePanel", "StoreItem": 5 })", "StoreItem"},
        {R"({ "type": "StoreItem", "m_UseBtn": ["UseBtn"] })", "m_UseBtn"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.component);
        // The entry is wrapped in a minimal one-object layout, so the tested component is the only
        // one that can cause the refusal.
        engine::UiLayoutLoader::Result r = engine::UiLayoutLoader::LoadFromText(
            std::string(R"({ "name": "X", "components": [ )") + c.component + " ] }",
            UISceneBuilder::LayoutOptions(nullptr), "bad");
        EXPECT_FALSE(r.Ok());
        EXPECT_NE(r.error.find(c.named), std::string::npos) << r.error;
    }
}

}  // namespace
}  // namespace CarGame
