/*
 * Runs dropped paths through the song importer on one worker thread and posts the results as JSON.
 * Drop queues a path and starts a worker when none is busy; Work empties that queue into its own
 * list before each song.
 */
#include "common/SongDropImport.h"

#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "engine/bridge/MessageQueue.h"
#include "menus/MusicLibraryCtrl.h"

namespace app {

using CarGame::MusicLibraryCtrl;

SongDropImport::SongDropImport(engine::MessageQueue& messages, CarGame::ImportOptions options)
    : m_Messages(messages), m_Options(std::move(options)) {}

SongDropImport::~SongDropImport() {
    m_Stop = true;
    if (m_Worker.joinable()) m_Worker.join();
}

void SongDropImport::Post(std::string_view method, std::string text) {
    m_Messages.Post(std::string(MusicLibraryCtrl::kObjectName), std::string(method), std::move(text));
}

void SongDropImport::Drop(const std::string& path) {
    std::lock_guard lock(m_Mutex);
    m_Dropped.push_back(path);
    if (m_Busy) return;
    // Work clears m_Busy before its last post, so this may wait briefly. Assigning over a thread
    // that is still joinable would end the process.
    if (m_Worker.joinable()) m_Worker.join();  // the last batch's thread, already done
    m_Busy = true;
    m_Worker = std::thread([this] { Work(); });
}

void SongDropImport::Work() {
    std::deque<std::string> files;
    int done = 0, imported = 0, failed = 0;
    for (;;) {
        {
            std::lock_guard lock(m_Mutex);
            while (!m_Dropped.empty()) {
                std::vector<CarGame::ImportOutcome> refused;
                const std::vector<std::string> found =
                    CarGame::SongImporter::CollectSongFiles({m_Dropped.front()}, refused);
                m_Dropped.pop_front();
                files.insert(files.end(), found.begin(), found.end());
                for (const CarGame::ImportOutcome& r : refused) {
                    ++failed;
                    Post(MusicLibraryCtrl::kOnImportSong, r.ToJson());
                }
            }
            // Finding nothing left and clearing m_Busy happen under the lock Drop takes, so a path
            // either joins this batch or starts a new thread; none is stranded between the two.
            if (files.empty() || m_Stop) {
                m_Busy = false;
                break;
            }
        }
        const std::string file = files.front();
        files.pop_front();
        const int index = done + 1;
        // For the second of three songs done is 1 and one file remains: index 2, count 3. The
        // count grows when a drop joins.
        const int count = done + 1 + static_cast<int>(files.size());
        CarGame::ImportOptions options = m_Options;
        options.progress = [&](float share, const std::string& step) {
            // A file name need not be valid UTF-8, and dump would throw on one by default; replace
            // substitutes the bad bytes.
            Post(MusicLibraryCtrl::kOnImportProgress,
                 nlohmann::json{{"index", index}, {"count", count}, {"file", file}, {"share", share}, {"step", step}}
                     .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        };
        const CarGame::ImportOutcome outcome = CarGame::SongImporter(options).ImportFile(file);
        ++done;
        ++(outcome.ok ? imported : failed);
        Post(MusicLibraryCtrl::kOnImportSong, outcome.ToJson());
    }
    Post(MusicLibraryCtrl::kOnImportDone, nlohmann::json{{"imported", imported}, {"failed", failed}}.dump());
}

}  // namespace app
