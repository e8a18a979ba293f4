/*
 * Turns the song clock into a brightness that is written to the scene's render settings each
 * LateUpdate. The start of a run fixes the phase of the beats from the chart, and combo milestones
 * raise a separate kick that decays by itself. The two are added, so a kick still shows while no
 * run is on and the beat part is 0.
 */
#include "game/road/BeatPulse.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Scene.h"
#include "engine/render/RenderSettings.h"
#include "foundation/EventManager.h"
#include "foundation/GameConfig.h"
#include "foundation/GlobalEnum.h"
#include "game/flow/GameDataMgr.h"
#include "game/flow/GameRoot.h"

namespace CarGame {

float BeatPulse::BeatAt(double clock, float bpm, double firstBeat) {
    if (!(bpm > 0.0f) || !std::isfinite(clock)) return 0.0f;
    // At 120 bpm with the first beat at 1.0, clock 1.25 gives 0.5 beats and a flash of e^-2.5,
    // about 0.08. Before the first beat the count is negative, but floor rounds down, so the
    // fraction still lies between 0 and 1.
    const double beats = (clock - firstBeat) * static_cast<double>(bpm) / 60.0;
    const double since = beats - std::floor(beats);  // 0 on a beat, toward 1 before the next
    return static_cast<float>(std::exp(-static_cast<double>(kBeatFade) * since));
}

void BeatPulse::Kick(float strength) {
    // The kick never drops below 0, so a negative strength changes nothing; a NaN or infinite one
    // is refused because it would not fade out.
    if (std::isfinite(strength)) m_Kick = std::max(m_Kick, strength);
}

void BeatPulse::OnEnable() {
    EventManager::OnBeginGame.AddEventHandler(Action<>::Bind(this, &BeatPulse::OnBeginGame));
    EventManager::OnComboMilestoneNotify.AddEventHandler(Action<int>::Bind(this, &BeatPulse::OnComboMilestone));
}

void BeatPulse::OnDisable() {
    EventManager::OnBeginGame.RemoveEventHandler(Action<>::Bind(this, &BeatPulse::OnBeginGame));
    EventManager::OnComboMilestoneNotify.RemoveEventHandler(Action<int>::Bind(this, &BeatPulse::OnComboMilestone));
    // LateUpdate no longer runs once disabled, so the last level would stay lit in the settings if
    // it were not cleared here.
    m_Kick = m_Level = 0.0f;
    if (engine::RenderSettings* settings = engine::RenderSettings::Of(GetScene()))
        settings->emissionPulse = 0.0f;
}

void BeatPulse::OnComboMilestone(int combo) {
    (void)combo;
    Kick(kMilestoneKick);
}

void BeatPulse::OnBeginGame() {
    // The song's beats are in phase with its first note: the first row of that kind, else
    // the first row of any kind.
    int firstNote = std::numeric_limits<int>::max();
    int firstRow = std::numeric_limits<int>::max();
    if (const auto& rows = GameDataMgr::Instance()->CurPlayMusicScore())
        for (const MusicScore& row : *rows) {
            firstRow = std::min(firstRow, row.st);
            if (row.t == static_cast<int>(GlobalEnum::NoteType::CommonNote))
                firstNote = std::min(firstNote, row.st);
        }
    // A chart that is absent or has no rows leaves both at the maximum and gives 0.
    const int first = firstNote != std::numeric_limits<int>::max()  ? firstNote
                      : firstRow != std::numeric_limits<int>::max() ? firstRow
                                                                    : 0;
    m_FirstBeat = static_cast<double>(first) / static_cast<double>(GameConfig::MillisecondsToSeconds);
}

void BeatPulse::LateUpdate() {
    const float dt = GetScene().GetTime().GetDeltaTime();
    // Decay by elapsed time gives the same fade at any frame rate: a kick of 1.6 is about 0.13
    // after half a second. A negative delta counts as 0, so it can't make the kick grow.
    m_Kick *= std::exp(-kKickFade * std::max(0.0f, dt));
    if (m_Kick < 1e-3f) m_Kick = 0.0f;
    float beat = 0.0f;
    const GameRoot* root = GameRoot::Instance();
    if (root != nullptr && root->IsBeginGame) {
        const auto& song = GameDataMgr::Instance()->CurPlayMusicData();
        beat = BeatAt(root->GameTimer, song ? song->bpm : 0.0f, m_FirstBeat);
    }
    m_Level = beat + m_Kick;
    if (engine::RenderSettings* settings = engine::RenderSettings::Of(GetScene()))
        settings->emissionPulse = m_Level;
}

}  // namespace CarGame
