#include "sdk/AdStandInScreen.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/AdService.h"

namespace sdk {

namespace {
constexpr engine::Color kBackdrop{0.02f, 0.02f, 0.04f, 0.94f};
constexpr int kFontSize = 56;
}  // namespace

AdStandInScreen* AdStandInScreen::Create(engine::Scene& scene, const AdService& service) {
    engine::GameObject* root = scene.CreateGameObject("AdStandInScreen");
    auto* screen = root->AddComponent<AdStandInScreen>();
    screen->m_Service = &service;
    screen->Build();
    return screen;
}

void AdStandInScreen::Build() {
    engine::GameObject& self = GetGameObject();
    self.AddComponent<engine::RectTransform>();
    auto* canvas = self.AddComponent<engine::Canvas>();
    canvas->renderMode = engine::RenderMode::ScreenSpaceOverlay;
    canvas->overrideSorting = true;
    canvas->sortingOrder = kSortingOrder;
    auto* scaler = self.AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::ScaleMode::ScaleWithScreenSize;
    scaler->screenMatchMode = engine::ScreenMatchMode::Expand;

    m_Panel = GetScene().CreateGameObject("AdStandIn", &self.GetTransform());
    m_Panel->AddComponent<engine::RectTransform>()->StretchToParent();
    auto* backdrop = m_Panel->AddComponent<engine::Image>();
    backdrop->color = kBackdrop;
    backdrop->raycastTarget = true;  // the game beneath gets no presses meanwhile

    engine::GameObject* label = GetScene().CreateGameObject("AdStandInText", &m_Panel->GetTransform());
    label->AddComponent<engine::RectTransform>()->StretchToParent();
    m_Text = label->AddComponent<engine::Text>();
    m_Text->fontSize = kFontSize;
    m_Text->alignment = engine::TextAnchor::MiddleCenter;
    m_Text->color = engine::Color::White();
    m_Text->raycastTarget = false;
    m_Panel->SetActive(false);
}

bool AdStandInScreen::IsShown() const {
    return m_Panel != nullptr && m_Panel->ActiveSelf();
}

// Needs Build to have run, as Create ensures. The last text stays readable after the panel is
// hidden.
const std::string& AdStandInScreen::GetText() const {
    return m_Text->text;
}

void AdStandInScreen::Update() {
    // Asked first without a copy: nothing shows during a run, and every frame of it comes here.
    const bool showing = m_Service != nullptr && m_Service->IsShowing();
    const std::optional<AdStandIn> standIn = showing ? m_Service->GetStandIn() : std::nullopt;
    if (!standIn) {
        // Acts on the change from shown to hidden; later idle frames find -1 and leave the panel
        // alone.
        if (m_SecondsShown >= 0) m_Panel->SetActive(false);
        m_SecondsShown = -1;
        return;
    }
    // Rounds up, so 1.2 reads as 2 and 0.4 as 1; the lower bound turns an exact 0 into 1 as well.
    const int seconds = std::max(1, static_cast<int>(std::ceil(standIn->remainingSeconds)));
    // The text is rebuilt once per displayed second and not once per frame.
    if (seconds == m_SecondsShown) return;
    m_SecondsShown = seconds;
    m_Text->text = "Advert (a stand-in " + std::string(AdService::KindName(standIn->kind)) + " advert)\n" +
                   std::to_string(seconds) + " s";
    m_Panel->SetActive(true);
}

}  // namespace sdk
