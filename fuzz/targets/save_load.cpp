// The data folder as the game finds it at start: the input is the save file's text, then
// a NUL byte and the last good copy's text (no NUL: no copy). The manager loads them,
// saves, and the save it wrote must read as a sound save.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/host/FileSystem.h"
#include "foundation/GameScene.h"
#include "progress/PlayerDataJson.h"
#include "progress/PlayerDataMgr.h"

namespace {

std::string MakeDataFolder() {
    // Shared memory keeps the writer's syncs cheap; the temporary folder otherwise.
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    std::string pattern = (base / "quorrand-fuzz-save-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern;
}

// The data folder of every run, removed when the fuzzer exits.
struct ScratchFolder {
    std::string path = MakeDataFolder();
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

const std::string& DataFolder() {
    static const ScratchFolder folder;
    return folder.path;
}

void EmptyFolder(const std::string& folder) {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
        std::filesystem::remove_all(entry.path(), ignored);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace CarGame;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\0');
    const std::string& folder = DataFolder();
    EmptyFolder(folder);
    GameScene::ResetDataManagersForTests();

    PlayerDataMgr* mgr = PlayerDataMgr::Instance();
    mgr->SetDataFolder(folder);
    if (!engine::FileSystem::WriteFileAtomic(mgr->SaveFilePath(), std::string(input.substr(0, split))))
        std::abort();
    if (split != std::string_view::npos &&
        !engine::FileSystem::WriteFileAtomic(mgr->LastGoodFilePath(), std::string(input.substr(split + 1))))
        std::abort();

    mgr->LoadFromDataFolder();
    if (mgr->PlayerDataIsEmpty()) std::abort();
    if (!mgr->SaveData()) return 0;
    engine::FileReadResult saved =
        engine::FileSystem::ReadWholeFile(mgr->SaveFilePath(), PlayerDataMgr::kMaxSaveBytes);
    if (!saved || !PlayerDataJson::FromJson(*saved.content).data) std::abort();
    return 0;
}
