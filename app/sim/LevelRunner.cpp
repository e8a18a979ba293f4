/*
 * Plays the game as a state machine that takes one step before each frame. Run loops over
 * BeforeFrame and the headless host's frames, while a window's host calls BeforeFrame itself. Each
 * step looks at the open screen and the current phase, clicks or steers, and returns an outcome
 * once the run is over. The phases lead from start-up, by way of the home screen for a returning
 * player, into the level and its settlement, then to the end or the next song. Event handlers note
 * how a level ended, and ReadSettlement copies the figures into the report.
 */
#include "sim/LevelRunner.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "common/QuitSignals.h"
#include "content/MusicListDataMgr.h"
#include "content/NetworkManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/host/HeadlessHost.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/UiAutomation.h"
#include "foundation/Action.h"
#include "foundation/EventManager.h"
#include "foundation/GlobalEnum.h"
#include "game/car/CarCtrl.h"
#include "game/flow/GameDataMgr.h"
#include "game/flow/GameRoot.h"
#include "menus/HomePanel.h"
#include "menus/HomePanelCtrl.h"
#include "menus/MusicItem.h"
#include "menus/MusicListPanel.h"
#include "menus/MusicListScrollerData.h"
#include "progress/PlayerDataMgr.h"
#include "sdk/AdService.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/loading/LoadingPanel.h"
#include "ui/screens/playing/PlayingPanel.h"
#include "ui/screens/settlement/SettlementPanel.h"
#include "ui/widgets/UIButton.h"

namespace sim {

namespace {
using EM = CarGame::EventManager;
using State = CarGame::GlobalEnum::PlayingPanelState;

// Null stands alike for no UI manager, no such panel and a panel that is closed. Callers poll
// again on the next frame, so they need not tell these apart.
template <class T>
T* OpenPanel() {
    CarGame::UIManager* ui = CarGame::UIManager::Instance();
    if (ui == nullptr) return nullptr;
    T* panel = ui->GetPanel<T>();
    return panel != nullptr && ui->IsOpen(panel) ? panel : nullptr;
}
}  // namespace

LevelRunner::LevelRunner(engine::HeadlessHost& host, CarGame::GameRoot& root, sdk::AdService* ads,
                         const SimOptions& options, const SteerScript* steer)
    : LevelRunner(host.GetScene(), root, ads, options, steer) {
    // The delegated constructor has set m_Host to null; only this assignment lets Run work and
    // gives frames a length known ahead.
    m_Host = &host;
}

LevelRunner::LevelRunner(engine::Scene& scene, CarGame::GameRoot& root, sdk::AdService* ads,
                         const SimOptions& options, const SteerScript* steer)
    : m_Host(nullptr),
      m_Scene(scene),
      m_Root(root),
      m_Ads(ads),
      m_Options(options),
      m_Steer(steer),
      m_Finger(scene),
      m_JitterState(options.seed.value_or(1)) {
    // The handlers are bound to this object's address, so the destructor must remove the same two
    // bindings before the object goes.
    EM::OnEndGame.AddEventHandler(CarGame::Action<>::Bind(this, &LevelRunner::OnEndGame));
    EM::OnGameFail.AddEventHandler(CarGame::Action<>::Bind(this, &LevelRunner::OnGameFail));
}

LevelRunner::~LevelRunner() {
    EM::OnEndGame.RemoveEventHandler(CarGame::Action<>::Bind(this, &LevelRunner::OnEndGame));
    EM::OnGameFail.RemoveEventHandler(CarGame::Action<>::Bind(this, &LevelRunner::OnGameFail));
}

// The last event wins: a fail followed by a revive and a finished song is reported as completed.
void LevelRunner::OnEndGame() {
    m_LastEnd = LastEnd::Ended;
    NoteClock();
}

void LevelRunner::OnGameFail() {
    m_LastEnd = LastEnd::Failed;
    NoteClock();
}

void LevelRunner::NoteClock() {
    m_Report.clockSeconds = m_Root.GameTimer;
    // Unlike the clock, which is overwritten, the gap only grows: 0.012 s counts as 12 ms and
    // replaces a smaller value noted before.
    m_Report.clockGapMsMax = std::max(m_Report.clockGapMsMax, m_Root.GetSongClock().GetLargestGap() * 1000.0);
}

LevelRunner::Outcome LevelRunner::Run() {
    if (m_Host == nullptr) {
        m_Message = "no headless host to run frames on";
        return Outcome::GameGaveUp;
    }
    for (;;) {
        if (app::QuitSignals::Requested()) {
            m_Message = "stopped by a signal";
            return Outcome::Interrupted;
        }
        // Adds up frame lengths, not wall time, so the limit does not depend on how fast the
        // machine is.
        if (m_SimulatedSeconds >= m_Options.maxSeconds) {
            m_Message = "gave up after " + std::to_string(m_Options.maxSeconds) + " simulated seconds";
            return Outcome::TimedOut;
        }
        if (std::optional<Outcome> outcome = BeforeFrame()) return *outcome;
        m_Host->GetMainLoop().RunFrame(m_NextFrameTime);
    }
}

// The length is drawn before Step because FrameTime hands it to the finger during that step.
// Frames and time are counted only when the run goes on, since Run plays no frame after an
// outcome.
std::optional<LevelRunner::Outcome> LevelRunner::BeforeFrame() {
    m_NextFrameTime = DrawFrameTime();
    std::optional<Outcome> outcome = Step();
    if (!outcome) {
        ++m_Frames;
        m_SimulatedSeconds += m_NextFrameTime;
    }
    return outcome;
}

float LevelRunner::DrawFrameTime() {
    // Without a host the length is not known ahead, so m_SimulatedSeconds stays at zero in a
    // window.
    if (m_Host == nullptr) return 0.0f;
    const double frame = 1.0 / m_Options.fps;
    if (m_Options.jitterMs <= 0.0) return static_cast<float>(frame);
    // splitmix64: the same frames for the same seed on every machine.
    std::uint64_t z = (m_JitterState += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 53 bits over 2 to the 53rd give a double below 1. At 60 fps with 5 ms of jitter, 0
    // gives 16.67 - 5 = 11.67 ms and 0.5 gives the plain 16.67 ms.
    const double even = static_cast<double>(z >> 11) / 9007199254740992.0;  // 0..1
    return static_cast<float>(frame + (2.0 * even - 1.0) * m_Options.jitterMs / 1000.0);
}

float LevelRunner::FrameTime() const {
    // Headless, the coming frame's time is known: the autopilot plans with it.
    if (m_Host != nullptr) return m_NextFrameTime;
    // A window's frames last what they last: the previous one is the best guess.
    const float last = m_Scene.GetTime().GetFrameDeltaTime();
    // A zero delta would leave the finger no room to move; 1/60 s at 12 units a second allows it
    // 0.2 units.
    return last > 0.0f ? last : 1.0f / 60.0f;
}

// The revive count starts again because StepLevel compares it with the allowance for one level.
// Clearing m_SawPlaying keeps the closed playing panel's old state from being taken for the next
// level's.
void LevelRunner::ResetLevel() {
    m_Report.revives = 0;
    m_SawPlaying = false;
    m_GuidePlayPressed = false;
    m_AdPressed = false;
    m_AdDone = false;
    m_FramesAfterAd = 0;
    m_LastEnd = LastEnd::None;
}

// With ids 3, 5 and 9, the song after 9 is at index (2 + 1) % 3 = 0, so 3. An unknown id leads to
// the first song, and an empty list gives the id back.
int LevelRunner::SongAfter(int id) {
    const std::vector<CarGame::MusicData>& songs = CarGame::MusicListDataMgr::Instance()->AllMusicDatas();
    for (size_t i = 0; i < songs.size(); ++i)
        if (songs[i].id == id) return songs[(i + 1) % songs.size()].id;
    return songs.empty() ? id : songs.front().id;
}

bool LevelRunner::Click(const char* name) {
    return Clicked(engine::UiAutomation::ClickByName(m_Scene, name), name);
}

bool LevelRunner::Click(engine::Button& button) {
    return Clicked(engine::UiAutomation::Click(m_Scene, button), button.GetGameObject().GetName());
}

// Both Click overloads end here. A failed click is no error by itself: callers try again on a
// later frame, and m_Message keeps the latest reason in case the run gives up.
bool LevelRunner::Clicked(const engine::UiAutomation::ClickResult& r, const std::string& name) {
    if (r) {
        m_OffScreenSince = -1.0;
        return true;
    }
    m_Message = "could not click " + name + ": " + r.message;
    if (!r.offScreen) return false;
    // Waiting would only run the clock out: nothing the player can do brings it back.
    const double now = m_Scene.GetTime().GetTimeSinceStart();
    // A negative value means no wait is under way. If a button is first found off screen at 10.0 s
    // and a click still finds one there at 13.0 s, with no successful click between, the fault is
    // set.
    if (m_OffScreenSince < 0.0) m_OffScreenSince = now;
    if (now - m_OffScreenSince >= kOffScreenSeconds) m_OffScreenFault = true;
    return false;
}

std::optional<LevelRunner::Outcome> LevelRunner::Step() {
    // Checked before anything can click again, so m_Message still names the button that stayed off
    // screen.
    if (m_OffScreenFault) return Outcome::GameGaveUp;
    if (CarGame::NetworkManager* net = CarGame::NetworkManager::Instance()) {
        if (std::string reason = net->GiveUpReason(); !reason.empty()) {
            m_Message = std::move(reason);
            return Outcome::GameGaveUp;
        }
    }
    switch (m_Phase) {
        case Phase::StartUp:
            // The start-up loading screen opens on the first frame; its closing runs the
            // day check and sends a new player into the first song.
            if (OpenPanel<CarGame::LoadingPanel>() != nullptr) {
                m_SawLoading = true;
                return std::nullopt;
            }
            // A runner that joins a game already at its home screen finds the start-up over.
            if (!m_SawLoading && OpenPanel<CarGame::HomePanel>() == nullptr) return std::nullopt;
            // Set before the call, because AfterStartUp leaves it for a new player, who is already
            // heading into a song, and changes it to AtHome for a returning one.
            m_Phase = Phase::ToLevel;
            return AfterStartUp();
        case Phase::AtHome:
            return StepHome();
        case Phase::ToLevel:
            return StepLevel();
        case Phase::AtSettlement:
            if (m_NextSongAtSettlement) {
                const double shown = m_Scene.GetTime().GetTimeSinceStart() - m_SettledAt;
                if (shown < kSettlementSeconds) return std::nullopt;
                // m_Settlements already counts this one, so settlements 1 and 3 press the next
                // button, while 2 and 4 go home and pick the song after the one just reported.
                if (m_EverySecondFromHome && m_Settlements % 2 == 0) {
                    if (Click("BackHomeBtn")) {
                        m_SongId = SongAfter(m_Report.song);
                        m_AfterSettlement = Phase::AtHome;
                        m_Phase = Phase::LeavingSettlement;
                    }
                } else if (Click("NextBtn")) {
                    m_AfterSettlement = Phase::ToLevel;
                    m_Phase = Phase::LeavingSettlement;
                }
                return std::nullopt;
            }
            if (Click("BackHomeBtn")) {
                m_Phase = Phase::Done;
                return Outcome::Settled;
            }
            return std::nullopt;
        case Phase::LeavingSettlement:
            // The settlement closes on its way to the next song's loading screen or home.
            if (OpenPanel<CarGame::SettlementPanel>() != nullptr) return std::nullopt;
            // Waits for the panel to close, since StepLevel looks for an open settlement first and
            // would count the same one twice.
            ResetLevel();
            m_HomeFrames = 0;
            m_Phase = m_AfterSettlement;
            return std::nullopt;
        case Phase::Done:
            return Outcome::Settled;
    }
    return std::nullopt;
}

std::optional<LevelRunner::Outcome> LevelRunner::AfterStartUp() {
    CarGame::PlayerDataMgr* player = CarGame::PlayerDataMgr::Instance();
    const std::vector<CarGame::MusicData>& songs = CarGame::MusicListDataMgr::Instance()->AllMusicDatas();
    if (player->IsGuide()) {
        // A new player is already on the way into the current song.
        if (m_Options.song && *m_Options.song != player->CurPlayMusicId()) {
            m_Message = "--song " + std::to_string(*m_Options.song) + " is not the new player's song (" +
                        std::to_string(player->CurPlayMusicId()) + ")";
            return Outcome::Usage;
        }
        return std::nullopt;
    }
    if (songs.empty()) {
        m_Message = "the song list is empty";
        return Outcome::GameGaveUp;
    }
    // value_or evaluates songs.front() even when a song was given, so the check for an empty list
    // must come first.
    const int id = m_Options.song.value_or(songs.front().id);
    bool known = false;
    for (const CarGame::MusicData& s : songs) known = known || s.id == id;
    if (!known) {
        m_Message = "--song " + std::to_string(id) + " names no song of the list";
        return Outcome::Usage;
    }
    m_SongId = id;
    m_Phase = Phase::AtHome;
    return std::nullopt;
}

std::optional<LevelRunner::Outcome> LevelRunner::StepHome() {
    // The home screen opens a moment after the start-up; its song list page shows first.
    CarGame::HomePanel* home = OpenPanel<CarGame::HomePanel>();
    CarGame::MusicListPanel* list =
        home != nullptr && home->m_Ctrl != nullptr ? home->m_Ctrl->MusicListPanel : nullptr;
    constexpr int kPatienceFrames = 600;
    // Counts steps, including those while the home screen is still opening: 600 are 10 s at 60
    // fps. The earlier m_Message is appended, so a refused click or a missing row shows as the
    // reason.
    if (++m_HomeFrames > kPatienceFrames) {
        m_Message = "the song list did not offer song " + std::to_string(m_SongId) + ": " + m_Message;
        return Outcome::GameGaveUp;
    }
    if (list == nullptr || list->MusicListScroller == nullptr || !list->GetGameObject().ActiveInHierarchy())
        return std::nullopt;
    // The song's own row (not the daily row, which records a daily play).
    int row = -1;
    for (size_t i = 0; i < list->_data.size() && row < 0; ++i)
        if (list->_data[i].DataType == CarGame::MusicListScrollerData::kSongRow &&
            list->_data[i].musicData != nullptr && list->_data[i].musicData->id == m_SongId)
            row = static_cast<int>(i);
    if (row < 0) {
        m_Message = "song " + std::to_string(m_SongId) + " has no row in the song list";
        return std::nullopt;
    }
    // Only cells active in the scroller can be clicked. When the song's cell is missing or refuses
    // the click, the loop falls through to the jump below, and the next step tries again.
    for (engine::ScrollListCellView* cell : list->MusicListScroller->GetActiveCellViews()) {
        auto* entry = dynamic_cast<CarGame::MusicItem*>(cell);
        if (entry == nullptr || entry->MusicId() != m_SongId || entry->m_PlayGameBtn == nullptr) continue;
        if (Click(*entry->m_PlayGameBtn)) {
            m_Phase = Phase::ToLevel;
            return std::nullopt;
        }
    }
    // Not on screen (or covered by the header): bring the row to the middle of the list.
    list->MusicListScroller->JumpToDataIndex(row, 0.5f, 0.5f);
    return std::nullopt;
}

std::optional<LevelRunner::Outcome> LevelRunner::StepLevel() {
    if (OpenPanel<CarGame::SettlementPanel>() != nullptr) {
        m_Finger.Lift();
        // The check above guarantees the open panel that ReadSettlement uses without testing.
        // Changing the phase in the same step keeps this settlement from being counted again.
        ReadSettlement();
        ++m_Settlements;
        m_Phase = Phase::AtSettlement;
        m_SettledAt = m_Scene.GetTime().GetTimeSinceStart();
        return std::nullopt;
    }
    CarGame::PlayingPanel* playing = OpenPanel<CarGame::PlayingPanel>();
    if (playing == nullptr) {
        // The playing screen closed: to the settlement, which opens a moment later, or
        // to the home screen, which leaves the level without one.
        const CarGame::UIManager* ui = CarGame::UIManager::Instance();
        const CarGame::PlayingPanel* closed = ui != nullptr ? ui->GetPanel<CarGame::PlayingPanel>() : nullptr;
        // A panel closed in an earlier level can still hold CloseToHome, so the state counts only
        // if the panel was seen open in this one. Otherwise the runner waits for loading or the
        // settlement.
        if (m_SawPlaying && closed != nullptr && closed->m_PanelState == State::CloseToHome) {
            m_Message = "the level was left for the home screen";
            return Outcome::GameGaveUp;
        }
        return std::nullopt;
    }
    m_SawPlaying = true;
    switch (playing->m_PanelState) {
        case State::GuideReady:
            m_Finger.Lift();
            // The play button is pressed once; later steps in this state try the start button
            // until the state changes.
            if (!m_GuidePlayPressed) {
                m_GuidePlayPressed = Click("GuidePlayBtn");
                return std::nullopt;
            }
            Click("GuideStartBtn");
            return std::nullopt;
        case State::Ready:
            m_Finger.Lift();
            if (m_Options.adReady && !m_AdDone) {
                if (!m_AdPressed) {
                    m_AdPressed = Click("AdHeartBtn");
                    return std::nullopt;
                }
                // The stand-in advert is up for a while; its closing messages arrive at the
                // start of the frame after it is gone.
                if (m_Ads != nullptr && m_Ads->IsShowing()) return std::nullopt;
                // The first step after the advert counts 1 and waits; the second counts 2 and goes
                // on to the start button.
                if (++m_FramesAfterAd < 2) return std::nullopt;
                m_AdDone = true;
            }
            Click("ReadyStartBtn");
            return std::nullopt;
        case State::GamePause:
            m_Finger.Lift();
            Click("PauseContinueBtn");
            return std::nullopt;
        case State::GameFail:
            m_Finger.Lift();
            // Only a click that went through uses up a revive. With none allowed, 0 < 0 is false
            // and the offer is declined at once.
            if (m_Report.revives < m_Options.revives) {
                if (Click("ReviveBtn")) ++m_Report.revives;
            } else {
                Click("NoThanksBtn");
            }
            return std::nullopt;
        case State::CloseToHome:
            m_Message = "the level was left for the home screen";
            return Outcome::GameGaveUp;
        default:
            StepDriving();
            return std::nullopt;
    }
}

void LevelRunner::StepDriving() {
    CarGame::CarEntity* car = m_Root.m_CarCtrl != nullptr ? m_Root.m_CarCtrl->m_CurCarEntify : nullptr;
    if (!m_Root.IsBeginGame || car == nullptr) {
        m_Finger.Lift();
        return;
    }
    std::optional<float> target;
    // Autoplay comes before the script. With neither, or when the script has no target for this
    // moment, target stays empty and Steer lifts the finger.
    if (m_Options.autoplay) {
        target = m_Pilot.Target(m_Scene, *car, SimFinger::kMaxUnitsPerSecond);
    } else if (m_Steer != nullptr) {
        float z = 0.0f;
        // The script is asked in whole milliseconds of the game clock: 2.5 s becomes 2500.
        if (m_Steer->TargetAt(static_cast<int>(std::lround(m_Root.GameTimer * 1000.0f)), z)) target = z;
    }
    m_Finger.Steer(target, car, FrameTime());
}

void LevelRunner::ReadSettlement() {
    const CarGame::SettlementPanel* settlement = OpenPanel<CarGame::SettlementPanel>();
    const CarGame::GameDataMgr* level = CarGame::GameDataMgr::Instance();
    m_Report.song = settlement->m_CurMuscId;
    // Rests on the last event since ResetLevel; "none" means that neither event arrived.
    m_Report.result = m_LastEnd == LastEnd::Ended    ? "completed"
                      : m_LastEnd == LastEnd::Failed ? "failed"
                                                     : "none";
    m_Report.stars = settlement->LastRunFigures().stars;
    m_Report.score = settlement->LastRunFigures().score;
    m_Report.gold = settlement->LastRunFigures().gold;
    m_Report.notes = level->StoneNum();
    m_Report.goldProps = level->GoldNum();
    m_Report.combo = level->GameCombeNum();
    m_Report.hearts = level->HeartNum();
    m_Report.keys = CarGame::PlayerDataMgr::Instance()->HasKeysNum();
}

}  // namespace sim
