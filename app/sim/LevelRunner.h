// Plays one song through the real game and its real screens, as a player would: it
// waits for each screen, clicks its buttons by name, steers with a simulated finger, and
// reads the settlement's figures. Headless, the host's frames are run here; in a window
// the host runs its own and the runner takes one step before each. Nothing is faked.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/ui/UiAutomation.h"
#include "sim/AutoPilot.h"
#include "sim/RunReport.h"
#include "sim/SimFinger.h"
#include "sim/SimOptions.h"
#include "sim/SteerScript.h"

namespace engine {
class Button;
class HeadlessHost;
class Scene;
}  // namespace engine

namespace sdk {
class AdService;
}

namespace CarGame {
class GameRoot;
}

namespace sim {

class LevelRunner {
public:
    enum class Outcome {
        Settled = 0,     // the settlement was reached and left for home
        Usage = 2,       // the options name no song, or not the new player's song
        TimedOut = 3,    // the simulated time ran out first
        GameGaveUp = 4,  // start-up or song loading could not complete, the level was abandoned, or a
                         // button the flow must press stayed off screen
        Interrupted = 5,  // SIGTERM or SIGINT asked the run to stop (the quit then saves)
    };

    // steer may be null (no script); ads may be null (no advert service).
    LevelRunner(engine::HeadlessHost& host, CarGame::GameRoot& root, sdk::AdService* ads, const SimOptions& options,
                const SteerScript* steer);
    // For a host that runs its own frames (a window): call BeforeFrame before each one.
    LevelRunner(engine::Scene& scene, CarGame::GameRoot& root, sdk::AdService* ads, const SimOptions& options,
                const SteerScript* steer);
    ~LevelRunner();
    LevelRunner(const LevelRunner&) = delete;
    LevelRunner& operator=(const LevelRunner&) = delete;

    // Runs frames until an outcome; the caller then quits the game (which saves). Only
    // with the headless host.
    Outcome Run();
    // One step of the flow for the frame about to run; an outcome when the run is over.
    std::optional<Outcome> BeforeFrame();
    // Headless: how long the frame after BeforeFrame lasts (1/fps, or jittered).
    float NextFrameTime() const { return m_NextFrameTime; }
    // At the settlement, go on to the next song (its next button) after the figures have
    // shown for kSettlementSeconds of game time, instead of pressing home and ending: the
    // game plays itself for as long as it runs.
    static constexpr double kSettlementSeconds = 8.0;
    // How long a button the flow waits for may lie off screen (sliding in, say) before
    // the run gives up on it.
    static constexpr double kOffScreenSeconds = 3.0;
    void SetNextSongAtSettlement(bool on) { m_NextSongAtSettlement = on; }
    // With the next song at the settlement: every second settlement goes home instead and
    // starts the song after the one just played (in the list's order, the first after the
    // last) from its entry in the song list, so both ways between songs are played.
    void SetEverySecondSongFromHome(bool on) { m_EverySecondFromHome = on; }
    // How many settlements were reached (and their figures read into the report).
    int Settlements() const { return m_Settlements; }

    // The report so far; frames, wall time and allocations are the caller's to fill in.
    RunReport& Report() { return m_Report; }
    // Why the run ended other than at the settlement.
    const std::string& Message() const { return m_Message; }
    long long Frames() const { return m_Frames; }

    // Level events, to note the clock and how the run ended.
    void OnEndGame();
    void OnGameFail();
    // The clock and its gap to the song, as the run stops.
    void NoteClock();

private:
    enum class Phase { StartUp, AtHome, ToLevel, AtSettlement, LeavingSettlement, Done };

    // One step of the flow before each frame; an outcome when the run is over.
    std::optional<Outcome> Step();
    std::optional<Outcome> AfterStartUp();
    // A returning player's way into the song: its entry in the home screen's song list,
    // scrolled into view and its play button pressed.
    std::optional<Outcome> StepHome();
    std::optional<Outcome> StepLevel();
    void StepDriving();
    void ReadSettlement();
    // Clicks a button by name; false (noting why) when it cannot be clicked yet. A button
    // that stays off screen for kOffScreenSeconds ends the run, saying so.
    bool Click(const char* name);
    bool Click(engine::Button& button);
    bool Clicked(const engine::UiAutomation::ClickResult& result, const std::string& name);
    // The time the coming frame is expected to last.
    float FrameTime() const;
    // The next headless frame's length: 1/fps, with --jitter drawn from the seed.
    float DrawFrameTime();
    // Forgets what was seen of the level just left, before the next one.
    void ResetLevel();
    // The song after this one in the list's order; the first after the last.
    static int SongAfter(int id);

    engine::HeadlessHost* m_Host;  // null: the frames are run elsewhere
    engine::Scene& m_Scene;
    CarGame::GameRoot& m_Root;
    sdk::AdService* m_Ads;
    SimOptions m_Options;
    const SteerScript* m_Steer;
    SimFinger m_Finger;
    AutoPilot m_Pilot;
    RunReport m_Report;
    std::string m_Message;
    Phase m_Phase = Phase::StartUp;
    bool m_NextSongAtSettlement = false;
    bool m_EverySecondFromHome = false;
    Phase m_AfterSettlement = Phase::ToLevel;  // where leaving the settlement goes
    int m_Settlements = 0;
    double m_SettledAt = 0.0;  // the scene's time when the settlement was reached
    long long m_Frames = 0;
    double m_OffScreenSince = -1.0;  // the scene's time a click first found its button off screen
    bool m_OffScreenFault = false;   // a button stayed off screen: the run gives up
    double m_SimulatedSeconds = 0.0;
    float m_NextFrameTime = 0.0f;
    std::uint64_t m_JitterState = 0;

    bool m_SawLoading = false;
    int m_SongId = 0;
    int m_HomeFrames = 0;
    bool m_SawPlaying = false;
    bool m_GuidePlayPressed = false;
    bool m_AdPressed = false;
    bool m_AdDone = false;
    int m_FramesAfterAd = 0;
    enum class LastEnd { None, Ended, Failed } m_LastEnd = LastEnd::None;
};

}  // namespace sim
