/*
 * Holds the level's data between loading and play: table texts are parsed into lists that the
 * look-ups search by id, and the chart together with the current song feeds the conversions
 * between time and road position. The chart must be loaded before it is fitted to the audio, and
 * both steps recompute the latest row time. The conversions read the song's tempo and the GameRoot
 * values on each call, so their results follow the game clock. The counter setters store first and
 * broadcast afterwards, so a handler that reads the counter back gets the new value.
 */
#include "game/flow/GameDataMgr.h"

#include <algorithm>

#include "content/MusicListDataMgr.h"
#include "content/TableParser.h"
#include "foundation/EventManager.h"
#include "foundation/GameConfig.h"
#include "foundation/Saturating.h"
#include "foundation/Tools.h"
#include "game/flow/GameRoot.h"
#include "progress/PlayerDataMgr.h"

namespace CarGame {

namespace {
constexpr auto kRed = GlobalEnum::DebugColor::Red;

// Linear search; with duplicate ids the first row wins. The pointer leads into the vector itself,
// so it must not be kept after that list is reloaded.
template <class Row>
const Row* FindById(const std::vector<Row>& rows, int id) {
    for (const Row& r : rows)
        if (r.id == id) return &r;
    return nullptr;
}
}  // namespace

// An unreadable text is handled like the empty one: the parser has logged why.
void GameDataMgr::OnInitSceneData(const std::string& content) {
    auto rows = TableParser::Parse<SceneTable>("scene", content);
    // On failure the return leaves the list loaded earlier in place.
    if (!rows) {
        Tools::Debug(kRed, "场景资源数据获取失败");
        return;
    }
    m_SceneList = std::move(*rows);
}

void GameDataMgr::OnInitSceneResData(const std::string& content) {
    auto rows = TableParser::Parse<SceneResTable>("ScenesResTable", content);
    if (!rows) {
        Tools::Debug(kRed, "场景资源数据获取失败");
        return;
    }
    m_ResTableList = std::move(*rows);
}

void GameDataMgr::OnInitPropTableList(const std::string& content) {
    // Unlike the scene lists, a failed parse here replaces the earlier table with none, and
    // GetPropTableById then returns null for every id.
    m_PropTableList = TableParser::Parse<PropTable>("prop", content);
    if (!m_PropTableList) Tools::Debug(kRed, "道具数据出错");
}

void GameDataMgr::OnGetCurMusicScore(const std::string& content) {
    // A bad row is skipped with its index; the rest of the chart still plays.
    m_CurPlayMusicScore = TableParser::ParseRows<MusicScore>("chart", content);
    if (!m_CurPlayMusicScore) Tools::Debug(kRed, "关卡乐谱获取失败");
    // Runs after a failed parse too, so the previous chart's latest time doesn't survive; it
    // becomes 0.
    FindLatestRowTime();
}

void GameDataMgr::FitChartToAudio(double audioSeconds) {
    // Written as a negated comparison so that a NaN length also keeps every row.
    if (!m_CurPlayMusicScore || !(audioSeconds > 0.0)) return;
    // For 180 s of audio the limit is 240 s: a row starting at 240000 ms stays, one at 240001 ms
    // goes.
    const double lastStartMs = (audioSeconds + kChartBeyondAudioSeconds) * GameConfig::MillisecondsToSeconds;
    std::vector<MusicScore>& rows = *m_CurPlayMusicScore;
    const auto beyond = [&](const MusicScore& row) { return static_cast<double>(row.st) > lastStartMs; };
    for (const MusicScore& row : rows) {
        if (!beyond(row)) continue;
        Tools::Debug(kRed, "乐谱行ID" + std::to_string(row.ID) + "开始于" + std::to_string(row.st) +
                               "毫秒，晚于音频结束" + std::to_string(static_cast<int>(kChartBeyondAudioSeconds)) +
                               "秒之后，已跳过");
    }
    rows.erase(std::remove_if(rows.begin(), rows.end(), beyond), rows.end());
    // The row with the latest start may have just been erased.
    FindLatestRowTime();
}

void GameDataMgr::FindLatestRowTime() {
    m_LatestRowTime = 0;
    if (m_CurPlayMusicScore && !m_CurPlayMusicScore->empty()) {
        // Starting from the first row instead of 0 gives the true maximum even if every start time
        // is negative.
        m_LatestRowTime = m_CurPlayMusicScore->front().st;
        for (const MusicScore& row : *m_CurPlayMusicScore)
            m_LatestRowTime = std::max(m_LatestRowTime, row.st);
    }
}

const SceneTable* GameDataMgr::OnGetSceneTableById(int id) const {
    const SceneTable* t = FindById(m_SceneList, id);
    if (t == nullptr) Tools::Debug(kRed, "id" + std::to_string(id) + "的场景表中不存在。");
    return t;
}

const SceneResTable* GameDataMgr::OnGetSceneResTable(int id) const {
    const SceneResTable* t = FindById(m_ResTableList, id);
    if (t == nullptr) Tools::Debug(kRed, "id" + std::to_string(id) + "的场景资源数据不存在。");
    return t;
}

const SceneResTable* GameDataMgr::OnGetSceneResTable() {
    // The switch happens before the look-up, so the returned record is the one i names afterwards.
    // During the guide i stays as it is, and values other than 0 and 1 are never switched.
    if (!PlayerDataMgr::Instance()->IsGuide()) {
        if (i == 1)
            i = 0;
        else if (i == 0)
            i = 1;
    }
    Tools::Debug(kRed, "随机场景randomIndex==" + std::to_string(i));
    const SceneResTable* t =
        i >= 0 && static_cast<size_t>(i) < m_ResTableList.size() ? &m_ResTableList[static_cast<size_t>(i)] : nullptr;
    if (t == nullptr) Tools::Debug(kRed, "随机场景数据失败");
    return t;
}

void GameDataMgr::OnChangeCurPlayMusicData(int id) {
    const MusicData* data = MusicListDataMgr::Instance()->GetMusicDataById(id);
    // An unknown id clears the current song, and MoveSpeed then works with a tempo of 0.
    m_CurPlayMusicData = data ? std::optional<MusicData>(*data) : std::nullopt;
}

const PropTable* GameDataMgr::GetPropTableById(int id) const {
    return m_PropTableList ? FindById(*m_PropTableList, id) : nullptr;
}

const MusicScore* GameDataMgr::LastMusicScore() const {
    if (!m_CurPlayMusicScore || m_CurPlayMusicScore->empty()) return nullptr;
    // Last in list order, which need not be the row with the latest start. The pointer is invalid
    // once the chart is reloaded or rows are erased.
    return &m_CurPlayMusicScore->back();
}

int GameDataMgr::LastChartId() const {
    const MusicScore* last = LastMusicScore();
    return last != nullptr ? last->ID : 0;
}

// With a factor of 100, 120 bpm gives 0.5 * 100 = 50 units per second and 60 bpm gives 100. A
// tempo of 0 or less counts as a beat of 0.5 s.
float GameDataMgr::MoveSpeedFor(float bpm, float propMoveSpeed) {
    // Seconds per beat (60 / bpm, not bpm / 60): a slower song moves the road faster.
    const float beat = bpm > 0.0f ? 60.0f / bpm : 0.5f;
    const float speed = beat * propMoveSpeed;
    // Keeps the result above zero, which FrameTimeAt needs because it divides by the speed.
    return speed > 0.0f ? speed : kFallbackMoveSpeed;
}

// A row at 3000 ms with the clock at 2 s and speed 50 stands at (3 - 2) * 50 - 0.2 = 49.8. A row
// whose time has passed lies below kBeatPosX.
float GameDataMgr::PosXAt(int frameTime, float gameTimer, float moveSpeed) {
    return (static_cast<float>(frameTime) / static_cast<float>(GameConfig::MillisecondsToSeconds) - gameTimer) *
               moveSpeed +
           kBeatPosX;
}

// Undoes PosXAt step by step: 49.8 at the same clock and speed gives (50 / 50 + 2) s, or 3000 ms.
// The speed must not be 0.
int GameDataMgr::FrameTimeAt(float posX, float gameTimer, float moveSpeed) {
    return Saturating::FromFloat(((posX - kBeatPosX) / moveSpeed + gameTimer) *
                                 static_cast<float>(GameConfig::MillisecondsToSeconds));
}

float GameDataMgr::MoveSpeed() const {
    const float bpm = m_CurPlayMusicData ? m_CurPlayMusicData->bpm : 0.0f;
    GameRoot* root = GameRoot::Instance();
    // Without a GameRoot the factor is 0, which ends in kFallbackMoveSpeed.
    return MoveSpeedFor(bpm, root != nullptr ? root->PropMoveSpeed : 0.0f);
}

float GameDataMgr::GetPosX(int frameTime) const {
    GameRoot* root = GameRoot::Instance();
    return PosXAt(frameTime, root != nullptr ? root->GameTimer : 0.0f, MoveSpeed());
}

int GameDataMgr::GetFrameTime(float posX) const {
    GameRoot* root = GameRoot::Instance();
    return FrameTimeAt(posX, root != nullptr ? root->GameTimer : 0.0f, MoveSpeed());
}

void GameDataMgr::OnChangeHeartNum(int num) {
    // Compared before the store overwrites the old count; setting the same number again is no
    // loss.
    const bool lost = num < m_HeartNum;
    m_HeartNum = num;
    EventManager::OnChangeHeartNumNotify.BroadCastEvent();
    if (lost) EventManager::OnHeartLostNotify.BroadCastEvent(num);
}

void GameDataMgr::OnChangeCarSpeed(int num) {
    m_CarSpeed = num;
    EventManager::OnChangeCarSpeedNotify.BroadCastEvent();
}

void GameDataMgr::OnChangeSpeedUpNum(int num) {
    m_SpeedUpNum = num;
    EventManager::OnSpeedUpNumNotify.BroadCastEvent();
}

void GameDataMgr::OnChangeGameTotalScoreNum(int num) {
    m_GameTotalScoreNum = num < 0 ? 0 : num;
    EventManager::OnUpdateGameTotalScore.BroadCastEvent();
}

void GameDataMgr::OnChangeGameCupNum(int num) {
    m_GameCupNum = num;
    EventManager::OnUpdateCupNum.BroadCastEvent();
}

bool GameDataMgr::IsComboMilestone(int combo) {
    return combo == 10 || combo == 25 || combo == 50 || (combo > 0 && combo % 100 == 0);
}

void GameDataMgr::OnChangeGameCombeNum(int num) {
    // Needs the old combo, so it comes before the store. Going from 9 to 10 counts, but setting 10
    // again, falling to 10 or jumping from 9 to 11 doesn't.
    const bool milestone = num > m_GameCombeNum && IsComboMilestone(num);
    m_GameCombeNum = num;
    EventManager::OnUpdateGameCombeNum.BroadCastEvent();
    if (milestone) EventManager::OnComboMilestoneNotify.BroadCastEvent(num);
}

void GameDataMgr::OnChangeColorIndex() {
    m_ChangeColorIndex = (m_ChangeColorIndex + 1) % 3;
    EventManager::OnChangeColorNotify.BroadCastEvent();
}

}  // namespace CarGame
