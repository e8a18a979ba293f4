#include "common/ScreenshotPlan.h"

#include <cstdio>

namespace app {

ScreenshotPlan::ScreenshotPlan(const Options& options) {
    if (options.screenshotFile.empty()) return;
    if (!options.screenshotBurst) {
        m_Shots.push_back({options.screenshotAt, options.screenshotFile});
        return;
    }
    const Options::ScreenshotBurst& b = *options.screenshotBurst;
    m_OnSongClock = b.onSongClock;
    m_WaitsForSong = b.onSongClock;
    m_SongFirst = b.first;
    const double start = b.onSongClock ? 0.0 : b.first;
    m_Shots.reserve(static_cast<size_t>(b.count));
    // Each moment from the first, not summed step by step, so a long burst does not drift.
    for (int k = 0; k < b.count; ++k)
        m_Shots.push_back({start + k * b.step, NumberedFile(options.screenshotFile, k + 1)});
}

const ScreenshotPlan::Shot* ScreenshotPlan::Due(double now, double songClock, bool running) {
    if (m_WaitsForSong) {
        if (!running || songClock < m_SongFirst) return nullptr;
        m_WaitsForSong = false;
        for (Shot& shot : m_Shots) shot.at += now;
    }
    if (m_Next >= m_Shots.size() || m_Shots[m_Next].at > now) return nullptr;
    return &m_Shots[m_Next++];
}

bool ScreenshotPlan::AskedUpTo(double t) const {
    if (m_WaitsForSong) return true;
    // A burst on the song's clock, once begun, is waited for whole.
    if (m_OnSongClock) return m_Next >= m_Shots.size();
    return m_Next >= m_Shots.size() || m_Shots[m_Next].at > t;
}

std::string ScreenshotPlan::NumberedFile(const std::string& file, int number) {
    const size_t slash = file.find_last_of('/');
    size_t dot = file.find_last_of('.');
    // A dot in a folder's name or at the start of the name is no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) ||
        dot == (slash == std::string::npos ? 0 : slash + 1))
        dot = file.size();
    char digits[16];
    std::snprintf(digits, sizeof digits, "-%02d", number);
    return file.substr(0, dot) + digits + file.substr(dot);
}

}  // namespace app
