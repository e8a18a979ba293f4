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
    // Called when the song's audio cannot be had, with the song to go on with instead
    // (FallbackSongFor; 0 when there is none) and why, in words a player understands ("its
    // audio is missing").
    using FailAction = std::function<void(int firstMusicId, const std::string& why)>;
    using SpriteAction = std::function<void(std::shared_ptr<const engine::Sprite>)>;
    static constexpr int kMusicConfigRetries = 3;
    // Further path requests when the answered file is not the song's; then the level
    // falls back to another song as after a failed path.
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
    // the level build, as four steps of the runner. A song whose chart or audio cannot be
    // had (or that is not in the song list) gives way to the first song of the list that
    // has not failed in this session, and the player is told in a notice; when no song
    // is left, song loading fails (SongLoadError) and onSongLoadFailed is told.
    void OnLoadMusic(int musicId);
    // Fetches the song's chart into the level state, then calls action; when the chart is
    // still refused after the retries, calls onFailed (when given).
    void GetMusicConfig(int musicId, const Completion& action, const Completion& onFailed = nullptr);
    // Gives the song's clip to action, from the music player's cache for isLoop when it
    // holds one, otherwise from the content service's file (streamed). A failed path calls
    // failAction (when given) with the song a level goes on with instead (FallbackSongFor).
    void GetMusicAudio(int musicId, bool isLoop, ClipAction action, FailAction failAction);
    // The first song of the song list, in its order, other than musicId and not failed in
    // this session; 0 when there is none.
    int FallbackSongFor(int musicId) const;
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
    // No song could be loaded for the level: neither the one asked for nor any other of
    // the song list. The reason, naming each song and what failed; empty while loading can
    // still complete. Cleared when a song starts loading.
    const std::string& SongLoadError() const { return m_SongLoadError; }
    std::function<void(const std::string&)> onSongLoadFailed;
    // The words of the notices: a song given up for another, and the last one given up.
    static std::string SongFallbackNotice(const std::string& song, const std::string& why,
                                          const std::string& other);
    static std::string NoSongNotice(const std::string& song, const std::string& why);
    // Why the game gave up waiting, as "start-up failed: <reason>" or "song loading
    // failed: <reason>"; empty while loading can still complete.
    std::string GiveUpReason() const;

private:
    engine::Routine RunList();
    void OnMusicListFailure();
    void OnMusicConfigFailure(int musicId, const Completion& onFailed, unsigned generation);
    void FailSongLoad(const std::string& reason);
    // The level's song: its chart; its audio (after its chart). Either failing falls back.
    void LoadLevelChart(int musicId, const Completion& done);
    void LoadLevelAudio(int musicId, const Completion& done);
    // The level's song failed for the reason why: the next song that has not failed is
    // made the level's and handed to loadNext; with none left, song loading fails.
    void FallBackFrom(int musicId, const std::string& why, const std::function<void(int)>& loadNext);
    // Stores the path answer and failure slots, then asks (again, with retry).
    void AwaitMusicPath(int musicId, bool isLoop, ClipAction action, FailAction failAction, bool retry);
    void OnMusicPathFailed(int musicId, const FailAction& failAction, const std::string& why);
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
    // Songs that failed to load for a level in this session, with why, in order.
    std::vector<std::pair<int, std::string>> m_FailedSongs;
    // The song whose chart the level load holds (it changes when the load falls back).
    int m_LevelMusicId = 0;
    int m_LoadNum = 0;
    bool m_Running = false;
    unsigned m_RunId = 0;
};

}  // namespace CarGame
