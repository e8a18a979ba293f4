/*
 * Keeps each tap as a signed distance from its nearest beat, then drops strays by a fixed limit
 * and by a limit drawn from the taps' own spread, and gives the median of the rest.
 */
#include "menus/OffsetCalibration.h"

#include <algorithm>
#include <cmath>

namespace CarGame {

namespace {
// The median of the first n values, which it sorts.
double Median(double* values, int n) {
    // Needs n of at least 1, which kMinKeptTaps ensures.
    std::sort(values, values + n);
    return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}
}  // namespace

bool OffsetCalibration::AddTap(double t) {
    if (IsComplete() || !(m_Period > 0.0) || t < m_FirstBeat - 0.5 * m_Period) return false;
    const double since = t - m_FirstBeat;
    // With beats from 1.0 every 0.5, a tap at 1.53 is 1.06 periods in, rounds to beat 1 and gives
    // 0.03, late.
    m_Distances[static_cast<size_t>(m_Count++)] = since - std::round(since / m_Period) * m_Period;
    return true;
}

std::optional<int> OffsetCalibration::OffsetMs() const {
    std::array<double, kTapsNeeded> kept{};
    int n = 0;
    for (int i = 0; i < m_Count; ++i)
        if (std::fabs(m_Distances[static_cast<size_t>(i)]) <= kMaxDistance)
            kept[static_cast<size_t>(n++)] = m_Distances[static_cast<size_t>(i)];
    if (n < kMinKeptTaps) return std::nullopt;
    const double median = Median(kept.data(), n);
    std::array<double, kTapsNeeded> deviation{};
    for (int i = 0; i < n; ++i)
        deviation[static_cast<size_t>(i)] = std::fabs(kept[static_cast<size_t>(i)] - median);
    const double mad = Median(deviation.data(), n);
    // Most taps at one distance (no deviation): only the first cut applies.
    const double limit = mad > 0.0 ? kMadLimit * mad : kMaxDistance;
    int m = 0;
    // Deviations are worked out again because Median sorted that array out of step with kept.
    for (int i = 0; i < n; ++i)
        if (std::fabs(kept[static_cast<size_t>(i)] - median) <= limit)
            kept[static_cast<size_t>(m++)] = kept[static_cast<size_t>(i)];
    if (m < kMinKeptTaps) return std::nullopt;
    return static_cast<int>(std::lround(Median(kept.data(), m) * 1000.0));
}

}  // namespace CarGame
