/*
 * Shows one message at a time in a box at the top of the screen and queues others. Show reaches
 * the instance, and its Push displays the message, queues it or drops it. Update then times the
 * message on show, fades it, and displays the next from m_Waiting or hides the box when none is
 * left. m_Showing stays true through the fade, so a new message waits until the old one is gone.
 */
#include "ui/framework/UINotice.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/framework/UIConst.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIOverlayCanvas.h"
#include "ui/framework/UISceneBuilder.h"

namespace CarGame {

namespace {
constexpr engine::Color kBoxColor{0.08f, 0.08f, 0.1f, 0.96f};
constexpr float kMargin = 40.0f;       // from the top and the sides, canvas units
constexpr float kTextPadding = 24.0f;  // inside the box
constexpr float kPlaneDistance = 4.0f;  // nearer the camera than the panels
}  // namespace

void UINotice::Show(std::string message) {
    if (UINotice* notice = Instance()) notice->Push(std::move(message));
}

// The shorter side sets the scale against 1024: 1920 by 1080 gives 1080 / 1024, about 1.05. The
// floor keeps text of kFontSize from being drawn below kMinTextPixels on small screens.
float UINotice::ScaleFor(float width, float height) {
    const float fit = std::min(width, height) / 1024.0f;
    return std::max(fit, kMinTextPixels / static_cast<float>(kFontSize));
}

const std::string& UINotice::CurrentText() const {
    // Static, so that the returned reference outlives the call.
    static const std::string kNone;
    return m_Showing && m_Text != nullptr ? m_Text->text : kNone;
}

void UINotice::Push(std::string message) {
    if (message.empty()) return;
    Prepare();
    // A repeat of the message on show is dropped without restarting its time, even during the
    // fade.
    if (m_Showing && m_Text->text == message) return;
    if (std::find(m_Waiting.begin(), m_Waiting.end(), message) != m_Waiting.end()) return;
    if (!m_Showing) {
        Display(std::move(message));
        return;
    }
    // When the queue is full the new message is dropped and the older ones keep their places.
    if (m_Waiting.size() < kMaxWaiting) m_Waiting.push_back(std::move(message));
}

void UINotice::Build() {
    engine::GameObject& self = GetGameObject();
    const int layer = UISceneBuilder::kUI2DLayer;
    // Never in the way of a press on the screen beneath.
    const UIOverlayCanvas overlay = UIOverlayCanvas::Make(self, kSortingOrder, kPlaneDistance);
    m_Scaler = overlay.scaler;
    m_Group = overlay.group;

    engine::GameObject* box = GetScene().CreateGameObject("NoticeBox", &self.GetTransform());
    box->SetLayer(layer);
    auto* boxRect = box->AddComponent<engine::RectTransform>();
    boxRect->anchorMin = {0.0f, 1.0f};
    boxRect->anchorMax = {1.0f, 1.0f};
    boxRect->pivot = {0.5f, 1.0f};
    // The anchors span the canvas width, so the width here is relative to it: a canvas 1024 units
    // wide leaves 1024 - 80 = 944 for the box.
    boxRect->sizeDelta = {-2.0f * kMargin, kHeight};
    boxRect->anchoredPosition = {0.0f, -kMargin};
    auto* image = box->AddComponent<engine::Image>();
    image->color = kBoxColor;
    image->raycastTarget = false;

    engine::GameObject* label = GetScene().CreateGameObject("NoticeText", &box->GetTransform());
    label->SetLayer(layer);
    auto* labelRect = label->AddComponent<engine::RectTransform>();
    labelRect->StretchToParent();
    labelRect->sizeDelta = {-2.0f * kTextPadding, -2.0f * kTextPadding};
    m_Text = label->AddComponent<engine::Text>();
    m_Text->fontSize = kFontSize;
    m_Text->alignment = engine::TextAnchor::MiddleCenter;
    m_Text->color = engine::Color::White();
    m_Text->raycastTarget = false;
    // Comes last, as it needs m_Group and switches off the children made above.
    Hide();
}

void UINotice::Display(std::string message) {
    m_Text->text = std::move(message);
    m_Showing = true;
    m_Shown = 0.0f;
    m_Alpha = 1.0f;
    m_Group->alpha = 1.0f;
    // The children are switched rather than this component's own object, which Update depends on.
    for (engine::Transform* child : GetGameObject().GetTransform().GetChildren())
        child->GetGameObject().SetActive(true);
}

void UINotice::Hide() {
    m_Showing = false;
    m_Alpha = 0.0f;
    m_Group->alpha = 0.0f;
    for (engine::Transform* child : GetGameObject().GetTransform().GetChildren())
        child->GetGameObject().SetActive(false);
}

void UINotice::Update() {
    if (!m_Showing || m_Text == nullptr) return;
    engine::Screen& screen = GetScene().GetScreen();
    m_Scaler->scaleFactor = ScaleFor(static_cast<float>(screen.GetWidth()), static_cast<float>(screen.GetHeight()));
    m_Shown += GetScene().GetTime().GetFrameDeltaTime();
    if (m_Shown < kShowSeconds) return;
    // Half of kFadeSeconds past kShowSeconds gives 0.5; the clamp stops a long frame from taking
    // the value below 0.
    m_Alpha = std::clamp(1.0f - (m_Shown - kShowSeconds) / kFadeSeconds, 0.0f, 1.0f);
    m_Group->alpha = m_Alpha;
    if (m_Alpha > 0.0f) return;
    if (m_Waiting.empty()) {
        Hide();
        return;
    }
    std::string next = std::move(m_Waiting.front());
    m_Waiting.pop_front();
    Display(std::move(next));
}

}  // namespace CarGame
