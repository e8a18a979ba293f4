// Builds the UI side of the game scene: the UI layers, the UI camera, the visible and
// hidden panel roots, the shared mask, the event system, the panel manager wired to
// them, and the loader that turns panel layout files into templates.
#pragma once

#include <string>

#include "engine/ui/UiLayoutLoader.h"

namespace engine {
class AssetLoader;
class Scene;
}  // namespace engine

namespace CarGame {

class UIManager;

class UISceneBuilder {
public:
    // The engine layers named "UI2D" (shown panels) and "DisUI" (hidden ones).
    static constexpr int kUI2DLayer = 8;
    static constexpr int kDisUILayer = 9;
    // Extension of panel layout files: assets/ui/<PanelName>.layout.json.
    static constexpr const char* kLayoutExtension = ".layout.json";

    // Fills the installed game scene (GameScene::Install first) with the UI objects and
    // returns the panel manager.
    static UIManager* Build(engine::Scene& scene);

    // The notice shown when an address cannot be opened for want of an opener.
    static std::string NoOpenerNotice(const std::string& address);

    // How layout files are read: sprites and textures by address through assets, and
    // every panel Ctrl type as an extra component.
    static engine::UiLayoutLoader::Options LayoutOptions(engine::AssetLoader* assets);
};

}  // namespace CarGame
