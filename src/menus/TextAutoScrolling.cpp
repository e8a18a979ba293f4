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
#include "ui/UIPath.h"
#include "ui/UIWidgetLayout.h"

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
    if (textWidth <= frameWidth) {
        rt->anchoredPosition = {0.0f, 0.0f};
        return;
    }
    auto* tweens = GetScene().GetService<engine::TweenManager>();
    if (tweens == nullptr || !IsActiveAndEnabled()) return;
    const float half = m_Timer * 0.5f;
    auto get = [rt] { return rt->anchoredPosition.x; };
    auto set = [rt](float x) { rt->anchoredPosition.x = x; };
    m_Sq = tweens->CreateSequence(rt);
    m_Sq.Append(tweens->To<float>(rt, get, set, 0.0f, half).SetEase(engine::Ease::Linear))
        .AppendInterval(m_DelayTime)
        .Append(tweens->To<float>(rt, get, set, -(textWidth - frameWidth), half).SetEase(engine::Ease::Linear))
        .AppendInterval(m_DelayTime)
        // The next swing starts from where this one ended; measured again, so a frame
        // resized meanwhile is followed.
        .AppendCallback([this] { Roll(); });
}

void TextAutoScrolling::OnEnable() {
    if (m_HasText) Roll();
}

void TextAutoScrolling::OnDisable() {
    StopRoll();
}

void TextAutoScrolling::OnDestroy() {
    StopRoll();
}

engine::UiLayoutLoader::ComponentReader TextAutoScrolling::LayoutReader() {
    return UIWidgetLayout<TextAutoScrolling>()
        .Path("m_Text", [](TextAutoScrolling& t, std::string p) { TextAutoScrollingLayout::SetTextPath(t, std::move(p)); })
        .Float("m_Timer", [](TextAutoScrolling& t, float v) { t.m_Timer = v; })
        .Float("m_DelayTime", [](TextAutoScrolling& t, float v) { t.m_DelayTime = v; })
        .Reader();
}

}  // namespace CarGame
