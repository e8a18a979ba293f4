/*
 * Loads what the game needs as a list of asynchronous steps, run by a coroutine that waits for
 * each step's completion before starting the next. Start-up fills the song catalogue, the tables
 * and the player's data; a song load fetches the chart, then the audio, then the game's resources.
 * When a song fails, another is picked from the catalogue, and the level state and player record
 * are updated before loading goes on. Two counters, the run id and the content generation, let
 * late answers to an abandoned load be recognised. Cover pictures are loaded apart from the list.
 */
#include "content/NetworkManager.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <utility>

#include "audio_fx/MusicAudioMgr.h"
#include "content/JsonText.h"
#include "content/MusicListDataMgr.h"
#include "content/StoreDataMgr.h"
#include "content/TableParser.h"
#include "content/VelbriskMusicManager.h"
#include "engine/assets/BoundedPng.h"
#include "engine/assets/TextAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Scene.h"
#include "engine/host/DataFolder.h"
#include "engine/host/FileSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "foundation/EventManager.h"
#include "foundation/ResourceMgr.h"
#include "foundation/Tools.h"
#include "game/flow/GameDataMgr.h"
#include "game/flow/GameRoot.h"
#include "game/props/PropCtrl.h"
#include "platform/VelbriskFirebaseRepoter.h"
#include "progress/PlayerDataMgr.h"
#include "ui/framework/UINotice.h"

namespace CarGame {

// The maximum must be set before this is called, because the progress is a fraction of it. The
// four steps of a song load give 0, 0.25, 0.5, 0.75 and 1, and only the last passes 0.999 and
// announces the finish. The broadcasts are made inside the completion of the step that has just
// ended.
void NetworkManager::SetLoadNum(int value) {
    m_LoadNum = value;
    const float progress = static_cast<float>(m_LoadNum) / static_cast<float>(m_MaxLoadNum);
    EventManager::OnLoadProgressNotify.BroadCastEvent(progress);
    if (progress >= 0.999f) EventManager::OnLoadingFinishNotify.BroadCastEvent();
}

void NetworkManager::OnLogEvent(const std::string& eventName,
                                const std::vector<std::pair<std::string, long long>>& paramDic) {
    VelbriskFirebaseRepoter::LogFirebaseEvent(eventName, VelbriskFirebaseRepoter::ParamsText(paramDic));
}

namespace {
// Why a song list answer gave the catalogue no song, as it really was: an empty answer, a
// text that is not a list, a list with nothing in it, a list refused for its bad entries,
// or one whose every entry is bad.
std::string NoSongsReason(const std::string& text) {
    if (text.empty()) return "the song list is empty: the content service answered nothing";
    std::string error;
    const std::optional<nlohmann::json> list = JsonText::Parse(text, error);
    if (!list) return "the song list cannot be read: " + error;
    if (!list->is_array()) return "the song list is not a list of songs";
    if (list->empty()) return "the song list is empty: it holds no songs";
    std::string firstProblem;
    size_t readable = 0;
    for (size_t i = 0; i < list->size(); ++i) {
        // Each entry is wrapped in a list of its own, so that one bad song does not decide the
        // result for the others.
        const std::string entry = nlohmann::json::array({(*list)[i]}).dump();
        if (const auto rows = TableParser::TryParse<MusicData>(entry, error); rows && !rows->empty()) {
            ++readable;
        } else if (firstProblem.empty()) {
            firstProblem = "entry " + std::to_string(i) + ": " + (error.empty() ? "not a song" : error);
        }
    }
    const std::string count = std::to_string(list->size());
    // Of five entries with 1 and 3 bad, readable is 3 and the text says 2 of 5 are unreadable,
    // quoting only entry 1's problem. Entries are numbered from 0.
    if (readable == 0)
        return "every one of the " + count + " songs in the song list is unreadable (" + firstProblem + ")";
    return "the song list was refused: " + std::to_string(list->size() - readable) + " of its " + count +
           " songs are unreadable (" + firstProblem + ")";
}
}  // namespace

// Both handlers are installed before the request goes out, so an answer given inside the request
// already finds them. The callback is copied into the handler because the answer may come after
// this method has returned.
void NetworkManager::GetMusicList(const Completion& callBack) {
    VelbriskMusicManager* bridge = VelbriskMusicManager::instance;
    if (bridge == nullptr) {
        FailStartUp("no content bridge in the scene: the song list cannot be requested");
        return;
    }
    m_MusicListRetryNum = kMusicListRetries;
    bridge->onMusicListCallBack = [this, callBack](const std::string& text) {
        Tools::Debug(GlobalEnum::DebugColor::Red, "===onMusicListCallBack===");
        MusicListDataMgr::Instance()->OnInit(text);
        // The catalogue is tested rather than the answer: a bad answer leaves earlier songs in
        // place, and with those start-up can still go on.
        if (MusicListDataMgr::Instance()->AllMusicDatas().empty()) {
            FailStartUp(NoSongsReason(text));
            return;
        }
        if (callBack) callBack();
    };
    bridge->onMusicListCallBackFailure = [this] { OnMusicListFailure(); };
    bridge->getMusicList();
    Tools::Debug(GlobalEnum::DebugColor::Red, "===getMusicList===");
}

void NetworkManager::OnMusicListFailure() {
    VelbriskMusicManager* bridge = VelbriskMusicManager::instance;
    if (bridge == nullptr) return;
    if (m_MusicListRetryNum <= 0) {
        FailStartUp("no song list after " + std::to_string(kMusicListRetries) + " retries");
        return;
    }
    // The retry is counted before the request, so a failure reported from inside the call already
    // sees the lower number. With a limit of 2 there would be three requests in all: the first one
    // and two retries.
    --m_MusicListRetryNum;
    bridge->onMusicListCallBackFailure = [this] { OnMusicListFailure(); };
    bridge->getMusicList();
}

// Logs, keeps and reports the reason, but stops nothing itself. Start-up halts because the failing
// step returns without calling its completion, which leaves RunList waiting at that step. A new
// caller must do the same.
void NetworkManager::FailStartUp(const std::string& reason) {
    Tools::Error("start-up cannot complete: " + reason);
    m_StartUpError = reason;
    if (onStartUpFailed) onStartUpFailed(reason);
}

// A start-up failure takes precedence over a song failure, and an empty text means that neither is
// recorded. Each reason is cleared when its own kind of load is started again.
std::string NetworkManager::GiveUpReason() const {
    if (!m_StartUpError.empty()) return "start-up failed: " + m_StartUpError;
    if (!m_SongLoadError.empty()) return "song loading failed: " + m_SongLoadError;
    return {};
}

namespace {
// Why start-up ends when a table file is missing from the packaged assets or unreadable.
std::string MissingTable(const std::string& address) {
    return "the table '" + address + "' could not be loaded from the packaged assets";
}

// A step that loads the text asset at the address and hands its text to the parser; a
// parser's answer other than the empty text is why start-up cannot go on.
NetworkManager::Step TableStep(NetworkManager* net, std::string address,
                               std::function<std::string(const std::string&)> parse) {
    // The lambdas hold the address, the parser and the completion by value. The asset may arrive
    // after the step's call has returned, when a reference to the completion passed in would no
    // longer be valid.
    return [net, address = std::move(address),
            parse = std::move(parse)](const NetworkManager::Completion& done) {
        ResourceMgr::GetManager(LoadType::Resource)
            ->LoadAsset<const engine::TextAsset>(
                address,
                [net, parse, done](std::shared_ptr<const engine::TextAsset> text) {
                    if (const std::string problem = parse(text->text); !problem.empty()) {
                        net->FailStartUp(problem);
                        return;
                    }
                    done();
                },
                false, [net, address] { net->FailStartUp(MissingTable(address)); });
    };
}
}  // namespace

// The steps run strictly in the order they are added. The player step comes last because it checks
// the car and colour tables that the step before it has filled.
void NetworkManager::OnInint() {
    m_NetWorkList.clear();
    m_StartUpError.clear();
    m_NetWorkList.push_back([this](const Completion& done) { GetMusicList(done); });
    m_NetWorkList.push_back(TableStep(this, "scene", [](const std::string& t) {
        GameDataMgr::Instance()->OnInitSceneData(t);
        return std::string();
    }));
    // Every level ends on diving platforms placed through the prop table.
    m_NetWorkList.push_back(TableStep(this, "prop", [](const std::string& t) {
        // The table is handed over first and its problem asked for afterwards; a text other than
        // the empty one ends start-up with that reason.
        GameDataMgr::Instance()->OnInitPropTableList(t);
        return PropCtrl::PropTableProblem();
    }));
    m_NetWorkList.push_back(TableStep(this, "ScenesResTable", [](const std::string& t) {
        GameDataMgr::Instance()->OnInitSceneResData(t);
        return std::string();
    }));
    // The car table, and only then the colour table, as one step.
    m_NetWorkList.push_back([this](const Completion& done) {
        // The completion is called only from the inner load, so the two tables advance the
        // progress by one step together. If either one fails to load, it is not called and
        // start-up stays at this step.
        IResourceMgr* loader = ResourceMgr::GetManager(LoadType::Resource);
        loader->LoadAsset<const engine::TextAsset>(
            "car_table",
            [this, loader, done](std::shared_ptr<const engine::TextAsset> cars) {
                StoreDataMgr::Instance()->OnInitCarTableList(cars->text);
                loader->LoadAsset<const engine::TextAsset>(
                    "car_color_table",
                    [done](std::shared_ptr<const engine::TextAsset> colors) {
                        StoreDataMgr::Instance()->OnInitColorTableList(colors->text);
                        done();
                    },
                    false, [this] { FailStartUp(MissingTable("car_color_table")); });
            },
            false, [this] { FailStartUp(MissingTable("car_table")); });
    });
    m_NetWorkList.push_back([this](const Completion& done) {
        Tools::Debug(GlobalEnum::DebugColor::Red, "===初始化玩家数据===");
        PlayerDataMgr* player = PlayerDataMgr::Instance();
        // The folder has to be set before the load on the next line, which reads the player's data
        // from it.
        if (auto* folder = GetScene().GetService<engine::DataFolder>()) player->SetDataFolder(folder->GetPath());
        player->LoadFromDataFolder();
        const StoreDataMgr* store = StoreDataMgr::Instance();
        // A table that was never set and one without rows are treated alike, here and for the
        // colours.
        const bool noCars = !store->CarTableList() || store->CarTableList()->empty();
        const bool noColors = !store->ColorTableList() || store->ColorTableList()->empty();
        // Without cars no level can be driven; a returning player's car keeps its colour
        // from the save, a new player's takes one from the colour table.
        if (noCars) {
            FailStartUp("the car table is empty or unreadable: there is no car to drive");
            return;
        }
        if (player->IsNewUser() && noColors) {
            FailStartUp("the colour table is empty or unreadable: a new player's car has no colour");
            return;
        }
        Tools::Debug(GlobalEnum::DebugColor::Red, "===玩家数据初始化成功===");
        done();
    });
    OnRunNetWorkList();
}

void NetworkManager::OnRunNetWorkList() { StartCoroutine(RunList()); }

// Stopping the coroutines does not recall requests already made to the bridge, so their answers
// may still arrive. Chart and audio callbacks keep the generation they were created under: one
// made under 4 finds 5 here and returns without touching the level.
void NetworkManager::OnStopLoading() {
    StopAllCoroutines();  // also ends audio and cover loads in progress
    ++m_ContentGeneration;
    m_Running = false;
    ++m_RunId;  // completions of the abandoned list no longer count
}

// Runs the steps one at a time. The completion raises the load number from i to i + 1, which ends
// the wait for step i, so each step must call it exactly once. A step that never calls it keeps
// the routine waiting frame after frame until the coroutines are stopped; this is how a failed
// load stays short of the finish event.
engine::Routine NetworkManager::RunList() {
    const unsigned runId = ++m_RunId;
    m_Running = true;
    m_MaxLoadNum = static_cast<int>(m_NetWorkList.size());
    SetLoadNum(0);
    for (int i = 0; i < m_MaxLoadNum; ++i) {
        // A copy: a step may rebuild the list (a new song load) while it runs.
        Step step = m_NetWorkList[static_cast<size_t>(i)];
        // Only the running list's steps count: a late answer to an abandoned list must
        // not advance the next one.
        step([this, runId] {
            if (runId == m_RunId) SetLoadNum(m_LoadNum + 1);
        });
        // A step that completed inside its own call costs no frame.
        while (m_LoadNum == i) co_await engine::WaitForNextFrame{};
    }
    m_Running = false;
}

// The failed songs are not cleared here, so a fallback also passes over songs that failed in
// earlier loads. The song asked for is tried all the same, even if it is among them.
void NetworkManager::OnLoadMusic(int musicId) {
    m_NetWorkList.clear();
    m_SongLoadError.clear();
    m_LevelMusicId = musicId;
    m_NetWorkList.push_back([this, musicId](const Completion& done) {
        Tools::Debug(GlobalEnum::DebugColor::Red, "===加载歌曲===" + std::to_string(musicId) + "===配表");
        LoadLevelChart(musicId, done);
    });
    // The song whose chart arrived, which may be another after a fallback.
    m_NetWorkList.push_back([this](const Completion& done) {
        Tools::Debug(GlobalEnum::DebugColor::Red,
                     "===加载歌曲===" + std::to_string(m_LevelMusicId) + "===音频");
        LoadLevelAudio(m_LevelMusicId, done);
    });
    m_NetWorkList.push_back([](const Completion& done) {
        EventManager::OnHideBackBtnNotify.BroadCastEvent();
        done();
    });
    m_NetWorkList.push_back([](const Completion& done) {
        Tools::Debug(GlobalEnum::DebugColor::Red, "===加载游戏用资源===");
        // The completion is handed on, so the step lasts until the preload calls it. Without a
        // game root there is nothing to preload and the step ends at once.
        if (GameRoot* root = GameRoot::Instance())
            root->OnPreLoadGameRes(done);
        else if (done)
            done();
    });
    OnRunNetWorkList();
}

namespace {
constexpr const char* kChartFailed = "its chart is missing or unreadable";
constexpr const char* kNotListed = "it is not in the song list";
constexpr const char* kAudioMissing = "its audio is missing";
constexpr const char* kAudioUnreadable = "its audio cannot be read";
constexpr const char* kAudioNotTheSongs = "its audio file is another song's";

// Searches the catalogue itself instead of calling GetMusicDataById, which logs an error for an
// unknown id; here a missing song is an ordinary answer.
const MusicData* ListedSong(int musicId) {
    for (const MusicData& song : MusicListDataMgr::Instance()->AllMusicDatas())
        if (song.id == musicId) return &song;
    return nullptr;
}

// The song as the player knows it: its name in quotes, else its number.
std::string SongLabel(int musicId) {
    const MusicData* song = ListedSong(musicId);
    if (song == nullptr || song->name.empty()) return "Song " + std::to_string(musicId);
    return "\u201c" + song->name + "\u201d";
}
}  // namespace

std::string NetworkManager::SongFallbackNotice(const std::string& song, const std::string& why,
                                               const std::string& other) {
    return song + " could not be played: " + why + " \u2014 playing " + other + " instead";
}

std::string NetworkManager::NoSongNotice(const std::string& song, const std::string& why) {
    return song + " could not be played: " + why + " \u2014 and no other song can be played";
}

// Each fallback comes back here with the next song and the same completion, so the chart step ends
// only when some chart has arrived. The chain is finite because a failed song is recorded before
// the next is chosen. With songs 1, 2 and 3 and no readable chart, a request for 2 goes on to 1,
// then 3, then gives up.
void NetworkManager::LoadLevelChart(int musicId, const Completion& done) {
    m_LevelMusicId = musicId;
    auto loadNext = [this, done](int next) { LoadLevelChart(next, done); };
    if (ListedSong(musicId) == nullptr) {
        FallBackFrom(musicId, kNotListed, loadNext);
        return;
    }
    GetMusicConfig(musicId, done,
                   [this, musicId, loadNext] { FallBackFrom(musicId, kChartFailed, loadNext); });
}

// The same handler serves a cached clip and a freshly loaded one. The chart is fitted first
// because the clip is moved away on the line after, and the step is completed last, when chart and
// audio are both in place.
void NetworkManager::LoadLevelAudio(int musicId, const Completion& done) {
    auto addThenDone = [this, musicId, done](std::shared_ptr<engine::AudioClip> clip) {
        // Rows that would start well after the music has ended are dropped here, where the
        // chart first meets the clip's length.
        if (clip != nullptr) GameDataMgr::Instance()->FitChartToAudio(clip->GetLengthSeconds());
        if (MusicAudioMgr* music = MusicAudioMgr::Instance()) music->OnAddMusic(std::move(clip), false);
        // Loaded after all: a later fallback may choose it again.
        std::erase_if(m_FailedSongs, [musicId](const auto& failed) { return failed.first == musicId; });
        done();
    };
    // The song number offered by the failure is ignored: FallBackFrom records this song as failed
    // and then makes the choice itself.
    GetMusicAudio(musicId, false, addThenDone, [this, musicId, done](int, const std::string& why) {
        // The level goes on with another song: its record, its chart, its audio.
        FallBackFrom(musicId, why, [this, done](int next) {
            // The level's song is read when the chart has arrived, not when this callback is made.
            // The chart load may itself have fallen back, and the audio must belong to the song
            // whose chart was loaded.
            LoadLevelChart(next, [this, done] { LoadLevelAudio(m_LevelMusicId, done); });
        });
    });
}

// Gives the first song in catalogue order that is neither the one passed in nor recorded as
// failed, and 0 when there is none. With songs 5, 6 and 7, and 5 failed before, a failure of 6
// gives 7.
int NetworkManager::FallbackSongFor(int musicId) const {
    for (const MusicData& song : MusicListDataMgr::Instance()->AllMusicDatas()) {
        if (song.id == musicId) continue;
        const bool failed = std::any_of(m_FailedSongs.begin(), m_FailedSongs.end(),
                                        [&song](const auto& f) { return f.first == song.id; });
        if (!failed) return song.id;
    }
    return 0;
}

// The common path for chart and audio failures. The song is recorded as failed before the choice
// is made, and loadNext is called last, so that the level state and the player record already name
// the new song when its loading begins.
void NetworkManager::FallBackFrom(int musicId, const std::string& why,
                                  const std::function<void(int)>& loadNext) {
    Tools::Error("song " + std::to_string(musicId) + " cannot be played: " + why);
    auto known = std::find_if(m_FailedSongs.begin(), m_FailedSongs.end(),
                              [musicId](const auto& f) { return f.first == musicId; });
    // A song that fails again gets its reason replaced rather than a second entry, so the final
    // report names it once.
    if (known != m_FailedSongs.end())
        known->second = why;
    else
        m_FailedSongs.emplace_back(musicId, why);
    const int next = FallbackSongFor(musicId);
    if (next == 0) {
        std::string reason = "no song of the song list could be loaded";
        // Lists the failed songs in the order they were first recorded, for example ": song 5: its
        // audio is missing; song 6: its audio cannot be read".
        for (size_t i = 0; i < m_FailedSongs.size(); ++i)
            reason += (i == 0 ? ": song " : "; song ") + std::to_string(m_FailedSongs[i].first) + ": " +
                      m_FailedSongs[i].second;
        UINotice::Show(NoSongNotice(SongLabel(musicId), why));
        FailSongLoad(reason);
        return;
    }
    Tools::Debug(GlobalEnum::DebugColor::Red, "the level goes on with song " + std::to_string(next));
    UINotice::Show(SongFallbackNotice(SongLabel(musicId), why, SongLabel(next)));
    // The level state first: the record's change tells the screens, which read both.
    GameDataMgr::Instance()->OnChangeCurPlayMusicData(next);
    PlayerDataMgr::Instance()->OnChangePlayMusicId(next);
    loadNext(next);
}

void NetworkManager::FailSongLoad(const std::string& reason) {
    Tools::Error("song loading cannot complete: " + reason);
    m_SongLoadError = reason;
    if (onSongLoadFailed) onSongLoadFailed(reason);
}

// Asks the bridge for the chart and answers through one of the two completions. The generation is
// noted before the request, so that an answer arriving after loading was stopped cannot overwrite
// the score of a later level.
void NetworkManager::GetMusicConfig(int musicId, const Completion& action, const Completion& onFailed) {
    VelbriskMusicManager* bridge = VelbriskMusicManager::instance;
    if (bridge == nullptr) {
        Tools::Debug(GlobalEnum::DebugColor::Red, "no content bridge in the scene: the chart cannot be requested");
        return;
    }
    const unsigned generation = m_ContentGeneration;
    bridge->onMusicConfigCallBack = [this, action, generation](const std::string& text) {
        if (generation != m_ContentGeneration) return;
        GameDataMgr::Instance()->OnGetCurMusicScore(text);
        if (action) action();
    };
    bridge->onTableCallBackFailure = [this, musicId, onFailed, generation] {
        OnMusicConfigFailure(musicId, onFailed, generation);
    };
    m_MusicConfigRetryNum = kMusicConfigRetries;
    bridge->getMusicConfig(musicId);
}

// The generation of the first request is passed through all retries rather than read afresh.
// Stopping the load between two tries therefore ends the chain, and onFailed is not called for a
// level that has been left.
void NetworkManager::OnMusicConfigFailure(int musicId, const Completion& onFailed, unsigned generation) {
    VelbriskMusicManager* bridge = VelbriskMusicManager::instance;
    if (bridge == nullptr || generation != m_ContentGeneration) return;
    if (m_MusicConfigRetryNum <= 0) {
        Tools::Error("the chart of song " + std::to_string(musicId) + " could not be loaded after " +
                     std::to_string(kMusicConfigRetries) + " retries");
        if (onFailed) onFailed();
        return;
    }
    bridge->onTableCallBackFailure = [this, musicId, onFailed, generation] {
        OnMusicConfigFailure(musicId, onFailed, generation);
    };
    bridge->getMusicConfig(musicId);
    --m_MusicConfigRetryNum;
}

void NetworkManager::GetMusicAudio(int musicId, bool isLoop, ClipAction action, FailAction failAction) {
    const std::string name = std::to_string(musicId);
    // A clip the audio manager already holds is handed over inside this call, with no request and
    // no wait for a frame.
    if (MusicAudioMgr* music = MusicAudioMgr::Instance())
        if (std::shared_ptr<engine::AudioClip> cached = music->GetAudioClip(name, isLoop)) {
            if (action) action(std::move(cached));
            return;
        }
    if (VelbriskMusicManager::instance == nullptr) {
        Tools::Debug(GlobalEnum::DebugColor::Red, "no content bridge in the scene: the audio cannot be requested");
        return;
    }
    // The retry budget is filled here and not in AwaitMusicPath, which runs again for each retry
    // and would refill it every time.
    m_MusicPathRetryNum = kMusicPathRetries;
    AwaitMusicPath(musicId, isLoop, std::move(action), std::move(failAction), false);
    Tools::Debug(GlobalEnum::DebugColor::Red, "开始加载音频：" + name);
}

void NetworkManager::AwaitMusicPath(int musicId, bool isLoop, ClipAction action, FailAction failAction, bool retry) {
    VelbriskMusicManager* bridge = VelbriskMusicManager::instance;
    if (bridge == nullptr) return;
    const unsigned generation = m_ContentGeneration;
    // The actions are copied into the handler because the failure handler below needs failAction
    // as well, and both handlers may run long after this method has returned.
    bridge->onMusicPathCallBack = [this, musicId, isLoop, action, failAction, generation](const std::string& path) {
        if (generation != m_ContentGeneration) return;
        StartCoroutine(LoadAudio(musicId, path, isLoop, action, failAction, generation));
        Tools::Debug(GlobalEnum::DebugColor::Red,
                     "音频：" + std::to_string(musicId) + "加载完成 audioPath: " + path);
    };
    bridge->onMusicPathCallBackFailure = [this, musicId, failAction, generation] {
        if (generation == m_ContentGeneration) OnMusicPathFailed(musicId, failAction, kAudioMissing);
    };
    if (retry)
        bridge->retryMusicPath(musicId);
    else
        bridge->getMusicPath(musicId);
}

void NetworkManager::OnMusicPathFailed(int musicId, const FailAction& failAction, const std::string& why) {
    Tools::Error("song " + std::to_string(musicId) + ": " + why);
    if (!failAction) return;
    // This choice is made for the log and the caller's information; nothing is recorded as failed
    // here. FallbackSongFor leaves out the song passed in, so that song is not offered as its own
    // replacement.
    const int next = FallbackSongFor(musicId);
    if (next == 0)
        Tools::Debug(GlobalEnum::DebugColor::Red, "===音频加载失败===没有可以更换的关卡===");
    else
        Tools::Debug(GlobalEnum::DebugColor::Red,
                     "===音频加载失败===更换关卡===" + std::to_string(next) + "===");
    failAction(next, why);
}

// The path and both actions are taken by value, because the routine goes on after its caller has
// returned and references could be dangling by then. The generation is compared after the wait,
// since loading may have been stopped during that frame.
engine::Routine NetworkManager::LoadAudio(int musicId, std::string path, bool isLoop, ClipAction action,
                                          FailAction failAction, unsigned generation) {
    // A local file load completes in a later frame.
    co_await engine::WaitForNextFrame{};
    if (generation != m_ContentGeneration) co_return;
    // The file name without its extension must be the song's id. For song 12, "music/12.ogg" is
    // accepted, while "music/13.ogg" would play another song's audio under this chart.
    if (std::filesystem::path(path).stem().string() != std::to_string(musicId)) {
        Tools::Debug(GlobalEnum::DebugColor::Red,
                     "请检查逻辑，是否有问题。请求的id和获得的路径名称不相符，重新请求。路径为：" + path);
        // Only a wrong file name uses up these retries. A path the bridge reports as failed, or a
        // file that cannot be decoded, goes straight to the fallback.
        if (m_MusicPathRetryNum > 0) {
            --m_MusicPathRetryNum;
            AwaitMusicPath(musicId, isLoop, std::move(action), std::move(failAction), true);
        } else {
            OnMusicPathFailed(musicId, failAction, kAudioNotTheSongs);
        }
        co_return;
    }
    std::string error;
    std::shared_ptr<engine::AudioClip> clip = engine::AudioClip::Load(path, engine::AudioLoadType::Streaming, &error);
    if (!clip) {
        // An unreadable file is a failed path: the level goes on with another song.
        Tools::Error("_url:\"" + std::string(Tools::filelink) + path + "\",Error:" + error);
        OnMusicPathFailed(musicId, failAction, kAudioUnreadable);
        co_return;
    }
    if (action) action(std::move(clip));
}

// An id of zero or less returns without a callback, which leaves the caller's picture as it is. An
// empty path answers with null inside this call, whereas a loaded cover comes in a later frame.
void NetworkManager::LoadMusicIcon(int id, SpriteAction callback) {
    if (id <= 0) return;
    VelbriskMusicManager* bridge = VelbriskMusicManager::instance;
    const std::string path = bridge != nullptr ? bridge->getMusicCover(id) : std::string();
    if (path.empty()) {
        if (callback) callback(nullptr);
        return;
    }
    StartCoroutine(LoadIcon(id, path, std::move(callback), m_ContentGeneration));
}

engine::Routine NetworkManager::LoadIcon(int id, std::string path, SpriteAction callback, unsigned generation) {
    co_await engine::WaitForNextFrame{};
    if (generation != m_ContentGeneration) co_return;
    // The cache is checked after the wait, so a cover stored meanwhile by another request for the
    // same id is used instead of being read and decoded again.
    if (std::shared_ptr<const engine::Sprite> kept = m_Covers.Find(id)) {
        if (callback) callback(std::move(kept));
        co_return;
    }
    const std::string url = std::string(Tools::filelink) + path;
    engine::FileReadResult read = engine::FileSystem::ReadWholeFile(path, kMaxCoverBytes);
    // Starts with the read's error, and the decoder writes its own into the same variable. Both
    // kinds of failure leave the picture empty and share the single report below.
    std::string error = read.error;
    std::optional<engine::bounded_png::Picture> picture;
    if (read) {
        engine::bounded_png::Limits limits;
        limits.maxPixels = kMaxCoverPixels;
        limits.fitSide = kCoverSide;
        const std::string& bytes = *read.content;
        picture = engine::bounded_png::DecodeBounded(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                                     limits, &error);
    }
    if (!picture) {
        Tools::Error("_url:\"" + url + "\",Error:" + error);
        co_return;
    }
    auto texture = std::make_shared<engine::Texture>();
    texture->name = std::to_string(id);
    texture->width = picture->width;
    texture->height = picture->height;
    texture->pixels = std::move(picture->pixels);
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = std::to_string(id);
    // The size is copied before the texture is moved into the sprite, as the local pointer is
    // empty afterwards. From then on the sprite owns the texture, and the cache and the callback
    // share the sprite.
    sprite->width = texture->width;
    sprite->height = texture->height;
    sprite->pivot = {0.5f, 0.5f};
    sprite->texture = std::move(texture);
    m_Covers.Put(id, sprite);
    if (callback) callback(std::move(sprite));
}

}  // namespace CarGame
