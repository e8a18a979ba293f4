/*
 * Gives a sub-panel its show and hide switch, its late binding of layout paths to component
 * pointers, and the lifetime of its handlers. A subclass declares references and clicks in its
 * constructor, the layout supplies paths through SetPath, and Wire turns both into live pointers
 * and listeners. Wire runs on Start, on enable and on each show, doing just the work still open.
 * Detach removes listeners and subscriptions on disable but leaves resolved pointers in place, so
 * the next enable attaches again without searching.
 */
#include "ui/screens/playing/PlayingSubPanel.h"

#include <charconv>

#include "content/MusicListDataMgr.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/Tools.h"
#include "game/flow/GameDataMgr.h"
#include "game/flow/GameRoot.h"
#include "progress/PlayerDataMgr.h"
#include "progress/PlayerMusicData.h"
#include "ui/framework/UIPath.h"
#include "ui/widgets/UIButton.h"

namespace CarGame {

namespace {
constexpr auto kPointerClick = engine::EventTriggerType::PointerClick;
}  // namespace

// Hiding only scales to zero, so the object stays active and its handlers and subscriptions stay
// attached. Wire precedes OnShow because the show steps use the referenced pointers.
void PlayingSubPanel::OnShowPanel(bool isShow) {
    GetTransform().SetLocalScale(isShow ? engine::Vector3::One() : engine::Vector3::Zero());
    if (!isShow) return;
    Wire();
    OnShow();
}

void PlayingSubPanel::WriteNumber(engine::Text* text, int n) {
    if (text == nullptr) return;
    char buffer[16];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, n);
    // The longest 32-bit value, -2147483648, takes 11 characters, so 16 are enough; if the
    // conversion failed, the text would become empty.
    text->text.assign(buffer, ec == std::errc() ? end : buffer);
}

void PlayingSubPanel::WriteSongTitle(engine::Text* name, engine::Text* best) {
    PlayerDataMgr* player = PlayerDataMgr::Instance();
    const int id = player->CurPlayMusicId();
    if (name != nullptr) {
        const MusicData* music = MusicListDataMgr::Instance()->GetMusicDataById(id);
        name->text = music != nullptr ? music->name : std::string();
    }
    const PlayerMusicData* progress = player->GetMusicDataByID(id);
    WriteNumber(best, progress != nullptr ? progress->musicMaxScoreNum : 0);
}

void PlayingSubPanel::LightSlots(const std::vector<engine::Image*>& slots, int n) {
    // With n = 2, slot 0 (2 >= 1) and slot 1 (2 >= 2) get alpha 1, and slot 2 (2 >= 3) gets 0. A
    // null slot is skipped but still counts as a position.
    for (size_t i = 0; i < slots.size(); ++i)
        if (engine::Image* slot = slots[i]) slot->color.a = n >= static_cast<int>(i) + 1 ? 1.0f : 0.0f;
}

bool PlayingSubPanel::SongFraction(float& out) {
    // The song's length as the ending sees it: the latest row in time, whatever the rows' order.
    const int endMs = GameDataMgr::Instance()->LatestRowTime();
    const GameRoot* root = GameRoot::Instance();
    if (endMs <= 0 || root == nullptr) return false;
    // The clock is in seconds and the row time in milliseconds: 45 s into a 180000 ms song gives
    // 45 / 180 = 0.25.
    out = root->GameTimer / (static_cast<float>(endMs) / 1000.0f);
    return true;
}

void PlayingSubPanel::SetShown(engine::Component* c, bool shown) {
    if (c == nullptr) return;
    c->GetTransform().SetLocalScale(shown ? engine::Vector3::One() : engine::Vector3::Zero());
}

void PlayingSubPanel::SetPath(const std::string& key, std::string path) {
    for (Reference& r : m_Refs)
        if (r.key == key) {
            r.path = std::move(path);
            return;
        }
}

void PlayingSubPanel::OnClick(UIButton** button, std::function<void()> handler) {
    m_Clicks.push_back({button, std::move(handler)});
}

void PlayingSubPanel::Keep(std::unique_ptr<IRelease> registration) {
    if (registration) m_Registrations.push_back(std::move(registration));
}

void PlayingSubPanel::Wire() {
    for (Reference& r : m_Refs) {
        if (r.path.empty()) continue;
        engine::GameObject* found = UIPath::Find(GetGameObject(), r.path);
        if (found == nullptr)
            Tools::Debug(GlobalEnum::DebugColor::Yellow,
                         GetGameObject().GetName() + ": nothing at '" + r.path + "' for " + r.key);
        r.set(found);
        // Cleared even when nothing was found, so a wrong path is logged once and not searched
        // again until SetPath gives a new one.
        r.path.clear();
    }
    // References may resolve while the object is inactive, but listeners wait until it is active,
    // since OnDisable is what takes them off.
    if (!IsActiveAndEnabled()) return;
    for (Click& c : m_Clicks) {
        UIButton* b = *c.button;
        // An unchanged button already has its listener; skipping it keeps repeated calls from
        // making one click run the handler twice.
        if (b == c.attachedTo) continue;
        if (c.attachedTo != nullptr) c.attachedTo->onClick.RemoveListener(c.id);
        c.attachedTo = b;
        c.id = b == nullptr ? 0 : b->onClick.AddListener(c.handler);
    }
    for (PointerClick& c : m_PointerClicks) {
        engine::GameObject* o = c.target();
        if (o == c.attachedTo) continue;
        if (c.attachedTo != nullptr) UIEvent::RemoveListener(*c.attachedTo, kPointerClick, c.callback);
        c.attachedTo = o;
        if (o != nullptr) UIEvent::AddListener(*o, kPointerClick, c.callback);
    }
    if (!m_Registered) {
        // Set first, so that a Wire call made from inside RegisterEvents would not register a
        // second time.
        m_Registered = true;
        RegisterEvents();
    }
}

engine::GameObject* PlayingSubPanel::FindLogged(const std::string& path) {
    engine::GameObject* found = UIPath::Find(GetGameObject(), path);
    if (found == nullptr)
        Tools::Debug(GlobalEnum::DebugColor::Yellow, GetGameObject().GetName() + ": nothing at '" + path + "'");
    return found;
}

void PlayingSubPanel::Start() {
    Wire();
}

void PlayingSubPanel::OnEnable() {
    Wire();
}

void PlayingSubPanel::OnDisable() {
    Detach();
}

void PlayingSubPanel::Detach() {
    for (PointerClick& c : m_PointerClicks) {
        if (c.attachedTo != nullptr) UIEvent::RemoveListener(*c.attachedTo, kPointerClick, c.callback);
        c.attachedTo = nullptr;
    }
    for (Click& c : m_Clicks) {
        if (c.attachedTo != nullptr) c.attachedTo->onClick.RemoveListener(c.id);
        c.attachedTo = nullptr;
        c.id = 0;
    }
    for (auto& r : m_Registrations) r->Release();
    m_Registrations.clear();
    m_Registered = false;
}

}  // namespace CarGame
