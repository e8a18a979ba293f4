// Fixed numbers of the game's rules and unit conversions.
#pragma once

#include <string_view>

namespace CarGame {

class GameConfig {
public:
    // Chart times are milliseconds.
    static constexpr float MillisecondsToSeconds = 1000.0f;
    // A diving platform sits this far beyond its chart row's position.
    static constexpr float DivingPlatformLen = 3.0f;
    // Upper limit of the mileage counter of the save record.
    static constexpr int MaxMileage = 5;
    // Upper limit of the collected keys of the save record.
    static constexpr int MaxCollectKeysNum = 3;
    // Largest audio offset the save keeps, either way, in milliseconds.
    static constexpr int MaxAudioOffsetMs = 500;
    // Daily limit of the advert-watching reward counter.
    static constexpr int InterShowRewardMaxNum = 5;
    // Date-time text format (year-month-day, 24-hour clock).
    static constexpr std::string_view DateFormat = "yyyy-MM-dd HH:mm:ss";
    // Integer hundredths to float.
    static constexpr float I2F_FACTOR = 0.01f;
    // Half a minute, in seconds.
    static constexpr int Half = 30;
    // Twelve hours, in minutes.
    static constexpr int TwelveH = 720;
};

}  // namespace CarGame
