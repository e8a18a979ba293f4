/*
 * Fills a scrolling strip with catalogue entries and acts as its delegate, handing out cells made
 * from a prefab loaded on demand. Opening activates the object and selects tab 0;
 * OnChangePanelState then lists the entries into _data and reloads the strip, or first requests
 * the template and runs again when it arrives. _data must be filled before the reload, because the
 * delegate methods answer from it. The close button broadcasts an event, so the ready screen can
 * close the store and restore its own buttons together.
 */
#include "ui/screens/playing/ReadyStorePanel.h"

#include "content/StoreDataMgr.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/ScrollListCellView.h"
#include "foundation/EventManager.h"
#include "foundation/ResourceMgr.h"
#include "foundation/Tools.h"
#include "menus/StoreItem.h"
#include "progress/PlayerDataMgr.h"
#include "ui/framework/UIEvent.h"
#include "ui/widgets/ButtonTransition.h"
#include "ui/widgets/UIButton.h"

namespace CarGame {

namespace {
using TabCallback = UIEvent::Callback;
}  // namespace

ReadyStorePanel::ReadyStorePanel() {
    Ref("StoreScroller", &StoreScroller);
    Ref("ChangeCarBtn", &ChangeCarBtn);
    Ref("ChangeCarColorBtn", &ChangeCarColorBtn);
    OnPointerClick(&ChangeCarBtn, TabCallback::Bind(this, &ReadyStorePanel::OnChangeCarBtn));
    OnPointerClick(&ChangeCarColorBtn, TabCallback::Bind(this, &ReadyStorePanel::OnChangeCarColorBtn));
    Ref("CloseBtn", &CloseBtn);
    OnClick(&CloseBtn, [this] { OnCloseBtn(); });
}

void ReadyStorePanel::OnShowPanel(bool isShow) {
    StoreDataMgr* store = StoreDataMgr::Instance();
    PlayerDataMgr* player = PlayerDataMgr::Instance();
    const int carId = player->CurCarId();
    // The preview is reset on closing as well as on opening, so an entry that was only previewed
    // does not outlast the store.
    store->OnChangePreviewCarId(carId);
    store->OnChangePreviewCarColorId(player->GetCarUsedColor(carId));
    // Activation replaces the base class's scaling, so closing the store also detaches its click
    // handlers and its preview subscription.
    GetGameObject().SetActive(isShow);
    if (!isShow) return;
    m_State = 0;
    OnChangePanelState(0);
}

void ReadyStorePanel::OnChangePanelState(int state) {
    // Resolves StoreScroller and the tab buttons if their paths are still pending, before they are
    // used below.
    Wire();
    if (StoreScroller == nullptr) {
        Tools::Debug(GlobalEnum::DebugColor::Yellow, GetGameObject().GetName() + ": no StoreScroller");
        return;
    }
    StoreScroller->SetDelegate(this);
    if (ChangeCarBtn != nullptr) ChangeCarBtn->OnSetBtnStyle(state == 0);
    if (ChangeCarColorBtn != nullptr) ChangeCarColorBtn->OnSetBtnStyle(state == 1);
    // The list places its cells itself, one after another along the strip and across its
    // whole height; each entry keeps its own content at its lower centre.
    StoreScrollerData::ListCatalogue(state, _data);
    if (StoreItem == nullptr) {
        // Filled again when the template arrives.
        RequestTemplate();
        return;
    }
    StoreScroller->ReloadData();
    StoreScroller->RefreshActiveCellViews();
    // Each tab switch passes through here, so without this check the same strip would gain another
    // listener every time.
    if (m_WatchedScroller != StoreScroller) {
        m_WatchedScroller = StoreScroller;
        StoreScroller->cellViewVisibilityChanged.AddListener(
            [this](engine::ScrollListCellView& cell) { OnCellVisibilityChanged(cell); });
    }
}

void ReadyStorePanel::OnCellVisibilityChanged(engine::ScrollListCellView& cell) {
    engine::Transform& t = cell.GetTransform();
    // A tween still running on this cell would overwrite the scale set next, so it is killed
    // first.
    if (auto* tweens = GetScene().GetService<engine::TweenManager>()) tweens->Kill(&t);
    t.SetLocalScale(engine::Vector3::One() * ::CarGame::StoreItem::kUnselectedScale);
}

void ReadyStorePanel::RequestTemplate() {
    // Switching tabs during the load leads back here, and the flag stops a second request. The
    // early returns below leave it unset, so a later call can try again.
    if (m_TemplateRequested) return;
    if (m_StoreItemAddress.empty()) {
        Tools::Debug(GlobalEnum::DebugColor::Yellow,
                     GetGameObject().GetName() + ": no StoreItem template named");
        return;
    }
    IResourceMgr* loader = ResourceMgr::GetManager(LoadType::Resource);
    if (loader == nullptr) return;
    m_TemplateRequested = true;
    std::weak_ptr<int> alive = m_LifeToken;
    const std::string address = m_StoreItemAddress;
    loader->LoadAsset<const engine::Prefab>(
        address,
        [this, alive](std::shared_ptr<const engine::Prefab> prefab) {
            if (alive.expired()) return;
            StoreItem = std::move(prefab);
            // If the store was closed meanwhile, the template is kept and the next opening fills
            // the strip. m_State is read on arrival, so a tab chosen during the load is the one
            // shown.
            if (IsActiveAndEnabled()) OnChangePanelState(m_State);
        },
        false,
        [address] {
            Tools::Debug(GlobalEnum::DebugColor::Red,
                         "ReadyStorePanel: cannot load the entry template " + address);
        });
}

void ReadyStorePanel::OnChangeCarBtn(engine::PointerEventData&) {
    m_State = 0;
    OnChangePanelState(m_State);
}

void ReadyStorePanel::OnChangeCarColorBtn(engine::PointerEventData&) {
    m_State = 1;
    OnChangePanelState(m_State);
}

void ReadyStorePanel::OnCloseBtn() {
    EventManager::OnCloseReadyStoreNotify.BroadCastEvent();
}

void ReadyStorePanel::OnPreviewCarNotify(int) {
    // The id is not needed, because the active cells are refreshed together; before the template
    // arrives there is nothing to refresh.
    if (StoreScroller != nullptr && StoreItem != nullptr) StoreScroller->RefreshActiveCellViews();
}

int ReadyStorePanel::GetNumberOfCells(engine::ScrollList&) {
    return static_cast<int>(_data.size());
}

float ReadyStorePanel::GetCellViewSize(engine::ScrollList&, int) {
    return kCellSize;
}

engine::ScrollListCellView* ReadyStorePanel::GetCellView(engine::ScrollList& list, int dataIndex, int) {
    if (StoreItem == nullptr || dataIndex < 0 || static_cast<size_t>(dataIndex) >= _data.size())
        return nullptr;
    engine::ScrollListCellView* cell = list.GetCellView(*StoreItem);
    if (auto* item = dynamic_cast<::CarGame::StoreItem*>(cell))
        item->OnInit(&_data[static_cast<size_t>(dataIndex)]);
    else if (cell != nullptr)
        Tools::Debug(GlobalEnum::DebugColor::Yellow, "ReadyStorePanel: the entry template has no StoreItem");
    return cell;
}

void ReadyStorePanel::RegisterEvents() {
    Keep(EventManager::OnPreviewCarNotify.Subscribe(
        Action<int>::Bind(this, &ReadyStorePanel::OnPreviewCarNotify)));
}

engine::UiLayoutLoader::ComponentReader ReadyStorePanel::LayoutReader() {
    auto layout =
        PathLayout<ReadyStorePanel>({"StoreScroller", "ChangeCarBtn", "ChangeCarColorBtn", "CloseBtn"});
    // Unlike the keys above, this value is an asset address: it is stored for RequestTemplate and
    // not looked up below the panel.
    layout.Path("StoreItem",
                [](ReadyStorePanel& p, std::string address) { p.m_StoreItemAddress = std::move(address); });
    return layout.Reader();
}

}  // namespace CarGame
