// The window's size and place between starts: a small file of the data folder, apart
// from the save (a window belongs to the machine, not to the player's progress). A file
// that cannot be read or makes no sense is said in the log and the default window opens.
#pragma once

#include <optional>
#include <string>

namespace app {

struct WindowSettings {
    int x = 0;  // the window's top-left corner, desktop coordinates
    int y = 0;
    int width = 0;  // the window's size as a window (before any fullscreen)
    int height = 0;
    bool fullscreen = false;

    static constexpr const char* kFileName = "window.json";
    static constexpr int kMinSize = 64;
    static constexpr int kMaxSize = 16384;
    static constexpr int kMaxPlace = 1 << 20;

    // The settings in a text, or none (with the reason) when it holds none that make sense.
    static std::optional<WindowSettings> Parse(const std::string& text, std::string& error);
    std::string ToJson() const;

    // The settings kept in that data folder; none when there are none (silently) or when
    // the file is broken (with a log line).
    static std::optional<WindowSettings> Load(const std::string& dataDir);
    // Keeps them in that data folder; false, with a log line, when the file cannot be written.
    bool Save(const std::string& dataDir) const;
};

}  // namespace app
