// A UI scene with the widgets' layout readers, a player record (effect sounds on) and a
// way to place a layout snippet on a screen-overlay canvas and to count click sounds.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "audio_fx/EffectsAudioMgr.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/UiLayoutLoader.h"
#include "progress/PlayerDataMgr.h"
#include "ui/UiSceneFixture.h"
#include "ui/framework/UISceneBuilder.h"

namespace CarGame::uitest {

class WidgetFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ui = std::make_unique<UiScene>(QUORRAND_TEST_SHARE_DIR "/assets");
        PlayerDataMgr::Instance()->OnInit("");
    }
    void TearDown() override { ui.reset(); }

    // Builds the children (a JSON list of layout objects) under a full-screen canvas.
    engine::GameObject* Place(const std::string& children) {
        const std::string text = R"({ "name": "Screen", "components": [
            { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
            { "type": "Canvas" } ], "children": )" +
                                 children + "}";
        engine::UiLayoutLoader::Result r =
            engine::UiLayoutLoader::LoadFromText(text, UISceneBuilder::LayoutOptions(nullptr), "widgets");
        EXPECT_TRUE(r.Ok()) << r.error;
        if (!r.Ok()) return nullptr;
        engine::GameObject* root = ui->Scene().Instantiate(r.prefab);
        ui->Run(1);
        return root;
    }

    // Effect sources now playing the click clip.
    int ClickSounds() {
        engine::GameObject* audio = ui->Scene().Find("EffectsAudioMgr");
        if (audio == nullptr) return 0;
        int n = 0;
        for (const auto& c : audio->GetComponents())
            if (auto* s = dynamic_cast<engine::AudioSource*>(c.get()))
                n += s->IsPlaying() && s->GetClip() != nullptr && s->GetClip()->GetName() == "5" ? 1 : 0;
        return n;
    }

    std::unique_ptr<UiScene> ui;
};

}  // namespace CarGame::uitest
