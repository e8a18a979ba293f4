// Runs the loading steps of start-up and of song loading one after another, reporting
// progress after each; also requests the song list from the content service.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "foundation/Singleton.h"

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

    // Start-up that cannot complete (no song list after its retries, an empty song list,
    // no cars or colours for a new player): the reason, and who is told (the loading
    // screen shows it; a headless run exits).
    const std::string& StartUpError() const { return m_StartUpError; }
    std::function<void(const std::string&)> onStartUpFailed;
    void FailStartUp(const std::string& reason);
    bool IsRunning() const { return m_Running; }

private:
    engine::Routine RunList();
    void OnMusicListFailure();
    int m_MusicListRetryNum = 0;
    std::string m_StartUpError;
    int m_LoadNum = 0;
    bool m_Running = false;
    unsigned m_RunId = 0;
};

}  // namespace CarGame
