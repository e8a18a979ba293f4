// A text that rolls sideways inside its frame when it is wider than the frame: it swings
// between its left-aligned and right-aligned positions, pausing at each end, for as long
// as it is shown. Song entries and the settlement use it for names that may not fit.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiLayoutLoader.h"

namespace engine {
class ContentSizeFitter;
class TweenManager;
class RectTransform;
class Text;
}  // namespace engine

namespace CarGame {

class TextAutoScrolling : public engine::Component {
public:
    // The visible frame: this object's own rectangle.
    engine::RectTransform* m_MaskRect = nullptr;
    // The moving text, a child of the frame, left-anchored; its width follows its content.
    engine::Text* m_Text = nullptr;
    engine::ContentSizeFitter* m_ContentSizeFitter = nullptr;
    // The roll now running, if any.
    engine::Sequence m_Sq;
    // Seconds for one full back-and-forth move (each move takes half).
    float m_Timer = 6.0f;
    // Seconds of stillness after each move.
    float m_DelayTime = 1.5f;

    // Sets the text and starts or stops the roll. A text no longer than the last one
    // reuses its room, so rebinding touches no heap once the longest name has been seen.
    void OnInit(std::string_view str);

    // The text's content width and the frame's width, as the roll reads them.
    float TextWidth() const;
    float FrameWidth() const;
    bool IsRolling() const { return m_Sq.IsActive(); }

    // Reads the component from a layout ("TextAutoScrolling": "m_Text" as a path below
    // the object, optional "m_Timer" and "m_DelayTime").
    static engine::UiLayoutLoader::ComponentReader LayoutReader();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend struct TextAutoScrollingLayout;
    void ResolvePaths();
    // Stops the roll in progress and starts the next one (or none) for the current text.
    void Roll();
    void StopRoll();
    // The swing after the first return to the left edge: out to m_RollEnd and back.
    void Swing();
    engine::Tween MoveTo(engine::TweenManager& tweens, engine::RectTransform& rt, float x) const;
    engine::RectTransform* TextRect() const;

    std::string m_TextPath;
    bool m_HasText = false;
    float m_RollEnd = 0.0f;  // the right-aligned position: frame width less text width
};

}  // namespace CarGame
