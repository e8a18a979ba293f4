/*
 * Drives one store entry from the row it is bound to. OnInit copies the row and draws it as a car
 * or a colour; the draw then runs the preview handler itself, so an entry drawn after the preview
 * moved still gets its frame right. Taps change no visuals directly: they change the ids held by
 * StoreDataMgr and PlayerDataMgr, and the entry alters its look in its event handlers. Widgets
 * come from layout paths that Awake and OnEnable resolve, and pictures arrive through callbacks
 * tied to the current binding.
 */
#include "menus/StoreItem.h"

#include <string>

#include "audio_fx/EffectsAudioMgr.h"
#include "content/StoreDataMgr.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/EventManager.h"
#include "foundation/ResourceMgr.h"
#include "foundation/Tools.h"
#include "progress/PlayerDataMgr.h"
#include "ui/framework/UIPath.h"
#include "ui/screens/playing/PlayingSubPanel.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIWidgetLayout.h"

namespace CarGame {

namespace {

using ItemType = GlobalEnum::StoreItemType;

constexpr engine::Color kOpaque{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color kClear{0.0f, 0.0f, 0.0f, 0.0f};

// The mark picture of a car level: the level's name, or its number when it has none.
std::string LevelSpriteName(int level) {
    switch (static_cast<GlobalEnum::StoreItemLevel>(level)) {
        case GlobalEnum::StoreItemLevel::A:
            return "A";
        case GlobalEnum::StoreItemLevel::S:
            return "S";
    }
    return std::to_string(level);
}

void Show(engine::Component* c, bool shown) {
    PlayingSubPanel::SetShown(c, shown);
}

}  // namespace

std::optional<int> StoreItem::Id() const {
    if (!m_Data || m_Data->Table == nullptr) return std::nullopt;
    return m_Data->Table->id;
}

void StoreItem::OnInit(const StoreScrollerData* data) {
    ResolvePaths();
    // Raised before Redraw, because LoadPicture notes the current number with each request: a
    // picture asked for under binding 4 is dropped once the entry is at 5.
    ++m_Binding;
    // A row without a table counts as no row, so once this method has set m_Data its Table can be
    // read unchecked.
    if (data != nullptr && data->Table != nullptr)
        m_Data = *data;
    else
        m_Data.reset();
    if (m_Container != nullptr) m_Container->SetActive(m_Data.has_value());
    Redraw();
}

// Draws the current row again without starting a new binding, so a picture still on its way from
// the last draw is accepted too; it belongs to the same row.
void StoreItem::Redraw() {
    if (!m_Data) return;
    if (const CarTable* car = m_Data->Car())
        OnSetCar(*car);
    else if (const CarColorTable* color = m_Data->Color())
        OnSetCarColor(*color);
}

void StoreItem::OnSetCar(const CarTable& table) {
    if (m_NameText != nullptr) m_NameText->text = table.name;
    LoadPicture(m_ItemImage, std::to_string(table.id));
    // An entry last bound to a colour left the mark transparent, so the tint is restored here.
    if (m_markImage != nullptr) m_markImage->color = kOpaque;
    LoadPicture(m_markImage, LevelSpriteName(table.level));
    Show(m_NewImage, table.tag != 0);
    const bool inUse = table.id == PlayerDataMgr::Instance()->CurCarId();
    Show(m_InUseRect, inUse);
    Show(m_UseBtn, !inUse);
    // Called directly because a new or reused entry may have missed the event that moved the
    // preview. If this car is the previewed one, the call also broadcasts OnStoreCreateCarNotify,
    // which StorePanel answers by filling its information block.
    OnPreviewCarNotify(StoreDataMgr::Instance()->PreviewCarId());
}

void StoreItem::OnSetCarColor(const CarColorTable& table) {
    if (m_NameText != nullptr) m_NameText->text = table.name;
    LoadPicture(m_ItemImage, std::to_string(table.id));
    if (m_markImage != nullptr) m_markImage->color = kClear;
    Show(m_NewImage, false);
    // The in-use mark follows the preview colour as the entry is drawn: the colour in use
    // when the store opens, the previewed car's default colour after a car tap.
    const int previewColor = StoreDataMgr::Instance()->PreviewCarColorId();
    OnPreviewCarNotify(previewColor);
    OnCarChangeUseColorIdNotify(previewColor);
}

void StoreItem::OnPreviewItem() {
    if (!m_Data) return;
    StoreDataMgr* store = StoreDataMgr::Instance();
    const int id = m_Data->Table->id;
    if (m_Data->ItemType == ItemType::CarColor) {
        if (EffectsAudioMgr* audio = EffectsAudioMgr::Instance())
            audio->Play(GlobalEnum::EffectAudioType::ChangeColor);
        store->OnChangePreviewCarColorId(id);
    } else {
        if (EffectsAudioMgr* audio = EffectsAudioMgr::Instance())
            audio->Play(GlobalEnum::EffectAudioType::ChangeSkin);
        store->OnChangePreviewCarId(id);
    }
}

// Previews the row first and then puts it to use, so that code reading the preview id in answer to
// the change of use, as Redraw and StorePanel do, already finds this row.
void StoreItem::OnUse() {
    if (!m_Data) return;
    StoreDataMgr* store = StoreDataMgr::Instance();
    PlayerDataMgr* player = PlayerDataMgr::Instance();
    const int id = m_Data->Table->id;
    if (m_Data->ItemType == ItemType::CarColor) {
        if (EffectsAudioMgr* audio = EffectsAudioMgr::Instance())
            audio->Play(GlobalEnum::EffectAudioType::ChangeColor);
        store->OnChangePreviewCarColorId(id);
        // The colour goes to the previewed car, which need not be the one in use.
        player->OnChangeCarUsedColor(store->PreviewCarId(), id);
    } else {
        if (EffectsAudioMgr* audio = EffectsAudioMgr::Instance())
            audio->Play(GlobalEnum::EffectAudioType::ChangeSkin);
        store->OnChangePreviewCarId(id);
        player->OnChangeTheCarUsed(id);
    }
}

// Runs on the event and at the end of each draw. With id 7, the entry whose row is 7 announces
// what to show and makes its frame opaque, while the others make theirs clear. A colour announces
// its whole row, a car just its id.
void StoreItem::OnPreviewCarNotify(int id) {
    if (!m_Data) return;
    const bool mine = id == m_Data->Table->id;
    if (mine) {
        if (const CarColorTable* color = m_Data->Color())
            // Listeners only read the row; the event's type predates const rows.
            EventManager::OnStorePreviewCarColorNotify.BroadCastEvent(const_cast<CarColorTable*>(color));
        else
            EventManager::OnStoreCreateCarNotify.BroadCastEvent(id);
    }
    if (m_SelectedImage != nullptr) m_SelectedImage->color = mine ? kOpaque : kClear;
}

void StoreItem::OnCarChangeUseColorIdNotify(int id) {
    if (!m_Data) return;
    const bool inUse = id == m_Data->Table->id;
    Show(m_InUseRect, inUse);
    Show(m_UseBtn, !inUse);
}

// The event carries no id, so a car entry draws its whole row again and compares itself with
// CurCarId.
void StoreItem::OnChangeTheCarUsedNotify() {
    Redraw();
}

void StoreItem::RefreshCellView() {
    engine::ScrollListCellView::RefreshCellView();
    if (!m_Data) return;
    engine::Transform& t = GetTransform();
    engine::TweenManager* tweens = GetScene().GetService<engine::TweenManager>();
    // A growth still running from an earlier refresh would keep writing over the scale set below,
    // so it is ended first.
    if (tweens != nullptr) tweens->Kill(&t);
    StoreDataMgr* store = StoreDataMgr::Instance();
    const int previewed =
        m_Data->ItemType == ItemType::CarColor ? store->PreviewCarColorId() : store->PreviewCarId();
    // The previewed entry grows from the scale it has now: from 0.88 it gains 0.12 evenly over a
    // quarter of a second. Without a tween manager it takes full size at once.
    if (previewed == m_Data->Table->id && tweens != nullptr)
        tweens->Scale(t, 1.0f, kGrowSeconds).SetEase(engine::Ease::Linear);
    else if (previewed == m_Data->Table->id)
        t.SetLocalScale(engine::Vector3::One());
    else
        t.SetLocalScale(engine::Vector3::One() * kUnselectedScale);
}

void StoreItem::LoadPicture(engine::Image* image, const std::string& spriteName) {
    if (image == nullptr) return;
    // A reused entry must never keep the picture of its previous row, also when the new
    // one is missing from the atlas.
    image->sprite.reset();
    IResourceMgr* loader = ResourceMgr::GetManager(LoadType::Resource);
    if (loader == nullptr) return;
    std::weak_ptr<int> alive = m_LifeToken;
    const unsigned binding = m_Binding;
    loader->LoadSpriteAsset(kAtlas, spriteName,
                            [this, alive, binding, image](std::shared_ptr<const engine::Sprite> sprite) {
                                // The token must be tested first: once it has expired the entry
                                // may be gone, and m_Binding must not be read. The weak copy keeps
                                // a pending request from holding the token alive.
                                if (alive.expired() || binding != m_Binding) return;
                                // Images only read their sprite; the loader's copy stays as it is.
                                image->sprite = std::const_pointer_cast<engine::Sprite>(std::move(sprite));
                            });
}

void StoreItem::Awake() {
    ResolvePaths();
}

void StoreItem::OnEnable() {
    ResolvePaths();
    // The flag pairs each subscription with one removal; a handler added twice would answer every
    // event twice.
    if (!m_Listening) {
        m_Listening = true;
        EventManager::OnPreviewCarNotify.AddEventHandler(
            Action<int>::Bind(this, &StoreItem::OnPreviewCarNotify));
        EventManager::OnCarChangeUseColorIdNotify.AddEventHandler(
            Action<int>::Bind(this, &StoreItem::OnCarChangeUseColorIdNotify));
        EventManager::OnChangeTheCarUsedNotify.AddEventHandler(
            Action<>::Bind(this, &StoreItem::OnChangeTheCarUsedNotify));
    }
    // The wired pointer remembers which button holds the listener, so OnDisable takes it off that
    // same button even if m_UseBtn has been pointed elsewhere since.
    if (m_UseBtn != nullptr && m_WiredUseBtn == nullptr) {
        m_WiredUseBtn = m_UseBtn;
        m_UseListener = m_UseBtn->onClick.AddListener([this] { OnUse(); });
    }
    if (m_PreviewBtn != nullptr && m_WiredPreviewBtn == nullptr) {
        m_WiredPreviewBtn = m_PreviewBtn;
        m_PreviewListener = m_PreviewBtn->onClick.AddListener([this] { OnPreviewItem(); });
    }
}

void StoreItem::OnDisable() {
    if (m_Listening) {
        m_Listening = false;
        // Removal uses an Action bound to the same object and method as in OnEnable, so the two
        // lists of events must be kept in step.
        EventManager::OnPreviewCarNotify.RemoveEventHandler(
            Action<int>::Bind(this, &StoreItem::OnPreviewCarNotify));
        EventManager::OnCarChangeUseColorIdNotify.RemoveEventHandler(
            Action<int>::Bind(this, &StoreItem::OnCarChangeUseColorIdNotify));
        EventManager::OnChangeTheCarUsedNotify.RemoveEventHandler(
            Action<>::Bind(this, &StoreItem::OnChangeTheCarUsedNotify));
    }
    if (m_WiredUseBtn != nullptr) m_WiredUseBtn->onClick.RemoveListener(m_UseListener);
    if (m_WiredPreviewBtn != nullptr) m_WiredPreviewBtn->onClick.RemoveListener(m_PreviewListener);
    m_WiredUseBtn = nullptr;
    m_WiredPreviewBtn = nullptr;
}

void StoreItem::OnDestroy() {
    // Nothing may write to a destroyed entry: neither its tween nor a late picture.
    if (engine::TweenManager* tweens = GetScene().GetService<engine::TweenManager>())
        tweens->Kill(&GetTransform());
    m_LifeToken.reset();
    engine::ScrollListCellView::OnDestroy();
}

// Turns each stored path into a pointer once. A path is emptied when looked up, found or not, so
// the repeated calls from OnEnable cost little and a path that leads nowhere is logged a single
// time.
void StoreItem::ResolvePaths() {
    engine::GameObject& root = GetGameObject();
    auto find = [&](std::string& path) -> engine::GameObject* {
        if (path.empty()) return nullptr;
        engine::GameObject* found = UIPath::Find(root, path);
        if (found == nullptr)
            Tools::Debug(GlobalEnum::DebugColor::Yellow, root.GetName() + ": nothing at '" + path + "'");
        path.clear();
        return found;
    };
    auto component = [&]<class T>(std::string& path, T*& into) {
        if (path.empty()) return;
        if (engine::GameObject* o = find(path)) into = o->GetComponent<T>();
    };
    // The test matters here: find returns null for an empty path, so a second call would otherwise
    // wipe the container found by the first.
    if (!m_Paths.container.empty()) m_Container = find(m_Paths.container);
    component(m_Paths.nameText, m_NameText);
    component(m_Paths.itemImage, m_ItemImage);
    component(m_Paths.newImage, m_NewImage);
    component(m_Paths.markImage, m_markImage);
    component(m_Paths.inUseRect, m_InUseRect);
    component(m_Paths.useBtn, m_UseBtn);
    component(m_Paths.selectedImage, m_SelectedImage);
    component(m_Paths.previewBtn, m_PreviewBtn);
}

// Reading a layout only stores paths in m_Paths; ResolvePaths looks the objects up later.
engine::UiLayoutLoader::ComponentReader StoreItem::LayoutReader() {
    UIWidgetLayout<StoreItem> layout;
    auto path = [&](const char* key, std::string Paths::*member) {
        layout.Path(key, [member](StoreItem& item, std::string p) { item.m_Paths.*member = std::move(p); });
    };
    path("m_Container", &Paths::container);
    path("m_NameText", &Paths::nameText);
    path("m_ItemImage", &Paths::itemImage);
    path("m_NewImage", &Paths::newImage);
    path("m_markImage", &Paths::markImage);
    path("m_InUseRect", &Paths::inUseRect);
    path("m_UseBtn", &Paths::useBtn);
    path("m_SelectedImage", &Paths::selectedImage);
    path("m_PreviewBtn", &Paths::previewBtn);
    return layout.Reader();
}

}  // namespace CarGame
