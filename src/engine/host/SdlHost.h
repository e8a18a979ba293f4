// Runs the scene in a window: an SDL window with an OpenGL 3.3 core context (OpenGL ES
// 3.0 when core is refused), the scene services every host provides (SceneServices),
// the sound card (silence, said once, when there is none), real frame times paced to the
// frame-rate target, and the event pump: closing the window is the quit notification,
// focus changes are the focus notifications, minimising pauses, a resize is the Screen's
// new size (the game's part of the window, ScreenFit), F11 and Alt+Enter switch
// fullscreen on and off, and input goes to SdlInput. Each frame the renderers draw the
// screen in the order they were added (into an offscreen target that ColumnCompositor
// puts into the window when the screen does not fill it), then the window swaps.
//
// Construct, Open (false with the reason when there is no display or no context), add
// renderers, then Run or RunFrame. The scene and its services exist once Open has
// succeeded (so a machine without a display never touches the sound card). Main thread
// only.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/host/FrameTimeStats.h"
#include "engine/host/SceneServices.h"
#include "engine/input/SdlInput.h"
#include "engine/render/IFrameRenderer.h"
#include "engine/render/gl/ColumnCompositor.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

struct SdlHostConfig {
    std::string title = "Game";
    // Window coordinates; the drawable may be larger on dense displays. 0 or less: the
    // default window, of the 1 : 2 shape at the largest size the display's usable height
    // takes (kDefaultWidth x kDefaultHeight when the display's size is unknown).
    int windowWidth = 540;
    int windowHeight = 1080;
    // Where the window's top-left corner goes, in desktop coordinates; centred when not
    // given or when no display shows that place.
    std::optional<int> windowX;
    std::optional<int> windowY;
    bool fullscreen = false;  // the desktop's size, no mode change
    // Frames a second while the application sets no target of its own.
    int framesPerSecond = 60;
    // Waits between frames for the target; off, frames run as fast as they can (tests,
    // screenshots), still with their real times.
    bool paced = true;
    bool sound = true;  // false: the silent, clock-driven device
    std::string assetsDir = {};
    std::string dataDir = {};
};

class SdlHost {
public:
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 1080;
    // Height kept free for the window's title bar when the default window is sized to
    // the display.
    static constexpr int kWindowFrameAllowance = 40;
    // Blocks of at least this size are mapped on their own once a window opens (see Open).
    static constexpr int kLargeBlockBytes = 1 << 20;

    explicit SdlHost(const SdlHostConfig& config = {});
    ~SdlHost();
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    // Opens the window and its context; false, with the reason, when SDL has no display
    // or neither context can be made.
    bool Open(std::string& error);
    bool IsOpen() const { return m_Context != nullptr && m_Services != nullptr; }
    // Whether the context is OpenGL ES (desktop OpenGL otherwise), and its version text.
    bool IsGles() const { return m_Gles; }
    const std::string& GetGlVersion() const { return m_GlVersion; }

    Scene& GetScene() { return m_Services->GetScene(); }
    MainLoop& GetMainLoop() { return m_Services->GetMainLoop(); }
    MessageQueue& GetMessages() { return m_Services->GetMessages(); }
    NativeBridge& GetBridge() { return m_Services->GetBridge(); }
    AssetLoader& GetAssets() { return m_Services->GetAssets(); }
    Input& GetInput() { return m_Services->GetInput(); }
    SdlInput& GetSdlInput() { return *m_SdlInput; }
    UrlOpener& GetUrlOpener() { return m_Services->GetUrlOpener(); }
    DataFolder* GetDataFolder() { return m_Services->GetDataFolder(); }
    AudioSystem& GetAudio() { return m_Services->GetAudio(); }
    TweenManager& GetTweens() { return m_Services->GetTweens(); }
    SDL_Window* GetWindow() const { return m_Window; }

    // Initialises the renderer with the context current and keeps it; false, with the
    // renderer's reason, when it cannot draw here (it is then dropped). Needs Open first.
    bool AddRenderer(std::unique_ptr<IFrameRenderer> renderer, std::string& error);
    size_t GetRendererCount() const { return m_Renderers.size(); }

    // One frame: pumps the events, runs the scene for the real time since the previous
    // frame (the main loop clamps it), draws, swaps, and waits for the frame-rate target.
    void RunFrame();
    // Runs frames until the application asks to quit or stop() holds.
    void Run(const std::function<bool()>& stop = {});
    // Delivers the waiting window events without running a frame.
    void PumpEvents();
    // Called with the path of each file or folder dropped onto the window, as the event
    // pump meets it.
    void SetDropHandler(std::function<void(const std::string&)> handler) { m_OnDrop = std::move(handler); }
    // The dt the last frame ran with, seconds.
    float GetLastFrameTime() const { return m_LastFrameTime; }

    // What the frames so far cost: how many, over how long, and the work of each (from
    // its start to after the swap, without the wait for the frame-rate target).
    struct FrameStats {
        long long frames = 0;
        double seconds = 0.0;       // first frame start to last frame end
        double workMeanMs = 0.0;
        double workMaxMs = 0.0;
        long long overBudget = 0;   // frames whose work took longer than the target period
        double FramesPerSecond() const { return seconds > 0.0 ? static_cast<double>(frames) / seconds : 0.0; }
    };
    FrameStats GetFrameStats() const;
    // Every frame's work, for its median, percentiles and late frames.
    const FrameTimeStats& GetFrameTimes() const { return m_FrameTimes; }

    // Writes the next drawn frame as a PNG; the outcome is known after that frame.
    void RequestScreenshot(std::string path);
    struct ScreenshotStatus {
        bool pending = false;
        bool written = false;
        std::string error;  // why the last one was not written
    };
    const ScreenshotStatus& GetScreenshotStatus() const { return m_Screenshot; }
    // The default framebuffer's current back buffer, RGBA, rows top-down.
    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const;

    // Fullscreen on the window's display (the desktop's size, no mode change) or back to
    // the window; the screen refits at once.
    void SetFullscreen(bool fullscreen);
    bool IsFullscreen() const;
    // The window's place and size as a window (not fullscreen), desktop coordinates, for
    // the next start to open the same.
    struct Placement {
        int x = 0, y = 0, width = 0, height = 0;
        bool fullscreen = false;
    };
    Placement GetPlacement() const;
    // Whether the last frame was composed into a window of another shape.
    bool IsComposing() const { return m_Compositor != nullptr && m_Compositor->IsComposing(); }

    void SetFocus(bool hasFocus);
    void SetPaused(bool paused);
    // Sends the quit notification (the game saves) once; later calls do nothing.
    void Quit() {
        if (m_Services != nullptr) m_Services->Quit();
    }
    bool HasQuit() const { return m_Services != nullptr && m_Services->HasQuit(); }

private:
    class RenderHook : public IFrameHook {
    public:
        explicit RenderHook(SdlHost& host) : m_Host(host) {}
        void OnFrame(FramePhase phase, float dt) override;

    private:
        SdlHost& m_Host;
    };

    bool MakeWindowAndContext(bool gles, std::string& error);
    // The size and place the window opens at, from the config and the displays.
    void ChooseWindowRect(int& x, int& y, int& w, int& h) const;
    // Takes the switches that belong to the window (fullscreen); true when it did.
    bool HandleWindowKey(const SDL_Event& event);
    void DestroyWindow();
    void HandleEvent(const SDL_Event& event);
    void UpdateSizes();
    void Draw();
    void WriteScreenshot();
    void ApplySwapInterval();
    int TargetFrameRate() const;

    SdlHostConfig m_Config;
    std::unique_ptr<SceneServices> m_Services;
    std::unique_ptr<SdlInput> m_SdlInput;
    std::vector<std::unique_ptr<IFrameRenderer>> m_Renderers;
    std::unique_ptr<ColumnCompositor> m_Compositor;  // GL objects: made and released with the context current
    // The window's place and size before it went fullscreen.
    Placement m_Windowed;
    RenderHook m_RenderHook{*this};
    bool m_VideoUp = false;
    SDL_Window* m_Window = nullptr;
    void* m_Context = nullptr;  // SDL_GLContext
    bool m_Gles = false;
    std::string m_GlVersion;
    int m_DrawableWidth = 0;
    int m_DrawableHeight = 0;
    bool m_Paused = false;
    int m_SwapInterval = -1;  // as last set; -1 not yet
    using Clock = std::chrono::steady_clock;
    Clock::time_point m_LastFrameStart{};  // the epoch: no frame yet
    Clock::time_point m_NextFrameDue{};
    float m_LastFrameTime = 0.0f;
    Clock::time_point m_FirstFrameStart{};
    Clock::time_point m_LastFrameEnd{};
    FrameTimeStats m_FrameTimes;
    std::string m_ScreenshotPath;
    ScreenshotStatus m_Screenshot;
    std::function<void(const std::string&)> m_OnDrop;
};

}  // namespace engine
