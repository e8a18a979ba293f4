// Chooses the fraction of the window's resolution the 3D scene is drawn at, from how long
// the frames' work takes against the period the frame-rate target allows. Frames are
// judged in windows of half a second at 60 fps: a window with late frames, or busy on
// average, lowers the scale at once; only a run of windows with plenty of room (no late
// frame, under 60 % of the period) raises it, one small step at a time. A raise adds at
// most about a fifth to the scene's pixels, so a window with room stays below the busy
// mark after it: the gap between the two marks is what keeps the scale from flickering.
// A scale that was raised and had to come down again within two seconds waits twice as
// long before its next raise; half a minute without lowering halves the wait again. A
// large window starts below full scale, at about the pixels of a 1280 x 720 frame: a
// software rasteriser draws its full-scale frames late, every one, until the first
// windows are judged, and a target that size would be the run's memory peak. A fixed
// scale (the player's choice) is never moved.
#pragma once

namespace engine {

class RenderScaleController {
public:
    static constexpr float kMinScale = 0.5f;
    static constexpr float kMaxScale = 1.0f;
    // Frames per judged window.
    static constexpr int kWindowFrames = 30;
    // A window whose mean work is over this share of the period lowers the scale, as does
    // one with kLateFramesToLower frames over the period (a single hitch does not).
    static constexpr double kBusyLoad = 0.9;
    static constexpr int kLateFramesToLower = 2;
    // A window without late frames whose mean work is under this share has room.
    static constexpr double kRoomLoad = 0.6;
    static constexpr float kLowerStep = 0.1f;
    static constexpr float kRaiseStep = 0.05f;
    // Windows with room in a row before a raise, at first and at most.
    static constexpr int kRaiseAfterWindows = 2;
    static constexpr int kMaxRaiseAfterWindows = 32;
    // A lowering within this many windows of a raise is a flicker.
    static constexpr int kFlickerWindows = 4;
    // Windows without a lowering that halve the wait for a raise.
    static constexpr int kCalmWindows = 60;
    // The scene's pixels a large window starts at.
    static constexpr double kStartPixels = 1280.0 * 720.0;

    // Starts automatic at full scale.
    RenderScaleController() = default;

    // Fixes the scale (clamped to the range); the frames no longer move it.
    void Fix(float scale);
    bool IsFixed() const { return m_Fixed; }
    float GetScale() const { return m_Scale; }

    // Before the first frame, the window's size: an automatic scale starts at the grid
    // scale nearest below kStartPixels of scene (full scale for a window that small).
    // Later calls, and any on a fixed scale, change nothing.
    void Start(int windowWidth, int windowHeight);

    // One frame's work (its start to after the swap) against its period, seconds.
    void OnFrame(double workSeconds, double periodSeconds);

    // What the run did, for its end-of-run figures.
    float GetLowest() const { return m_Lowest; }
    float GetHighest() const { return m_Highest; }
    int GetChanges() const { return m_Changes; }

private:
    void Judge();
    void SetScale(float scale);

    float m_Scale = kMaxScale;
    bool m_Fixed = false;
    bool m_Started = false;
    // The window being gathered.
    int m_Frames = 0;
    int m_Late = 0;
    double m_Load = 0.0;
    // Windows with room in a row, and how many a raise needs now.
    int m_RoomWindows = 0;
    int m_RaiseAfter = kRaiseAfterWindows;
    // Windows since the last raise (a lowering soon after one is a flicker), and since
    // the last lowering.
    int m_SinceRaise = kFlickerWindows + 1;
    int m_SinceLower = 0;
    float m_Lowest = kMaxScale;
    float m_Highest = kMaxScale;
    int m_Changes = 0;
};

}  // namespace engine
