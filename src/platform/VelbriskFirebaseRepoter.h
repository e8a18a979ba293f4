// The game's analytics wrapper: sends events and user properties to the native analytics
// object of the loaded scene's bridge. Without that object every call does nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/NativeObjectRef.h"

namespace CarGame {

class VelbriskFirebaseRepoter {
public:
    static constexpr std::string_view kNativeClassName = "com.tamzel.velbrisk.VelbriskFirebaseManager";
    static constexpr std::string_view kInstanceMethod = "instance";

    // An event's parameters in the caller's order; every value the game sends is an integer.
    using EventParams = std::vector<std::pair<std::string, long long>>;

    // The native analytics object, obtained on first use in the loaded scene (and again
    // after another scene is installed); invalid when there is none.
    static const NativeObjectRef& AnalyitcsInstance();

    // parameters: the text of a JSON object, or none for an event without parameters.
    static void LogFirebaseEvent(std::string_view eventName, const std::optional<std::string>& parameters);
    static void LogUserProperty(std::string_view key, std::string_view value);

    // The JSON object text of params (keys as given, values as numbers); none when empty.
    static std::optional<std::string> ParamsText(const EventParams& params);
};

}  // namespace CarGame
