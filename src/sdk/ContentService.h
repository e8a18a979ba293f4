// The desktop content service: serves the song list, charts, audio and cover paths,
// resources and remote configuration from a content folder, as the phone SDK's music
// manager does, answering through the bridge's message queue.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/bridge/NativeClass.h"
#include "engine/bridge/NativeValue.h"

namespace engine {
class MessageQueue;
class NativeBridge;
}  // namespace engine

namespace sdk {

struct ContentServiceConfig {
    std::string contentDir;  // the content folder (songs.json, charts/, audio/, covers/, ...)
    // The scene object the answers are addressed to.
    std::string receiver = "VelbriskMusicManager";
    // The player's song library (see SongLibrary), served after the content folder's
    // songs; empty for none.
    std::string libraryDir{};
};

// The content object that the class's static "instance" call hands out. Every path it
// answers is a canonical path inside the content folder; ids that would lead anywhere
// else get the failure answer of their kind.
class ContentService : public engine::NativeObject {
public:
    static constexpr std::string_view kClassName = "com.tamzel.velbrisk.VelbriskMusicManager";
    static constexpr std::string_view kInstanceMethod = "instance";

    // Largest song list, chart or resource answered; a larger file is treated as unreadable.
    static constexpr size_t kMaxListBytes = size_t{8} << 20;
    static constexpr size_t kMaxRemoteConfigBytes = size_t{1} << 20;

    ContentService(ContentServiceConfig config, engine::MessageQueue& messages);

    // Registers the class under kClassName; the returned object is the one "instance"
    // gives out (kept for tests and the host's own settings). Null when the name is taken.
    static std::shared_ptr<ContentService> Register(engine::NativeBridge& bridge,
                                                    engine::MessageQueue& messages,
                                                    ContentServiceConfig config);

    engine::NativeResult Call(const engine::NativeCall& call) override;

    // Test hook: the next n song-list requests answer the list failure instead.
    void FailNextMusicListRequests(int n) { m_FailListRequests = n > 0 ? n : 0; }

    const ContentServiceConfig& GetConfig() const { return m_Config; }

    // Song ids are non-negative decimal integers without sign or leading zeros.
    static std::optional<std::string> ParseSongId(const engine::NativeValue& value);
    // Cover ids and resource kinds are plain file names: letters, digits, '_', '-' and
    // '.', not starting with '.', at most 128 characters.
    static bool IsPlainName(std::string_view name);

private:
    // The canonical form of relative inside folder (the content folder or the library), when it names an
    // existing regular file there (symlinks resolved, and refused when they lead out).
    std::optional<std::filesystem::path> ResolveInside(const std::string& folder, const std::filesystem::path& relative,
                                                       bool logMissing) const;
    // The folder serving relative (a file of the song or cover id): the library for a
    // library id it holds; otherwise the content folder, which may hold library ids too
    // (a chart's validation run serves the song from a content folder of its own).
    const std::string& FolderOf(std::string_view id, const std::filesystem::path& relative) const;
    void PostMusicList();
    void PostChart(const engine::NativeValue& songId);
    void PostAudioPath(const engine::NativeValue& songId);
    std::string CoverPath(const engine::NativeValue& coverId) const;
    void PostResource(const engine::NativeValue& kind);
    // Empty when the library song was removed, else why not.
    std::string RemoveLibrarySong(const engine::NativeValue& songId) const;
    void PostRemoteConfig();

    // The file's text when it exists inside the folder, fits maxBytes and is JSON
    // (an array when mustBeArray); none with one log line otherwise.
    std::optional<std::string> ReadJsonFile(const std::string& folder, const std::filesystem::path& relative,
                                            size_t maxBytes, bool mustBeArray, bool logMissing) const;
    // The content folder's song list followed by the library's valid songs (one log line
    // for a broken library, whose songs are then left out).
    std::optional<std::string> SongListText() const;
    void Answer(std::string_view method, std::string text);
    void Fail(std::string_view message);

    ContentServiceConfig m_Config;
    engine::MessageQueue& m_Messages;
    int m_FailListRequests = 0;
};

}  // namespace sdk
