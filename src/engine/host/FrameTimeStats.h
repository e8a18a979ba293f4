// How a window's frames went: each frame's work (from its start to after the swap, not
// the wait for the frame-rate target) counted into a fixed histogram, so a run of any
// length gives its median and 99th percentile, and how many frames ran late (work longer
// than the period the frame-rate target allows) or very late (over 50 ms), without
// storing the frames or touching the heap per frame.
#pragma once

#include <array>
#include <cstdint>

namespace engine {

class FrameTimeStats {
public:
    // Frames whose work took longer than this are very late: three periods at 60 fps, a
    // stall a player sees as a hitch.
    static constexpr double kVeryLateSeconds = 0.050;
    // The histogram's resolution and reach; longer frames count in its last bin (and in
    // the maximum exactly).
    static constexpr double kBinSeconds = 0.0001;
    static constexpr int kBins = 2000;

    void Add(double workSeconds, double periodSeconds);

    long long GetFrames() const { return m_Frames; }
    long long GetLateFrames() const { return m_Late; }
    long long GetVeryLateFrames() const { return m_VeryLate; }
    double GetMeanSeconds() const { return m_Frames > 0 ? m_Total / static_cast<double>(m_Frames) : 0.0; }
    double GetMaxSeconds() const { return m_Max; }
    // The period the last frame was judged against.
    double GetLastPeriodSeconds() const { return m_LastPeriod; }
    // The work at the fraction q (0 to 1) of the frames sorted by work, to the
    // histogram's resolution (the middle of its bin); 0 with no frames.
    double GetQuantileSeconds(double q) const;

private:
    std::array<std::uint32_t, kBins> m_Bins{};
    long long m_Frames = 0;
    long long m_Late = 0;
    long long m_VeryLate = 0;
    double m_Total = 0.0;
    double m_Max = 0.0;
    double m_LastPeriod = 0.0;
};

}  // namespace engine
