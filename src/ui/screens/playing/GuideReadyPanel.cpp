/*
 * Runs a two-step start screen: each showing logs the song, goes back to the guide picture and
 * writes the song's title, the play button swaps the picture for the start button, and that one
 * broadcasts OnReadyGame.
 */
#include "ui/screens/playing/GuideReadyPanel.h"

#include "content/NetworkManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/EventManager.h"
#include "platform/VelbriskADManager.h"
#include "progress/PlayerDataMgr.h"
#include "ui/widgets/UIButton.h"

namespace CarGame {

GuideReadyPanel::GuideReadyPanel() {
    // The references are still null here, so their addresses are handed over; each name must match
    // one in LayoutReader's list.
    Ref("StartBtn", &StartBtn);
    Ref("PlayBtn", &PlayBtn);
    Ref("MusicNameText", &MusicNameText);
    Ref("BestNumText", &BestNumText);
    Ref("GuideRect", &GuideRect);
    OnClick(&PlayBtn, [this] { OnSetSate(1); });
    OnClick(&StartBtn, [this] { OnStartGame(); });
}

void GuideReadyPanel::OnShow() {
    NetworkManager::OnLogEvent("Show_inGame", {{"song_id", PlayerDataMgr::Instance()->CurPlayMusicId()}});
    OnSetSate(0);
    WriteSongTitle(MusicNameText, BestNumText);
}

// Any value other than 0 or 1 hides both pieces.
void GuideReadyPanel::OnSetSate(int state) {
    SetShown(GuideRect, state == 0);
    SetShown(StartBtn, state == 1);
}

void GuideReadyPanel::OnStartGame() {
    if (VelbriskADManager* ads = VelbriskADManager::instance) ads->CancelSplashView();
    PlayerDataMgr* player = PlayerDataMgr::Instance();
    NetworkManager::OnLogEvent("Click_ToPlay",
                               {{"song_id", player->CurPlayMusicId()}, {"skin_id", player->CurCarId()}});
    // Nothing is hidden here: PlayingPanel answers this event with State::None, which hides this
    // panel.
    EventManager::OnReadyGame.BroadCastEvent();
}

engine::UiLayoutLoader::ComponentReader GuideReadyPanel::LayoutReader() {
    return PathLayout<GuideReadyPanel>({"StartBtn", "PlayBtn", "MusicNameText", "BestNumText", "GuideRect"})
        .Reader();
}

}  // namespace CarGame
