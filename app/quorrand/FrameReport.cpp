/*
 * Gathers the host's frame counts and times and the renderer's scale figures into one text line,
 * only reading them, so both objects must still exist when it is called.
 */
#include "quorrand/FrameReport.h"

#include <cstdio>

#include "engine/host/SdlHost.h"
#include "quorrand/GameRenderer.h"

namespace app {

std::string FrameReport(const engine::SdlHost& host, const GameRenderer& renderer) {
    const engine::SdlHost::FrameStats stats = host.GetFrameStats();
    const engine::FrameTimeStats& times = host.GetFrameTimes();
    const engine::RenderScaleController& scale = renderer.GetRenderScale();
    const double period = times.GetLastPeriodSeconds() * 1000.0;
    // A run without frames gives 0 % instead of dividing by zero; 3 late frames of 600 give 0.50
    // %.
    const double share = stats.frames > 0 ? 100.0 * static_cast<double>(times.GetLateFrames()) /
                                                static_cast<double>(stats.frames)
                                          : 0.0;
    char line[512];
    // At most 511 characters and the closing null are written, so a longer line is cut short. The
    // arguments must keep the order and types of the format.
    std::snprintf(
        line, sizeof line,
        "%lld frames in %.1f s (%.1f fps); work per frame: median %.2f ms, 99th percentile %.2f ms, "
        "mean %.2f ms, most %.2f ms; %lld frames late (over %.1f ms, %.2f %%), %lld over %.0f ms; "
        "render scale %s %.2f, from %.2f to %.2f (%d changes)",
        stats.frames, stats.seconds, stats.FramesPerSecond(), times.GetQuantileSeconds(0.5) * 1000.0,
        times.GetQuantileSeconds(0.99) * 1000.0, stats.workMeanMs, stats.workMaxMs, times.GetLateFrames(),
        period, share, times.GetVeryLateFrames(), engine::FrameTimeStats::kVeryLateSeconds * 1000.0,
        scale.IsFixed() ? "fixed at" : "automatic, ending at", scale.GetScale(), scale.GetLowest(),
        scale.GetHighest(), scale.GetChanges());
    // Copied into the returned string, as the buffer ends with the call.
    return line;
}

}  // namespace app
