/*
 * Runs the game scene from start-up loading through each level to its teardown, mostly as handlers
 * for EventManager events. OnMusicItemPlayGame opens the song loading screen, OnPreLoadGameRes
 * builds the level, and OnBeginGame starts the song and the run. While IsBeginGame is true,
 * AdvanceClock moves GameTimer by the song's heard position and derives the road's movement from
 * that same change, so chart, road and song share one time. Pausing or failing only clears
 * IsBeginGame and pauses the song, which lets OnRegainGameNotify go on from the kept GameTimer.
 * OnClearGameNotify zeroes the totals and takes the level down one controller after another.
 */
#include "game/flow/GameRoot.h"

#include <algorithm>
#include <cstdio>

#include "audio_fx/EffectsAudioMgr.h"
#include "audio_fx/EffectsMgr.h"
#include "audio_fx/MusicAudioMgr.h"
#include "content/NetworkManager.h"
#include "content/StoreDataMgr.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenManager.h"
#include "foundation/EventManager.h"
#include "foundation/GameSpriteCtrl.h"
#include "foundation/RendererTextureMgr.h"
#include "foundation/Tools.h"
#include "game/camera/CameraCtrl.h"
#include "game/car/CarCtrl.h"
#include "game/car/CarEntity.h"
#include "game/flow/GameDataMgr.h"
#include "game/props/PropCtrl.h"
#include "game/props/PropDoorEntity.h"
#include "game/road/RoadCtrl.h"
#include "game/road/SenceCtrl.h"
#include "menus/HomePanel.h"
#include "platform/VelbriskADManager.h"
#include "platform/VelbriskToolsManager.h"
#include "progress/PlayerDataMgr.h"
#include "ui/framework/UIConst.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UINotice.h"
#include "ui/screens/loading/LoadingPanel.h"
#include "ui/screens/loading/LoadingPanelParam.h"
#include "ui/screens/loading/MusicLoadingPanel.h"
#include "ui/screens/loading/MusicLoadingPanelParam.h"
#include "ui/screens/playing/PlayingPanel.h"

namespace CarGame {

double GameRoot::DiffSeconds(GameClock::TimePoint startTime, GameClock::TimePoint endTime) {
    // Fractional seconds are kept, and the result is negative when endTime lies before startTime.
    return std::chrono::duration<double>(endTime - startTime).count();
}

void GameRoot::Awake() {
    engine::Application& app = GetScene().GetApplication();
    // Set before anything else because the frame rate and the preview target's size below depend
    // on it. The limit is inclusive: a device reporting exactly 2400 MB counts as small and runs
    // at 30 frames a second.
    IsSmallMemory = app.GetSystemMemorySizeMB() <= kSmallMemoryMB;
    // Vertical sync off: the frame-rate target alone paces the game.
    app.SetVSyncCount(0);
    app.SetTargetFrameRate(IsSmallMemory ? 30 : 60);
    app.SetMultiTouchEnabled(false);
    // The shared car-preview target: smaller on small-memory devices.
    if (RendererTextureMgr* rt = RendererTextureMgr::Instance())
        IsSmallMemory ? rt->OnCreateRt(512, 320) : rt->OnCreateRt(1024, 640);
    // The clock is read once here; from then on Update counts the value down itself.
    secondSpan = GameClock::SecondsUntilNextLocalMidnight(GameClock::Now());
}

void GameRoot::OnEnable() {
    // Each handler added here has its removal in OnDisable. A new subscription needs both, or the
    // event would keep a binding to this object after it is disabled.
    EventManager::OnBeginGame.AddEventHandler(Action<>::Bind(this, &GameRoot::OnBeginGame));
    EventManager::OnEndGame.AddEventHandler(Action<>::Bind(this, &GameRoot::OnEndGame));
    EventManager::OnGameFail.AddEventHandler(Action<>::Bind(this, &GameRoot::OnGameFail));
    EventManager::OnApplicationPauseNotify.AddEventHandler(Action<>::Bind(this, &GameRoot::OnGamePause));
    EventManager::OnMusicItemPlayGame.AddEventHandler(
        Action<int>::Bind(this, &GameRoot::OnMusicItemPlayGame));
    EventManager::OnClearGameNotify.AddEventHandler(Action<>::Bind(this, &GameRoot::OnClearGameNotify));
    EventManager::OnRegainGameNotify.AddEventHandler(Action<>::Bind(this, &GameRoot::OnRegainGameNotify));
    EventManager::OnCreateStageNotify.AddEventHandler(Action<>::Bind(this, &GameRoot::OnCreateStageNotify));
}

void GameRoot::OnDisable() {
    EventManager::OnBeginGame.RemoveEventHandler(Action<>::Bind(this, &GameRoot::OnBeginGame));
    EventManager::OnEndGame.RemoveEventHandler(Action<>::Bind(this, &GameRoot::OnEndGame));
    EventManager::OnGameFail.RemoveEventHandler(Action<>::Bind(this, &GameRoot::OnGameFail));
    EventManager::OnApplicationPauseNotify.RemoveEventHandler(Action<>::Bind(this, &GameRoot::OnGamePause));
    EventManager::OnMusicItemPlayGame.RemoveEventHandler(
        Action<int>::Bind(this, &GameRoot::OnMusicItemPlayGame));
    EventManager::OnClearGameNotify.RemoveEventHandler(Action<>::Bind(this, &GameRoot::OnClearGameNotify));
    EventManager::OnRegainGameNotify.RemoveEventHandler(Action<>::Bind(this, &GameRoot::OnRegainGameNotify));
    EventManager::OnCreateStageNotify.RemoveEventHandler(
        Action<>::Bind(this, &GameRoot::OnCreateStageNotify));
}

void GameRoot::Start() {
    IsBeginGame = false;
    // With the option off, neither the loading screen nor the two NetworkManager callbacks below
    // are set up.
    if (!m_StartUpLoading) return;
    NetworkManager* net = NetworkManager::Instance();
    UIManager* ui = UIManager::Instance();
    if (net == nullptr || ui == nullptr) return;  // the scene is being torn down
    // A start-up that cannot complete says so on the loading screen.
    net->onStartUpFailed = [](const std::string& reason) {
        if (UIManager* m = UIManager::Instance())
            if (LoadingPanel* panel = m->GetPanel<LoadingPanel>()) panel->ShowStartUpError(reason);
    };
    // A level whose song and every other song failed to load goes back home (the notice
    // has said why).
    net->onSongLoadFailed = [](const std::string&) {
        if (UIManager* m = UIManager::Instance())
            if (MusicLoadingPanel* panel = m->GetPanel<MusicLoadingPanel>();
                panel != nullptr && m->IsOpen(panel))
                panel->ReturnHome();
    };
    auto param = std::make_shared<LoadingPanelParam>();
    param->OpenAction = [] {
        if (NetworkManager* n = NetworkManager::Instance()) n->OnInint();
    };
    // Start-up continues from here: the day check and the choice of first screen wait until the
    // loading screen runs its close action.
    param->CloseAction = [this] { AfterStartUpLoading(); };
    ui->OpenPanel<LoadingPanel>(param);
}

void GameRoot::AfterStartUpLoading() {
    PlayerDataMgr* player = PlayerDataMgr::Instance();
    const std::string today = GameClock::FormatLocalDay(GameClock::Now());
    // A player with no recorded day counts as arriving on a new one. The test is for a different
    // day, not a later one, so a device date set back also renews the daily song and zeroes the
    // reward count.
    if (!player->LastLoginDay() || *player->LastLoginDay() != today) {
        player->OnChangeDailyMusicId();
        player->OnChangeLastLoginDay(today);
        player->OnChangeShowInterGetRewardNum(0);
    }
    // A player still in the guide goes straight to the current song's loading screen; the return
    // keeps the home screen from opening as well.
    if (player->IsGuide()) {
        OnMusicItemPlayGame(player->CurPlayMusicId());
        return;
    }
    // The home screen, which asks for the "launch" splash advert once it has opened.
    HomePanel::Open([] {
        if (VelbriskADManager* ads = VelbriskADManager::instance)
            ads->ShowSplashView(VelbriskADManager::PlacementLaunch);
    });
}

void GameRoot::Update() {
    const float dt = GetScene().GetTime().GetDeltaTime();
    if (IsBeginGame) {
        // The clock moves before the broadcast so that progress listeners read this frame's
        // GameTimer, and the ending check then judges the same value.
        AdvanceClock();
        EventManager::OnUpdateGameProgress.BroadCastEvent();
        CheckEndingReached();
    }
    Timer += dt;
    // The countdown runs in menus and levels alike, and stops broadcasting once secondSpan is no
    // longer above zero.
    if (Timer >= 1.0f && secondSpan > 0.0) {
        secondSpan -= 1.0;
        Timer = 0.0f;
        EventManager::OnCntTimeNotity.BroadCastEvent(GameClock::FormatHms(secondSpan));
    }
    if (!IsBeginGame) ShowTapEffects();
}

void GameRoot::AdvanceClock() {
    const engine::Time& time = GetScene().GetTime();
    // The frame number makes repeated calls harmless: the first caller in a frame moves the clock,
    // and later ones leave GameTimer and RoadDistance as they are.
    if (!IsBeginGame || m_ClockFrame == time.GetFrameCount()) return;
    m_ClockFrame = time.GetFrameCount();
    double target = 0.0;
    // target holds a usable position only when following is true; otherwise it is still 0.
    const bool following = SongTarget(target);
    const double before = GameTimer;
    if (m_WaitingForSong && following) {
        // Until the heard position passes the one noted by WaitForSong, the clock stands still.
        // The road step is zeroed too, or FrameRoadStep would hand out the previous frame's
        // movement again.
        if (SongSource()->GetHeardTime() <= m_HeardAtStart) {
            m_FrameRoadStep = 0.0f;
            return;
        }
        // The song has started to be heard: the clock starts where it is.
        m_WaitingForSong = false;
        // The clock never steps back here. Starting from 0 with 0.05 s heard and a 20 ms offset it
        // jumps to 0.03; with a 100 ms offset the target is -0.05 and it stays at 0.
        GameTimer = std::max(GameTimer, target);
    } else {
        // Also reached when the song stops playing during the wait. Dropping the wait lets the
        // clock go on without a song instead of holding the level still.
        m_WaitingForSong = false;
        GameTimer = m_SongClock.Advance(GameTimer, time.GetFrameDeltaTime(), following, target);
    }
    // The step comes from how far the clock really moved, not from the frame's length. At 15 units
    // a second, a clock move of 0.02 s gives 0.3 units, including any correction made toward the
    // song.
    m_FrameRoadStep = static_cast<float>(GameDataMgr::Instance()->MoveSpeed() * (GameTimer - before));
    RoadDistance += m_FrameRoadStep;
}

float GameRoot::FrameRoadStep() {
    // Moving pieces may update before this root does, so the clock is brought up to date first.
    // Outside a run the stored step is left over from the last active frame, hence the 0.
    AdvanceClock();
    return IsBeginGame ? m_FrameRoadStep : 0.0f;
}

// A run that begins or resumes holds its clock until the song is heard to move (the next
// frame's start without a sound card, the first buffer with one): the two start together.
void GameRoot::WaitForSong() {
    // Cleared first so that a level whose song is not playing gets no wait and its clock runs at
    // once.
    m_WaitingForSong = false;
    const engine::AudioSource* source = SongSource();
    if (source == nullptr) return;
    m_WaitingForSong = true;
    // The baseline is the position right after the song was started or moved, so callers must do
    // that before calling WaitForSong.
    m_HeardAtStart = source->GetHeardTime();
}

const engine::AudioSource* GameRoot::SongSource() const {
    const MusicAudioMgr* music = MusicAudioMgr::Instance();
    // The name is empty until the first run begins, so no song is followed before then.
    if (music == nullptr || m_SongName.empty()) return nullptr;
    const auto& songs = music->NameToAudioDatas();
    const auto it = songs.find(m_SongName);
    if (it == songs.end()) return nullptr;
    const engine::AudioSource* source = it->second->AudioSource();
    // The source must be playing this entry's own clip; the position of any other clip would pull
    // the chart clock to the wrong place.
    if (source == nullptr || !source->IsPlaying() || source->GetClip() != it->second->Clip()) return nullptr;
    return source;
}

bool GameRoot::SongTarget(double& target) const {
    const engine::AudioSource* source = SongSource();
    if (source == nullptr) return false;
    // The offset is in milliseconds: 10.0 s heard with an offset of 50 gives a target of 9.95 s.
    // SongLead adds the same offset, so the two cancel when a song starts.
    target = source->GetHeardTime() - PlayerDataMgr::Instance()->AudioOffsetMs() / 1000.0;
    return true;
}

double GameRoot::SongLead() const {
    engine::AudioSystem* audio = GetScene().GetService<engine::AudioSystem>();
    // Without an audio system the latency counts as 0 and only the player's offset remains. The
    // sum can be negative when the offset is.
    const double latency = audio != nullptr ? audio->GetMixer().GetOutputLatency() : 0.0;
    return latency + PlayerDataMgr::Instance()->AudioOffsetMs() / 1000.0;
}

float GameRoot::EndingDeadline() const {
    const GameDataMgr* data = GameDataMgr::Instance();
    // For example, a latest row at 60000 ms and an ending of 30 units at 15 units a second give 60
    // + 2 + 3 = 65 s. The road speed is a divisor, so it must not be zero.
    return static_cast<float>(data->LatestRowTime()) / 1000.0f + data->EndRoadLength() / data->MoveSpeed() +
           kEndingSafetyMarginSeconds;
}

void GameRoot::OnCreateStageNotify() {
    // Disarms the safety net that OnPreLoadGameRes armed; from here CheckEndingReached does
    // nothing until another level is built.
    m_AwaitingEnding = false;
}

// A level whose car never meets the ending (a fault elsewhere) would run for ever: past
// the time the ending should have been met, the final jump is begun here.
void GameRoot::CheckEndingReached() {
    if (!m_EndingSafetyNet || !m_AwaitingEnding) return;
    const float deadline = EndingDeadline();
    if (GameTimer <= deadline) return;
    // Cleared before acting so that the ending is forced once per level; otherwise each later
    // frame would begin the jump again.
    m_AwaitingEnding = false;
    char reason[192];
    std::snprintf(reason, sizeof reason, "时钟%.2f秒已过终点应到时间%.2f秒，终跳仍未开始，现在开始终跳",
                  GameTimer, deadline);
    Tools::Debug(GlobalEnum::DebugColor::Red, reason);
    CarEntity* car = m_CarCtrl != nullptr ? m_CarCtrl->m_CurCarEntify : nullptr;
    if (car != nullptr) {
        const GameDataMgr* data = GameDataMgr::Instance();
        // The jump is given the ending's length as seconds at the road's speed, the same term that
        // EndingDeadline adds.
        car->StartFinalJump(data->EndRoadLength() / data->MoveSpeed());
        return;
    }
    // No car to jump: the level ends where it is.
    if (MusicAudioMgr* music = MusicAudioMgr::Instance()) music->StopAll();
    // This event reaches OnEndGame below, which ends the run. The song is stopped beforehand
    // because that handler does not touch it.
    EventManager::OnEndGame.BroadCastEvent();
    EventManager::OnSwitchPlayingPanelState.BroadCastEvent(GlobalEnum::PlayingPanelState::CloseToSettlement);
}

void GameRoot::ShowTapEffects() {
    const engine::Input* input = GetScene().GetService<engine::Input>();
    if (input == nullptr || input->GetTouchCount() == 0) return;
    EffectsMgr* effects = EffectsMgr::Instance();
    if (effects == nullptr) return;
    for (int t = 0; t < input->GetTouchCount(); ++t) {
        const engine::Touch touch = input->GetTouch(t);
        // Only the start and end of a touch matter; moving or resting fingers change nothing.
        if (touch.phase == engine::TouchPhase::Began) {
            effects->StopEffects(GlobalEnum::EffectsType::UiClick);
        } else if (touch.phase == engine::TouchPhase::Ended) {
            UIManager* ui = UIManager::Instance();
            engine::Camera* camera = ui != nullptr ? ui->GetCamera() : nullptr;
            if (camera == nullptr) continue;
            // The screen point is converted through the UI camera, and only x and y are kept,
            // which places the ripple on the z = 0 plane.
            const engine::Vector3 world =
                camera->ScreenToWorldPoint({touch.position.x, touch.position.y, 0.0f});
            effects->PlayEffects(GlobalEnum::EffectsType::UiClick, 99, {world.x, world.y, 0.0f}, false);
        }
    }
}

namespace {
// The level's song is addressed by the current song id in decimal.
std::string CurrentSongName() {
    // Read afresh on each call, whereas m_SongName keeps the value from the start of the run.
    // Pausing and resuming use this one and the clock uses the other, so the current song id must
    // not change during a run.
    return std::to_string(PlayerDataMgr::Instance()->CurPlayMusicId());
}
}  // namespace

void GameRoot::OnBeginGame() {
    // GameTimer and RoadDistance are not zeroed here; within this class only OnClearGameNotify
    // does that, so a new level relies on the previous one having been cleared.
    IsBeginGame = true;
    m_SongClock.Reset();
    m_SongName = CurrentSongName();
    MusicAudioMgr* music = MusicAudioMgr::Instance();
    // Without a music manager no song source can be found, and AdvanceClock runs on frame time
    // alone.
    if (music == nullptr) return;
    // A song cannot start before its first sample, so a negative lead becomes 0: 0.02 s of latency
    // with an offset of -50 ms would otherwise give -0.03.
    const double lead = std::max(0.0, SongLead());
    const auto it = music->NameToAudioDatas().find(m_SongName);
    if (it == music->NameToAudioDatas().end()) {
        music->Resume(m_SongName, static_cast<float>(lead));
    } else {
        // Playback is started first and then moved to the lead; WaitForSong follows both so that
        // its baseline includes the move.
        music->Play(m_SongName, false);
        // Heard from its start as the clock starts: what is still in the device's queue
        // when the clock reads 0 is skipped.
        if (lead > 0.0 && it->second->AudioSource() != nullptr)
            it->second->AudioSource()->SetTime(static_cast<float>(lead));
    }
    WaitForSong();
}

void GameRoot::OnRegainGameNotify() {
    // GameTimer and the song clock are left alone. A run held at 42.0 s with a lead of 0.1 s asks
    // for the song at 42.1 s, and the chart goes on from 42.0.
    IsBeginGame = true;
    // The song goes back to where the clock will hear it, so chart and song stay aligned.
    if (MusicAudioMgr* music = MusicAudioMgr::Instance())
        music->Resume(CurrentSongName(), static_cast<float>(GameTimer + SongLead()));
    WaitForSong();
}

void GameRoot::OnGamePause() {
    // Clearing the flag is enough to stop the level's movement: AdvanceClock returns early and
    // FrameRoadStep gives 0.
    IsBeginGame = false;
    if (MusicAudioMgr* music = MusicAudioMgr::Instance()) music->Pauce(CurrentSongName());
}

void GameRoot::OnGameFail() {
    // The same state as a pause, with GameTimer kept, so OnRegainGameNotify can continue a failed
    // run from where it stopped.
    IsBeginGame = false;
    if (MusicAudioMgr* music = MusicAudioMgr::Instance()) music->Pauce(CurrentSongName());
}

void GameRoot::OnEndGame() {
    IsBeginGame = false;
}

void GameRoot::OnPreLoadGameRes(const std::function<void()>& action) {
    // Nothing may be allocated during a run: effect clips and their sources, and the
    // tween slots of the car's flights, the camera's views and the screens, exist first.
    if (EffectsAudioMgr* effects = EffectsAudioMgr::Instance()) effects->Preload();
    // The door pictures and the native tools object: looked up here rather than at the
    // first door or vibration of the run.
    GameSpriteCtrl::Instance();
    PropDoorEntity::ResetLevelLog();
    VelbriskToolsManager::Prepare();
    if (auto* tweens = GetScene().GetService<engine::TweenManager>()) tweens->Reserve(512, 64);
    GameDataMgr* data = GameDataMgr::Instance();
    data->OnChangeEndingSpeedOffset(1.0f);
    // Armed while the level is built, though the check first runs once IsBeginGame is set.
    m_AwaitingEnding = true;
    const SceneResTable* resTable = data->OnGetSceneResTable();
    // The scene row is looked up by the scenery row's id, so it is skipped when there is no
    // scenery row.
    const SceneTable* sceneTable = resTable != nullptr ? data->OnGetSceneTableById(resTable->id) : nullptr;
    if (resTable == nullptr || sceneTable == nullptr) {
        // The tables must hold a scene row for every scenery row; without one there is no
        // level to build.
        Tools::Debug(GlobalEnum::DebugColor::Red, "关卡场景数据缺失，无法创建关卡");
    } else {
        if (m_SenceCtrl != nullptr) m_SenceCtrl->OnInit(*resTable);
        if (m_RoadCtrl != nullptr) m_RoadCtrl->OnInit(*sceneTable);
    }
    // Props, car and camera are set up even when the scene tables are missing, and action still
    // runs at the end, so loading is not left waiting for it.
    if (m_PropCtrl != nullptr) m_PropCtrl->OnInit();
    if (m_CarCtrl != nullptr) m_CarCtrl->OnInit(PlayerDataMgr::Instance()->CurCarId());
    StoreDataMgr::Instance()->ClearRandomList();
    if (m_CameraCtrl != nullptr) m_CameraCtrl->OnInit();
    if (action) action();
}

void GameRoot::OnClearGameNotify() {
    // RoadDistance is the sum of the clock's moves, so both go back to zero together.
    GameTimer = 0.0;
    RoadDistance = 0.0;
    m_AwaitingEnding = false;
    // Each step starts when the previous one has finished.
    TearDownScenery();
}

void GameRoot::TearDownScenery() {
    // Each teardown step hands the next one over as its completion callback, in the order scenery,
    // road, props, car, camera. A controller that is not set is passed over by calling the next
    // step directly, so the chain does not break there.
    if (m_SenceCtrl != nullptr)
        m_SenceCtrl->OnDestroyObj(Action<>::Bind(this, &GameRoot::TearDownRoad));
    else
        TearDownRoad();
}

void GameRoot::TearDownRoad() {
    if (m_RoadCtrl != nullptr)
        m_RoadCtrl->OnDestroyObj(Action<>::Bind(this, &GameRoot::TearDownProps));
    else
        TearDownProps();
}

void GameRoot::TearDownProps() {
    if (m_PropCtrl != nullptr)
        m_PropCtrl->OnDestroyObj(Action<>::Bind(this, &GameRoot::TearDownCar));
    else
        TearDownCar();
}

void GameRoot::TearDownCar() {
    if (m_CarCtrl != nullptr)
        m_CarCtrl->OnDestroyObj(Action<>::Bind(this, &GameRoot::ResetCamera));
    else
        ResetCamera();
}

void GameRoot::ResetCamera() {
    // The same OnInit that level building uses puts the camera back for the next level.
    if (m_CameraCtrl != nullptr) m_CameraCtrl->OnInit();
}

void GameRoot::OnMusicItemPlayGame(int musicId) {
    UIManager* ui = UIManager::Instance();
    if (ui == nullptr) return;
    if (MusicAudioMgr* music = MusicAudioMgr::Instance()) {
        // Both one-shot and looping music stop before the loading screen opens, so the level's
        // song does not start over the menu's.
        music->StopAll();
        music->StopAllLoop();
    }
    auto param = std::make_shared<MusicLoadingPanelParam>();
    // musicId is captured by value because the panel may run this after the handler has returned.
    // The player's current id and the song data are set before loading starts, since
    // CurrentSongName and the level's setup read them later.
    param->OpenAction = [musicId] {
        PlayerDataMgr::Instance()->OnChangePlayMusicId(musicId);
        GameDataMgr::Instance()->OnChangeCurPlayMusicData(musicId);
        if (NetworkManager* net = NetworkManager::Instance()) net->OnLoadMusic(musicId);
    };
    param->CloseAction = [this] {
        if (UIManager* m = UIManager::Instance()) m->OpenPanel<PlayingPanel>();
        if (m_CarCtrl != nullptr) m_CarCtrl->OnCarEntranceAnim();
    };
    ui->OpenPanel<MusicLoadingPanel>(param);
}

void GameRoot::SaveData() {
    // The result can be dropped because SaveProgress has already told the player about a failure.
    SaveProgress();
}

bool GameRoot::SaveProgress() {
    PlayerDataMgr* player = PlayerDataMgr::Instance();
    // Empty player data counts as success and is tested first, so this path never writes an empty
    // state over an existing save.
    if (player->PlayerDataIsEmpty() || player->SaveData()) return true;
    UINotice::Show(SaveFailedNotice(player->LastSaveFailure()));
    return false;
}

std::string GameRoot::SaveFailedNotice(const std::string& failure) {
    return "Progress could not be saved: " + failure + " \u2014 it is kept and will be saved again";
}

void GameRoot::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) return;
    // During a run the broadcast pauses the game through OnGamePause before the save; in the menus
    // only the save happens.
    if (IsBeginGame) EventManager::OnApplicationPauseNotify.BroadCastEvent();
    SaveData();
}

void GameRoot::OnApplicationPause(bool pauseStatus) {
    if (pauseStatus) {
        // Sent to the background: the splash advert when the app comes back.
        if (VelbriskADManager* ads = VelbriskADManager::instance)
            ads->ShowSplashView(VelbriskADManager::PlacementStart);
        return;
    }
    // Reached on coming back to the foreground. If losing focus has already paused the run,
    // IsBeginGame is false and no second pause is sent.
    if (IsBeginGame) EventManager::OnApplicationPauseNotify.BroadCastEvent();
}

void GameRoot::OnApplicationQuit() {
    SaveData();
}

}  // namespace CarGame
