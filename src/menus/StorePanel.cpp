/*
 * Runs the store page: it resets the preview when shown or hidden, lists cars or colours in a
 * scrolling grid and keeps an information block for the previewed car. Choosing a tab refills
 * _data and reloads the scroll list, which calls back through the delegate methods for its row
 * count and its filled rows. The previewed car's entry broadcasts its id as it is drawn, and the
 * page's own handler writes the information block from that.
 */
#include "menus/StorePanel.h"


#include "content/NetworkManager.h"
#include "content/StoreDataMgr.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "foundation/EventManager.h"
#include "foundation/RendererTextureMgr.h"
#include "foundation/Tools.h"
#include "menus/CarSkillLine.h"
#include "menus/PlayerTitleDataCtrl.h"
#include "menus/StoreCellView.h"
#include "progress/PlayerDataMgr.h"
#include "ui/framework/UIEvent.h"
#include "ui/framework/UITemplate.h"
#include "ui/widgets/ButtonTransition.h"
#include "ui/widgets/UIButton.h"

namespace CarGame {

namespace {

using TabCallback = UIEvent::Callback;

}  // namespace

// The members are still null here, so their addresses are handed over, and the click hooks
// likewise take the address of a pointer that is filled later. Each name must match one listed in
// LayoutReader.
StorePanel::StorePanel() {
    Ref("StoreScroller", &StoreScroller);
    Ref("ChangeCarBtn", &ChangeCarBtn);
    Ref("ChangeCarColorBtn", &ChangeCarColorBtn);
    OnPointerClick(&ChangeCarBtn, TabCallback::Bind(this, &StorePanel::OnChangeCarBtn));
    OnPointerClick(&ChangeCarColorBtn, TabCallback::Bind(this, &StorePanel::OnChangeCarColorBtn));
    Ref("m_CarDataText", &m_CarDataText);
    Ref("m_CarInuseRect", &m_CarInuseRect);
    Ref("m_CarUseBtn", &m_CarUseBtn);
    Ref("m_CarRawImage", &m_CarRawImage);
    Ref("m_TitleCtrl", &m_TitleCtrl);
    OnClick(&m_CarUseBtn, [this] { OnUse(); });
}

void StorePanel::OnShowPanel(bool isShow) {
    StoreDataMgr* store = StoreDataMgr::Instance();
    PlayerDataMgr* player = PlayerDataMgr::Instance();
    const int carId = player->CurCarId();
    // Done before the grid is drawn, since the entries compare themselves with these preview ids.
    // The colour is the one stored for the car in use, not one left over from browsing.
    store->OnChangePreviewCarId(carId);
    store->OnChangePreviewCarColorId(player->GetCarUsedColor(carId));
    GetGameObject().SetActive(isShow);
    if (!isShow) return;
    Wire();
    NetworkManager::OnLogEvent("Show_Shop");
    EventManager::OnShowBackTopNotify.BroadCastEvent(false);
    if (m_CarRawImage != nullptr) {
        if (RendererTextureMgr* textures = RendererTextureMgr::Instance())
            m_CarRawImage->texture = textures->OnGetRt();
    }
    m_State = 0;
    OnChangePanelState(0);
}

void StorePanel::OnChangeCarBtn(engine::PointerEventData&) {
    m_State = 0;
    OnChangePanelState(m_State);
}

void StorePanel::OnChangeCarColorBtn(engine::PointerEventData&) {
    m_State = 1;
    OnChangePanelState(m_State);
}

void StorePanel::OnChangePanelState(int state) {
    Wire();
    if (StoreScroller == nullptr) {
        Tools::Debug(GlobalEnum::DebugColor::Yellow, GetGameObject().GetName() + ": no StoreScroller");
        return;
    }
    StoreScroller->SetDelegate(this);
    if (ChangeCarBtn != nullptr) ChangeCarBtn->OnSetBtnStyle(state == 0);
    if (ChangeCarColorBtn != nullptr) ChangeCarColorBtn->OnSetBtnStyle(state == 1);

    StoreScrollerData::ListCatalogue(state, _data);
    // The result can be ignored: without a template GetNumberOfCells answers 0 and the grid comes
    // up empty.
    EnsureRowTemplate();
    // Drawing the entries makes the previewed one tell the 3D car what to show.
    StoreScroller->ReloadData(0.0f);
}

bool StorePanel::EnsureRowTemplate() {
    if (StoreCellViewTemplate != nullptr) return true;
    if (m_TemplateFailed) return false;
    // Set ahead of the checks so that every early return leaves it standing; only success at the
    // end takes it back.
    m_TemplateFailed = true;  // asked once; a failure is not retried on every tab
    if (m_StoreItemAddress.empty()) {
        Tools::Debug(GlobalEnum::DebugColor::Red,
                     GetGameObject().GetName() + ": no StoreItem template named");
        return false;
    }
    if (numberOfCellsPerRow < 1) {
        Tools::Debug(GlobalEnum::DebugColor::Red,
                     GetGameObject().GetName() + ": numberOfCellsPerRow must be at least 1");
        return false;
    }
    std::shared_ptr<const engine::Prefab> entry = UITemplate::LoadNow(*this, "entry", m_StoreItemAddress);
    if (entry == nullptr) return false;
    // Built for the present numberOfCellsPerRow and then kept, so that number must not change
    // afterwards: the row count and first index would follow the new value while the rows kept
    // their old number of entries.
    StoreCellViewTemplate = std::make_shared<const engine::Prefab>(
        StoreCellView::Template(std::move(entry), numberOfCellsPerRow));
    m_TemplateFailed = false;
    return true;
}

void StorePanel::OnStoreCreateCarNotify(int id) {
    const CarTable* table = StoreDataMgr::Instance()->GetCarTableById(id);
    // An unknown id leaves the block as it was for the last car shown.
    if (table == nullptr) return;
    if (m_CarDataText != nullptr) {
        const std::string line = CarSkillLine::Of(*table);
        engine::Transform* parent = m_CarDataText->GetTransform().GetParent();
        engine::Transform& shown = parent != nullptr ? *parent : m_CarDataText->GetTransform();
        // Scaling the parent to zero hides the line together with its surroundings without
        // deactivating anything; a text with no parent is scaled itself.
        shown.SetLocalScale(line.empty() ? engine::Vector3::Zero() : engine::Vector3::One());
        if (!line.empty()) m_CarDataText->text = line;
    }
    const bool inUse = table->id == PlayerDataMgr::Instance()->CurCarId();
    SetShown(m_CarInuseRect, inUse);
    SetShown(m_CarUseBtn, !inUse);
}

void StorePanel::OnCarAdNumNotify(int) {
    OnStoreCreateCarNotify(StoreDataMgr::Instance()->PreviewCarId());
}

void StorePanel::OnChangeTheCarUsedNotify() {
    OnStoreCreateCarNotify(StoreDataMgr::Instance()->PreviewCarId());
}

// Nothing is redrawn here; the mark and button change when OnChangeTheCarUsedNotify arrives.
void StorePanel::OnUse() {
    PlayerDataMgr::Instance()->OnChangeTheCarUsed(StoreDataMgr::Instance()->PreviewCarId());
}

int StorePanel::GetNumberOfCells(engine::ScrollList&) {
    if (numberOfCellsPerRow < 1 || StoreCellViewTemplate == nullptr) return 0;
    const int count = static_cast<int>(_data.size());
    // Rounds up so that a part-filled last row counts: with 3 per row, 7 entries give (7 + 2) / 3
    // = 3 rows, 6 give 2 and none give 0.
    return (count + numberOfCellsPerRow - 1) / numberOfCellsPerRow;
}

float StorePanel::GetCellViewSize(engine::ScrollList&, int) {
    return kRowSize;
}

engine::ScrollListCellView* StorePanel::GetCellView(engine::ScrollList& list, int dataIndex, int) {
    if (StoreCellViewTemplate == nullptr || dataIndex < 0) return nullptr;
    engine::ScrollListCellView* cell = list.GetCellView(*StoreCellViewTemplate);
    // The row gets the whole list and its first index: with 3 per row, row 2 starts at entry 6.
    if (auto* row = dynamic_cast<StoreCellView*>(cell)) row->SetData(_data, dataIndex * numberOfCellsPerRow);
    return cell;
}

void StorePanel::RegisterEvents() {
    Keep(EventManager::OnStoreCreateCarNotify.Subscribe(
        Action<int>::Bind(this, &StorePanel::OnStoreCreateCarNotify)));
    Keep(EventManager::OnCarAdNumNotify.Subscribe(Action<int>::Bind(this, &StorePanel::OnCarAdNumNotify)));
    Keep(EventManager::OnChangeTheCarUsedNotify.Subscribe(
        Action<>::Bind(this, &StorePanel::OnChangeTheCarUsedNotify)));
}

engine::UiLayoutLoader::ComponentReader StorePanel::LayoutReader() {
    auto layout = PathLayout<StorePanel>({"StoreScroller", "ChangeCarBtn", "ChangeCarColorBtn",
                                          "m_CarDataText", "m_CarInuseRect", "m_CarUseBtn", "m_CarRawImage", "m_TitleCtrl"});
    // Kept as an address for EnsureRowTemplate to load, not looked up below the page like the
    // references above.
    layout.Path("StoreItem",
                [](StorePanel& p, std::string address) { p.m_StoreItemAddress = std::move(address); });
    layout.Int("numberOfCellsPerRow", [](StorePanel& p, int n) { p.numberOfCellsPerRow = n; });
    return layout.Reader();
}

}  // namespace CarGame
