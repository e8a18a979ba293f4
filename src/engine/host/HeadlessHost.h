// Runs the scene without a window: every frame lasts exactly 1/fps seconds, the screen
// is virtual (1080 x 2340 unless told otherwise), sound is silent with play positions on
// the engine clock, and nothing waits for a clock. It provides the scene services every
// host provides: the bridge's message queue and native classes, the asset loader, the
// audio system, tweens, input (fed by whatever sources are added to it, such as an
// InputScript), the address opener (log only) and, when a folder is given, the data
// folder.
#pragma once

#include <functional>
#include <memory>

#include <string>

#include "engine/assets/AssetLoader.h"
#include "engine/audio/AudioSystem.h"
#include "engine/bridge/MessageQueue.h"
#include "engine/bridge/NativeBridge.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Scene.h"
#include "engine/host/DataFolder.h"
#include "engine/host/UrlOpener.h"
#include "engine/tween/TweenManager.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSettings.h"

namespace engine {

struct HeadlessConfig {
    int framesPerSecond = 60;
    int screenWidth = Screen::kDefaultWidth;
    int screenHeight = Screen::kDefaultHeight;
    std::string assetsDir = {};  // the packaged assets; empty: every load fails with a clear error
    std::string dataDir = {};    // the app's data folder, created when missing; empty: no DataFolder service
};

class HeadlessHost {
public:
    explicit HeadlessHost(const HeadlessConfig& config = {});
    ~HeadlessHost();

    Scene& GetScene() { return *m_Scene; }
    MainLoop& GetMainLoop() { return *m_Loop; }
    MessageQueue& GetMessages() { return *m_Messages; }
    NativeBridge& GetBridge() { return *m_Bridge; }
    AssetLoader& GetAssets() { return *m_Assets; }
    Input& GetInput() { return *m_Input; }
    UrlOpener& GetUrlOpener() { return *m_UrlOpener; }
    DataFolder* GetDataFolder() { return m_DataFolder.get(); }
    AudioSystem& GetAudio() { return *m_Audio; }
    TweenManager& GetTweens() { return *m_Tweens; }
    float GetFrameTime() const { return m_FrameTime; }

    void RunFrame();
    // Runs up to count frames; stops early when the application asks to quit.
    int RunFrames(int count);
    // Runs frames until the predicate holds; false when maxFrames pass first.
    bool RunUntil(const std::function<bool()>& done, int maxFrames);

    // Focus, pause and quit as the operating system would deliver them.
    void SetFocus(bool hasFocus);
    void SetPaused(bool paused);
    // Sends the quit notification once; later calls do nothing.
    void Quit();
    bool HasQuit() const { return m_HasQuit; }

private:
    std::unique_ptr<Scene> m_Scene;
    std::unique_ptr<MainLoop> m_Loop;
    std::unique_ptr<MessageQueue> m_Messages;
    std::unique_ptr<NativeBridge> m_Bridge;
    std::unique_ptr<AssetLoader> m_Assets;
    std::unique_ptr<Input> m_Input;
    std::unique_ptr<UrlOpener> m_UrlOpener;
    std::unique_ptr<DataFolder> m_DataFolder;
    std::unique_ptr<AudioSystem> m_Audio;
    std::unique_ptr<TweenManager> m_Tweens;  // outlives the scene: destruction calls may kill tweens
    RenderSettings m_RenderSettings;         // fog and ambient light of the scene
    float m_FrameTime;
    bool m_HasQuit = false;
};

}  // namespace engine
