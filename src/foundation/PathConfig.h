// Fixed paths and addresses: sound-effect prefix, save file name, policy pages.
#pragma once

#include <string_view>

namespace CarGame {

class PathConfig {
public:
    // Prefix of sound-effect addresses, followed by the effect's number.
    static constexpr std::string_view AUDIOCONFIG = "Audio/";
    // The save file, relative to the app's data folder.
    static constexpr std::string_view DATAFILENAME = "/QuorrandGame.json";
    // The documents opened from the settings screen: shipped with the game, relative to
    // the share folder that holds the packaged assets folder.
    static constexpr std::string_view Privacy = "docs/privacy-policy.md";
    static constexpr std::string_view Termsofuse = "docs/terms-of-use.md";
};

}  // namespace CarGame
