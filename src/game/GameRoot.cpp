/*
 * Keeps the run clock and a countdown to local midnight, and saves the player's data when the game
 * loses focus or quits. Awake sets up the device first: frame rate, touch mode and the preview
 * texture's size. Afterwards events switch IsBeginGame on and off, and Update reads it each frame
 * to decide whether the run clock moves and progress is broadcast. Losing focus during a run
 * broadcasts the pause notice, which comes back through OnGamePause and stops the clock.
 */
#include "game/GameRoot.h"

#include "foundation/EventManager.h"
#include "foundation/RendererTextureMgr.h"
#include "progress/PlayerDataMgr.h"
#include "foundation/Tools.h"

namespace CarGame {

double GameRoot::DiffSeconds(GameClock::TimePoint startTime, GameClock::TimePoint endTime) {
    return std::chrono::duration<double>(endTime - startTime).count();
}

void GameRoot::Awake() {
    engine::Application& app = GetScene().GetApplication();
    // Set before the lines that read it: it picks both the frame rate and the texture size.
    IsSmallMemory = app.GetSystemMemorySizeMB() <= kSmallMemoryMB;
    // Vertical sync off: the frame-rate target alone paces the game.
    app.SetVSyncCount(0);
    app.SetTargetFrameRate(IsSmallMemory ? 30 : 60);
    app.SetMultiTouchEnabled(false);
    // The shared car-preview target: smaller on small-memory devices.
    if (RendererTextureMgr* rt = RendererTextureMgr::Instance())
        IsSmallMemory ? rt->OnCreateRt(512, 320) : rt->OnCreateRt(1024, 640);
    secondSpan = GameClock::SecondsUntilNextLocalMidnight(GameClock::Now());
}

void GameRoot::OnEnable() {
    EventManager::OnBeginGame.AddEventHandler(Action<>::Bind(this, &GameRoot::OnBeginGame));
    EventManager::OnEndGame.AddEventHandler(Action<>::Bind(this, &GameRoot::OnEndGame));
    EventManager::OnGameFail.AddEventHandler(Action<>::Bind(this, &GameRoot::OnGameFail));
    EventManager::OnApplicationPauseNotify.AddEventHandler(Action<>::Bind(this, &GameRoot::OnGamePause));
    EventManager::OnMusicItemPlayGame.AddEventHandler(Action<int>::Bind(this, &GameRoot::OnMusicItemPlayGame));
    EventManager::OnClearGameNotify.AddEventHandler(Action<>::Bind(this, &GameRoot::OnClearGameNotify));
    EventManager::OnRegainGameNotify.AddEventHandler(Action<>::Bind(this, &GameRoot::OnRegainGameNotify));
}

// Removal works by equality: every Bind here must name the same object and method as its partner
// in OnEnable, or that handler stays registered.
void GameRoot::OnDisable() {
    EventManager::OnBeginGame.RemoveEventHandler(Action<>::Bind(this, &GameRoot::OnBeginGame));
    EventManager::OnEndGame.RemoveEventHandler(Action<>::Bind(this, &GameRoot::OnEndGame));
    EventManager::OnGameFail.RemoveEventHandler(Action<>::Bind(this, &GameRoot::OnGameFail));
    EventManager::OnApplicationPauseNotify.RemoveEventHandler(Action<>::Bind(this, &GameRoot::OnGamePause));
    EventManager::OnMusicItemPlayGame.RemoveEventHandler(Action<int>::Bind(this, &GameRoot::OnMusicItemPlayGame));
    EventManager::OnClearGameNotify.RemoveEventHandler(Action<>::Bind(this, &GameRoot::OnClearGameNotify));
    EventManager::OnRegainGameNotify.RemoveEventHandler(Action<>::Bind(this, &GameRoot::OnRegainGameNotify));
}

void GameRoot::Start() { IsBeginGame = false; }

void GameRoot::Update() {
    const float dt = GetScene().GetTime().GetDeltaTime();
    if (IsBeginGame) {
        GameTimer += dt;
        // GameTimer has already moved, so a handler that reads it sees this frame's time.
        EventManager::OnUpdateGameProgress.BroadCastEvent();
    }
    Timer += dt;
    // One notice about every second, not one a frame; they stop once secondSpan is used up.
    if (Timer >= 1.0f && secondSpan > 0.0) {
        secondSpan -= 1.0;
        Timer = 0.0f;
        EventManager::OnCntTimeNotity.BroadCastEvent(GameClock::FormatHms(secondSpan));
    }
}

void GameRoot::OnBeginGame() { IsBeginGame = true; }

void GameRoot::OnRegainGameNotify() { IsBeginGame = true; }

// GameTimer is kept: a run paused at 42 s goes on from 42 s after OnRegainGameNotify. Neither that
// handler nor OnBeginGame resets the clock, which is left to OnClearGameNotify.
void GameRoot::OnGamePause() { IsBeginGame = false; }

void GameRoot::OnGameFail() { IsBeginGame = false; }

void GameRoot::OnEndGame() { IsBeginGame = false; }

void GameRoot::OnClearGameNotify() { GameTimer = 0.0f; }

void GameRoot::OnMusicItemPlayGame(int musicId) {
    Tools::Debug(GlobalEnum::DebugColor::Normal, "OnMusicItemPlayGame: " + std::to_string(musicId));
}

void GameRoot::SaveData() { PlayerDataMgr::Instance()->SaveData(); }

void GameRoot::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) return;
    if (IsBeginGame) EventManager::OnApplicationPauseNotify.BroadCastEvent();
    // Saved whether or not a run is active.
    SaveData();
}

void GameRoot::OnApplicationPause(bool pauseStatus) {
    if (!pauseStatus && IsBeginGame) EventManager::OnApplicationPauseNotify.BroadCastEvent();
}

void GameRoot::OnApplicationQuit() { SaveData(); }

}  // namespace CarGame
