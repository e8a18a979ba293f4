/*
 * Holds the shared behaviour of song entries: resolving layout paths to components, wiring clicks,
 * drawing a song and running its preview. The constructor registers fields by key, a layout stores
 * paths under those keys, and Awake turns the paths into pointers before OnEnable attaches the
 * click handlers. A binding starts with BeginBinding, whose song pointer and counter the later
 * drawing steps and the cover answers depend on. Covers and preview sound arrive through
 * callbacks, which check that the entry is still alive and still wants the answer before touching
 * it.
 */
#include "menus/MusicItemBase.h"

#include <charconv>

#include "audio_fx/MusicAudioMgr.h"
#include "content/MusicData.h"
#include "content/NetworkManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "foundation/IResourceMgr.h"
#include "foundation/ResourceMgr.h"
#include "foundation/Tools.h"
#include "game/road/HtmlColor.h"
#include "menus/MusicLibraryCtrl.h"
#include "menus/TextAutoScrolling.h"
#include "progress/PlayerDataMgr.h"
#include "ui/framework/UIPath.h"
#include "ui/widgets/ButtonTransition.h"
#include "ui/widgets/UIButton.h"

namespace CarGame {

namespace {
constexpr const char* kIdleState = "Idle";

// Text that does not parse as a colour gives white.
engine::Color Parsed(std::string_view html) {
    return HtmlColor::TryParse(html).value_or(engine::Color::White());
}

// The loop of a song's preview is named by the song id in decimal.
std::string ClipName(int id) {
    return std::to_string(id);
}
}  // namespace

// Only the addresses of the fields are stored here, since the buttons are unknown until
// ResolvePaths runs. The keys are the ones a layout must use.
MusicItemBase::MusicItemBase() {
    Ref("m_PlayMusicBtn", &m_PlayMusicBtn);
    Ref("m_StopMusicBtn", &m_StopMusicBtn);
    Ref("m_PlayGameBtn", &m_PlayGameBtn);
    Ref("m_RemoveBtn", &m_RemoveBtn);
    Ref("m_MusicName", &m_MusicName);
    Ref("m_SingerName", &m_SingerName);
    Ref("m_MusicIconImage", &m_MusicIconImage);
    Ref("m_HasLikeBtn", &m_HasLikeBtn);
    Ref("m_MusicTagNewImage", &m_MusicTagNewImage);
    Ref("m_MusicTagHotImage", &m_MusicTagHotImage);
    Ref("m_MusicHardText", &m_MusicHardText);
    RefList("m_MusicIconSubscript", &m_MusicIconSubscript);
    RefAnimator("m_PlayAudioAnim", &m_PlayAudioAnim);
    // OnPlayMusicBtn and OnPlayGameBtn are pure virtual here; calling through the member pointer
    // still reaches the derived entry's override.
    m_Clicks.push_back({&m_PlayMusicBtn, &MusicItemBase::OnPlayMusicBtn});
    m_Clicks.push_back({&m_StopMusicBtn, &MusicItemBase::OnStopMusicBtn});
    m_Clicks.push_back({&m_PlayGameBtn, &MusicItemBase::OnPlayGameBtn});
    m_Clicks.push_back({&m_HasLikeBtn, &MusicItemBase::OnHasLikeBtn});
    m_Clicks.push_back({&m_RemoveBtn, &MusicItemBase::OnRemoveBtn});
}

void MusicItemBase::OnRemoveBtn() {
    // The library check is repeated here, so a click on an entry of any other song does nothing
    // even if the button is reached.
    if (m_Data == nullptr || !m_Data->IsLibrarySong()) return;
    if (MusicLibraryCtrl* library = MusicLibraryCtrl::Instance()) library->RemoveSong(m_Data->id);
}

std::shared_ptr<const engine::AnimatorController> MusicItemBase::DefaultPreviewController() {
    // Built on the first call and shared by the entries that need it, so it must not be changed
    // for one entry alone.
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->name = "MusicItemPreview";
        c->AddState(kIdleState, nullptr);
        c->AddState(kAudioPlayingState, nullptr);
        c->SetDefaultState(kIdleState);
        return c;
    }();
    return controller;
}

// A null object clears the field, so a path that finds nothing leaves no old animator behind.
void MusicItemBase::RefAnimator(std::string key, engine::Animator** into) {
    m_Refs.push_back({std::move(key), {}, [into](engine::GameObject* o) {
                          if (o == nullptr) {
                              *into = nullptr;
                              return;
                          }
                          engine::Animator* a = o->GetComponent<engine::Animator>();
                          *into = a != nullptr ? a : o->AddComponent<engine::Animator>();
                      }});
}

// Only stores the path; the field changes at the next ResolvePaths. Returns false for a key that
// was not registered.
bool MusicItemBase::SetPath(std::string_view key, std::string path) {
    for (Reference& r : m_Refs)
        if (r.key == key) {
            r.path = std::move(path);
            return true;
        }
    return false;
}

bool MusicItemBase::SetPaths(std::string_view key, std::vector<std::string> paths) {
    for (ReferenceList& r : m_RefLists)
        if (r.key == key) {
            r.paths = std::move(paths);
            return true;
        }
    return false;
}

engine::GameObject* MusicItemBase::FindLogged(const std::string& path, const std::string& key) {
    engine::GameObject* found = UIPath::Find(GetGameObject(), path);
    if (found == nullptr)
        Tools::Debug(GlobalEnum::DebugColor::Yellow,
                     GetGameObject().GetName() + ": nothing at '" + path + "' for " + key);
    return found;
}

// Turns stored paths into components. An empty path is skipped, which keeps a field that was set
// directly, and a resolved path is cleared, so a second call does not search again.
void MusicItemBase::ResolvePaths() {
    for (Reference& r : m_Refs) {
        if (r.path.empty()) continue;
        r.set(FindLogged(r.path, r.key));
        r.path.clear();
    }
    for (ReferenceList& r : m_RefLists) {
        if (r.paths.empty()) continue;
        std::vector<engine::GameObject*> found;
        // A path that finds nothing still adds a null, so later items keep their index: if the
        // first corner mark is missing, the lock mark is still at index 2.
        for (const std::string& p : r.paths) found.push_back(FindLogged(p, r.key));
        r.set(found);
        r.paths.clear();
    }
    // The look sits on the like button's own object, so it can only be fetched once that button is
    // resolved. A look already set is kept.
    if (m_HasLikeBtn != nullptr && m_HasLikeLook == nullptr)
        m_HasLikeLook = m_HasLikeBtn->GetGameObject().GetComponent<ButtonTransition>();
}

void MusicItemBase::Awake() {
    // The animator field is filled by this call, so the controller check below has to come after
    // it.
    ResolvePaths();
    m_AudioPlaying = engine::Animator::StringToHash(kAudioPlayingState);
    if (m_PlayAudioAnim != nullptr && m_PlayAudioAnim->GetController() == nullptr)
        m_PlayAudioAnim->SetController(DefaultPreviewController());
}

void MusicItemBase::OnEnable() {
    Wire();
}

void MusicItemBase::OnDisable() {
    Unwire();
}

void MusicItemBase::OnDestroy() {
    // When OnDisable has already run, m_Wired is false and this call returns at once.
    Unwire();
    engine::ScrollListCellView::OnDestroy();
}

// Attaches the click handlers once per activation; m_Wired stops a repeated call from adding
// second listeners, which would run each click twice.
void MusicItemBase::Wire() {
    if (m_Wired) return;
    m_Wired = true;
    for (Click& c : m_Clicks) {
        UIButton* b = *c.button;
        // The button is remembered with its listener id, so Unwire removes the handler from the
        // button it was added to even if the field points elsewhere by then.
        c.attachedTo = b;
        if (b == nullptr) continue;
        auto handler = c.handler;
        c.id = b->onClick.AddListener([this, handler] { (this->*handler)(); });
    }
    OnWire();
}

void MusicItemBase::Unwire() {
    if (!m_Wired) return;
    m_Wired = false;
    for (Click& c : m_Clicks) {
        if (c.attachedTo != nullptr) c.attachedTo->onClick.RemoveListener(c.id);
        c.attachedTo = nullptr;
        c.id = 0;
    }
    OnUnwire();
}

void MusicItemBase::RefreshCellView() {
    if (m_Data != nullptr) OnInit(*m_Data);
}

int MusicItemBase::MusicId() const {
    return m_Data != nullptr ? m_Data->id : 0;
}

// Hides by scale and not by deactivating, so the object stays active and showing or hiding it does
// not trigger OnEnable or OnDisable.
void MusicItemBase::SetShown(engine::Component* c, bool shown) {
    if (c == nullptr) return;
    c->GetTransform().SetLocalScale(shown ? engine::Vector3::One() : engine::Vector3::Zero());
}

void MusicItemBase::WriteHardText(engine::Text& text, int hard) {
    switch (hard) {
        case 1: text.text.assign("Easy"); return;
        case 2: text.text.assign("Hard"); return;
        case 3: text.text.assign("Expert"); return;
        default: break;
    }
    // The longest int, -2147483648, takes 11 characters, so 16 are enough. std::to_chars writes no
    // terminating zero, which is why the end pointer marks the length.
    char buffer[16];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, hard);
    text.text.assign(buffer, ec == std::errc() ? end : buffer);
}

engine::Color MusicItemBase::HardColor(int hard) {
    static const engine::Color easy = Parsed("#13CB00");
    static const engine::Color hardColour = Parsed("#01CBF6");
    static const engine::Color expert = Parsed("#FF7F02");
    switch (hard) {
        case 1: return easy;
        case 2: return hardColour;
        case 3: return expert;
        default: return engine::Color::White();
    }
}

// Must come first in a binding. Only the song's address is kept, so the record has to outlive the
// binding, and the raised counter makes cover answers for the earlier song stale.
void MusicItemBase::BeginBinding(const MusicData& data) {
    m_Data = &data;
    ++m_Binding;
}

void MusicItemBase::DrawHard(int hard) {
    if (m_MusicHardText == nullptr) return;
    WriteHardText(*m_MusicHardText, hard);
    m_MusicHardText->color = HardColor(hard);
}

void MusicItemBase::DrawBadges(int tag) {
    // Badges are hidden by alpha, not by scale as SetShown does.
    constexpr engine::Color shown{1.0f, 1.0f, 1.0f, 1.0f};
    constexpr engine::Color clear{1.0f, 1.0f, 1.0f, 0.0f};
    auto paint = [](engine::Image* image, engine::Color c) {
        if (image != nullptr) image->color = c;
    };
    switch (tag) {
        case 0:
            paint(m_MusicTagNewImage, clear);
            paint(m_MusicTagHotImage, clear);
            break;
        case 1:
            paint(m_MusicTagNewImage, shown);
            paint(m_MusicTagHotImage, clear);
            break;
        case 2:
            // A hot song shows both badges, as the entries always have.
            paint(m_MusicTagNewImage, shown);
            paint(m_MusicTagHotImage, shown);
            break;
        default:
            break;  // an unknown tag leaves the badges as they are
    }
}

// Needs m_State set for the current song. A locked entry shows just the lock mark and refuses the
// like button; otherwise the liked or not-liked mark follows the player's collection.
void MusicItemBase::DrawCornerMarks() {
    auto mark = [this](size_t i) -> engine::RectTransform* {
        // A layout may list fewer than three marks; a missing index gives null, which SetShown
        // ignores.
        return i < m_MusicIconSubscript.size() ? m_MusicIconSubscript[i] : nullptr;
    };
    const bool locked = m_State == kLockedState;
    if (m_HasLikeBtn != nullptr) m_HasLikeBtn->interactable = !locked;
    if (locked) {
        SetShown(mark(kLockMark), true);
        SetShown(mark(kNotLikedMark), false);
        SetShown(mark(kLikedMark), false);
        if (m_HasLikeLook != nullptr) m_HasLikeLook->OnSetBtnStyle(false);
        return;
    }
    SetShown(mark(kLockMark), false);
    DrawLiked(PlayerDataMgr::Instance()->FindCollectSongById(MusicId()));
}

void MusicItemBase::DrawLiked(bool liked) {
    if (kLikedMark < m_MusicIconSubscript.size()) SetShown(m_MusicIconSubscript[kLikedMark], liked);
    if (kNotLikedMark < m_MusicIconSubscript.size()) SetShown(m_MusicIconSubscript[kNotLikedMark], !liked);
    if (m_HasLikeLook != nullptr) m_HasLikeLook->OnSetBtnStyle(liked);
}

// Requests the default picture first; the song's own cover is requested only from OnDefaultCover,
// so a late default cannot cover up the real one.
void MusicItemBase::LoadCover() {
    if (m_MusicIconImage == nullptr || m_Data == nullptr) return;
    // The default picture seen before is put up at once, so no cover of an earlier song
    // stays on a reused entry while the request runs.
    if (m_DefaultCover != nullptr) m_MusicIconImage->sprite = m_DefaultCover;
    IResourceMgr* loader = ResourceMgr::GetManager(LoadType::Resource);
    if (loader == nullptr) return;
    // The callback holds a weak pointer, because a shared one would keep m_Life alive and the
    // expiry test could never tell that the entry is gone.
    std::weak_ptr<int> alive = m_Life;
    const unsigned binding = m_Binding;
    loader->LoadAsset<const engine::Sprite>(kDefaultCoverAddress,
                                            [this, alive, binding](std::shared_ptr<const engine::Sprite> sprite) {
                                                if (!alive.expired()) OnDefaultCover(std::move(sprite), binding);
                                            });
}

void MusicItemBase::OnDefaultCover(std::shared_ptr<const engine::Sprite> sprite, unsigned binding) {
    // If the entry is bound again while a request runs, the counter goes from 5 to 6, say, and the
    // answer carrying 5 is dropped here.
    if (binding != m_Binding || m_Data == nullptr || m_MusicIconImage == nullptr) return;
    // Images only read their sprite; the loader's copy stays unchanged.
    m_DefaultCover = std::const_pointer_cast<engine::Sprite>(std::move(sprite));
    m_MusicIconImage->sprite = m_DefaultCover;
    const int cover = m_Data->cover;
    // Cover 0 means the song has no picture of its own, so the default stays.
    if (cover == 0) return;
    NetworkManager* net = NetworkManager::Instance();
    if (net == nullptr) return;
    std::weak_ptr<int> alive = m_Life;
    net->LoadMusicIcon(cover, [this, alive, binding](std::shared_ptr<const engine::Sprite> own) {
        // The expiry test comes first because the other tests read members of the entry. A null
        // sprite leaves the default picture in place.
        if (alive.expired() || own == nullptr || binding != m_Binding || m_MusicIconImage == nullptr) return;
        m_MusicIconImage->sprite = std::const_pointer_cast<engine::Sprite>(std::move(own));
    });
}

void MusicItemBase::DrawNames() {
    if (m_Data == nullptr) return;
    if (m_MusicName != nullptr) m_MusicName->OnInit(m_Data->name);
    if (m_SingerName != nullptr) m_SingerName->OnInit(m_Data->singer);
}

// Ties the preview to the player's current preview id, so a reused entry takes on the state of the
// song it now shows.
void MusicItemBase::SyncPreview() {
    if (MusicId() == PlayerDataMgr::Instance()->CurPlayMusicId())
        OnPlayAudio();
    else
        OnStopAudio();
}

void MusicItemBase::OnPlayAudio() {
    // Set before the audio request, because its callback drops the clip when this is false.
    m_PreviewOn = true;
    SetShown(m_PlayMusicBtn, false);
    if (m_PlayAudioAnim != nullptr) {
        // The object is made active before its animation is started, since OnStopAudio leaves it
        // inactive.
        m_PlayAudioAnim->GetGameObject().SetActive(true);
        m_PlayAudioAnim->Play(m_AudioPlaying, 0.0f);
    }
    ShowPlayingHighlight(true);

    const int id = MusicId();
    MusicAudioMgr* music = MusicAudioMgr::Instance();
    NetworkManager* net = NetworkManager::Instance();
    if (music == nullptr || net == nullptr || id == 0) return;
    // A redraw of the entry whose loop is already running stops here, so the music is not
    // requested and started again.
    if (music->GetIsPlaying(ClipName(id), true)) return;
    std::weak_ptr<int> alive = m_Life;
    net->GetMusicAudio(
        id, true,
        [this, alive, id](std::shared_ptr<engine::AudioClip> clip) {
            // Dropped when the entry went, shows another song, stopped its preview or is hidden.
            if (alive.expired() || clip == nullptr || MusicId() != id || !m_PreviewOn ||
                !GetGameObject().ActiveInHierarchy())
                return;
            MusicAudioMgr* m = MusicAudioMgr::Instance();
            if (m == nullptr) return;
            m->Play(clip, true);
            // With sound turned off the loop is still handed to the audio manager, then paused at
            // once.
            if (!PlayerDataMgr::Instance()->IsOpenSound()) m->PauceLoop(ClipName(id));
        },
        nullptr);
}

// Resets the entry's preview look and stops its loop. Clearing m_PreviewOn also makes a clip still
// on its way be dropped on arrival.
void MusicItemBase::OnStopAudio() {
    m_PreviewOn = false;
    SetShown(m_PlayMusicBtn, true);
    if (m_PlayAudioAnim != nullptr) {
        // The idle state is set while the object is still active, before the next line turns it
        // off.
        if (m_PlayAudioAnim->GetController() != nullptr) m_PlayAudioAnim->Play(kIdleState, 0.0f);
        m_PlayAudioAnim->GetGameObject().SetActive(false);
    }
    ShowPlayingHighlight(false);
    const int id = MusicId();
    MusicAudioMgr* music = MusicAudioMgr::Instance();
    if (music == nullptr || id == 0) return;
    const std::string name = ClipName(id);
    // Stops only the loop named after the bound song. SyncPreview calls this for entries that are
    // not previewing, so stopping more would silence another entry's music.
    if (music->GetAudioClip(name, true) != nullptr) music->StopLoopAudio(name);
}

void MusicItemBase::OnStopMusicBtn() {
    OnStopAudio();
}

void MusicItemBase::OnHasLikeBtn() {
    // A locked song cannot be liked, whatever the button's interactable flag says.
    if (m_State == kLockedState || m_Data == nullptr) return;
    PlayerDataMgr* player = PlayerDataMgr::Instance();
    const int id = MusicId();
    // Read before the change: the old state is passed on with the id and later decides whether the
    // event is sent, so removing a like sends none.
    const bool wasLiked = player->ContainsMusic(id);
    player->OnChangeCollectMusic(id, wasLiked);
    // The collection is asked again instead of assuming the toggle worked, so the marks show what
    // is really stored.
    DrawLiked(player->ContainsMusic(id));
    if (!wasLiked) NetworkManager::OnLogEvent("Click_like", {{"song_id", id}});
}

engine::ScrollListCellView* MusicItemBase::CellFor(engine::ScrollList& list, const engine::Prefab& entryTemplate,
                                                   const MusicData& song) {
    engine::ScrollListCellView* cell = list.GetCellView(entryTemplate);
    // A null cell also fails this cast, so it is logged like a wrong template and returned as
    // null.
    if (auto* entry = dynamic_cast<MusicItemBase*>(cell))
        entry->OnInit(song);
    else
        Tools::Debug(GlobalEnum::DebugColor::Yellow, "template '" + entryTemplate.name + "' is not a song entry");
    return cell;
}

}  // namespace CarGame
