/*
 * Turns run events into short animations whose whole state is an age in seconds, negative while
 * idle. An event handler sets an age to zero and writes the starting look; Update then advances
 * each running age and derives position, scale and alpha from it. Score pops share a small pool,
 * while the combo pop and the edge flash have one age each, so a repeat restarts them. Start must
 * resolve the layout's paths into the pool before any pop can show, and disabling the HUD puts
 * everything back to idle.
 */
#include "ui/screens/playing/HudPopups.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/EventManager.h"
#include "ui/screens/playing/ScreenPlace.h"

namespace CarGame {

namespace {

// Quick at first, settling at the top.
float EaseOut(float t) {
    // At t = 0.5 this gives 0.75, so a score pop has climbed 112.5 of its 150 units by half its
    // life.
    return 1.0f - (1.0f - t) * (1.0f - t);
}

// Full until from, then linearly to nothing at 1.
float FadeAfter(float t, float from) {
    // From must stay below 1, or the division has a zero divisor. With from = 0.5, t = 0.75 gives
    // 1 - 0.25 / 0.5 = 0.5.
    return t <= from ? 1.0f : std::max(0.0f, 1.0f - (t - from) / (1.0f - from));
}

}  // namespace

HudPopups::HudPopups() {
    Ref("m_EdgeFlash", &m_EdgeFlash);
    Ref("m_ComboPop", &m_ComboPop);
    Ref("m_ComboLabel", &m_ComboLabel);
}

void HudPopups::RegisterEvents() {
    using EM = EventManager;
    Keep(EM::OnCommonNoteNotify.Subscribe(
        Action<engine::Vector3>::Bind(this, &HudPopups::OnCommonNoteNotify)));
    Keep(EM::OnGoldNotify.Subscribe(Action<engine::Vector3>::Bind(this, &HudPopups::OnGoldNotify)));
    Keep(EM::OnComboMilestoneNotify.Subscribe(Action<int>::Bind(this, &HudPopups::OnComboMilestoneNotify)));
    Keep(EM::OnHeartLostNotify.Subscribe(Action<int>::Bind(this, &HudPopups::OnHeartLostNotify)));
}

void HudPopups::Start() {
    PlayingSubPanel::Start();
    Resolve();
    HideAll();
}

void HudPopups::Resolve() {
    // The paths are cleared once used, so a later call keeps the pool and its running ages instead
    // of rebuilding it.
    if (!m_ScorePaths.empty()) {
        m_ScorePops.clear();
        for (engine::Text* text : FindAll<engine::Text>(m_ScorePaths))
            if (text != nullptr) {
                // Paths that found no text are left out, which lets PopScore and Update use
                // pop.text without a null check.
                Pop pop;
                pop.text = text;
                pop.rect = text->GetRectTransform();
                m_ScorePops.push_back(pop);
            }
        m_ScorePaths.clear();
    }
    m_Rect = GetGameObject().GetComponent<engine::RectTransform>();
    if (m_Root == nullptr) m_Root = ScreenPlace::FindRoot();
}

void HudPopups::SetScale(engine::Component* c, float scale) {
    if (c != nullptr) c->GetTransform().SetLocalScale({scale, scale, 1.0f});
}

// Pieces are hidden by zero scale or zero alpha, not by switching objects off. The ages are reset
// too, so an animation cut short does not carry on when the HUD returns.
void HudPopups::HideAll() {
    for (Pop& pop : m_ScorePops) {
        pop.age = -1.0f;
        SetScale(pop.text, 0.0f);
    }
    m_ComboAge = -1.0f;
    SetScale(m_ComboPop, 0.0f);
    m_FlashAge = -1.0f;
    if (m_EdgeFlash != nullptr) m_EdgeFlash->color.a = 0.0f;
}

void HudPopups::OnDisable() {
    HideAll();
    PlayingSubPanel::OnDisable();
}

void HudPopups::PopScore(const engine::Vector3& world, const char* text, engine::Color colour) {
    if (m_ScorePops.empty() || m_Rect == nullptr) return;
    engine::Vector2 at;
    // Collapsed (the HUD is hidden) or no camera: there is nowhere to show it.
    if (!ScreenPlace::OfWorld(m_Root, world, *m_Rect, at)) return;
    // Takes the first idle pop; if none is idle the scan ends on the oldest. Live ages of 0.2, 0.5
    // and 0.3 pick the second, which restarts at the new place.
    Pop* pop = &m_ScorePops.front();
    for (Pop& p : m_ScorePops) {
        if (!p.Live()) {
            pop = &p;
            break;
        }
        if (p.age > pop->age) pop = &p;
    }
    pop->from = at;
    pop->age = 0.0f;
    pop->text->text = text;
    // Also restores the alpha that the previous fade left low.
    pop->text->color = colour;
    if (pop->rect != nullptr) pop->rect->anchoredPosition = at;
    SetScale(pop->text, 0.7f);
}

void HudPopups::OnCommonNoteNotify(engine::Vector3 pos) {
    PopScore(pos, kNoteText, m_NoteColor);
}

void HudPopups::OnGoldNotify(engine::Vector3 pos) {
    PopScore(pos, kGoldText, m_GoldColor);
}

void HudPopups::OnComboMilestoneNotify(int combo) {
    if (m_ComboPop == nullptr) return;
    WriteNumber(m_ComboPop, combo);
    // A milestone reached during an earlier pop starts it over. The alpha is left to Update, whose
    // next step sets it from the new age.
    m_ComboAge = 0.0f;
    SetScale(m_ComboPop, 0.4f);
}

void HudPopups::OnHeartLostNotify(int heartsLeft) {
    // The fatal hit goes straight to the fail screen.
    if (heartsLeft <= 0 || m_EdgeFlash == nullptr) return;
    // Only the age is set; Update raises the alpha. A second hit during a flash begins the rise
    // again.
    m_FlashAge = 0.0f;
}

void HudPopups::Update() {
    const float dt = GetScene().GetTime().GetDeltaTime();
    for (Pop& pop : m_ScorePops) {
        if (!pop.Live()) continue;
        pop.age += dt;
        const float t = pop.age / kScoreSeconds;
        // Ended before anything is drawn from it, so a long frame that jumps past the end cannot
        // overshoot the rise.
        if (t >= 1.0f) {
            pop.age = -1.0f;
            SetScale(pop.text, 0.0f);
            continue;
        }
        if (pop.rect != nullptr)
            pop.rect->anchoredPosition = {pop.from.x, pop.from.y + kScoreRise * EaseOut(t)};
        pop.text->color.a = FadeAfter(t, 0.5f);
        // Grows from 0.7 to 1 over the first 0.15 of its life (0.09 s); 0.7 + 2 * 0.15 = 1, so
        // there is no jump where the hold begins.
        SetScale(pop.text, t < 0.15f ? 0.7f + 2.0f * t : 1.0f);
    }
    if (m_ComboAge >= 0.0f && m_ComboPop != nullptr) {
        m_ComboAge += dt;
        // Of the 0.9 s, the scale climbs from 0.4 to 1.2 by 0.135 s, is back at 1 by 0.27 s, and
        // the fade starts at 0.54 s.
        const float t = m_ComboAge / kMilestoneSeconds;
        if (t >= 1.0f) {
            m_ComboAge = -1.0f;
            SetScale(m_ComboPop, 0.0f);
        } else {
            // Up past its size and back: a pop, then a hold, then the fade.
            const float scale =
                t < 0.15f ? 0.4f + 0.8f * (t / 0.15f) : (t < 0.3f ? 1.2f - 0.2f * (t - 0.15f) / 0.15f : 1.0f);
            SetScale(m_ComboPop, scale);
            const float alpha = FadeAfter(t, 0.6f);
            m_ComboPop->color.a = alpha;
            if (m_ComboLabel != nullptr) m_ComboLabel->color.a = alpha;
        }
    }
    if (m_FlashAge >= 0.0f && m_EdgeFlash != nullptr) {
        m_FlashAge += dt;
        if (m_FlashAge >= kFlashSeconds) {
            m_FlashAge = -1.0f;
            m_EdgeFlash->color.a = 0.0f;
        } else if (m_FlashAge < kFlashRiseSeconds) {
            // Both branches give kFlashPeak at 0.04 s, so the rise meets the fall without a step.
            // At 0.02 s the alpha is 0.4, and again at 0.17 s on the way down.
            m_EdgeFlash->color.a = kFlashPeak * m_FlashAge / kFlashRiseSeconds;
        } else {
            m_EdgeFlash->color.a =
                kFlashPeak * (1.0f - (m_FlashAge - kFlashRiseSeconds) / (kFlashSeconds - kFlashRiseSeconds));
        }
    }
}

engine::UiLayoutLoader::ComponentReader HudPopups::LayoutReader() {
    UIWidgetLayout<HudPopups> layout = PathLayout<HudPopups>({"m_EdgeFlash", "m_ComboPop", "m_ComboLabel"});
    layout.Colour("m_NoteColor", [](HudPopups& p, engine::Color c) { p.m_NoteColor = c; });
    layout.Colour("m_GoldColor", [](HudPopups& p, engine::Color c) { p.m_GoldColor = c; });
    // The layout's "m_ScorePops" list is stored as paths only; Resolve finds the texts when the
    // panel starts.
    return WithPathList<HudPopups>(
        layout.Reader(), "m_ScorePops",
        [](HudPopups& p, std::vector<std::string> v) { p.m_ScorePaths = std::move(v); });
}

}  // namespace CarGame
