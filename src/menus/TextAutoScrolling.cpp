/*
 * Rolls a text that is too wide for its frame. OnInit stores the text and Roll measures it: a
 * fitting text is set at the left edge, a wider one gets a short opening sequence that ends by
 * calling Swing, which builds the endless back-and-forth. Both sequences live in m_Sq, and each
 * start stops the one before, so two never move the text at once. Disabling stops the roll and
 * enabling starts it afresh.
 */
#include "menus/TextAutoScrolling.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/Tools.h"
#include "ui/framework/UIPath.h"
#include "ui/widgets/UIWidgetLayout.h"

namespace CarGame {

namespace {
constexpr int kWidthAxis = 0;
}  // namespace

struct TextAutoScrollingLayout {
    static void SetTextPath(TextAutoScrolling& t, std::string path) { t.m_TextPath = std::move(path); }
};

void TextAutoScrolling::Awake() {
    ResolvePaths();
}

void TextAutoScrolling::ResolvePaths() {
    if (m_MaskRect == nullptr) m_MaskRect = GetGameObject().GetComponent<engine::RectTransform>();
    if (!m_TextPath.empty()) {
        engine::GameObject* found = UIPath::Find(GetGameObject(), m_TextPath);
        engine::Text* text = found != nullptr ? found->GetComponent<engine::Text>() : nullptr;
        if (text == nullptr)
            Tools::Debug(GlobalEnum::DebugColor::Yellow,
                         GetGameObject().GetName() + ": no text at '" + m_TextPath + "' to roll");
        else
            m_Text = text;
        // Emptied whether or not the text was found, so a wrong path is reported once and later
        // calls skip the lookup.
        m_TextPath.clear();
    }
    if (m_Text != nullptr && m_ContentSizeFitter == nullptr)
        m_ContentSizeFitter = m_Text->GetGameObject().GetComponent<engine::ContentSizeFitter>();
}

engine::RectTransform* TextAutoScrolling::TextRect() const {
    return m_Text != nullptr ? m_Text->GetGameObject().GetComponent<engine::RectTransform>() : nullptr;
}

float TextAutoScrolling::TextWidth() const {
    return m_Text != nullptr ? engine::LayoutUtility::GetPreferredSize(m_Text->GetGameObject(), kWidthAxis) : 0.0f;
}

float TextAutoScrolling::FrameWidth() const {
    return m_MaskRect != nullptr ? m_MaskRect->GetRect().width : 0.0f;
}

void TextAutoScrolling::OnInit(std::string_view str) {
    if (m_Text == nullptr) ResolvePaths();
    if (m_Text == nullptr) {
        Tools::Debug(GlobalEnum::DebugColor::Yellow, GetGameObject().GetName() + ": no text to roll");
        return;
    }
    m_Text->text.assign(str);
    // Lets OnEnable start the roll for a text that was given while the object was inactive.
    m_HasText = true;
    Roll();
}

void TextAutoScrolling::StopRoll() {
    if (m_Sq.IsActive()) m_Sq.Kill();
    m_Sq = engine::Sequence{};
}

void TextAutoScrolling::Roll() {
    StopRoll();
    engine::RectTransform* rt = TextRect();
    if (rt == nullptr) return;
    const float textWidth = TextWidth();
    // What the size fitter would set at the next layout pass, set now so the roll's end
    // point and the text's rectangle agree from the first frame.
    rt->sizeDelta.x = textWidth;
    const float frameWidth = FrameWidth();
    // A text that fits, even exactly, goes back to the left edge, as an earlier roll may have been
    // stopped mid-swing.
    if (textWidth <= frameWidth) {
        rt->anchoredPosition = {0.0f, 0.0f};
        return;
    }
    auto* tweens = GetScene().GetService<engine::TweenManager>();
    if (tweens == nullptr || !IsActiveAndEnabled()) return;
    // For a text 500 wide in a frame of 300 this is -200, where the text's right edge meets the
    // frame's.
    m_RollEnd = -(textWidth - frameWidth);
    // First back to the left edge from wherever the text stands (a reused text may be
    // mid-swing), then the swing itself, repeated without being rebuilt.
    m_Sq = tweens->CreateSequence(rt);
    m_Sq.Append(MoveTo(*tweens, *rt, 0.0f)).AppendInterval(m_DelayTime).AppendCallback([this] { Swing(); });
}

engine::Tween TextAutoScrolling::MoveTo(engine::TweenManager& tweens, engine::RectTransform& rt, float x) const {
    engine::RectTransform* target = &rt;
    // Each move lasts half of m_Timer whatever the distance, 3 seconds by default. A wider text
    // therefore moves faster, and one already at the left edge still spends that time on Roll's
    // first move.
    return tweens
        .To<float>(
            target, [target] { return target->anchoredPosition.x; },
            [target](float v) { target->anchoredPosition.x = v; }, x, m_Timer * 0.5f)
        .SetEase(engine::Ease::Linear);
}

// Checks the text and the tween manager again, because a move and a pause have passed since Roll
// did. With the default times one loop takes 3 + 1.5 + 3 + 1.5 = 9 seconds.
void TextAutoScrolling::Swing() {
    StopRoll();
    engine::RectTransform* rt = TextRect();
    auto* tweens = GetScene().GetService<engine::TweenManager>();
    if (rt == nullptr || tweens == nullptr || !IsActiveAndEnabled()) return;
    // Each loop starts where the last one ended (the left edge), so restarting is seamless.
    m_Sq = tweens->CreateSequence(rt);
    m_Sq.Append(MoveTo(*tweens, *rt, m_RollEnd))
        .AppendInterval(m_DelayTime)
        .Append(MoveTo(*tweens, *rt, 0.0f))
        .AppendInterval(m_DelayTime)
        .SetLoops(engine::kInfiniteLoops, engine::LoopType::Restart);
}

void TextAutoScrolling::OnEnable() {
    if (m_HasText) Roll();
}

void TextAutoScrolling::OnDisable() {
    StopRoll();
}

void TextAutoScrolling::OnDestroy() {
    // The sequence's callbacks hold this object and the text's rectangle by plain pointer, so it
    // must not outlive the component.
    StopRoll();
}

// The text's path is only stored here; ResolvePaths turns it into a pointer from Awake or OnInit.
engine::UiLayoutLoader::ComponentReader TextAutoScrolling::LayoutReader() {
    return UIWidgetLayout<TextAutoScrolling>()
        .Path("m_Text", [](TextAutoScrolling& t, std::string p) { TextAutoScrollingLayout::SetTextPath(t, std::move(p)); })
        .Float("m_Timer", [](TextAutoScrolling& t, float v) { t.m_Timer = v; })
        .Float("m_DelayTime", [](TextAutoScrolling& t, float v) { t.m_DelayTime = v; })
        .Reader();
}

}  // namespace CarGame
