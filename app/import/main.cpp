// quorrand-import: adds song files (or every song file below a folder) to the player's
// library in the data folder, one JSON line per song on standard output (the log goes to
// standard error): the file and its id, title, tempo and notes, or why it could not be
// imported. --remove ID takes a library song out again (its progress stays in the save).
// Exit status: 0 every song was imported (or removed), 1 some were not, 2 a usage error.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/ParseNumber.h"
#include "common/Paths.h"
#include "import/SongImporter.h"
#include "sdk/SongLibrary.h"

namespace {

constexpr const char* kUsage =
    "usage: quorrand-import [--data-dir DIR] [--difficulty easy|normal|hard] FILE|FOLDER...\n"
    "       quorrand-import [--data-dir DIR] --remove ID\n"
    "Imports song files (OGG Vorbis, FLAC, WAV, MP3, Opus) into the song library of the data\n"
    "folder (default $XDG_DATA_HOME/quorrand), one JSON line per song; a folder imports every\n"
    "song file below it. --remove takes a library song out; its progress stays in the save.\n";

// Standard output carries the JSON lines alone; the game's log lines, which go to
// standard output wherever the game's code runs, are sent to standard error instead.
FILE* g_Lines = stdout;

void PrintLine(const std::string& line) {
    std::fprintf(g_Lines, "%s\n", line.c_str());
    std::fflush(g_Lines);
}

void SeparateLinesFromLog() {
    const int lines = ::dup(STDOUT_FILENO);
    if (lines < 0) return;
    if (FILE* f = ::fdopen(lines, "w")) {
        std::fflush(stdout);
        ::dup2(STDERR_FILENO, STDOUT_FILENO);
        g_Lines = f;
    }
}

int Usage(const std::string& error) {
    std::fprintf(stderr, "quorrand-import: %s\n%s", error.c_str(), kUsage);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string dataDir;
    std::optional<int> removeId;
    CarGame::ImportDifficulty difficulty = CarGame::ImportDifficulty::Normal;
    std::vector<std::string> inputs;
    bool onlyPaths = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        if (onlyPaths || a.empty() || a[0] != '-') {
            inputs.push_back(a);
        } else if (a == "--") {
            onlyPaths = true;
        } else if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--data-dir") {
            if (!value(dataDir) || dataDir.empty()) return Usage("--data-dir needs a folder");
        } else if (a == "--difficulty") {
            std::string d;
            if (!value(d)) return Usage("--difficulty needs easy, normal or hard");
            if (d == "easy") difficulty = CarGame::ImportDifficulty::Easy;
            else if (d == "normal") difficulty = CarGame::ImportDifficulty::Normal;
            else if (d == "hard") difficulty = CarGame::ImportDifficulty::Hard;
            else return Usage("--difficulty needs easy, normal or hard, not '" + d + "'");
        } else if (a == "--remove") {
            std::string text;
            int id = 0;
            if (!value(text) || !app::ParseNumber(text, id)) return Usage("--remove needs a song id");
            removeId = id;
        } else {
            return Usage("unknown option " + a);
        }
    }
    if (dataDir.empty()) dataDir = app::DefaultDataDir();
    SeparateLinesFromLog();
    const std::string libraryDir = app::LibraryDir(dataDir);

    if (removeId) {
        if (!inputs.empty()) return Usage("--remove takes no files");
        std::string error;
        const bool removed = sdk::SongLibrary(libraryDir).Remove(*removeId, error);
        nlohmann::json line = {{"removed", *removeId}};
        if (!removed) line = {{"remove", *removeId}, {"error", error}};
        PrintLine(line.dump());
        return removed ? 0 : 1;
    }
    if (inputs.empty()) return Usage("no song files given");

    CarGame::ImportOptions options;
    options.libraryDir = libraryDir;
    options.runner = (std::filesystem::path(app::ExecutableDir()) / "quorrand-sim").string();
    options.difficulty = difficulty;
    const CarGame::SongImporter importer(options);
    std::vector<CarGame::ImportOutcome> refused;
    const std::vector<std::string> files = CarGame::SongImporter::CollectSongFiles(inputs, refused);
    int failures = static_cast<int>(refused.size());
    for (const CarGame::ImportOutcome& outcome : refused) PrintLine(outcome.ToJson());
    for (const std::string& file : files) {
        const CarGame::ImportOutcome outcome = importer.ImportFile(file);
        if (!outcome.ok) ++failures;
        PrintLine(outcome.ToJson());
    }
    return failures == 0 ? 0 : 1;
}
