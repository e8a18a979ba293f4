// Helpers of the advert and analytics tests: a scratch folder, the lines of a JSON Lines
// file, and a scene component that records the bridge messages it receives with the
// frame they arrive in.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"

namespace platformtest {

namespace fs = std::filesystem;

class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "quorrand-platform-XXXXXX").string();
        // No folder (a full disk): stop the test rather than let it write where it runs.
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a scratch folder: " + pattern);
        m_Root = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!m_Root.empty()) fs::remove_all(m_Root, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const fs::path& Root() const { return m_Root; }

private:
    fs::path m_Root;
};

// Every line of the file, without newlines; a missing file has none.
inline std::vector<std::string> ReadLines(const fs::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

struct Received {
    std::string method;
    std::string argument;
    long long frame;  // the frame it arrived in (frames counted from 0)
};

class MessageRecorder : public engine::Component {
public:
    std::vector<Received> received;

    bool OnMessage(std::string_view method, const std::string& argument) override {
        received.push_back({std::string(method), argument, GetScene().GetTime().GetFrameCount()});
        return true;
    }

    std::vector<std::string> Arguments() const {
        std::vector<std::string> out;
        for (const Received& r : received) out.push_back(r.argument);
        return out;
    }
};

}  // namespace platformtest
