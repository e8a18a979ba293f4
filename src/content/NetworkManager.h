// Runs the loading steps of start-up and of song loading one after another, reporting
// progress after each; fetches from the content service the song list and, on demand, a
// song's chart, audio file and cover picture.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/CoverCache.h"
#include "engine/core/Routine.h"
#include "foundation/Singleton.h"

namespace engine {
class AudioClip;
struct Sprite;
}  // namespace engine

namespace CarGame {

class NetworkManager : public Singleton<NetworkManager> {
public:
    // A step receives its completion callback and must call it once when done.
    using Completion = std::function<void()>;
    using Step = std::function<void(const Completion&)>;

    std::vector<Step> m_NetWorkList;
    int m_MaxLoadNum = 0;

    // Steps completed so far; writing it reports progress (and the finish at the end).
    int LoadNum() const { return m_LoadNum; }
    void SetLoadNum(int value);

    // Builds the start-up list and starts the runner.
    void OnInint();
    // Starts the runner over the current list.
    void OnRunNetWorkList();
    // Abandons a running list where it stands.
    void OnStopLoading();
    // The game's one way to send an analytics event: parameters (keys as written, integer
    // values, in order) go as a JSON object, or as null when there are none.
    static void OnLogEvent(const std::string& eventName,
                           const std::vector<std::pair<std::string, long long>>& paramDic = {});
    // Requests the song list (up to three more times after failures); the answer goes to
    // the music catalogue, then callBack runs.
    void GetMusicList(const Completion& callBack);
    static constexpr int kMusicListRetries = 3;

    // --- Song loading ---
    using ClipAction = std::function<void(std::shared_ptr<engine::AudioClip>)>;
    using FailAction = std::function<void(int firstMusicId)>;
    using SpriteAction = std::function<void(std::shared_ptr<const engine::Sprite>)>;
    static constexpr int kMusicConfigRetries = 3;
    // Further path requests when the answered file is not the song's; then the level
    // switches to the first song as after a failed path.
    static constexpr int kMusicPathRetries = 3;
    static constexpr size_t kMaxCoverBytes = size_t{16} << 20;
    // Covers come from outside: a larger picture is refused before it is decoded, and a
    // decoded one is scaled down to the largest size a cover is drawn at (the loading
    // screen's 512 x 512; song entries draw 200 x 200).
    static constexpr size_t kMaxCoverPixels = size_t{2048} * 2048;
    static constexpr int kCoverSide = 512;
    // Decoded covers kept for later requests: more than a song list shows at once.
    static constexpr size_t kCoverCacheSize = 16;

    // Prepares a level for the song: chart, audio, the loading screen's back button, then
    // the level build, as four steps of the runner.
    void OnLoadMusic(int musicId);
    // Fetches the song's chart into the level state, then calls action.
    void GetMusicConfig(int musicId, const Completion& action);
    // Gives the song's clip to action, from the music player's cache for isLoop when it
    // holds one, otherwise from the content service's file (streamed). A failed path calls
    // failAction (when given) with the first song of the song list.
    void GetMusicAudio(int musicId, bool isLoop, ClipAction action, FailAction failAction);
    // Gives the cover picture of id to callback (none when the song has no cover), in a
    // later frame, decoded once while it stays among the covers kept; an id of 0 or less
    // does nothing.
    void LoadMusicIcon(int id, SpriteAction callback);
    const CoverCache& Covers() const { return m_Covers; }

    // Start-up that cannot complete (no song list after its retries, an empty song list,
    // no cars or colours for a new player): the reason, and who is told (the loading
    // screen shows it; a headless run exits).
    const std::string& StartUpError() const { return m_StartUpError; }
    std::function<void(const std::string&)> onStartUpFailed;
    void FailStartUp(const std::string& reason);
    bool IsRunning() const { return m_Running; }
    // A song that cannot be loaded (its chart still refused after the retries, its audio
    // unreadable and so is the first song's it falls back to): the reason; empty while
    // loading can still complete. Cleared when a song starts loading.
    const std::string& SongLoadError() const { return m_SongLoadError; }
    // Why the game gave up waiting, as "start-up failed: <reason>" or "song loading
    // failed: <reason>"; empty while loading can still complete.
    std::string GiveUpReason() const;

private:
    engine::Routine RunList();
    void OnMusicListFailure();
    void OnMusicConfigFailure(int musicId);
    void FailSongLoad(const std::string& reason);
    // Stores the path answer and failure slots, then asks (again, with retry).
    void AwaitMusicPath(int musicId, bool isLoop, ClipAction action, FailAction failAction, bool retry);
    void OnMusicPathFailed(const FailAction& failAction);
    engine::Routine LoadAudio(int musicId, std::string path, bool isLoop, ClipAction action, FailAction failAction,
                              unsigned generation);
    engine::Routine LoadIcon(int id, std::string path, SpriteAction callback, unsigned generation);
    CoverCache m_Covers{kCoverCacheSize};
    int m_MusicConfigRetryNum = 0;
    int m_MusicPathRetryNum = 0;
    // Raised by OnStopLoading: answers to requests made before it are dropped.
    unsigned m_ContentGeneration = 0;
    int m_MusicListRetryNum = 0;
    std::string m_StartUpError;
    std::string m_SongLoadError;
    int m_LoadNum = 0;
    bool m_Running = false;
    unsigned m_RunId = 0;
};

}  // namespace CarGame
