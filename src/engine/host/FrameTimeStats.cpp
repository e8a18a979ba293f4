/*
 * Counts frame times into fixed-width bins and finds quantiles by walking the bins until enough
 * frames have been passed.
 */
#include "engine/host/FrameTimeStats.h"

#include <algorithm>
#include <cmath>

namespace engine {

void FrameTimeStats::Add(double workSeconds, double periodSeconds) {
    const double work = std::max(0.0, workSeconds);
    // Capped as a double before the cast, so a huge value can't overflow the int. 16.75 ms falls
    // in bin 167, 500 ms in the last.
    const int bin = static_cast<int>(std::min(work / kBinSeconds, static_cast<double>(kBins - 1)));
    ++m_Bins[static_cast<size_t>(bin)];
    ++m_Frames;
    if (work > periodSeconds) ++m_Late;
    if (work > kVeryLateSeconds) ++m_VeryLate;
    m_Total += work;
    m_Max = std::max(m_Max, work);
    m_LastPeriod = periodSeconds;
}

double FrameTimeStats::GetQuantileSeconds(double q) const {
    if (m_Frames == 0) return 0.0;
    // The rank of the frame asked for, 1-based: the median of 4 frames is the 2nd.
    const long long rank =
        std::clamp(static_cast<long long>(std::ceil(std::clamp(q, 0.0, 1.0) * static_cast<double>(m_Frames))),
                   1LL, m_Frames);
    long long seen = 0;
    for (int i = 0; i < kBins; ++i) {
        seen += m_Bins[static_cast<size_t>(i)];
        // The last bin has no upper edge, so the exact maximum stands in for its middle.
        if (seen >= rank) return i == kBins - 1 ? m_Max : (static_cast<double>(i) + 0.5) * kBinSeconds;
    }
    return m_Max;
}

}  // namespace engine
