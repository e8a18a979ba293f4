// The window host: it opens a window with a usable context, runs frames with its
// renderers, turns window events into the application notifications and the Screen's
// size, writes screenshots the right way up, and says why when it cannot open.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine_window/WindowRig.h"

using namespace engine;
using wintest::AppProbe;
using wintest::BandRenderer;

TEST(SdlHost, OpensAWindowAndDrawsEveryFrameAtTheDrawableSize) {
    SdlHost host(wintest::SmallWindow(200, 300));
    OPEN_OR_SKIP(host);
    EXPECT_FALSE(host.GetScene().GetApplication().IsHeadless());
    EXPECT_FALSE(host.GetGlVersion().empty());
    EXPECT_GE(epoxy_gl_version(), host.IsGles() ? 30 : 33);

    auto owned = std::make_unique<BandRenderer>();
    BandRenderer* renderer = owned.get();
    std::string error;
    ASSERT_TRUE(host.AddRenderer(std::move(owned), error)) << error;
    for (int i = 0; i < 5; ++i) host.RunFrame();
    EXPECT_EQ(host.GetScene().GetTime().GetFrameCount(), 5);
    EXPECT_EQ(renderer->renders, 5);
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(host.GetWindow(), &dw, &dh);
    EXPECT_EQ(renderer->lastWidth, dw);
    EXPECT_EQ(renderer->lastHeight, dh);
    EXPECT_EQ(host.GetScene().GetScreen().GetWidth(), dw);
    EXPECT_EQ(host.GetScene().GetScreen().GetHeight(), dh);
    // Real frame times, never zero and never past the clock's clamp.
    EXPECT_GT(host.GetLastFrameTime(), 0.0f);
    EXPECT_LE(host.GetLastFrameTime(), host.GetScene().GetTime().GetMaximumDeltaTime());
    // The frame statistics count what ran.
    const SdlHost::FrameStats stats = host.GetFrameStats();
    EXPECT_EQ(stats.frames, 5);
    EXPECT_GT(stats.seconds, 0.0);
    EXPECT_GT(stats.workMeanMs, 0.0);
    EXPECT_GE(stats.workMaxMs, stats.workMeanMs);
    EXPECT_LE(stats.overBudget, stats.frames);
}

#if defined(__GLIBC__)
// Once a window is open a large block freed goes back to the system, however large the
// blocks freed before it: the next block of a few megabytes (a framebuffer remade at a new
// render scale) is mapped on its own again, not carved out of the heap, which would keep
// its pages after it is freed.
TEST(SdlHost, LargeBlocksStayMappedAfterALargerOneIsFreed) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's own allocator serves malloc in this build";
#endif
    SdlHost host(wintest::SmallWindow(200, 300));
    OPEN_OR_SKIP(host);
    auto mapped = [] { return static_cast<long long>(mallinfo2().hblkhd); };
    for (size_t bytes : {size_t{24} << 20, size_t{3} << 20, size_t{12} << 20, size_t{2} << 20}) {
        SCOPED_TRACE(bytes);
        const long long before = mapped();
        char* volatile block = static_cast<char*>(std::malloc(bytes));
        ASSERT_NE(block, nullptr);
        block[bytes - 1] = 1;
        EXPECT_GE(mapped() - before, static_cast<long long>(bytes));
        std::free(block);
        EXPECT_EQ(mapped(), before) << "given back when freed";
    }
}
#endif

TEST(SdlHost, ARendererThatCannotDrawIsRefusedWithItsReason) {
    SdlHost host(wintest::SmallWindow());
    std::string error;
    EXPECT_FALSE(host.AddRenderer(std::make_unique<BandRenderer>(), error));  // not open yet
    EXPECT_NE(error, "");
    OPEN_OR_SKIP(host);
    auto failing = std::make_unique<BandRenderer>();
    failing->failInit = true;
    // The first refusal left its text here; clearing it ensures that the reason checked below
    // comes from this call.
    error.clear();
    EXPECT_FALSE(host.AddRenderer(std::move(failing), error));
    EXPECT_EQ(error, "needs something this context lacks");
    EXPECT_EQ(host.GetRendererCount(), 0u);
    host.RunFrame();  // draws the plain clear instead
    EXPECT_EQ(host.GetScene().GetTime().GetFrameCount(), 1);
}

TEST(SdlHost, ClosingTheWindowIsTheQuitNotificationOnce) {
    // Each pass needs a new host, since one that has quit runs no more frames. The first pass
    // queues two SDL_QUIT events, the second a window close followed by an SDL_QUIT.
    for (bool viaWindowClose : {false, true}) {
        SdlHost host(wintest::SmallWindow());
        OPEN_OR_SKIP(host);
        auto* probe = host.GetScene().CreateGameObject("Probe")->AddComponent<AppProbe>();
        host.RunFrame();
        probe->log.clear();
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        wintest::Push(viaWindowClose ? wintest::WindowEvent(host, SDL_WINDOWEVENT_CLOSE) : quit);
        wintest::Push(quit);  // a second one (SDL sends both on a last window's close)
        const long long framesBefore = host.GetScene().GetTime().GetFrameCount();
        host.RunFrame();
        EXPECT_EQ(probe->log, std::vector<std::string>{"quit"}) << viaWindowClose;
        EXPECT_TRUE(host.HasQuit());
        EXPECT_TRUE(host.GetScene().GetApplication().IsQuitRequested());
        EXPECT_EQ(host.GetScene().GetTime().GetFrameCount(), framesBefore);  // no frame after the quit
        host.Run();  // returns at once
        host.Quit();
        EXPECT_EQ(probe->log.size(), 1u);
    }
}

TEST(SdlHost, FocusAndMinimisingBecomeTheApplicationNotifications) {
    SdlHost host(wintest::SmallWindow());
    OPEN_OR_SKIP(host);
    auto* probe = host.GetScene().CreateGameObject("Probe")->AddComponent<AppProbe>();
    host.RunFrame();  // whatever the window system said on opening
    probe->log.clear();
    // The starting focus depends on the video driver. An unfocused window is given focus first, so
    // that the loss pushed next is a real change.
    const bool focusedAtStart = host.GetScene().GetApplication().IsFocused();
    if (!focusedAtStart) wintest::Push(wintest::WindowEvent(host, SDL_WINDOWEVENT_FOCUS_GAINED));
    wintest::Push(wintest::WindowEvent(host, SDL_WINDOWEVENT_FOCUS_LOST));
    wintest::Push(wintest::WindowEvent(host, SDL_WINDOWEVENT_FOCUS_LOST));  // repeated: said once
    wintest::Push(wintest::WindowEvent(host, SDL_WINDOWEVENT_MINIMIZED));
    host.RunFrame();
    EXPECT_FALSE(host.GetScene().GetApplication().IsFocused());
    wintest::Push(wintest::WindowEvent(host, SDL_WINDOWEVENT_RESTORED));
    wintest::Push(wintest::WindowEvent(host, SDL_WINDOWEVENT_FOCUS_GAINED));
    host.RunFrame();
    // The first frame gives "unfocus" and "pause", the second "resume" and "focus", in the order
    // the events were pushed.
    std::vector<std::string> expected = {"unfocus", "pause", "resume", "focus"};
    if (!focusedAtStart) expected.insert(expected.begin(), "focus");
    EXPECT_EQ(probe->log, expected);
    EXPECT_TRUE(host.GetScene().GetApplication().IsFocused());
}

TEST(SdlHost, FilesDroppedOntoTheWindowReachTheDropHandlerInOrder) {
    SdlHost host(wintest::SmallWindow());
    OPEN_OR_SKIP(host);
    auto drop = [](const char* path) {
        SDL_Event e{};
        e.type = SDL_DROPFILE;
        e.drop.file = SDL_strdup(path);  // SDL's own events carry a copy the receiver frees
        wintest::Push(e);
    };
    drop("/before/any/handler.ogg");  // nobody listens: freed all the same
    host.RunFrame();
    std::vector<std::string> dropped;
    host.SetDropHandler([&dropped](const std::string& path) { dropped.push_back(path); });
    drop("/music/One Song.mp3");
    drop("/music/a folder");
    host.RunFrame();
    EXPECT_EQ(dropped, (std::vector<std::string>{"/music/One Song.mp3", "/music/a folder"}));
}

TEST(SdlHost, AResizeIsTheScreensNewSizeAndTheRenderersToo) {
    SdlHost host(wintest::SmallWindow(200, 300));
    OPEN_OR_SKIP(host);
    auto owned = std::make_unique<BandRenderer>();
    BandRenderer* renderer = owned.get();
    std::string error;
    ASSERT_TRUE(host.AddRenderer(std::move(owned), error)) << error;
    host.RunFrame();
    SDL_SetWindowSize(host.GetWindow(), 320, 480);  // posts the size change
    host.RunFrame();
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(host.GetWindow(), &dw, &dh);
    // Without a real change of width the comparisons below would pass on the old size and prove
    // nothing.
    ASSERT_NE(dw, 200);
    EXPECT_EQ(host.GetScene().GetScreen().GetWidth(), dw);
    EXPECT_EQ(host.GetScene().GetScreen().GetHeight(), dh);
    EXPECT_EQ(renderer->lastWidth, dw);
    EXPECT_EQ(renderer->lastHeight, dh);
}

// A landscape window: the renderers draw the game's column (3 : 4 at the window's full
// height), which sits in the middle of the window pixel for pixel; the sides show a
// dimmed copy of it, neither black nor the game's own brightness. Back in a phone shape
// the game fills the window again; F11 switches fullscreen and back, refitting each time.
TEST(SdlHost, AWideWindowShowsTheGameInAColumnWithDimmedSides) {
    SdlHost host(wintest::SmallWindow(400, 200));
    OPEN_OR_SKIP(host);
    auto owned = std::make_unique<BandRenderer>();
    BandRenderer* renderer = owned.get();
    std::string error;
    ASSERT_TRUE(host.AddRenderer(std::move(owned), error)) << error;
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(host.GetWindow(), &dw, &dh);
    ASSERT_EQ(dw, 400) << "no density scaling on this driver";
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("engine-window-column-" + std::to_string(::getpid()) + ".png");
    host.RequestScreenshot(file.string());
    host.RunFrame();
    ASSERT_TRUE(host.GetScreenshotStatus().written) << host.GetScreenshotStatus().error;
    EXPECT_TRUE(host.IsComposing());
    EXPECT_EQ(host.GetScene().GetScreen().GetWidth(), 150);
    EXPECT_EQ(host.GetScene().GetScreen().GetHeight(), 200);
    EXPECT_EQ(renderer->lastWidth, 150);
    EXPECT_EQ(renderer->lastHeight, 200);

    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    ASSERT_EQ(w, 400);
    auto at = [&](int x, int y) { return pixels + (static_cast<size_t>(y) * w + x) * 4; };
    // The column: x 125 to 275, its red quarter on top, blue below, to its very edges.
    for (int x : {125, 200, 274}) {
        EXPECT_EQ((int)at(x, 2)[0], 255) << x;
        EXPECT_EQ((int)at(x, 190)[2], 255) << x;
    }
    // The sides: the blurred middle of the frame (blue), dimmed.
    for (int x : {3, 60, 124, 275, 396}) {
        const unsigned char* p = at(x, 100);
        EXPECT_GT((int)p[2], 60) << "x " << x << " is not a copy of the game";
        EXPECT_LT((int)p[2], 160) << "x " << x << " is not dimmed";
        EXPECT_LT((int)p[0], 20) << x;
    }
    stbi_image_free(pixels);
    std::filesystem::remove(file);

    SDL_SetWindowSize(host.GetWindow(), 200, 400);
    host.RunFrame();
    EXPECT_FALSE(host.IsComposing());
    EXPECT_EQ(host.GetScene().GetScreen().GetWidth(), 200);
    EXPECT_EQ(renderer->lastWidth, 200);

    wintest::Push(wintest::Key(true, SDLK_F11));
    wintest::Push(wintest::Key(false, SDLK_F11));
    host.RunFrame();
    ASSERT_TRUE(host.IsFullscreen());
    SDL_GL_GetDrawableSize(host.GetWindow(), &dw, &dh);
    EXPECT_EQ(host.GetScene().GetScreen().GetWindowWidth(), dw);
    EXPECT_EQ(host.GetScene().GetScreen().GetArea(), FitScreen(dw, dh));
    EXPECT_EQ(host.GetPlacement().width, 200) << "the window's own size is kept for the next start";
    EXPECT_TRUE(host.GetPlacement().fullscreen);
    SDL_Event altEnter = wintest::Key(true, SDLK_RETURN);
    altEnter.key.keysym.mod = KMOD_LALT;
    wintest::Push(altEnter);
    host.RunFrame();
    EXPECT_FALSE(host.IsFullscreen());
    EXPECT_FALSE(host.GetInput().GetKeyDown(KeyCode::Enter)) << "the switch is the window's, not the game's";
}

TEST(SdlHost, AScreenshotIsThePictureTheRightWayUpAtTheWindowsSize) {
    SdlHost host(wintest::SmallWindow(200, 300));
    OPEN_OR_SKIP(host);
    std::string error;
    ASSERT_TRUE(host.AddRenderer(std::make_unique<BandRenderer>(), error)) << error;
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("engine-window-shot-" + std::to_string(::getpid()) + ".png");
    // A picture left by an earlier run with the same process id could otherwise be loaded in place
    // of the new one.
    std::filesystem::remove(file);
    // The request only marks a screenshot as pending; the next frame writes the file.
    host.RequestScreenshot(file.string());
    EXPECT_TRUE(host.GetScreenshotStatus().pending);
    host.RunFrame();
    ASSERT_TRUE(host.GetScreenshotStatus().written) << host.GetScreenshotStatus().error;
    EXPECT_FALSE(host.GetScreenshotStatus().pending);

    int w = 0, h = 0, channels = 0;
    // The last argument forces four bytes a pixel whatever the file holds, which the indexing
    // below relies on.
    unsigned char* pixels = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, host.GetScene().GetScreen().GetWidth());
    EXPECT_EQ(h, host.GetScene().GetScreen().GetHeight());
    // Rows are stored from the top down. With w = 200, pixel (100, 2) starts at byte (2 * 200 +
    // 100) * 4 = 2000.
    auto at = [&](int x, int y) { return pixels + (static_cast<size_t>(y) * w + x) * 4; };
    // At a height of 300 the red band covers rows 0 to 74, so row 2 is red and row 297 blue. GL
    // reads rows from the bottom up, so a missing flip would swap them.
    const unsigned char* top = at(w / 2, 2);
    const unsigned char* bottom = at(w / 2, h - 3);
    EXPECT_EQ((int)top[0], 255);  // the red band is the picture's top rows
    EXPECT_EQ((int)top[2], 0);
    EXPECT_EQ((int)bottom[0], 0);
    EXPECT_EQ((int)bottom[2], 255);
    EXPECT_EQ((int)bottom[3], 255);
    stbi_image_free(pixels);
    std::filesystem::remove(file);

    // A place that cannot be written to is a reason, not a crash.
    host.RequestScreenshot("/no-such-folder/shot.png");
    // The earlier success must not linger: the failed request has to turn written back to false.
    host.RunFrame();
    EXPECT_FALSE(host.GetScreenshotStatus().written);
    EXPECT_NE(host.GetScreenshotStatus().error, "");
}

TEST(SdlHost, WithoutADisplayOpenSaysSoAndRunsNothing) {
    const char* before = std::getenv("SDL_VIDEODRIVER");
    // The text is copied because setenv may invalidate the pointer from getenv; afterwards that
    // pointer serves only to tell whether the variable was set.
    const std::string saved = before != nullptr ? before : "";
    setenv("SDL_VIDEODRIVER", "no-such-video-driver", 1);
    {
        // The inner block destroys this host before the driver setting is put back.
        SdlHost host(wintest::SmallWindow());
        std::string error;
        EXPECT_FALSE(host.Open(error));
        EXPECT_NE(error.find("no display"), std::string::npos) << error;
        EXPECT_FALSE(host.IsOpen());
        host.RunFrame();  // harmless
        host.Quit();
        EXPECT_FALSE(host.HasQuit());
    }
    if (before != nullptr)
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
}
