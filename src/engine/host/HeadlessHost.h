// Runs the scene without a window: every frame lasts exactly 1/fps seconds, the screen
// is virtual (1080 x 2340 unless told otherwise), and nothing waits for a clock.
#pragma once

#include <functional>
#include <memory>

#include "engine/bridge/MessageQueue.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenManager.h"

namespace engine {

struct HeadlessConfig {
    int framesPerSecond = 60;
    int screenWidth = Screen::kDefaultWidth;
    int screenHeight = Screen::kDefaultHeight;
};

class HeadlessHost {
public:
    explicit HeadlessHost(const HeadlessConfig& config = {});
    ~HeadlessHost();

    Scene& GetScene() { return *m_Scene; }
    MainLoop& GetMainLoop() { return *m_Loop; }
    MessageQueue& GetMessages() { return *m_Messages; }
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
    std::unique_ptr<TweenManager> m_Tweens;  // outlives the scene: destruction calls may kill tweens
    float m_FrameTime;
    bool m_HasQuit = false;
};

}  // namespace engine
