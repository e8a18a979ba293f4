// Imports the files and folders dropped onto the game's window, one after another on a
// thread of its own so the game keeps running, and tells the game through the message
// queue (to MusicLibraryCtrl): the progress of each song, what became of it, and the end
// of the batch. Drops during an import join its batch.
#pragma once

#include <atomic>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "import/SongImporter.h"

namespace engine {
class MessageQueue;
}

namespace app {

class SongDropImport {
public:
    SongDropImport(engine::MessageQueue& messages, CarGame::ImportOptions options);
    // Waits for the song being imported (the rest of the batch is left).
    ~SongDropImport();
    SongDropImport(const SongDropImport&) = delete;
    SongDropImport& operator=(const SongDropImport&) = delete;

    // A path dropped onto the window: a song file or a folder of them.
    void Drop(const std::string& path);
    // True from a drop until its batch ends.
    bool Busy() const { return m_Busy.load(); }

private:
    void Work();
    void Post(std::string_view method, std::string text);

    engine::MessageQueue& m_Messages;
    CarGame::ImportOptions m_Options;
    std::mutex m_Mutex;
    std::deque<std::string> m_Dropped;
    std::thread m_Worker;
    std::atomic<bool> m_Busy{false};
    std::atomic<bool> m_Stop{false};
};

}  // namespace app
