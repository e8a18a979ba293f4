// The maths of the offset calibration: taps against a steady beat, each taken as its
// distance from the nearest beat, and the player's offset as the median of those
// distances once the stray taps are dropped. Times are seconds on one clock (the heard
// position of the click track). Holds a fixed number of taps, so tapping allocates nothing.
#pragma once

#include <array>
#include <optional>

namespace CarGame {

class OffsetCalibration {
public:
    // The taps one calibration takes.
    static constexpr int kTapsNeeded = 16;
    // Fewer taps than this left after the stray ones are dropped give no offset.
    static constexpr int kMinKeptTaps = 8;
    // A tap further than this from its beat is a stray one, whatever the others do.
    static constexpr double kMaxDistance = 0.150;
    // A tap further than this many median absolute deviations from the median is dropped.
    static constexpr double kMadLimit = 3.0;

    // Beats every period seconds, the first at firstBeat.
    OffsetCalibration(double firstBeat, double period) : m_FirstBeat(firstBeat), m_Period(period) {}

    // Records a tap at time t; a tap before half a period ahead of the first beat is not
    // one (nothing to be near), nor any tap once kTapsNeeded are held. True when kept.
    bool AddTap(double t);
    int TapCount() const { return m_Count; }
    bool IsComplete() const { return m_Count >= kTapsNeeded; }
    void Clear() { m_Count = 0; }

    // The taps' distance to their beats (positive: late), in seconds, in tap order.
    double Distance(int i) const { return m_Distances[static_cast<size_t>(i)]; }

    // The median distance of the kept taps in whole milliseconds (positive: the player
    // hears the beat later than the engine reckons), or nothing when too few are kept.
    std::optional<int> OffsetMs() const;

private:
    double m_FirstBeat;
    double m_Period;
    std::array<double, kTapsNeeded> m_Distances{};
    int m_Count = 0;
};

}  // namespace CarGame
