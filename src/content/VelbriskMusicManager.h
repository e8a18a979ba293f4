// The game-side half of the content service: turns the game's requests into calls on
// the native content object and the SDK's later answers into one call of the callback
// that waits for that kind of answer.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/bridge/NativeBridge.h"
#include "engine/core/Component.h"

namespace engine {
class Scene;
class Transform;
}  // namespace engine

namespace CarGame {

class VelbriskMusicManager : public engine::Component {
public:
    using DataCallBack = std::function<void(const std::string&)>;
    using FailureCallBack = std::function<void()>;

    // The scene object the SDK addresses its answers to.
    static constexpr std::string_view kObjectName = "VelbriskMusicManager";
    static constexpr std::string_view kNativeClassName = "com.tamzel.velbrisk.VelbriskMusicManager";

    static constexpr std::string_view GetMusicListFailure = "VelbriskGetMusicListFailure";
    static constexpr std::string_view GetTableFailure = "VelbriskGetTableFailure";
    static constexpr std::string_view GetMusicPathFailure = "VelbriskGetMusicPathFailure";
    static constexpr std::string_view GetRemoteConfigFailure = "VelbriskGetRemoteConfigFailure";

    // The bridge every caller uses: the first one created, never replaced while it lives.
    static inline VelbriskMusicManager* instance = nullptr;

    // Creates the bridge on a new object named kObjectName, so the SDK's answers find it.
    static VelbriskMusicManager* Create(engine::Scene& scene, engine::Transform* parent = nullptr);

    // The native content object; empty when the SDK is missing.
    engine::NativeHandle AnalyitcsInstance;

    // Answer slots: empty, or the callback of the one caller that waits.
    DataCallBack onMusicListCallBack;
    DataCallBack onMusicConfigCallBack;
    DataCallBack onMusicPathCallBack;
    DataCallBack onRemoteConfigCallBack;
    DataCallBack onDivingPlatformResourceCallBack;
    DataCallBack onBarrierResourceCallBack;
    DataCallBack onPowerStoneResourceCallBack;
    DataCallBack onRoadResourceCallBack;
    DataCallBack onSceneResourceCallBack;
    DataCallBack onCarColorTableResourceCallBack;
    DataCallBack onCarTableResourceCallBack;
    DataCallBack onPropResourceCallBack;
    DataCallBack onShopListCallBack;
    DataCallBack onBackgroundResourceCallBack;
    DataCallBack onNoteResourceCallBack;
    DataCallBack onSkinResourceCallBack;
    DataCallBack onShortNoteResourceCallBack;
    DataCallBack onLongNoteResourceCallBack;
    DataCallBack onActorResourceCallBack;
    DataCallBack onGameConfigResourceCallBack;

    // Failure slots of the kinds that have a failure answer.
    FailureCallBack onMusicListCallBackFailure;
    FailureCallBack onTableCallBackFailure;
    FailureCallBack onMusicPathCallBackFailure;
    FailureCallBack onRemoteConfigCallBackFailure;

    // Requests. Callers store their callbacks first; without the native object a request
    // does nothing and is never answered.
    void getMusicList();
    void getMusicConfig(int song_id);
    void getMusicPath(int song_id);
    void retryMusicPath(int song_id);
    // The cover picture path of the id, answered at once; empty when there is none.
    std::string getMusicCover(int song_id);
    // Takes a song of the player's library out (the desktop's own songs), answered at
    // once: empty when it was removed, else why not. The song list must be asked for
    // again to see the change.
    std::string removeLibrarySong(int song_id);
    // The argument is not used; the SDK has one remote configuration.
    void getRemoteConfig(bool test);

    void getDivingPlatformResource();
    void getBarrierResource();
    void getPowerStoneResource();
    void getRoadResource();
    void getSceneResource();
    void getCarColorTableResource();
    void getCarTableResource();
    void getPropResource();
    void getStoreListResource();
    void getBackgroundResource();
    void getNoteResource();
    void getSkinResource();
    void getShortNotesResource();
    void getLongNotesResource();
    void getActorResource();
    void getGameConfigResource();

    // An answer by its method name ("VelbriskOnMusicListData", ...). A null text leaves
    // the slot waiting; otherwise the slot is emptied and its callback, if any, called
    // once. False when the method is not an answer method.
    bool ReceiveAnswer(std::string_view method, const std::string* text);
    // Empties the failure slot the message names and calls what it held; the kind's
    // answer slot keeps waiting. Other messages are ignored.
    void VelbriskCallBackFailure(const std::string& message);

    // The SDK's answers, as the engine delivers them.
    bool OnMessage(std::string_view method, const std::string& argument) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Request(std::string_view method, const engine::NativeBridge::Args& args = {});
    void RequestResource(std::string_view kind);

    engine::NativeBridge* m_Bridge = nullptr;
};

}  // namespace CarGame
