/*
 * Turns the importer's queued messages into a progress bar and notices, and asks for the song list
 * again when the library changes. OnMessage parses a message and hands it to SetProgress, a notice
 * or RequestRefresh; RemoveSong ends in the same RequestRefresh. Three flags steer the refresh:
 * m_ListShown says whether a new catalogue may be taken in, m_RefreshPending that one is wanted,
 * and m_Refreshing that a request is out, so requests do not overlap. The bar is built once, on
 * first need; afterwards its children are switched on and off.
 */
#include "menus/MusicLibraryCtrl.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

#include "content/MusicListDataMgr.h"
#include "content/VelbriskMusicManager.h"
#include "engine/assets/JsonText.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/Action.h"
#include "foundation/EventManager.h"
#include "foundation/Tools.h"
#include "ui/framework/UIConst.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIOverlayCanvas.h"
#include "ui/framework/UINotice.h"
#include "ui/framework/UISceneBuilder.h"

namespace CarGame {

namespace {
constexpr engine::Color kBoxColor{0.08f, 0.08f, 0.1f, 0.94f};
constexpr engine::Color kTrackColor{0.25f, 0.27f, 0.33f, 1.0f};
constexpr engine::Color kFillColor{0.30f, 0.78f, 0.45f, 1.0f};
constexpr float kMargin = 40.0f;
constexpr float kAboveFoot = 200.0f;  // clear of the home screen's page buttons
constexpr float kPadding = 20.0f;
constexpr float kTrackHeight = 24.0f;
constexpr float kPlaneDistance = 4.5f;
constexpr int kMaxArgumentDepth = 4;

// A missing key or a value of another type gives an empty string, because get would throw on a
// type mismatch.
std::string Text(const nlohmann::json& j, const char* key) {
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A missing key, text or a fraction such as 2.5 counts as 0; OnMessage lifts that to a usable
// index and count.
int Number(const nlohmann::json& j, const char* key) {
    const auto it = j.find(key);
    return it != j.end() && it->is_number_integer() ? it->get<int>() : 0;
}

// The last part of a path, for showing.
std::string FileName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

void MusicLibraryCtrl::OnEnable() {
    if (!m_Listening) {
        m_Listening = true;
        EventManager::OnMusicListPanelIsOpen.AddEventHandler(
            Action<bool>::Bind(this, &MusicLibraryCtrl::OnSongListShown));
    }
}

void MusicLibraryCtrl::OnDisable() {
    if (m_Listening) {
        m_Listening = false;
        EventManager::OnMusicListPanelIsOpen.RemoveEventHandler(
            Action<bool>::Bind(this, &MusicLibraryCtrl::OnSongListShown));
    }
}

void MusicLibraryCtrl::Prepare() {
    // Build sets m_Text, which therefore doubles as the mark that the bar exists; calling again
    // costs nothing.
    if (m_Text == nullptr) Build();
}

const std::string& MusicLibraryCtrl::BarText() const {
    static const std::string kNone;
    return m_Shown && m_Text != nullptr ? m_Text->text : kNone;
}

void MusicLibraryCtrl::Build() {
    engine::GameObject& self = GetGameObject();
    const int layer = UISceneBuilder::kUI2DLayer;
    // The bar only tells; presses go to the screen beneath.
    m_Scaler = UIOverlayCanvas::Make(self, kSortingOrder, kPlaneDistance).scaler;

    auto make = [&](const char* name, engine::Transform& parent) {
        engine::GameObject* o = GetScene().CreateGameObject(name, &parent);
        o->SetLayer(layer);
        return std::pair{o, o->AddComponent<engine::RectTransform>()};
    };
    auto [box, boxRect] = make("ImportBox", self.GetTransform());
    // Anchored along the bottom edge, where a negative width in sizeDelta is an inset: 40 units
    // stay free on either side, and the bottom edge sits 200 up.
    boxRect->anchorMin = {0.0f, 0.0f};
    boxRect->anchorMax = {1.0f, 0.0f};
    boxRect->pivot = {0.5f, 0.0f};
    boxRect->sizeDelta = {-2.0f * kMargin, kBarHeight};
    boxRect->anchoredPosition = {0.0f, kAboveFoot};
    auto* boxImage = box->AddComponent<engine::Image>();
    boxImage->color = kBoxColor;
    boxImage->raycastTarget = false;

    auto [label, labelRect] = make("ImportText", box->GetTransform());
    // Above the track: the box less its padding and the track's row.
    labelRect->StretchToParent();
    // With a bar height of 150 the label gets 150 - 84 = 66 units of height, and moving it up by
    // 22 leaves 20 free above it and 64 below: padding, track and padding again.
    labelRect->sizeDelta = {-2.0f * kPadding, -(3.0f * kPadding + kTrackHeight)};
    labelRect->anchoredPosition = {0.0f, 0.5f * (kPadding + kTrackHeight)};
    m_Text = label->AddComponent<engine::Text>();
    m_Text->fontSize = kFontSize;
    m_Text->alignment = engine::TextAnchor::MiddleLeft;
    m_Text->color = engine::Color::White();
    m_Text->raycastTarget = false;

    auto [track, trackRect] = make("ImportTrack", box->GetTransform());
    trackRect->anchorMin = {0.0f, 0.0f};
    trackRect->anchorMax = {1.0f, 0.0f};
    trackRect->pivot = {0.5f, 0.0f};
    trackRect->sizeDelta = {-2.0f * kPadding, kTrackHeight};
    trackRect->anchoredPosition = {0.0f, kPadding};
    auto* trackImage = track->AddComponent<engine::Image>();
    trackImage->color = kTrackColor;
    trackImage->raycastTarget = false;

    auto [fill, fillRect] = make("ImportFill", track->GetTransform());
    // Both anchors start at the track's left edge and sizeDelta is zero, so the width is nothing
    // but the anchor span that SetProgress widens.
    fillRect->anchorMin = {0.0f, 0.0f};
    fillRect->anchorMax = {0.0f, 1.0f};
    fillRect->pivot = {0.0f, 0.5f};
    fillRect->sizeDelta = {0.0f, 0.0f};
    auto* fillImage = fill->AddComponent<engine::Image>();
    fillImage->color = kFillColor;
    fillImage->raycastTarget = false;
    m_Fill = fillRect;
    ShowBar(false);
}

void MusicLibraryCtrl::ShowBar(bool shown) {
    m_Shown = shown;
    // The component's own object stays active, so hiding the bar does not end the song-list
    // subscription.
    for (engine::Transform* child : GetGameObject().GetTransform().GetChildren())
        child->GetGameObject().SetActive(shown);
}

void MusicLibraryCtrl::SetProgress(float share, std::string text) {
    Prepare();
    // std::clamp lets NaN through, hence the finite test first; infinity too becomes 0 rather than
    // a full bar.
    m_Share = std::clamp(std::isfinite(share) ? share : 0.0f, 0.0f, 1.0f);
    m_Text->text = std::move(text);
    // The fill's anchors span the share of the track.
    m_Fill->anchorMax = {m_Share, 1.0f};
    if (!m_Shown) ShowBar(true);
}

void MusicLibraryCtrl::Update() {
    if (!m_Shown || m_Scaler == nullptr) return;
    engine::Screen& screen = GetScene().GetScreen();
    m_Scaler->scaleFactor =
        UINotice::ScaleFor(static_cast<float>(screen.GetWidth()), static_cast<float>(screen.GetHeight()));
}

bool MusicLibraryCtrl::OnMessage(std::string_view method, const std::string& argument) {
    // False means the message is not for this object; a known message with unreadable content
    // still counts as handled and returns true below.
    if (method != kOnImportProgress && method != kOnImportSong && method != kOnImportDone) return false;
    std::string error;
    const std::optional<nlohmann::json> parsed = engine::JsonText::Parse(argument, error, kMaxArgumentDepth);
    if (!parsed || !parsed->is_object()) {
        Tools::Debug(GlobalEnum::DebugColor::Yellow, "MusicLibraryCtrl: an import message that is not JSON: " + error);
        return true;
    }
    const nlohmann::json& m = *parsed;
    if (method == kOnImportProgress) {
        const auto share = m.find("share");
        const float done = share != m.end() && share->is_number() ? share->get<float>() : 0.0f;
        // With index 3, count 4 and share 0.5 the whole is (2 + 0.5) / 4 = 0.625. Index is at
        // least 1 and count at least index, so the division never meets zero, even when both are
        // missing from the message.
        const int index = std::max(1, Number(m, "index"));
        const int count = std::max(index, Number(m, "count"));
        const float overall = (static_cast<float>(index - 1) + done) / static_cast<float>(count);
        SetProgress(overall, "Importing " + std::to_string(index) + " of " + std::to_string(count) + ": " +
                                 FileName(Text(m, "file")) + " (" + Text(m, "step") + ")");
    } else if (method == kOnImportSong) {
        const std::string file = FileName(Text(m, "file"));
        // The key's presence alone marks a failure; an error that is not text leaves the reason
        // empty.
        if (m.contains("error")) {
            const std::string why = Text(m, "error");
            Tools::Debug(GlobalEnum::DebugColor::Red, "import of " + file + " failed: " + why);
            UINotice::Show(file + " could not be imported: " + why);
        } else {
            Tools::Debug(GlobalEnum::DebugColor::Green, "imported " + file + " as song " + std::to_string(Number(m, "id")));
            UINotice::Show(Text(m, "title") + " is in My music");
            RequestRefresh();
        }
    } else {
        ShowBar(false);
    }
    return true;
}

bool MusicLibraryCtrl::RemoveSong(int id) {
    VelbriskMusicManager* bridge = VelbriskMusicManager::instance;
    const MusicData* song = MusicListDataMgr::Instance()->GetMusicDataById(id);
    // The name is copied before the removal so the messages below do not depend on the catalogue
    // record.
    const std::string name = song != nullptr ? song->name : "song " + std::to_string(id);
    const std::string error = bridge != nullptr ? bridge->removeLibrarySong(id) : "no content service";
    if (!error.empty()) {
        Tools::Debug(GlobalEnum::DebugColor::Red, "MusicLibraryCtrl: " + name + " cannot be removed: " + error);
        UINotice::Show(name + " could not be removed: " + error);
        return false;
    }
    Tools::Debug(GlobalEnum::DebugColor::Green, "MusicLibraryCtrl: removed " + name);
    UINotice::Show(name + " was removed from My music");
    RequestRefresh();
    return true;
}

void MusicLibraryCtrl::OnSongListShown(bool shown) {
    m_ListShown = shown;
    if (shown && m_RefreshPending) Refresh();
}

void MusicLibraryCtrl::RequestRefresh() {
    // Set before the attempt: if the list is hidden, the service missing or a request already out,
    // the wish stays on record for a later Refresh.
    m_RefreshPending = true;
    if (m_ListShown) Refresh();
}

void MusicLibraryCtrl::Refresh() {
    VelbriskMusicManager* bridge = VelbriskMusicManager::instance;
    if (bridge == nullptr || m_Refreshing) return;  // the answer's callback asks again
    // Cleared before asking, so that if it is set when the answer comes, the change happened
    // during the request.
    m_RefreshPending = false;
    m_Refreshing = true;
    bridge->onMusicListCallBack = [this](const std::string& text) {
        m_Refreshing = false;
        // Only while the song list shows: nothing else holds catalogue records then.
        if (!m_ListShown) {
            // The answer is dropped and the wish renewed, so opening the page asks again.
            m_RefreshPending = true;
            return;
        }
        // Rows in MusicListPanel hold pointers into the catalogue, so the notification has to
        // follow at once and let the panel rebuild them.
        MusicListDataMgr::Instance()->OnInit(text);
        EventManager::OnMusicListChangedNotify.BroadCastEvent();
        // A change made while this answer was on its way.
        if (m_RefreshPending) Refresh();
    };
    bridge->onMusicListCallBackFailure = [this] {
        // Without this reset Refresh would return early from then on.
        m_Refreshing = false;
        Tools::Debug(GlobalEnum::DebugColor::Yellow, "MusicLibraryCtrl: the song list could not be had again");
    };
    // Last, because both callbacks and m_Refreshing must be in place however soon the answer
    // arrives.
    bridge->getMusicList();
}

}  // namespace CarGame
