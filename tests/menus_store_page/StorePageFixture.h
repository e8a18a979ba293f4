// The car store page as the home screen holds it: the packaged page layout instantiated
// under a home-like canvas, the camera rig with the store's car view, every car in the
// object pools, the packaged catalogue with a new player, and the analytics service.
// Opening and leaving follow the home screen's order: the page first, then the 3D car.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/StoreDataMgr.h"
#include "engine/assets/AssetLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProperty.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/UiAutomation.h"
#include "engine_ui/UiTestHelpers.h"
#include "foundation/EventManager.h"
#include "foundation/ObjectPoolMgr.h"
#include "foundation/RendererTextureMgr.h"
#include "game/camera/CameraCtrl.h"
#include "game/camera/CameraTemplates.h"
#include "game/car/CarCtrl.h"
#include "game/car/CarEntity.h"
#include "game/car/CarTemplates.h"
#include "game/previews/StorePanelCarCtrl.h"
#include "game/road/HtmlColor.h"
#include "menus/StoreCellView.h"
#include "menus/StoreItem.h"
#include "menus/StorePanel.h"
#include "menus_store/StoreFixture.h"
#include "sdk/AnalyticsService.h"
#include "sdk_platform/PlatformTestSupport.h"
#include "support/CarPaint.h"
#include "ui/UiSceneFixture.h"
#include "ui/framework/UIPath.h"

namespace CarGame::storepage {

// Counts the back-to-top notices while alive.
struct BackTopLog {
    std::vector<bool> shown;
    std::unique_ptr<IRelease> sub =
        EventManager::OnShowBackTopNotify.Subscribe(Action<bool>::Bind(this, &BackTopLog::On));
    ~BackTopLog() { sub->Release(); }
    void On(bool b) { shown.push_back(b); }
};

class StorePageFixture : public ::testing::Test {
protected:
    // Before the scene exists: what the device says of itself.
    virtual void ConfigureDevice(engine::Application&) {}
    // The assets folder the page layout is read from.
    virtual std::string AssetsDir() { return QUORRAND_TEST_SHARE_DIR "/assets"; }

    void SetUp() override {
        ui = std::make_unique<uitest::UiScene>(AssetsDir(), data.Root().string());
        ConfigureDevice(ui->Scene().GetApplication());
        analytics = sdk::AnalyticsService::Register(ui->host.GetBridge(), *ui->host.GetDataFolder());
        storetest::LoadCatalogueAndNewPlayer();
        RendererTextureMgr::Instance()->OnCreateRt(1024, 640);
        for (const engine::Prefab& car : CarTemplates::All())
            ObjectPoolMgr::Instance()->CreatePool(car, CarCtrl::kCarPoolSize);

        // The camera rig as the level build makes it; its controller forwards the store's
        // open notice to the store's car view.
        RegisterCameraTemplates(ui->host.GetAssets());
        auto rig = ui->host.GetAssets().LoadNow(kCameraRigAddress, engine::AssetKind::Template).GetTemplate();
        ASSERT_NE(rig, nullptr);
        engine::GameObject* rigObject = ui->Scene().Instantiate(*rig);
        ASSERT_NE(rigObject, nullptr);
        carCtrl = rigObject->GetComponent<CameraCtrl>()->m_StoreCarCtrl;
        ASSERT_NE(carCtrl, nullptr);

        // The home screen's canvas scales a 1024-wide reference to the screen's width.
        canvas = ::uitest::MakeCanvas(ui->Scene(), "HomeCanvas", 0, 1080.0f / 1024.0f);
        auto layout = ui->host.GetAssets()
                          .WaitForCompletion("ui/StorePanel", engine::AssetKind::Template)
                          .GetTemplate();
        ASSERT_NE(layout, nullptr);
        engine::GameObject* pageObject = ui->Scene().Instantiate(*layout, &canvas->GetTransform());
        page = pageObject->GetComponent<StorePanel>();
        ASSERT_NE(page, nullptr);
        page->OnShowPanel(false);  // the home screen opens on another page
        ui->Run(1);
    }
    void TearDown() override { ui.reset(); }

    void OpenStore() {
        page->OnShowPanel(true);
        EventManager::OnStorePanelIsOpen.BroadCastEvent(true);
        ui->Run(2);  // the entry pictures arrive
    }
    void LeaveStore() {
        page->OnShowPanel(false);
        EventManager::OnStorePanelIsOpen.BroadCastEvent(false);
        ui->Run(1);
    }

    std::vector<StoreCellView*> Rows() const {
        std::vector<StoreCellView*> rows;
        for (engine::ScrollListCellView* c : page->StoreScroller->GetActiveCellViews())
            rows.push_back(dynamic_cast<StoreCellView*>(c));
        return rows;
    }
    StoreItem* Entry(int id) const {
        for (StoreCellView* row : Rows())
            if (row != nullptr)
                for (StoreItem* e : row->rowCellViews)
                    if (e != nullptr && e->Id() == id) return e;
        return nullptr;
    }
    ::testing::AssertionResult Tap(int id, const char* button) {
        StoreItem* e = Entry(id);
        if (e == nullptr) return ::testing::AssertionFailure() << "no entry " << id << " in view";
        return storetest::ClickObject(ui->Scene(),
                                      UIPath::Find(e->GetGameObject(), std::string("Container/") + button));
    }
    ::testing::AssertionResult Click(const char* name) {
        engine::UiAutomation::ClickResult r = engine::UiAutomation::ClickByName(ui->Scene(), name);
        if (r) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << name << ": " << r.message;
    }

    // The id of the colour the 3D car is drawn in, or none.
    std::optional<int> PaintedColour() const {
        if (carCtrl->m_CarEntity == nullptr) return std::nullopt;
        return carpaint::DrawnColourId(*carCtrl->m_CarEntity);
    }
    // Whether the object and everything under it is on that layer.
    static bool AllOnLayer(const engine::GameObject& o, const char* layerName) {
        if (o.GetLayer() != engine::Layers::NameToLayer(layerName)) return false;
        for (const engine::Transform* c : o.GetTransform().GetChildren())
            if (!AllOnLayer(c->GetGameObject(), layerName)) return false;
        return true;
    }
    int ShopLogs() const {
        const auto lines = platformtest::ReadLines(data.Root() / "analytics.jsonl");
        return static_cast<int>(
            std::count(lines.begin(), lines.end(), R"({"event":"Show_Shop","params":null})"));
    }

    platformtest::ScratchFolder data;
    std::unique_ptr<uitest::UiScene> ui;
    std::shared_ptr<sdk::AnalyticsService> analytics;
    engine::GameObject* canvas = nullptr;
    StorePanel* page = nullptr;
    StorePanelCarCtrl* carCtrl = nullptr;
};

}  // namespace CarGame::storepage
