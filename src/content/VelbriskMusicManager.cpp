/*
 * Requests leave through one helper to the native object that Awake obtains, and replies come back
 * later as named messages to OnMessage, which parts failures from data. A data reply is looked up
 * in a table of member pointers and handed to the slot it names. Callers fill the slot before they
 * ask, and firing empties it, so one registration hears at most one reply. The cover lookup and
 * the song removal use no slot: they read the native call's return value.
 */
#include "content/VelbriskMusicManager.h"

#include <array>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "foundation/Tools.h"

namespace CarGame {

namespace {

using Self = VelbriskMusicManager;

constexpr std::string_view kFailureMethod = "VelbriskCallBackFailure";

// Which slot each answer method fills.
struct AnswerRoute {
    std::string_view method;
    // A pointer to member names a slot without an object, so one constant table serves every
    // instance; ReceiveAnswer binds it to `this`.
    Self::DataCallBack Self::*slot;
};

constexpr std::array<AnswerRoute, 20> kAnswerRoutes{{
    {"VelbriskOnMusicListData", &Self::onMusicListCallBack},
    {"VelbriskOnMusicConfigData", &Self::onMusicConfigCallBack},
    {"VelbriskOnMusicPathData", &Self::onMusicPathCallBack},
    {"VelbriskOnRemoteConfigData", &Self::onRemoteConfigCallBack},
    {"VelbriskOnDivingPlatformData", &Self::onDivingPlatformResourceCallBack},
    {"VelbriskOnBarrierData", &Self::onBarrierResourceCallBack},
    {"VelbriskOnPowerStoneData", &Self::onPowerStoneResourceCallBack},
    {"VelbriskOnRoadData", &Self::onRoadResourceCallBack},
    {"VelbriskOnSceneData", &Self::onSceneResourceCallBack},
    {"VelbriskOnCarColorTableData", &Self::onCarColorTableResourceCallBack},
    {"VelbriskOnCarTableData", &Self::onCarTableResourceCallBack},
    {"VelbriskOnPropData", &Self::onPropResourceCallBack},
    {"VelbriskOnShopListData", &Self::onShopListCallBack},
    {"VelbriskOnBackgroundDataCallback", &Self::onBackgroundResourceCallBack},
    {"VelbriskOnNoteDataCallback", &Self::onNoteResourceCallBack},
    {"VelbriskOnSkinDataCallback", &Self::onSkinResourceCallBack},
    {"VelbriskOnShortNoteDataCallback", &Self::onShortNoteResourceCallBack},
    {"VelbriskOnLongNoteDataCallback", &Self::onLongNoteResourceCallBack},
    {"VelbriskOnActorDataCallback", &Self::onActorResourceCallBack},
    {"VelbriskOnGameConfigDataCallback", &Self::onGameConfigResourceCallBack},
}};

// Empties the slot before calling what it held, so a callback that registers again
// (a retry) keeps its new registration.
template <class Slot, class... Args>
void Fire(Slot& slot, const Args&... args) {
    Slot taken = std::move(slot);
    // A moved-from std::function is in an unspecified state, so only this reset guarantees that
    // the slot tests as empty.
    slot = nullptr;
    if (taken) taken(args...);
}

}  // namespace

// A second call still makes another object and component, but `instance` stays with the first
// while that lives, because Awake sets it only when it is null.
VelbriskMusicManager* VelbriskMusicManager::Create(engine::Scene& scene, engine::Transform* parent) {
    engine::GameObject* go = scene.CreateGameObject(std::string(kObjectName), parent);
    return go->AddComponent<VelbriskMusicManager>();
}

// Claims `instance` before looking for the service, so callers find the component even without
// one. AnalyitcsInstance is then empty while m_Bridge may be set, which is why outgoing calls test
// both.
void VelbriskMusicManager::Awake() {
    if (instance == nullptr) instance = this;
    m_Bridge = GetScene().GetService<engine::NativeBridge>();
    if (m_Bridge == nullptr || !m_Bridge->IsClassAvailable(kNativeClassName)) {
        Tools::Debug(GlobalEnum::DebugColor::Yellow,
                     "VelbriskMusicManager: no native content service; content requests stay unanswered");
        return;
    }
    AnalyitcsInstance = m_Bridge->CallStatic(kNativeClassName, "instance").AsHandle();
}

// The check keeps a later duplicate from clearing the pointer to the first component.
void VelbriskMusicManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void VelbriskMusicManager::Request(std::string_view method, const engine::NativeBridge::Args& args) {
    if (m_Bridge == nullptr || !AnalyitcsInstance) return;
    m_Bridge->Call(AnalyitcsInstance, method, args);
}

void VelbriskMusicManager::RequestResource(std::string_view kind) {
    Request("VelbriskLoadAndPostResource", {std::string(kind)});
}

void VelbriskMusicManager::getMusicList() {
    Request("VelbriskLoadAndPostMusicList");
}

void VelbriskMusicManager::getMusicConfig(int song_id) {
    Request("VelbriskLoadAndPostMusicConfig", {std::to_string(song_id)});
}

void VelbriskMusicManager::getMusicPath(int song_id) {
    Request("VelbriskLoadAndPostMusicPath", {std::to_string(song_id)});
}

// After a failure the path callback still waits but the failure slot is empty, so a caller that
// retries must store its failure callback again to hear of a second failure.
void VelbriskMusicManager::retryMusicPath(int song_id) {
    Request("VelbriskRetryLoadAndPostMusicPath", {std::to_string(song_id)});
}

std::string VelbriskMusicManager::getMusicCover(int song_id) {
    if (m_Bridge == nullptr || !AnalyitcsInstance) return {};
    engine::NativeResult result =
        m_Bridge->Call(AnalyitcsInstance, "VelbriskLoadAndPostMusicCover", {std::to_string(song_id)});
    const std::string* path = result.AsString();
    return path != nullptr ? *path : std::string();
}

std::string VelbriskMusicManager::removeLibrarySong(int song_id) {
    if (m_Bridge == nullptr || !AnalyitcsInstance) return "no content service";
    engine::NativeResult result =
        m_Bridge->Call(AnalyitcsInstance, "VelbriskRemoveLibrarySong", {std::to_string(song_id)});
    // An empty return means removed, so a failed call must be caught before the text is read; one
    // without text would otherwise pass for a success.
    if (!result.ok) return "the content service cannot remove songs";
    const std::string* error = result.AsString();
    return error != nullptr ? *error : std::string();
}

void VelbriskMusicManager::getRemoteConfig(bool test) {
    (void)test;
    Request("VelbriskLoadFirebaseRemoteConfig");
}

// This getter and those down to getGameConfigResource differ only in the kind string. A reply
// under a new method name also needs a slot and a row in kAnswerRoutes, or ReceiveAnswer returns
// false for it.
void VelbriskMusicManager::getDivingPlatformResource() {
    RequestResource("diving_platform");
}
void VelbriskMusicManager::getBarrierResource() {
    RequestResource("barrier");
}
void VelbriskMusicManager::getPowerStoneResource() {
    RequestResource("power_stone");
}
void VelbriskMusicManager::getRoadResource() {
    RequestResource("road");
}
void VelbriskMusicManager::getSceneResource() {
    RequestResource("scene");
}
void VelbriskMusicManager::getCarColorTableResource() {
    RequestResource("car_color_table");
}
void VelbriskMusicManager::getCarTableResource() {
    RequestResource("car_table");
}
void VelbriskMusicManager::getPropResource() {
    RequestResource("prop");
}
void VelbriskMusicManager::getStoreListResource() {
    RequestResource("store_list");
}
void VelbriskMusicManager::getBackgroundResource() {
    RequestResource("background");
}
void VelbriskMusicManager::getNoteResource() {
    RequestResource("note");
}
void VelbriskMusicManager::getSkinResource() {
    RequestResource("skin");
}
void VelbriskMusicManager::getShortNotesResource() {
    RequestResource("short_note");
}
void VelbriskMusicManager::getLongNotesResource() {
    RequestResource("long_note");
}
void VelbriskMusicManager::getActorResource() {
    RequestResource("actor");
}
void VelbriskMusicManager::getGameConfigResource() {
    RequestResource("game_config");
}

// True means the name is known, not that a callback ran. For example, "VelbriskOnRoadData" with
// "[]" stops at the eighth route, empties onRoadResourceCallBack and passes "[]" to what it held.
bool VelbriskMusicManager::ReceiveAnswer(std::string_view method, const std::string* text) {
    for (const AnswerRoute& route : kAnswerRoutes) {
        if (route.method != method) continue;
        if (text != nullptr) Fire(this->*route.slot, *text);
        return true;
    }
    return false;
}

// The message must equal one of the four constants exactly. The callbacks take no argument, so a
// table failure does not tell its listener which table failed.
void VelbriskMusicManager::VelbriskCallBackFailure(const std::string& message) {
    if (message == GetMusicPathFailure)
        Fire(onMusicPathCallBackFailure);
    else if (message == GetTableFailure)
        Fire(onTableCallBackFailure);
    else if (message == GetMusicListFailure)
        Fire(onMusicListCallBackFailure);
    else if (message == GetRemoteConfigFailure)
        Fire(onRemoteConfigCallBackFailure);
}

// The failure name has no row in kAnswerRoutes, so it is tested first; it counts as handled even
// when its message matches no kind.
bool VelbriskMusicManager::OnMessage(std::string_view method, const std::string& argument) {
    if (method == kFailureMethod) {
        VelbriskCallBackFailure(argument);
        return true;
    }
    return ReceiveAnswer(method, &argument);
}

}  // namespace CarGame
