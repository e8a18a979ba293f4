/*
 * Computes the next clock value from the frame time and a bounded pull toward the target; the
 * caller keeps the clock, this object only the figures.
 */
#include "game/flow/SongClock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "foundation/Tools.h"

namespace CarGame {

double SongClock::Advance(double clock, double dt, bool songPlaying, double target) {
    // Never negative, which also keeps the clamp's lower bound below its upper one.
    const double step = std::max(0.0, dt);
    double next = clock + step;
    if (!songPlaying || !std::isfinite(target)) return next;
    const double gap = target - next;
    double correction = 0.0;
    if (std::fabs(gap) > kSnapSeconds) {
        correction = gap;
        ++m_Snaps;
        char line[128];
        std::snprintf(line, sizeof line, "谱面时钟与歌曲相差%.1f毫秒，已直接对齐（%.3f秒）", gap * 1000.0,
                      target);
        Tools::Debug(GlobalEnum::DebugColor::Yellow, line);
    } else {
        // At a step of 0.02 the limit is 0.0008, so a gap of 0.01 shrinks to 0.0092 this frame.
        const double limit = kMaxSlew * step;
        correction = std::clamp(gap, -limit, limit);
    }
    next += correction;
    m_LargestCorrection = std::max(m_LargestCorrection, std::fabs(correction));
    m_LargestGap = std::max(m_LargestGap, std::fabs(target - next));
    return next;
}

void SongClock::Reset() {
    m_LargestGap = 0.0;
    m_LargestCorrection = 0.0;
    m_Snaps = 0;
}

}  // namespace CarGame
