/*
 * Keeps the window's place, size and fullscreen state as a small JSON object in the data folder.
 * Save writes what ToJson makes; Load reads it back through Parse, which takes the settings whole
 * or not at all. Neither throws away a problem silently: an unusable file and a failed write are
 * both logged.
 */
#include "common/WindowSettings.h"

#include <nlohmann/json.hpp>

#include "engine/assets/JsonText.h"
#include "engine/host/FileSystem.h"
#include "foundation/Tools.h"

namespace app {

namespace {

constexpr size_t kMaxFileBytes = 4096;
constexpr int kMaxDepth = 2;

bool ReadInt(const nlohmann::json& j, const char* key, int min, int max, int& out, std::string& error) {
    const auto it = j.find(key);
    // A number with a fraction part, even 800.0, is a float to the JSON library and is refused.
    if (it == j.end() || !it->is_number_integer()) {
        error = std::string("'") + key + "' is not a whole number";
        return false;
    }
    // Read wider than int so that 3000000000 meets the range check as itself and is not cut down
    // to some other number first.
    const long long v = it->get<long long>();
    if (v < min || v > max) {
        error = std::string("'") + key + "' is " + std::to_string(v) + ", outside " + std::to_string(min) +
                " to " + std::to_string(max);
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

std::string PathIn(const std::string& dataDir) {
    return dataDir + "/" + WindowSettings::kFileName;
}

}  // namespace

std::optional<WindowSettings> WindowSettings::Parse(const std::string& text, std::string& error) {
    std::optional<nlohmann::json> j = engine::JsonText::Parse(text, error, kMaxDepth);
    if (!j) return std::nullopt;
    if (!j->is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    WindowSettings s;
    // The first field that fails ends the chain, so error names that one.
    if (!ReadInt(*j, "x", -kMaxPlace, kMaxPlace, s.x, error) ||
        !ReadInt(*j, "y", -kMaxPlace, kMaxPlace, s.y, error) ||
        !ReadInt(*j, "width", kMinSize, kMaxSize, s.width, error) ||
        !ReadInt(*j, "height", kMinSize, kMaxSize, s.height, error))
        return std::nullopt;
    // Unlike the four numbers this may be absent, which leaves the member's default; a value of
    // another type still refuses the whole file.
    if (const auto it = j->find("fullscreen"); it != j->end()) {
        if (!it->is_boolean()) {
            error = "'fullscreen' is not true or false";
            return std::nullopt;
        }
        s.fullscreen = it->get<bool>();
    }
    return s;
}

std::string WindowSettings::ToJson() const {
    return nlohmann::json{
               {"x", x}, {"y", y}, {"width", width}, {"height", height}, {"fullscreen", fullscreen}}
               .dump() +
           "\n";
}

std::optional<WindowSettings> WindowSettings::Load(const std::string& dataDir) {
    const std::string path = PathIn(dataDir);
    engine::FileReadResult read = engine::FileSystem::ReadWholeFile(path, kMaxFileBytes);
    // No file is an ordinary case and passes without a log line.
    if (read.missing) return std::nullopt;
    // Holds the read error when there is no content; otherwise Parse puts its own reason here.
    std::string error = read.error;
    if (read.content) {
        if (std::optional<WindowSettings> s = Parse(*read.content, error)) return s;
    }
    CarGame::Tools::Debug(CarGame::GlobalEnum::DebugColor::Yellow,
                          "window settings " + path + " not used (" + error + "); the default window opens");
    return std::nullopt;
}

bool WindowSettings::Save(const std::string& dataDir) const {
    const std::string path = PathIn(dataDir);
    // A failure is logged here as well as returned, so a caller need not report it again.
    if (engine::FileResult r = engine::FileSystem::WriteFileAtomic(path, ToJson()); !r) {
        CarGame::Tools::Debug(CarGame::GlobalEnum::DebugColor::Red,
                              "window settings " + path + " not written: " + r.error);
        return false;
    }
    return true;
}

}  // namespace app
