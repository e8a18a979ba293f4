// The glow of the road lights and the scenery keeping time with the song: a flash on
// every beat of the song's `bpm`, counted from its first note, that fades before the next
// beat; and on top of it a flash on demand (a combo milestone) that fades over about half
// a second. Each frame, after the clock has moved, the sum goes into the scene's emission
// pulse, which every material with an _EmissionPulse follows (the road lights, the lit
// windows, the buildings' glow). Out of a run only the flashes on demand show.
#pragma once

#include "engine/core/Component.h"

namespace CarGame {

class BeatPulse : public engine::Component {
public:
    // How fast a beat's flash fades: e^(-kBeatFade x the beat's elapsed fraction).
    static constexpr float kBeatFade = 5.0f;
    // How fast a flash on demand fades, per second.
    static constexpr float kKickFade = 5.0f;
    // A combo milestone's flash: stronger than a beat's, so it reads over the beats.
    static constexpr float kMilestoneKick = 1.6f;

    // The beat's flash at clock seconds: 1 on each beat (firstBeat + k x 60 / bpm, k any
    // whole number), fading toward 0 until the next; 0 without a tempo.
    static float BeatAt(double clock, float bpm, double firstBeat);

    // A flash of the strength (1 as strong as a beat's) from now, fading; a stronger one
    // replaces a weaker one still fading.
    void Kick(float strength);
    // The pulse put into the scene at the last frame.
    float GetLevel() const { return m_Level; }
    // Seconds of the song's first note (its first row when it has no note) in this run.
    double GetFirstBeat() const { return m_FirstBeat; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void OnBeginGame();
    void OnComboMilestone(int combo);

    double m_FirstBeat = 0.0;
    float m_Kick = 0.0f;
    float m_Level = 0.0f;
};

}  // namespace CarGame
