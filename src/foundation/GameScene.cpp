/*
 * Holds the current scene pointer and two lists of reset functions, one for scene-bound managers
 * and one for data managers. Install runs the first list and then swaps the pointer; the data list
 * runs only on request. Registered functions stay listed, so they run again at each later reset.
 */
#include "foundation/GameScene.h"

#include <mutex>
#include <vector>

namespace CarGame {

namespace {
engine::Scene* g_Scene = nullptr;
std::mutex g_RegistryMutex;
// A function-local static is built on first use, so registering works even during static
// initialisation of another source file.
std::vector<GameScene::ResetFn>& SceneResets() {
    static std::vector<GameScene::ResetFn> list;
    return list;
}
std::vector<GameScene::ResetFn>& DataResets() {
    static std::vector<GameScene::ResetFn> list;
    return list;
}
}  // namespace

engine::Scene* GameScene::Get() { return g_Scene; }

void GameScene::Install(engine::Scene* scene) {
    // The resets run from a copy, outside the lock: the mutex is not recursive, so a reset that
    // registered another would otherwise deadlock.
    std::vector<ResetFn> resets;
    {
        std::lock_guard lock(g_RegistryMutex);
        resets = SceneResets();
    }
    for (ResetFn r : resets) r();
    // Assigned last, so Get() still returns the previous scene while the resets run.
    g_Scene = scene;
}

void GameScene::RegisterSceneReset(ResetFn reset) {
    std::lock_guard lock(g_RegistryMutex);
    SceneResets().push_back(reset);
}

void GameScene::RegisterDataReset(ResetFn reset) {
    std::lock_guard lock(g_RegistryMutex);
    DataResets().push_back(reset);
}

void GameScene::ResetDataManagersForTests() {
    std::vector<ResetFn> resets;
    {
        std::lock_guard lock(g_RegistryMutex);
        resets = DataResets();
    }
    for (ResetFn r : resets) r();
}

}  // namespace CarGame
