/*
 * Advances the scene's main loop by a fixed frame time worked out once in the constructor, with
 * RunFrames and RunUntil both stepping through RunFrame and checking for a quit request before
 * each step.
 */
#include "engine/host/HeadlessHost.h"

namespace engine {

namespace {
SceneServicesConfig ServicesFor(const HeadlessConfig& config) {
    SceneServicesConfig s;
    s.screenWidth = config.screenWidth;
    s.screenHeight = config.screenHeight;
    s.headless = true;
    s.assetsDir = config.assetsDir;
    s.dataDir = config.dataDir;
    s.urlMode = UrlOpener::Mode::LogOnly;
    return s;
}
}  // namespace

HeadlessHost::HeadlessHost(const HeadlessConfig& config) : HeadlessHost(config, nullptr) {}

// A frame rate of zero or less counts as 60, so the division is always defined; 50 gives frames of
// 0.02 s.
HeadlessHost::HeadlessHost(const HeadlessConfig& config, std::unique_ptr<IAudioDevice> audio)
    : m_Services(std::make_unique<SceneServices>(ServicesFor(config), std::move(audio))),
      m_FrameTime(1.0f / static_cast<float>(config.framesPerSecond > 0 ? config.framesPerSecond : 60)) {
    if (config.windowWidth > 0 && config.windowHeight > 0)
        GetScene().GetScreen().SetWindowSize(config.windowWidth, config.windowHeight);
}

HeadlessHost::~HeadlessHost() = default;

void HeadlessHost::RunFrame() {
    GetMainLoop().RunFrame(m_FrameTime);
}

int HeadlessHost::RunFrames(int count) {
    int run = 0;
    for (; run < count && !GetScene().GetApplication().IsQuitRequested(); ++run) RunFrame();
    return run;
}

// The predicate is asked before each frame and once more after the last, so a condition met by the
// final frame still counts.
bool HeadlessHost::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        if (GetScene().GetApplication().IsQuitRequested()) return false;
        RunFrame();
    }
    return done();
}

}  // namespace engine
