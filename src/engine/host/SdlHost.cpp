/*
 * Opens an SDL window with a GL context and runs the scene's main loop in it in real time. Open
 * builds in order of need: video subsystem, window and context, compositor, services, SDL input,
 * render hook. The destructor takes these down with the context current. Each RunFrame handles the
 * waiting events, measures the time since the last frame, runs the main loop, swaps the buffers
 * and, when paced, sleeps until the next frame is due. Drawing happens inside the loop: its Render
 * phase calls Draw through the hook. Renderers can be added only after Open has succeeded.
 */
#include "engine/host/SdlHost.h"

#include <algorithm>
#include <thread>

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <epoxy/gl.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <stb_image_write.h>

#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/host/GlDriverLeaks.h"

namespace engine {

namespace {

// A configured size may be zero or less here, which leaves the choice to ChooseWindowRect;
// UpdateSizes gives the screen its real size before Open returns.
SceneServicesConfig ServicesFor(const SdlHostConfig& config) {
    SceneServicesConfig s;
    // The real size is known once the window is open.
    s.screenWidth = config.windowWidth;
    s.screenHeight = config.windowHeight;
    s.headless = false;
    s.assetsDir = config.assetsDir;
    s.dataDir = config.dataDir;
    s.urlMode = UrlOpener::Mode::Launch;
    return s;
}

// Null makes SceneServices put in its silent device, so the audio system exists with sound off
// too.
std::unique_ptr<IAudioDevice> AudioFor(const SdlHostConfig& config) {
    if (!config.sound) return nullptr;
    return std::make_unique<SdlAudioDevice>();
}

}  // namespace

SdlHost::SdlHost(const SdlHostConfig& config) : m_Config(config) {}

SdlHost::~SdlHost() {
    // The hook is a member of this host and leads to Draw, so it leaves the loop before anything
    // Draw uses is freed. The services are null when Open never got as far as making them.
    if (m_Services != nullptr) GetMainLoop().RemoveHook(&m_RenderHook);
    // Renderers may hold GL objects: they go while the context is still current, and the
    // scene and its services before the window.
    if (m_Context != nullptr) SDL_GL_MakeCurrent(m_Window, static_cast<SDL_GLContext>(m_Context));
    m_Renderers.clear();
    m_Compositor.reset();
    // The SDL input was built on the scene and the input service, so it goes before the services
    // that own them.
    m_SdlInput.reset();
    m_Services.reset();
    DestroyWindow();
    if (m_VideoUp) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool SdlHost::Open(std::string& error) {
    if (IsOpen()) return true;
#if defined(__GLIBC__)
    // A software GL driver keeps its framebuffers and textures in malloc'd blocks of
    // megabytes. The C library maps such blocks on their own, but raises that mark to the
    // largest block freed so far: the next framebuffer (the scene remade at another render
    // scale) then lands in the heap, whose pages stay resident after it is freed, and the
    // heap grows by a framebuffer at each change. A fixed mark keeps them mapped, so a
    // freed one goes back to the system.
    mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
#endif
    if (!m_VideoUp) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error = std::string("no display: ") + SDL_GetError();
            return false;
        }
        // Remembered even if a later step of Open fails: another Open then doesn't start the
        // subsystem a second time, and the destructor gives it back exactly once.
        m_VideoUp = true;
    }
    // Desktop GL is tried first and ES only when that is refused. Each attempt has its own error
    // text, so that the final message can name both reasons.
    std::string coreError;
    if (!MakeWindowAndContext(false, coreError)) {
        std::string esError;
        if (!MakeWindowAndContext(true, esError)) {
            error = "no OpenGL context: OpenGL 3.3 core: " + coreError + "; OpenGL ES 3.0: " + esError;
            return false;
        }
        Log(LogLevel::Info, "window: OpenGL 3.3 core refused (" + coreError + "); using OpenGL ES");
    }
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    m_GlVersion = version != nullptr ? version : "?";
    Log(LogLevel::Info, std::string("window: ") + (m_Gles ? "OpenGL ES " : "OpenGL ") + m_GlVersion + " on " +
                            SDL_GetCurrentVideoDriver());
    // Set up while the new context is current and before the services exist, so a failure here has
    // only the window and its context to undo.
    m_Compositor = std::make_unique<ColumnCompositor>();
    if (std::string composeError; !m_Compositor->Init(composeError)) {
        error = "cannot compose the window: " + composeError;
        m_Compositor.reset();
        DestroyWindow();
        return false;
    }
    m_Services = std::make_unique<SceneServices>(ServicesFor(m_Config), AudioFor(m_Config));
    m_SdlInput = std::make_unique<SdlInput>(GetScene(), GetInput());
    // From here on the loop's Render phase reaches Draw. The two calls below need the services as
    // well, since they get at the screen and the application through the scene.
    GetMainLoop().AddHook(FramePhase::Render, &m_RenderHook);
    UpdateSizes();
    ApplySwapInterval();
    return true;
}

// Makes one attempt from scratch. Every failure leaves neither a window nor a context behind, so
// Open can simply try the other kind; success leaves the new context current and m_Gles set to the
// kind really obtained.
bool SdlHost::MakeWindowAndContext(bool gles, std::string& error) {
    DestroyWindow();
    // Drops what an earlier attempt asked for. SDL reads the attributes when it creates the window
    // and the context, so they must all be set before either call.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (m_Config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    int x = 0, y = 0, w = 0, h = 0;
    ChooseWindowRect(x, y, w, h);
    m_Window = SDL_CreateWindow(m_Config.title.c_str(), x, y, w, h, flags);
    if (m_Window == nullptr) {
        error = std::string("no window: ") + SDL_GetError();
        return false;
    }
    // The place and size the window has when it is not fullscreen, as GetPlacement reports them.
    // The position is read back from SDL below, because the one asked for may have been "centered"
    // and not a coordinate.
    m_Windowed = {0, 0, w, h, false};
    if (!m_Config.fullscreen) {
        SDL_GetWindowPosition(m_Window, &m_Windowed.x, &m_Windowed.y);
    } else if (SDL_Rect b{}; SDL_GetDisplayBounds(0, &b) == 0) {
        // Opened fullscreen: as a window it would sit in the middle of the display.
        m_Windowed.x = b.x + (b.w - w) / 2;
        // A 500 x 1000 window on a 1920 x 1080 display at the origin gets x = 710 and y = 40;
        // adding the display's own corner keeps this right for a display that starts elsewhere.
        m_Windowed.y = b.y + (b.h - h) / 2;
    }
    m_Context = SDL_GL_CreateContext(m_Window);
    if (m_Context == nullptr) {
        error = SDL_GetError();
        DestroyWindow();
        return false;
    }
    // SDL may hand out a context of another kind than asked; only what it is counts.
    const bool isGles = !epoxy_is_desktop_gl();
    // epoxy gives the version as ten times the major number plus the minor, so 3.3 is 33. ES
    // passes from 30 and desktop GL from 33, while a desktop 21 is reported as "version 2.1 is too
    // old".
    const int version = epoxy_gl_version();
    if (isGles ? version < 30 : version < 33) {
        error = "version " + std::to_string(version / 10) + "." + std::to_string(version % 10) + " is too old";
        DestroyWindow();
        return false;
    }
    m_Gles = isGles;
    KeepGlDriverLoaded();
    return true;
}

// Chooses size and place separately. If either configured dimension is zero or less, both are
// replaced; the place is centered unless both coordinates are given and lie on a display.
void SdlHost::ChooseWindowRect(int& x, int& y, int& w, int& h) const {
    w = m_Config.windowWidth;
    h = m_Config.windowHeight;
    if (w <= 0 || h <= 0) {
        // The tallest 1 : 2 window the display takes, its frame included.
        SDL_Rect usable{};
        int top = 0;
        // Asking for twice the allowance keeps the height positive after the subtraction. If the
        // allowance were 40, a usable height of 1040 would give a window of 500 x 1000.
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h >= 2 * kWindowFrameAllowance) {
            top = kWindowFrameAllowance;
            h = usable.h - top;
            w = h / 2;
        } else {
            w = kDefaultWidth;
            h = kDefaultHeight;
        }
    }
    x = SDL_WINDOWPOS_CENTERED;
    y = SDL_WINDOWPOS_CENTERED;
    if (!m_Config.windowX || !m_Config.windowY) return;
    // A remembered place counts while a display still shows the window's title bar.
    const SDL_Point corner{*m_Config.windowX + std::min(w, 64) / 2, *m_Config.windowY + 8};
    // For a 500 wide window remembered at 100, 50 the tested point is 132, 58: a little inside the
    // top left corner. If no display holds it, for instance because a monitor is gone, the window
    // stays centered.
    for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
        SDL_Rect bounds{};
        if (SDL_GetDisplayBounds(d, &bounds) == 0 && SDL_PointInRect(&corner, &bounds)) {
            x = *m_Config.windowX;
            y = *m_Config.windowY;
            return;
        }
    }
}

// Deletes the context before its window and clears both pointers, so a repeated call does nothing.
// MakeWindowAndContext relies on that when it starts with nothing open.
void SdlHost::DestroyWindow() {
    if (m_Context != nullptr) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_Context));
        m_Context = nullptr;
    }
    if (m_Window != nullptr) {
        SDL_DestroyWindow(m_Window);
        m_Window = nullptr;
    }
}

// Takes ownership whatever the outcome: a renderer whose Init fails is not kept and is destroyed
// with the parameter. Those accepted are drawn in the order they were added.
bool SdlHost::AddRenderer(std::unique_ptr<IFrameRenderer> renderer, std::string& error) {
    if (renderer == nullptr) {
        error = "no renderer";
        return false;
    }
    if (!IsOpen()) {
        error = "the window is not open";
        return false;
    }
    // Init may create GL objects, which belong to whichever context is current.
    SDL_GL_MakeCurrent(m_Window, static_cast<SDL_GLContext>(m_Context));
    if (!renderer->Init(error)) return false;
    m_Renderers.push_back(std::move(renderer));
    return true;
}

// Called on opening, after a fullscreen switch and on each size event. On a high-density display
// the two sizes differ: a 500 x 1000 window may have 1000 x 2000 drawable pixels.
void SdlHost::UpdateSizes() {
    if (!IsOpen()) return;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(m_Window, &ww, &wh);
    SDL_GL_GetDrawableSize(m_Window, &m_DrawableWidth, &m_DrawableHeight);
    if (m_DrawableWidth <= 0 || m_DrawableHeight <= 0) {
        m_DrawableWidth = ww;
        m_DrawableHeight = wh;
    }
    // The game lays out and hit-tests in drawable pixels; mouse events come in window
    // coordinates and are scaled on the way in.
    GetScene().GetScreen().SetWindowSize(m_DrawableWidth, m_DrawableHeight);
    m_SdlInput->SetWindowSize(ww, wh);
    // A fullscreen size is kept out of m_Windowed, so the size of the window proper is still known
    // while it fills the display.
    if (!IsFullscreen()) {
        m_Windowed.width = ww;
        m_Windowed.height = wh;
    }
}

// Asked of SDL each time instead of being tracked, so it can't disagree with the window. The
// desktop fullscreen flag contains the plain fullscreen bit, so this test covers both.
bool SdlHost::IsFullscreen() const {
    return m_Window != nullptr && (SDL_GetWindowFlags(m_Window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlHost::SetFullscreen(bool fullscreen) {
    if (!IsOpen() || fullscreen == IsFullscreen()) return;
    if (SDL_SetWindowFullscreen(m_Window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log(LogLevel::Warning, std::string("window: cannot switch fullscreen: ") + SDL_GetError());
        return;
    }
    // The new sizes are read at once, so the screen and the mouse scaling fit without waiting for
    // a size event.
    UpdateSizes();
}

SdlHost::Placement SdlHost::GetPlacement() const {
    Placement p = m_Windowed;
    p.fullscreen = IsFullscreen();
    return p;
}

// Toggles fullscreen on F11 or Alt+Enter. Repeats and matching releases are swallowed without
// effect, so a held key switches just once and the game doesn't see the shortcut. If Alt is let go
// before Enter, the release of Enter no longer matches and goes on to the input.
bool SdlHost::HandleWindowKey(const SDL_Event& e) {
    if (e.type != SDL_KEYDOWN && e.type != SDL_KEYUP) return false;
    const SDL_Keycode key = e.key.keysym.sym;
    const bool enter = key == SDLK_RETURN || key == SDLK_KP_ENTER;
    if (key != SDLK_F11 && !(enter && (e.key.keysym.mod & KMOD_ALT) != 0)) return false;
    if (e.type == SDL_KEYDOWN && e.key.repeat == 0) SetFullscreen(!IsFullscreen());
    return true;
}

// Compared with the application's own state, so a focus event that changes nothing sends no second
// notification. SetPaused does the same with a flag kept here.
void SdlHost::SetFocus(bool hasFocus) {
    if (!IsOpen() || hasFocus == GetScene().GetApplication().IsFocused()) return;
    m_Services->SetFocus(hasFocus);
}

void SdlHost::SetPaused(bool paused) {
    if (!IsOpen() || paused == m_Paused) return;
    m_Paused = paused;
    m_Services->SetPaused(paused);
}

// Window shortcuts come first, then the game's input; the switch below sees only what neither of
// them took.
void SdlHost::HandleEvent(const SDL_Event& e) {
    if (HandleWindowKey(e) || m_SdlInput->Handle(e)) return;
    switch (e.type) {
        case SDL_QUIT:
            Quit();
            break;
        // Headphones unplugged or plugged in: the sound device plays on silently, or again.
        case SDL_AUDIODEVICEADDED:
        case SDL_AUDIODEVICEREMOVED:
            // With sound off the device is the silent one and the cast gives null; recording
            // devices are skipped. Only a removal passes its number on, because SDL gives the id
            // of an opened device there, but a mere list index for an added one.
            if (auto* device = dynamic_cast<SdlAudioDevice*>(&GetAudio().GetDevice());
                device && !e.adevice.iscapture) {
                if (e.type == SDL_AUDIODEVICEADDED)
                    device->OnDeviceAdded();
                else
                    device->OnDeviceRemoved(e.adevice.which);
            }
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    SetFocus(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    SetFocus(false);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    SetPaused(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    SetPaused(false);
                    break;
                // SDL sends this for sizes changed by the user and by the program alike, so one
                // case covers both.
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    UpdateSizes();
                    break;
                case SDL_WINDOWEVENT_MOVED:
                    // A move reported while fullscreen is the display's corner and not a place to
                    // remember.
                    if (!IsFullscreen()) {
                        m_Windowed.x = e.window.data1;
                        m_Windowed.y = e.window.data2;
                    }
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    Quit();
                    break;
                default:
                    break;
            }
            break;
        case SDL_DROPFILE:
            if (e.drop.file != nullptr) {
                // SDL hands the string over to the receiver, which must free it. It is copied
                // first, so the callback gets a path that doesn't depend on SDL's memory.
                const std::string path = e.drop.file;
                SDL_free(e.drop.file);
                if (m_OnDrop) m_OnDrop(path);
            }
            break;
        default:
            break;
    }
}

void SdlHost::PumpEvents() {
    if (!IsOpen()) return;
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) HandleEvent(e);
}

// The game's own request wins, then the configured rate, then 60. The result is always positive,
// and RunFrame counts on that when it divides by it.
int SdlHost::TargetFrameRate() const {
    const int target = m_Services->GetScene().GetApplication().GetTargetFrameRate();
    if (target > 0) return target;
    return m_Config.framesPerSecond > 0 ? m_Config.framesPerSecond : 60;
}

// Any positive sync count means an interval of 1, so 2 doesn't halve the rate.
void SdlHost::ApplySwapInterval() {
    if (!IsOpen()) return;
    const int interval = GetScene().GetApplication().GetVSyncCount() > 0 ? 1 : 0;
    if (interval == m_SwapInterval) return;
    // Stored before the call and kept even if the driver refuses, so a refusal is logged once and
    // not after every frame.
    m_SwapInterval = interval;
    if (SDL_GL_SetSwapInterval(interval) != 0 && interval != 0)
        Log(LogLevel::Info, std::string("window: no vertical sync (") + SDL_GetError() + ")");
}

void SdlHost::RunFrame() {
    if (!IsOpen()) return;
    PumpEvents();
    // The events just handled may have asked to quit; in that case no further frame is run or
    // timed.
    if (GetScene().GetApplication().IsQuitRequested()) return;
    const Clock::time_point now = Clock::now();
    const float nominal = 1.0f / static_cast<float>(TargetFrameRate());
    // A default time point means there was no frame before, so the first one lasts the nominal
    // time. Later ones are measured from start to start and so include the swap and the pacing
    // sleep.
    float dt = nominal;
    if (m_LastFrameStart != Clock::time_point{})
        dt = std::chrono::duration<float>(now - m_LastFrameStart).count();
    m_LastFrameStart = now;
    // A stalled frame (a dragged window, a debugger) must not fire a burst of physics
    // steps; the main loop clamps the top, and a clock that went nowhere still moves.
    dt = std::clamp(dt, 0.0001f, GetScene().GetTime().GetMaximumDeltaTime());
    m_LastFrameTime = dt;
    SDL_GL_MakeCurrent(m_Window, static_cast<SDL_GLContext>(m_Context));
    GetMainLoop().RunFrame(dt);
    SDL_GL_SwapWindow(m_Window);
    ApplySwapInterval();  // the game may have changed it during the frame
    const Clock::time_point end = Clock::now();
    // Covers the main loop and the swap, but neither the event handling before nor the sleep
    // after. With vertical sync on, time the swap spends waiting counts as work.
    const double work = std::chrono::duration<double>(end - now).count();
    // Tested before this frame is added, while the count is still zero.
    if (m_FrameTimes.GetFrames() == 0) m_FirstFrameStart = now;
    m_LastFrameEnd = end;
    m_FrameTimes.Add(work, nominal);
    // A hitch a player would see is worth a line in the log: when it came says what caused it.
    if (work > FrameTimeStats::kVeryLateSeconds)
        Log(LogLevel::Info, "window: frame " + std::to_string(m_FrameTimes.GetFrames()) + " took " +
                                std::to_string(static_cast<int>(work * 1000.0 + 0.5)) + " ms, " +
                                std::to_string(static_cast<int>(
                                    std::chrono::duration<double>(now - m_FirstFrameStart).count() * 1000.0)) +
                                " ms after the first frame");
    for (const std::unique_ptr<IFrameRenderer>& r : m_Renderers) r->OnFrameTimed(work, nominal);
    // Unpaced frames follow one another as fast as the swap lets them.
    if (!m_Config.paced) return;
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(nominal));
    // Counting from the last due time keeps small delays from adding up. With a period of 16 ms
    // and the last due time at 100, a frame started at 103 leaves the next due at 116. One started
    // at 130 sets it to 130, already past, so there is no sleep.
    m_NextFrameDue = std::max(m_NextFrameDue + period, now);
    // After a long stall the next frame is due a period from now, not in a catch-up burst.
    if (m_NextFrameDue > now + period) m_NextFrameDue = now + period;
    std::this_thread::sleep_until(m_NextFrameDue);
}

SdlHost::FrameStats SdlHost::GetFrameStats() const {
    FrameStats f;
    f.frames = m_FrameTimes.GetFrames();
    // Before the first frame the two time points hold no measurement, so the defaults are
    // returned.
    if (f.frames == 0) return f;
    // The span runs from the start of the first frame to the end of the last one's work, so it
    // includes the sleeps between frames but not the final one.
    f.seconds = std::chrono::duration<double>(m_LastFrameEnd - m_FirstFrameStart).count();
    f.workMeanMs = m_FrameTimes.GetMeanSeconds() * 1000.0;
    f.workMaxMs = m_FrameTimes.GetMaxSeconds() * 1000.0;
    f.overBudget = m_FrameTimes.GetLateFrames();
    return f;
}

// The stop function may be empty; otherwise it is asked before each frame. Events are handled
// inside RunFrame, so a quit arriving there ends the loop at its next check.
void SdlHost::Run(const std::function<bool()>& stop) {
    while (IsOpen() && !GetScene().GetApplication().IsQuitRequested()) {
        if (stop && stop()) return;
        RunFrame();
    }
}

void SdlHost::RenderHook::OnFrame(FramePhase, float) { m_Host.Draw(); }

// Runs inside the main loop's frame, after RunFrame has made the context current and before it
// swaps. The renderers work between the compositor's Begin and End and are given the screen's
// size, not the window's.
void SdlHost::Draw() {
    if (!IsOpen()) return;
    const Screen& screen = GetScene().GetScreen();
    m_Compositor->Begin(screen);
    // With no renderer nothing else here would clear the picture, and old contents could show.
    if (m_Renderers.empty()) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (const std::unique_ptr<IFrameRenderer>& r : m_Renderers)
        r->Render(GetScene(), screen.GetWidth(), screen.GetHeight());
    m_Compositor->End(screen);
    // Taken once the window is composed and before the swap, after which GL no longer guarantees
    // what the back buffer holds.
    if (m_Screenshot.pending) WriteScreenshot();
}

// Only records the wish; the next Draw writes the file. A second request before then replaces the
// first, and the result of an earlier screenshot is cleared.
void SdlHost::RequestScreenshot(std::string path) {
    m_ScreenshotPath = std::move(path);
    m_Screenshot = {};
    m_Screenshot.pending = true;
}

// Reads the whole drawable area as four bytes a pixel, then flips it in place: of five rows, 0
// swaps with 4 and 1 with 3, while row 2 stays. The outputs may already be changed when it returns
// false, so they count only on true.
bool SdlHost::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const {
    if (!IsOpen() || m_DrawableWidth <= 0 || m_DrawableHeight <= 0) return false;
    width = m_DrawableWidth;
    height = m_DrawableHeight;
    const size_t row = static_cast<size_t>(width) * 4;
    rgba.resize(row * static_cast<size_t>(height));
    // Rows must be packed without gaps to fit the buffer. At an alignment of 8, a row of 5 pixels
    // would take 24 bytes instead of 20.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    if (glGetError() != GL_NO_ERROR) return false;
    // GL's rows run bottom-up; pictures are stored top-down.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(rgba.begin() + static_cast<std::ptrdiff_t>(row * y),
                         rgba.begin() + static_cast<std::ptrdiff_t>(row * (y + 1)),
                         rgba.begin() + static_cast<std::ptrdiff_t>(row * (height - 1 - y)));
    return true;
}

void SdlHost::WriteScreenshot() {
    // Cleared before anything can fail, so a failed screenshot isn't tried again on every frame.
    m_Screenshot.pending = false;
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    const bool read = ReadPixels(rgba, w, h);
    // What the window shows is opaque, whatever alpha the renderers left behind.
    for (size_t i = 3; read && i < rgba.size(); i += 4) rgba[i] = 255;
    // Either failure sets the error text and falls through to the log line at the end; success
    // marks the file as written and returns before it.
    if (!read) {
        m_Screenshot.error = "the frame could not be read";
    } else if (stbi_write_png(m_ScreenshotPath.c_str(), w, h, 4, rgba.data(), w * 4) == 0) {
        m_Screenshot.error = "cannot write " + m_ScreenshotPath;
    } else {
        m_Screenshot.written = true;
        Log(LogLevel::Info, "window: screenshot " + m_ScreenshotPath + " (" + std::to_string(w) + " x " +
                                std::to_string(h) + ")");
        return;
    }
    Log(LogLevel::Error, "window: screenshot failed: " + m_Screenshot.error);
}

}  // namespace engine
