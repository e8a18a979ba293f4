#include "ui/framework/UISceneBuilder.h"

#include <filesystem>
#include <string>

#include "engine/assets/AssetLoader.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/host/UrlOpener.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/Tools.h"
#include "menus/HomePanel.h"
#include "menus/MenuCellLayouts.h"
#include "menus/MusicListPanel.h"
#include "menus/MusicSearchPanel.h"
#include "menus/SettingPanel.h"
#include "menus/StoreItem.h"
#include "menus/StorePanel.h"
#include "ui/framework/UIBasePanelCtrl.h"
#include "ui/framework/UIConst.h"
#include "ui/framework/UICtrlLayout.h"
#include "ui/framework/UIEventSystemOwner.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIKeyboardNav.h"
#include "ui/framework/UINotice.h"
#include "ui/screens/loading/LoadingPanel.h"
#include "ui/screens/loading/LoadingPanelCtrl.h"
#include "ui/screens/loading/MusicLoadingPanel.h"
#include "ui/screens/loading/MusicLoadingPanelCtrl.h"
#include "ui/screens/playing/PlayingPanel.h"
#include "ui/screens/settlement/SettlementPanel.h"
#include "ui/widgets/UIWidgets.h"

namespace CarGame {

namespace {
// The dimming mask: black at 60 %, so the screens beneath stay faintly visible.
constexpr engine::Color kMaskColor{0.0f, 0.0f, 0.0f, 0.6f};
// Far from the world, and drawn after every world camera.
constexpr float kCameraDistance = 1000.0f;
constexpr float kCameraDepth = 10.0f;
}  // namespace

engine::UiLayoutLoader::Options UISceneBuilder::LayoutOptions(engine::AssetLoader* assets) {
    engine::UiLayoutLoader::Options options;
    if (assets != nullptr) {
        // Loads inside a template load: the completion is already being delivered, so
        // the pictures a layout names are read at once.
        options.sprites = [assets](const std::string& name) {
            return assets->WaitForCompletion(name, engine::AssetKind::Sprite).Get<engine::Sprite>();
        };
        options.textures = [assets](const std::string& name) {
            return assets->WaitForCompletion(name, engine::AssetKind::Texture).GetTexture();
        };
    }
    options.extraComponents["UIBasePanelCtrl"] = UICtrlLayout<UIBasePanelCtrl>().Reader();
    options.extraComponents["LoadingPanelCtrl"] = LoadingPanelCtrl::LayoutReader();
    options.extraComponents["MusicLoadingPanelCtrl"] = MusicLoadingPanelCtrl::LayoutReader();
    AddPlayingLayoutReaders(options);
    AddSettlementLayoutReaders(options);
    AddWidgetLayoutReaders(options);
    options.extraComponents["StoreItem"] = StoreItem::LayoutReader();
    AddHomeLayoutReaders(options);
    AddMenuCellLayoutReaders(options);
    AddSettingLayoutReaders(options);
    options.extraComponents["MusicListPanel"] = MusicListPanel::LayoutReader();
    options.extraComponents["MusicSearchPanel"] = MusicSearchPanel::LayoutReader();
    options.extraComponents["StorePanel"] = StorePanel::LayoutReader();
    return options;
}

std::string UISceneBuilder::NoOpenerNotice(const std::string& address) {
    return "Nothing on this computer opens web pages or files (no xdg-open). Open it yourself: " + address;
}

UIManager* UISceneBuilder::Build(engine::Scene& scene) {
    engine::Layers::SetLayerName(kUI2DLayer, "UI2D");
    engine::Layers::SetLayerName(kDisUILayer, "DisUI");

    engine::GameObject* uiRoot = scene.CreateGameObject("UIRoot");
    uiRoot->AddComponent<UIEventSystemOwner>()->Install(scene);

    // Draws the shown panels over the world cameras; hidden panels are on a layer it
    // does not see.
    engine::GameObject* cameraObject = scene.CreateGameObject("UICamera", &uiRoot->GetTransform());
    cameraObject->SetLayer(kUI2DLayer);
    cameraObject->GetTransform().SetLocalPosition({0.0f, 0.0f, -kCameraDistance});
    engine::Camera* camera = cameraObject->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->clearFlags = engine::CameraClearFlags::Depth;
    camera->depth = kCameraDepth;
    camera->cullingMask = engine::Camera::LayerBit(kUI2DLayer);

    engine::GameObject* shown = scene.CreateGameObject("2DUIRoot", &uiRoot->GetTransform());
    shown->SetLayer(kUI2DLayer);
    engine::GameObject* hidden = scene.CreateGameObject("DisUIRoot", &uiRoot->GetTransform());
    hidden->SetLayer(kDisUILayer);

    // Parked under the hidden root, outside every canvas, until a panel asks for it.
    engine::GameObject* maskObject = scene.CreateGameObject("UIMask", &hidden->GetTransform());
    maskObject->SetLayer(kDisUILayer);
    maskObject->AddComponent<engine::RectTransform>()->StretchToParent();
    engine::Image* mask = maskObject->AddComponent<engine::Image>();
    mask->color = kMaskColor;

    UIManager* manager = uiRoot->AddComponent<UIManager>();
    manager->m_UICamera = camera;
    manager->m_Mask = mask;
    manager->m_2DUIRoot = &shown->GetTransform();
    manager->m_DisUIRoot = &hidden->GetTransform();
    manager->RegisterPanelType<LoadingPanel>(std::string(UIConst::LoadingPanel));
    manager->RegisterPanelType<MusicLoadingPanel>(std::string(UIConst::MusicLoadingPanel));
    RegisterSettingPanels(*manager);
    RegisterHomePanels(*manager);
    // The notice over every screen, made now so that showing a message later makes
    // nothing but its text.
    engine::GameObject* noticeObject = scene.CreateGameObject("UINotice", &uiRoot->GetTransform());
    noticeObject->SetLayer(kUI2DLayer);
    noticeObject->AddComponent<UINotice>()->Prepare();
    // A machine with nothing to open addresses with: the player is told where to go.
    if (auto* opener = scene.GetService<engine::UrlOpener>())
        opener->SetNoLauncherHandler([](const std::string& address) { UINotice::Show(NoOpenerNotice(address)); });
    // The keyboard's way through every screen, with its focus ring above everything.
    engine::GameObject* keysObject = scene.CreateGameObject("UIKeyboardNav", &uiRoot->GetTransform());
    keysObject->AddComponent<UIKeyboardNav>()->Build();
    // Panels reach the manager through Instance(); asking once now also makes sure that
    // the next scene installed forgets this one's manager (the reset is registered on
    // the first Instance() call).
    if (UIManager::Instance() != manager)
        Tools::Debug(GlobalEnum::DebugColor::Yellow, "UI: another UIManager is already in the scene");

    if (auto* assets = scene.GetService<engine::AssetLoader>()) {
        engine::UiLayoutLoader::Options options = LayoutOptions(assets);
        assets->RegisterTemplateLoader(
            kLayoutExtension, [options](const std::string& path, const std::string& text) {
                // The loader names the file in its own message; the layout's faults need only its name.
                const std::string file = std::filesystem::path(path).filename().string();
                engine::UiLayoutLoader::Result r = engine::UiLayoutLoader::LoadFromText(text, options, file);
                engine::AssetLoader::TemplateParse parsed;
                if (r.Ok())
                    parsed.prefab = std::move(r.prefab);
                else
                    parsed.error = std::move(r.error);
                return parsed;
            });
    } else {
        Tools::Debug(GlobalEnum::DebugColor::Yellow, "UI: the scene has no asset loader; panels cannot load");
    }
    return manager;
}

}  // namespace CarGame
