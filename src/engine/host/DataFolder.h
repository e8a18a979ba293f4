// The app's private data folder (the save file, its last good copy, analytics): a path the
// host chooses and hands to the game as a scene service.
#pragma once

#include <string>
#include <string_view>

#include "engine/host/FileSystem.h"

namespace engine {

class DataFolder {
public:
    // Trailing separators are dropped, so PathOf never doubles them.
    explicit DataFolder(std::string path);

    // The folder's path, without a trailing separator (the game appends "/" and a name).
    const std::string& GetPath() const { return m_Path; }
    // The path of a file directly inside the folder.
    std::string PathOf(std::string_view fileName) const;
    // Creates the folder when it is missing; the host calls this once at start-up.
    FileResult Ensure() const;

private:
    std::string m_Path;
};

}  // namespace engine
