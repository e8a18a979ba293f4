// The playing screen opened from its packaged layout in a headless UI scene, with sinks
// that count the events its sub-panels raise.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiAutomation.h"
#include "foundation/EventManager.h"
#include "progress/PlayerDataMgr.h"
#include "ui/UiSceneFixture.h"
#include "ui/screens/playing/PlayingPanel.h"
#include "ui/screens/playing/PlayingPanelCtrl.h"

namespace CarGame::uitest {

// Counts one event's broadcasts (and keeps the states of the state switch) while alive.
struct EventLog {
    int readyGame = 0;
    int countdownFinished = 0;
    int revive = 0;
    std::vector<GlobalEnum::PlayingPanelState> switches;
    std::vector<std::unique_ptr<IRelease>> subs;

    EventLog() {
        subs.push_back(EventManager::OnReadyGame.Subscribe(Action<>::Bind(this, &EventLog::OnReady)));
        subs.push_back(
            EventManager::OnGameCountdownFinished.Subscribe(Action<>::Bind(this, &EventLog::OnCountdown)));
        subs.push_back(EventManager::OnReviveNotify.Subscribe(Action<>::Bind(this, &EventLog::OnRevive)));
        subs.push_back(EventManager::OnSwitchPlayingPanelState.Subscribe(
            Action<GlobalEnum::PlayingPanelState>::Bind(this, &EventLog::OnSwitch)));
    }
    ~EventLog() {
        for (auto& s : subs) s->Release();
    }
    void OnReady() { ++readyGame; }
    void OnCountdown() { ++countdownFinished; }
    void OnRevive() { ++revive; }
    void OnSwitch(GlobalEnum::PlayingPanelState s) { switches.push_back(s); }
};

class SubPanelFixture : public ::testing::Test {
protected:
    using State = GlobalEnum::PlayingPanelState;

    void SetUp() override {
        ui = std::make_unique<UiScene>(QUORRAND_TEST_SHARE_DIR "/assets");
        RegisterPlayingPanels(*ui->manager);
        PlayerDataMgr::Instance()->OnInit("");
    }
    void TearDown() override { ui.reset(); }

    // Opens the playing screen; a returning player starts at the ready screen, a new
    // one at the guide.
    PlayingPanel* Open(bool returning = true) {
        if (returning && PlayerDataMgr::Instance()->IsGuide()) PlayerDataMgr::Instance()->OnChangeGuideState();
        PlayingPanel* p = ui->manager->OpenPanel<PlayingPanel>();
        EXPECT_TRUE(ui->RunUntilOpen(p));
        EXPECT_NE(p->m_Ctrl, nullptr);
        return p;
    }

    ::testing::AssertionResult Click(const char* name) {
        engine::UiAutomation::ClickResult r = engine::UiAutomation::ClickByName(ui->Scene(), name);
        if (r) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << name << ": " << r.message;
    }

    // Effect sources now playing the countdown clip.
    int CountdownSounds() {
        engine::GameObject* audio = ui->Scene().Find("EffectsAudioMgr");
        if (audio == nullptr) return 0;
        int n = 0;
        for (const auto& c : audio->GetComponents())
            if (auto* s = dynamic_cast<engine::AudioSource*>(c.get()))
                n += s->IsPlaying() && s->GetClip() != nullptr && s->GetClip()->GetName() == "9" ? 1 : 0;
        return n;
    }

    static bool Shown(const engine::Component* c) {
        return c != nullptr && c->GetTransform().GetLocalScale().x == 1.0f;
    }

    std::unique_ptr<UiScene> ui;
};

}  // namespace CarGame::uitest
