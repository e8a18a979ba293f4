/*
 * Supplies the current time, pinned or real, and does the local-time arithmetic and text
 * formatting built on it. The calculations take their moment as an argument instead of calling
 * Now(), so a pinned time reaches them only when the caller passes it in. Conversions go through
 * time_t and the process's local time zone.
 */
#include "foundation/GameClock.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace CarGame {

namespace {
std::optional<GameClock::TimePoint> g_PinnedNow;

std::tm LocalTm(GameClock::TimePoint t) {
    std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    localtime_r(&tt, &tm);
    return tm;
}
}  // namespace

GameClock::TimePoint GameClock::Now() { return g_PinnedNow ? *g_PinnedNow : std::chrono::system_clock::now(); }

void GameClock::SetNowForTests(std::optional<TimePoint> now) { g_PinnedNow = now; }

GameClock::TimePoint GameClock::MakeLocal(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // A negative value lets mktime work out whether daylight saving applies on that date; the zero
    // left by tm{} would claim standard time and could shift summer results by an hour.
    tm.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

double GameClock::SecondsUntilNextLocalMidnight(TimePoint t) {
    std::tm tm = LocalTm(t);
    std::tm next{};
    next.tm_year = tm.tm_year;
    next.tm_mon = tm.tm_mon;
    next.tm_mday = tm.tm_mday + 1;  // mktime normalises month and year ends
    next.tm_isdst = -1;
    auto midnight = std::chrono::system_clock::from_time_t(std::mktime(&next));
    // Subtracting two instants keeps the result right on days of 23 or 25 hours, when the clocks
    // change.
    return std::chrono::duration<double>(midnight - t).count();
}

std::string GameClock::FormatLocalDay(TimePoint t) {
    std::tm tm = LocalTm(t);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900);
    return buf;
}

std::string GameClock::FormatHms(double seconds) {
    // Rounds to the nearest second before splitting, so 59.6 becomes 60 and prints 00:01:00. Hours
    // are not wrapped at 24: 90000 seconds prints 25:00:00.
    long long total = std::llround(seconds);
    if (total < 0) total = 0;
    long long h = total / 3600, m = (total / 60) % 60, s = total % 60;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", h, m, s);
    return buf;
}

}  // namespace CarGame
