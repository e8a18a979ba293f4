// The level's state that is not a scene object: the scene, scenery and prop tables, the
// current song and its chart, the run's counters with their events, the car's tuning
// values, and the one conversion between chart milliseconds and road distance.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "content/MusicData.h"
#include "content/MusicScore.h"
#include "content/PropTable.h"
#include "content/SceneResTable.h"
#include "content/SceneTable.h"
#include "foundation/Singleton.h"

namespace CarGame {

class GameDataMgr : public SingletonData<GameDataMgr> {
public:
    static constexpr int SpeedUpNeedNoteNum = 50;
    static constexpr int MaxReadyGameNum = 3;
    // Road speed when the song's tempo or the editor factor gives none.
    static constexpr float kFallbackMoveSpeed = 120.0f;

    // Tables (start-up) and the chart (song loading). Empty or unreadable text: the
    // logs and outcomes of each table.
    void OnInitSceneData(const std::string& content);
    void OnInitSceneResData(const std::string& content);
    void OnInitPropTableList(const std::string& content);
    void OnGetCurMusicScore(const std::string& content);
    // Where the chart meets the song's audio (its length in seconds): rows that start
    // more than kChartBeyondAudioSeconds after the audio ends are dropped, each logged.
    // A length of 0 or less (unknown) keeps every row.
    void FitChartToAudio(double audioSeconds);
    static constexpr double kChartBeyondAudioSeconds = 60.0;

    // Look-ups; none when absent.
    const SceneTable* OnGetSceneTableById(int id) const;
    const SceneResTable* OnGetSceneResTable(int id) const;
    const PropTable* GetPropTableById(int id) const;
    const std::optional<std::vector<PropTable>>& PropTableList() const { return m_PropTableList; }
    const std::vector<SceneTable>& SceneList() const { return m_SceneList; }
    const std::vector<SceneResTable>& ResTableList() const { return m_ResTableList; }

    // The scenery record for the next level: after the guide, list positions 1, 0, 1, ...
    const SceneResTable* OnGetSceneResTable();

    // The current song (from the music catalogue) and its chart.
    void OnChangeCurPlayMusicData(int id);
    void SetCurPlayMusicData(std::optional<MusicData> data) { m_CurPlayMusicData = std::move(data); }
    const std::optional<MusicData>& CurPlayMusicData() const { return m_CurPlayMusicData; }
    const std::optional<std::vector<MusicScore>>& CurPlayMusicScore() const { return m_CurPlayMusicScore; }
    // The chart's last row; none when there is no chart or it has no rows.
    const MusicScore* LastMusicScore() const;
    // The ID above which a row is one of the ending's platforms: the last row's ID, 0
    // without rows.
    int LastChartId() const;
    // Where the ending begins (ms): the latest start time of any row, whatever the rows'
    // order, 0 without rows. The ending's platforms, its road and the stage start from it.
    int LatestRowTime() const { return m_LatestRowTime; }

    // Chart timing: road units per second, and the conversions of a chart moment
    // (milliseconds) to a distance ahead of the car at the game clock, and back.
    float MoveSpeed() const;
    float GetPosX(int frameTime) const;
    int GetFrameTime(float posX) const;
    // Where a row stands at its time: where a car at its driving place (x -0.7) first
    // touches a prop of its lane (reach 0.5), so the car meets every prop on its beat.
    static constexpr float kBeatPosX = -0.2f;
    // The same conversions at a given clock and speed: the one place the formula lives.
    static float PosXAt(int frameTime, float gameTimer, float moveSpeed);
    static int FrameTimeAt(float posX, float gameTimer, float moveSpeed);
    static float MoveSpeedFor(float bpm, float propMoveSpeed);

    // Counters: each stores the value and broadcasts its event.
    // A fall also raises OnHeartLostNotify with the hearts left.
    void OnChangeHeartNum(int num);
    void OnChangeCarSpeed(int num);
    void OnChangeSpeedUpNum(int num);
    void OnChangeGameTotalScoreNum(int num);  // negative stores 0
    void OnChangeGameCupNum(int num);
    // A rise to a milestone also raises OnComboMilestoneNotify.
    void OnChangeGameCombeNum(int num);
    // 10, 25, 50, 100 and every 100 after.
    static bool IsComboMilestone(int combo);
    void OnChangeColorIndex();  // 0, 1, 2, 0, ...

    // Without a broadcast.
    void OnRestartColorIndex() { m_ChangeColorIndex = 0; }
    void OnChangeEndRoadLength(float length) { m_EndRoadLength = length; }
    void OnAddGoldNum(int num) { m_GoldNum = num; }
    void OnAddStoneNum(int num) { m_StoneNum = num; }
    void OnChangeReadyGameNum() { m_ReadyGameNum = m_ReadyGameNum < MaxReadyGameNum ? m_ReadyGameNum + 1 : 1; }
    void OnChangeCarUpSpeed(float v) { m_CarUpSpeed = v; }
    void OnChangeCarDownSpeed(float v) { m_CarDownSpeed = v; }
    void OnChangeEndingSpeedOffset(float v) { m_EndingSpeedOffset = v; }
    void OnChangeCarMoveSpeed(float v) { m_CarMoveSpeed = v; }
    void OnChangeCarMinDrag(float v) { m_CarMinDrag = v; }
    void OnChangeCarRotationSpeed(float v) { m_CarRotationSpeed = v; }
    void OnChangeCarReturnSpeed(float v) { m_CarReturnSpeed = v; }
    void OnChangeCarRotationToZeroTime(float v) { m_CarRotationToZeroTime = v; }

    int ChangeColorIndex() const { return m_ChangeColorIndex; }
    float EndRoadLength() const { return m_EndRoadLength; }
    int HeartNum() const { return m_HeartNum; }
    int CarSpeed() const { return m_CarSpeed; }
    int GoldNum() const { return m_GoldNum; }
    int StoneNum() const { return m_StoneNum; }
    int SpeedUpNum() const { return m_SpeedUpNum; }
    int GameTotalScoreNum() const { return m_GameTotalScoreNum; }
    int GameCupNum() const { return m_GameCupNum; }
    int GameCombeNum() const { return m_GameCombeNum; }
    int ReadyGameNum() const { return m_ReadyGameNum; }
    float CarUpSpeed() const { return m_CarUpSpeed; }
    float CarDownSpeed() const { return m_CarDownSpeed; }
    float EndingSpeedOffset() const { return m_EndingSpeedOffset; }
    float CarMoveSpeed() const { return m_CarMoveSpeed; }
    float CarMinDrag() const { return m_CarMinDrag; }
    float CarRotationSpeed() const { return m_CarRotationSpeed; }
    float CarReturnSpeed() const { return m_CarReturnSpeed; }
    float CarRotationToZeroTime() const { return m_CarRotationToZeroTime; }

    // List index of the scenery record chosen last.
    int i = 0;
    float m_EndingSpeedOffset = 1.0f;

private:
    friend class SingletonData<GameDataMgr>;
    GameDataMgr() = default;
    void FindLatestRowTime();

    std::vector<SceneTable> m_SceneList;
    std::vector<SceneResTable> m_ResTableList;
    std::optional<std::vector<PropTable>> m_PropTableList;
    std::optional<MusicData> m_CurPlayMusicData;
    std::optional<std::vector<MusicScore>> m_CurPlayMusicScore;
    int m_LatestRowTime = 0;
    int m_ChangeColorIndex = 0;
    float m_EndRoadLength = 0.0f;
    int m_HeartNum = 1;
    int m_CarSpeed = 100;
    int m_GoldNum = 0;
    int m_StoneNum = 0;
    int m_SpeedUpNum = 0;
    int m_GameTotalScoreNum = 0;
    int m_GameCupNum = 0;
    int m_GameCombeNum = 0;
    int m_ReadyGameNum = 0;
    float m_CarUpSpeed = 0.3f;
    float m_CarDownSpeed = 0.3f;
    float m_CarMoveSpeed = 0.5f;
    float m_CarMinDrag = 0.0f;
    float m_CarRotationSpeed = 0.15f;
    float m_CarReturnSpeed = 0.1f;
    float m_CarRotationToZeroTime = 0.001f;
};

}  // namespace CarGame
