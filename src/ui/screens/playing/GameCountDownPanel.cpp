/*
 * Counts three seconds down with one repeating TimeMgr task and swaps a single image's sprite on
 * each tick. OnShow resets the count and the task; OnCountDown shows the next digit, or removes
 * the task and broadcasts OnGameCountdownFinished. The task is found again by binding the same
 * object and method, so adding and removing must use the same pair.
 */
#include "ui/screens/playing/GameCountDownPanel.h"

#include "audio_fx/EffectsAudioMgr.h"
#include "engine/ui/Image.h"
#include "foundation/EventManager.h"
#include "foundation/TimeMgr.h"

namespace CarGame {

GameCountDownPanel::GameCountDownPanel() {
    Ref("m_Image", &m_Image);
}

void GameCountDownPanel::OnShow() {
    // Must precede ShowSprite: until the paths are resolved the sprite list is empty and no digit
    // would be drawn.
    ResolveSprites();
    m_Time = 3;
    ShowSprite(2);
    if (EffectsAudioMgr* audio = EffectsAudioMgr::Instance()) audio->Play(GlobalEnum::EffectAudioType::ReviveCountDown);
    // A second showing (another pause) starts again from 3 with a single timer.
    const Action<> tick = Action<>::Bind(this, &GameCountDownPanel::OnCountDown);
    TimeMgr* time = TimeMgr::Instance();
    if (time == nullptr) return;
    // Loops until RemoveTask reports nothing left; a leftover task would make the count run too
    // fast.
    while (time->RemoveTask(tick)) {
    }
    time->AddTask(1.0f, true, tick, false);
}

// From 3 the ticks give 2 (sprite 1), 1 (sprite 0), then 0, which ends the countdown.
void GameCountDownPanel::OnCountDown() {
    --m_Time;
    if (m_Time <= 0) {
        if (TimeMgr* time = TimeMgr::Instance())
            time->RemoveTask(Action<>::Bind(this, &GameCountDownPanel::OnCountDown));
        EventManager::OnGameCountdownFinished.BroadCastEvent();
        return;
    }
    if (EffectsAudioMgr* audio = EffectsAudioMgr::Instance()) audio->Play(GlobalEnum::EffectAudioType::ReviveCountDown);
    ShowSprite(m_Time - 1);
}

void GameCountDownPanel::OnDisable() {
    // The task names this object; it must not outlive it.
    if (TimeMgr* time = TimeMgr::Instance())
        time->RemoveTask(Action<>::Bind(this, &GameCountDownPanel::OnCountDown));
    PlayingSubPanel::OnDisable();
}

void GameCountDownPanel::ShowSprite(int index) {
    m_ShownSprite = index;
    if (m_Image == nullptr || index < 0 || index >= static_cast<int>(m_CountDownSpriteList.size())) return;
    m_Image->sprite = m_CountDownSpriteList[static_cast<size_t>(index)];
}

// Clearing the paths makes later calls return at once instead of appending the digits again. A
// missing image adds a null, which keeps the other digits at their indices.
void GameCountDownPanel::ResolveSprites() {
    if (m_SpritePaths.empty()) return;
    for (engine::Image* image : FindAll<engine::Image>(m_SpritePaths))
        m_CountDownSpriteList.push_back(image == nullptr ? nullptr : image->sprite);
    m_SpritePaths.clear();
}

engine::UiLayoutLoader::ComponentReader GameCountDownPanel::LayoutReader() {
    UIWidgetLayout<GameCountDownPanel> layout = PathLayout<GameCountDownPanel>({"m_Image"});
    layout.Int("m_Time", [](GameCountDownPanel& p, int v) { p.m_Time = v; });
    return WithPathList<GameCountDownPanel>(layout.Reader(), "m_CountDownSpriteList",
                                            [](GameCountDownPanel& p, std::vector<std::string> paths) {
                                                p.m_SpritePaths = std::move(paths);
                                            });
}

}  // namespace CarGame
