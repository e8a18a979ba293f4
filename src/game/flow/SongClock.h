// Keeps the chart clock on the song while the song plays. Each frame the clock advances
// by the frame time and is then pulled toward the song's heard position: a small gap is
// closed gradually (at most kMaxSlew of the frame time, so motion stays smooth), a large
// one (a stall, a device that stopped) is closed at once with a log line. It also keeps
// the figures a run reports: the largest gap seen and the largest single correction.
#pragma once

namespace CarGame {

class SongClock {
public:
    // Fraction of a frame's time the clock may be sped up or slowed down by.
    static constexpr double kMaxSlew = 0.04;
    // A gap larger than this is closed in one frame.
    static constexpr double kSnapSeconds = 0.05;

    // The clock after a frame of dt seconds. songPlaying: the song is heard, and target is
    // where the chart should be (the song's heard position less the player's offset).
    double Advance(double clock, double dt, bool songPlaying, double target);

    // Figures since the last Reset: the largest gap between chart and song after a
    // frame's correction, the largest correction made in one frame, and the snaps.
    double GetLargestGap() const { return m_LargestGap; }
    double GetLargestCorrection() const { return m_LargestCorrection; }
    int GetSnaps() const { return m_Snaps; }
    void Reset();

private:
    double m_LargestGap = 0.0;
    double m_LargestCorrection = 0.0;
    int m_Snaps = 0;
};

}  // namespace CarGame
