// A scratch content folder for the content service's tests, with a sibling folder
// "outside" that nothing served may ever name; and a recorder of bridge answers.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace contenttest {

namespace fs = std::filesystem;

inline constexpr std::string_view kSongsJson =
    R"([{"id":1,"name":"First","cover":11},{"id":2,"name":"Second"}])";
inline constexpr std::string_view kChart1 = R"([{"ID":1,"t":0,"st":1000,"l":1}])";
inline constexpr std::string_view kChart2 = R"([{"ID":1,"t":1,"st":2000,"l":2}])";

class ContentFolder {
public:
    ContentFolder() {
        std::string pattern = (fs::temp_directory_path() / "quorrand-content-XXXXXX").string();
        // No folder (a full disk): stop the test rather than let it write where it runs.
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a scratch folder: " + pattern);
        m_Base = pattern;
        fs::create_directories(Root());
        fs::create_directories(Outside());
    }
    ~ContentFolder() {
        std::error_code ec;
        if (!m_Base.empty()) fs::remove_all(m_Base, ec);
    }
    ContentFolder(const ContentFolder&) = delete;
    ContentFolder& operator=(const ContentFolder&) = delete;

    fs::path Root() const { return m_Base / "content"; }
    fs::path Outside() const { return m_Base / "outside"; }

    // Writes a file under the content folder, making its folders.
    void Write(const std::string& relative, std::string_view text) const { WriteAt(Root() / relative, text); }
    static void WriteAt(const fs::path& path, std::string_view text) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // A symlink at relative (inside the folder) pointing at target.
    void Link(const std::string& relative, const fs::path& target) const {
        fs::create_directories((Root() / relative).parent_path());
        fs::create_symlink(target, Root() / relative);
    }

    // The usual songs: a list, charts 1 and 2, audio of 1 and 2, a cover 11.
    void FillDefault() const {
        Write("songs.json", kSongsJson);
        Write("charts/1.json", kChart1);
        Write("charts/2.json", kChart2);
        Write("audio/1.ogg", "OggS-one");
        Write("audio/2.ogg", "OggS-two");
        Write("covers/11.png", "png");
    }

private:
    fs::path m_Base;
};

struct Received {
    std::string method;
    std::string argument;
    bool operator==(const Received&) const = default;
};

inline void PrintTo(const Received& r, std::ostream* os) {
    *os << r.method << "(" << r.argument << ")";
}

// Records every bridge answer its object receives.
class AnswerRecorder : public engine::Component {
public:
    bool OnMessage(std::string_view method, const std::string& argument) override {
        received.push_back({std::string(method), argument});
        return true;
    }
    std::vector<Received> received;
};

}  // namespace contenttest
