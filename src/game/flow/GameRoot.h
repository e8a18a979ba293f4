// The root manager of the game scene: device settings at creation, the game clock that a
// level runs on, the level's life-cycle handlers, the midnight countdown, and focus,
// background and quit handling.
#pragma once

#include <functional>
#include <string>

#include "foundation/GameClock.h"
#include "foundation/Singleton.h"
#include "game/flow/SongClock.h"

namespace engine {
class AudioSource;
}

namespace CarGame {

class SenceCtrl;
class RoadCtrl;
class PropCtrl;
class CarCtrl;
class CameraCtrl;

class GameRoot : public Singleton<GameRoot> {
public:
    // Scene references, wired by the scene builder as the controllers exist.
    SenceCtrl* m_SenceCtrl = nullptr;
    RoadCtrl* m_RoadCtrl = nullptr;
    PropCtrl* m_PropCtrl = nullptr;
    CarCtrl* m_CarCtrl = nullptr;
    CameraCtrl* m_CameraCtrl = nullptr;

    // A run is active and the clock runs.
    bool IsBeginGame = false;
    // Time gathered toward the next tick of the midnight countdown.
    float Timer = 0.0f;
    // The game clock (the chart clock): seconds of running play since the run began. While
    // the song plays it follows the song's heard position (SongClock), less the player's
    // audio offset.
    double GameTimer = 0.0;
    // Road units the road has moved toward the car this run: the road's speed integrated
    // over the chart clock, so a slewed or snapped clock moves the road and props too.
    double RoadDistance = 0.0;
    // Seconds left until the next local midnight.
    double secondSpan = 0.0;
    // Speed of the scenery's moving buildings.
    float SceneBuildingMoveSpeed = 10.0f;
    // Scale of every prop and road speed: a 120 BPM song's road moves at 0.5 s x 30 = 15
    // units a second, two road segments a second, so on a phone-shaped screen the 5 s of
    // props ahead stretch well past the horizon and a note reaches the car about a beat
    // and a half after it comes into clear view.
    float PropMoveSpeed = 30.0f;
    // The device has at most 2400 MB of memory.
    bool IsSmallMemory = false;
    // Open the start-up loading screen on the first frame (off only in tests of one part).
    bool m_StartUpLoading = true;
    // The flow's guarantee that a level ends: once the clock is past EndingDeadline() and
    // the final jump has not begun, it is begun (off only in tests that show a level
    // ends by itself).
    bool m_EndingSafetyNet = true;

    static constexpr int kSmallMemoryMB = 2400;
    // Seconds of slack past the time the ending should have been met.
    static constexpr float kEndingSafetyMarginSeconds = 3.0f;

    // The game clock by which the level should have met its ending: the latest row, the
    // ending's length at the road's speed, and the margin.
    float EndingDeadline() const;
    // How the chart clock has kept to the song this run.
    const SongClock& GetSongClock() const { return m_SongClock; }
    // Seconds the song is put ahead of the chart clock when it starts or resumes, so the
    // sample heard as the clock runs on is the clock's: the device's output latency and
    // the player's audio offset.
    double SongLead() const;
    // Moves the chart clock and the road distance on for this frame, once a frame while a
    // run is active, whichever asks first (this root's Update or a moving piece).
    void AdvanceClock();
    // Road units the road moves toward the car this frame.
    float FrameRoadStep();

    // Writes the save file.
    void SaveData();
    // Writes the save file; when that fails, the player is told why in a notice (the
    // progress stays in memory and the next save point tries again). False then.
    static bool SaveProgress();
    // The words of that notice for a failure said in PlayerDataMgr::LastSaveFailure.
    static std::string SaveFailedNotice(const std::string& failure);
    // Builds the level's scene in its fixed order, then calls action (the last step of
    // song loading).
    void OnPreLoadGameRes(const std::function<void()>& action);
    // After start-up loading (the loading screen's close action): the day check, then the
    // first song for a new player, else the home screen.
    void AfterStartUpLoading();

    // The span from start to end in seconds.
    static double DiffSeconds(GameClock::TimePoint startTime, GameClock::TimePoint endTime);

    // Level life-cycle handlers.
    void OnBeginGame();
    void OnRegainGameNotify();
    void OnGamePause();
    void OnGameFail();
    void OnEndGame();
    void OnClearGameNotify();
    void OnMusicItemPlayGame(int musicId);
    void OnCreateStageNotify();

private:
    // The safety net's check, each frame of a run.
    void CheckEndingReached();

    // The level's teardown, one step after another.
    void TearDownScenery();
    void TearDownRoad();
    void TearDownProps();
    void TearDownCar();
    void ResetCamera();

    // A level built here has not begun its final jump yet: the safety net watches it.
    bool m_AwaitingEnding = false;
    // Where the chart should be by the song: false when the level's song is not playing.
    bool SongTarget(double& target) const;
    // The level's song's source while it plays, else null.
    const engine::AudioSource* SongSource() const;
    void WaitForSong();

    SongClock m_SongClock;
    long long m_ClockFrame = -1;  // the frame the clock last moved in
    float m_FrameRoadStep = 0.0f;
    bool m_WaitingForSong = false;
    double m_HeardAtStart = 0.0;
    std::string m_SongName;  // the level's song, named when the run begins

protected:
    // The tap ripple of the menus: stopped when a touch begins, shown where it ends.
    void ShowTapEffects();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool pauseStatus) override;
    void OnApplicationQuit() override;
};

}  // namespace CarGame
