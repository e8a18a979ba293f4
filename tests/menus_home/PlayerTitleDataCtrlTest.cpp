// The gold-and-stars bar: written when shown, rewritten on every change while shown, and
// deaf while hidden.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menus/PlayerTitleDataCtrl.h"
#include "progress/PlayerDataMgr.h"
#include "ui/UiSceneFixture.h"

namespace CarGame {
namespace {

// Follows a gold-and-stars bar through being shown, changed, hidden and shown again, comparing its
// texts with the player's totals at each step. The controller writes both texts when it becomes
// active and listens for changes until it is deactivated. Expected values are read from the player
// and not written as numbers, so the starting amounts do not matter.
TEST(PlayerTitleDataCtrl, FollowsGoldAndStarsOnlyWhileShown) {
    uitest::UiScene ui(QUORRAND_TEST_SHARE_DIR "/assets");
    PlayerDataMgr* player = PlayerDataMgr::Instance();
    player->OnInit("");
    player->OnGoldChange(40);

    engine::GameObject* bar = ui.Scene().CreateGameObject("Bar");
    // Inactive while it is being built, so the controller is not switched on before its two text
    // references are set.
    bar->SetActive(false);
    auto text = [&](const char* name) {
        engine::GameObject* o = ui.Scene().CreateGameObject(name, &bar->GetTransform());
        o->AddComponent<engine::RectTransform>();
        return o->AddComponent<engine::Text>();
    };
    engine::Text* gold = text("Gold");
    engine::Text* cups = text("Cups");
    auto* ctrl = bar->AddComponent<PlayerTitleDataCtrl>();
    ctrl->GoldText = gold;
    ctrl->CupText = cups;

    bar->SetActive(true);
    EXPECT_EQ(gold->text, std::to_string(player->Gold())) << "written when shown";
    EXPECT_EQ(cups->text, std::to_string(player->TotalStarNum()));

    player->OnGoldChange(25);
    EXPECT_EQ(gold->text, std::to_string(player->Gold())) << "each change rewrites it at once";
    // Two stars for the current song raise the total, and the bar must follow without a frame
    // being run.
    player->OnChangeMusicData(player->CurPlayMusicId(), 2, 100);
    EXPECT_EQ(cups->text, std::to_string(player->TotalStarNum()));

    bar->SetActive(false);
    // Copied before the change, because the player's gold will no longer match what the hidden bar
    // shows.
    const std::string shown = gold->text;
    player->OnGoldChange(5);
    EXPECT_EQ(gold->text, shown) << "hidden, it no longer listens";
    // The change made while hidden was missed, so being shown has to write the texts again and not
    // just resume listening.
    bar->SetActive(true);
    EXPECT_EQ(gold->text, std::to_string(player->Gold())) << "shown again, it catches up";
}

}  // namespace
}  // namespace CarGame
