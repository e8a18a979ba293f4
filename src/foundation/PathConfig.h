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
    // Opened from the settings screen.
    static constexpr std::string_view Privacy = "https://quorrand.example/privacy.html";
    static constexpr std::string_view Termsofuse = "https://quorrand.example/terms.html";
};

}  // namespace CarGame
