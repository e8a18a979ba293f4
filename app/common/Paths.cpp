/*
 * Works out the folders the program uses: assets and content from where the executable lies,
 * player data from the environment. It only builds paths and neither creates a folder nor checks
 * that one exists.
 */
#include "common/Paths.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "sdk/SongLibrary.h"

namespace app {

namespace fs = std::filesystem;

std::string ExecutableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // Without a readable link the working folder stands in.
    if (ec) return fs::current_path(ec).string();
    return exe.parent_path().string();
}

// An executable in /opt/q/bin gives /opt/q/share/quorrand; the ".." is folded in the text alone.
std::string DefaultShareDir() { return (fs::path(ExecutableDir()) / ".." / "share" / "quorrand").lexically_normal().string(); }
std::string DefaultAssetsDir() { return (fs::path(DefaultShareDir()) / "assets").string(); }
std::string DefaultContentDir() { return (fs::path(DefaultShareDir()) / "content").string(); }

std::string DefaultDataDir() {
    // A variable that is set but empty counts as unset.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0')
        return (fs::path(xdg) / "quorrand").string();
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return (fs::path(home) / ".local" / "share" / "quorrand").string();
    return "quorrand-data";
}

std::string LibraryDir(const std::string& dataDir) { return (fs::path(dataDir) / sdk::SongLibrary::kFolderName).string(); }

}  // namespace app
