// The wall clock the game reads for dates (the daily song, the midnight countdown).
// One place, so tests and reproducible runs can pin "now".
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace CarGame {

class GameClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    static TimePoint Now();
    // Pins Now() to a fixed moment (none: the real clock again).
    static void SetNowForTests(std::optional<TimePoint> now);

    // Seconds from t to the next local midnight (the start of tomorrow's date).
    static double SecondsUntilNextLocalMidnight(TimePoint t);
    // Local date as "dd-MM-yyyy".
    static std::string FormatLocalDay(TimePoint t);
    // Whole seconds as two-digit hours, minutes and seconds joined by colons (05:03:09).
    static std::string FormatHms(double seconds);
    // A local date and time made from its parts (for tests and fixtures).
    static TimePoint MakeLocal(int year, int month, int day, int hour, int minute, int second);
};

}  // namespace CarGame
