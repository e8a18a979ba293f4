// The scene and the services every host gives it, set up and torn down in one place so
// the headless host and the window host cannot drift apart: the bridge's message queue
// and native classes, the asset loader, input, the address opener, the data folder (when
// a folder is given), the audio system on the device the host chooses, render settings
// and tweens, each registered as a scene service and hooked into the main loop in the
// order the frame needs them.
#pragma once

#include <memory>
#include <string>

#include "engine/assets/AssetLoader.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/IAudioDevice.h"
#include "engine/bridge/MessageQueue.h"
#include "engine/bridge/NativeBridge.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Scene.h"
#include "engine/host/DataFolder.h"
#include "engine/host/UrlOpener.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSettings.h"
#include "engine/tween/TweenManager.h"

namespace engine {

struct SceneServicesConfig {
    int screenWidth = Screen::kDefaultWidth;
    int screenHeight = Screen::kDefaultHeight;
    bool headless = true;
    std::string assetsDir = {};  // empty: every load fails with a clear error
    std::string dataDir = {};    // created when missing; empty: no DataFolder service
    UrlOpener::Mode urlMode = UrlOpener::Mode::LogOnly;
};

class SceneServices {
public:
    // audio: the device sound goes to; null means the silent, clock-driven one.
    SceneServices(const SceneServicesConfig& config, std::unique_ptr<IAudioDevice> audio);
    ~SceneServices();
    SceneServices(const SceneServices&) = delete;
    SceneServices& operator=(const SceneServices&) = delete;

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

    void SetFocus(bool hasFocus);
    void SetPaused(bool paused);
    // Asks the loop to end and sends the quit notification, once; later calls do nothing.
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
    bool m_HasQuit = false;
};

}  // namespace engine
