#include "content/NetworkManager.h"


#include "content/MusicListDataMgr.h"
#include "content/StoreDataMgr.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Scene.h"
#include "engine/host/DataFolder.h"
#include "foundation/ResourceMgr.h"
#include "game/GameDataMgr.h"
#include "progress/PlayerDataMgr.h"
#include "content/VelbriskMusicManager.h"
#include "foundation/EventManager.h"
#include "foundation/Tools.h"
#include "platform/VelbriskFirebaseRepoter.h"

namespace CarGame {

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
        if (MusicListDataMgr::Instance()->AllMusicDatas().empty()) {
            FailStartUp("the song list is empty");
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
    --m_MusicListRetryNum;
    bridge->onMusicListCallBackFailure = [this] { OnMusicListFailure(); };
    bridge->getMusicList();
}

void NetworkManager::FailStartUp(const std::string& reason) {
    Tools::Debug(GlobalEnum::DebugColor::Red, "start-up cannot complete: " + reason);
    m_StartUpError = reason;
    if (onStartUpFailed) onStartUpFailed(reason);
}

namespace {
// A step that loads the text asset at the address and hands its text to the parser.
NetworkManager::Step TableStep(std::string address, std::function<void(const std::string&)> parse) {
    return [address = std::move(address), parse = std::move(parse)](const NetworkManager::Completion& done) {
        ResourceMgr::GetManager(LoadType::Resource)
            ->LoadAsset<const engine::TextAsset>(address, [parse, done](std::shared_ptr<const engine::TextAsset> text) {
                parse(text ? text->text : std::string());
                done();
            });
    };
}
}  // namespace

void NetworkManager::OnInint() {
    m_NetWorkList.clear();
    m_StartUpError.clear();
    m_NetWorkList.push_back([this](const Completion& done) { GetMusicList(done); });
    m_NetWorkList.push_back(TableStep("scene", [](const std::string& t) { GameDataMgr::Instance()->OnInitSceneData(t); }));
    m_NetWorkList.push_back(TableStep("prop", [](const std::string& t) { GameDataMgr::Instance()->OnInitPropTableList(t); }));
    m_NetWorkList.push_back(
        TableStep("ScenesResTable", [](const std::string& t) { GameDataMgr::Instance()->OnInitSceneResData(t); }));
    // The car table, and only then the colour table, as one step.
    m_NetWorkList.push_back([](const Completion& done) {
        IResourceMgr* loader = ResourceMgr::GetManager(LoadType::Resource);
        loader->LoadAsset<const engine::TextAsset>("car_table", [loader, done](std::shared_ptr<const engine::TextAsset> cars) {
            StoreDataMgr::Instance()->OnInitCarTableList(cars ? cars->text : std::string());
            loader->LoadAsset<const engine::TextAsset>("car_color_table", [done](std::shared_ptr<const engine::TextAsset> colors) {
                StoreDataMgr::Instance()->OnInitColorTableList(colors ? colors->text : std::string());
                done();
            });
        });
    });
    m_NetWorkList.push_back([this](const Completion& done) {
        Tools::Debug(GlobalEnum::DebugColor::Red, "===初始化玩家数据===");
        PlayerDataMgr* player = PlayerDataMgr::Instance();
        if (auto* folder = GetScene().GetService<engine::DataFolder>()) player->SetDataFolder(folder->GetPath());
        player->LoadFromDataFolder();
        const StoreDataMgr* store = StoreDataMgr::Instance();
        const bool noCars = !store->CarTableList() || store->CarTableList()->empty();
        const bool noColors = !store->ColorTableList() || store->ColorTableList()->empty();
        if (player->IsNewUser() && (noCars || noColors)) {
            FailStartUp(noCars ? "the car table is empty: a new player has no car"
                               : "the colour table is empty: a new player's car has no colour");
            return;
        }
        Tools::Debug(GlobalEnum::DebugColor::Red, "===玩家数据初始化成功===");
        done();
    });
    OnRunNetWorkList();
}

void NetworkManager::OnRunNetWorkList() { StartCoroutine(RunList()); }

void NetworkManager::OnStopLoading() {
    StopAllCoroutines();
    m_Running = false;
    ++m_RunId;  // completions of the abandoned list no longer count
}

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

}  // namespace CarGame
