// Runs the scene without a window: every frame lasts exactly 1/fps seconds, the screen
// is virtual (1080 x 2340 unless told otherwise, or the game's part of a window of a
// given size, as the window host fits it), sound is silent with play positions on the
// engine clock, and nothing waits for a clock. It provides the scene services every
// host provides: the bridge's message queue and native classes, the asset loader, the
// audio system, tweens, input (fed by whatever sources are added to it, such as an
// InputScript), the address opener (log only) and, when a folder is given, the data
// folder.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/host/SceneServices.h"

namespace engine {

struct HeadlessConfig {
    int framesPerSecond = 60;
    int screenWidth = Screen::kDefaultWidth;
    int screenHeight = Screen::kDefaultHeight;
    std::string assetsDir = {};  // the packaged assets; empty: every load fails with a clear error
    std::string dataDir = {};    // the app's data folder, created when missing; empty: no DataFolder service
    // A window to fit the screen into, as the window host does (0: none, the screen is
    // screenWidth x screenHeight whatever its shape).
    int windowWidth = 0;
    int windowHeight = 0;
};

class HeadlessHost {
public:
    explicit HeadlessHost(const HeadlessConfig& config = {});
    // With a device of the caller's in place of the null one (a simulated card).
    HeadlessHost(const HeadlessConfig& config, std::unique_ptr<IAudioDevice> audio);
    ~HeadlessHost();

    Scene& GetScene() { return m_Services->GetScene(); }
    MainLoop& GetMainLoop() { return m_Services->GetMainLoop(); }
    MessageQueue& GetMessages() { return m_Services->GetMessages(); }
    NativeBridge& GetBridge() { return m_Services->GetBridge(); }
    AssetLoader& GetAssets() { return m_Services->GetAssets(); }
    Input& GetInput() { return m_Services->GetInput(); }
    UrlOpener& GetUrlOpener() { return m_Services->GetUrlOpener(); }
    DataFolder* GetDataFolder() { return m_Services->GetDataFolder(); }
    AudioSystem& GetAudio() { return m_Services->GetAudio(); }
    TweenManager& GetTweens() { return m_Services->GetTweens(); }
    float GetFrameTime() const { return m_FrameTime; }

    void RunFrame();
    // Runs up to count frames; stops early when the application asks to quit.
    int RunFrames(int count);
    // Runs frames until the predicate holds; false when maxFrames pass first.
    bool RunUntil(const std::function<bool()>& done, int maxFrames);

    // Focus, pause and quit as the operating system would deliver them.
    void SetFocus(bool hasFocus) { m_Services->SetFocus(hasFocus); }
    void SetPaused(bool paused) { m_Services->SetPaused(paused); }
    // Sends the quit notification once; later calls do nothing.
    void Quit() { m_Services->Quit(); }
    bool HasQuit() const { return m_Services->HasQuit(); }

private:
    std::unique_ptr<SceneServices> m_Services;
    float m_FrameTime;
};

}  // namespace engine
