// Application-wide settings and state the game reads or sets: frame-rate target,
// vertical sync, multi-touch, device facts, focus and the quit request.
#pragma once

#include <string>
#include <utility>

namespace engine {

class Application {
public:
    int GetTargetFrameRate() const { return m_TargetFrameRate; }
    void SetTargetFrameRate(int fps) { m_TargetFrameRate = fps; }
    int GetVSyncCount() const { return m_VSyncCount; }
    void SetVSyncCount(int count) { m_VSyncCount = count; }
    bool GetMultiTouchEnabled() const { return m_MultiTouch; }
    void SetMultiTouchEnabled(bool enabled) { m_MultiTouch = enabled; }

    int GetSystemMemorySizeMB() const { return m_SystemMemoryMB; }
    void SetSystemMemorySizeMB(int mb) { m_SystemMemoryMB = mb; }
    const std::string& GetDeviceModel() const { return m_DeviceModel; }
    void SetDeviceModel(std::string model) { m_DeviceModel = std::move(model); }
    bool IsHeadless() const { return m_Headless; }
    void SetHeadless(bool headless) { m_Headless = headless; }

    bool IsFocused() const { return m_Focused; }
    bool IsQuitRequested() const { return m_QuitRequested; }
    // Asks the host to end the main loop; the quit notification follows.
    void Quit() { m_QuitRequested = true; }

private:
    friend class Scene;
    int m_TargetFrameRate = -1;
    int m_VSyncCount = 1;
    bool m_MultiTouch = true;
    int m_SystemMemoryMB = 8192;
    std::string m_DeviceModel = "desktop";
    bool m_Headless = true;
    bool m_Focused = true;
    bool m_QuitRequested = false;
};

}  // namespace engine
