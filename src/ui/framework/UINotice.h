// A short message to the player over every screen (a save that failed, and whatever else
// the player must be told without a dialog): a toast on a canvas of its own, drawn above
// every panel, hung from the top of the screen and scaled so that it is readable in any
// window shape. Each message shows for a few seconds, then fades out; messages that
// arrive meanwhile wait their turn, and one already showing or waiting is not queued
// again. It works the same headless, where a test reads the text it shows.
#pragma once

#include <cstddef>
#include <deque>
#include <string>

#include "foundation/Singleton.h"

namespace engine {
class CanvasGroup;
class CanvasScaler;
class Text;
}  // namespace engine

namespace CarGame {

class UINotice : public Singleton<UINotice> {
public:
    // Above every panel, the show-top ones included.
    static constexpr int kSortingOrder = 1100;
    static constexpr float kShowSeconds = 4.0f;
    static constexpr float kFadeSeconds = 0.5f;
    // Further messages beyond these are dropped (the oldest waiting ones are kept).
    static constexpr std::size_t kMaxWaiting = 4;
    // The text's size and the notice's height, in canvas units.
    static constexpr int kFontSize = 40;
    static constexpr float kHeight = 200.0f;
    // The smallest text, in pixels, that any window shows.
    static constexpr float kMinTextPixels = 16.0f;

    // Shows the message through the scene's notice (none in a scene being torn down).
    static void Show(std::string message);
    // Shows the message now, or after those already waiting.
    void Push(std::string message);
    // Makes the canvas, its box and its text now (else the first message makes them).
    void Prepare() {
        if (m_Text == nullptr) Build();
    }

    // The message showing, or empty; how opaque it is now (0 to 1); how many wait.
    const std::string& CurrentText() const;
    float Alpha() const { return m_Alpha; }
    std::size_t WaitingCount() const { return m_Waiting.size(); }

    // Canvas units to pixels for a screen of that size: a fit to a 1024-unit square
    // (so a phone, a desktop window and a wide strip alike show the whole message), never
    // so small that the text is under kMinTextPixels.
    static float ScaleFor(float width, float height);

protected:
    void Update() override;

private:
    // Makes the canvas and its box and text under this object, on the shown UI layer.
    void Build();
    void Display(std::string message);
    void Hide();

    engine::Text* m_Text = nullptr;
    engine::CanvasGroup* m_Group = nullptr;
    engine::CanvasScaler* m_Scaler = nullptr;
    std::deque<std::string> m_Waiting;
    float m_Shown = 0.0f;  // seconds the current message has shown
    float m_Alpha = 0.0f;
    bool m_Showing = false;
};

}  // namespace CarGame
