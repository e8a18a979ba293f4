// Shared by the store-entry and ready-store tests: the packaged car and colour tables with
// a new player who owns them all, a recorder of the store's notifications, and a click on
// one particular object (entries repeat their button names) through hit testing.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "audio_fx/EffectsAudioMgr.h"
#include "content/StoreDataMgr.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRaycaster.h"
#include "foundation/EventManager.h"
#include "progress/PlayerDataMgr.h"

namespace CarGame::storetest {

inline std::string ReadAsset(const std::string& name) {
    std::ifstream in(std::string(QUORRAND_TEST_SHARE_DIR) + "/assets/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The packaged tables (7 cars 1001..1007, 8 colours 1101..1108) and a new player in car
// 1001, who owns every car in every colour.
inline void LoadCatalogueAndNewPlayer() {
    StoreDataMgr::Instance()->OnInitCarTableList(ReadAsset("car_table.json"));
    StoreDataMgr::Instance()->OnInitColorTableList(ReadAsset("car_color_table.json"));
    PlayerDataMgr::Instance()->OnInit("");
}

// What the entries tell the 3D preview, while alive.
struct PreviewLog {
    std::vector<int> createdCars;
    std::vector<int> paintedColors;
    int carUsedChanges = 0;
    std::vector<std::unique_ptr<IRelease>> subs;

    PreviewLog() {
        subs.push_back(
            EventManager::OnStoreCreateCarNotify.Subscribe(Action<int>::Bind(this, &PreviewLog::OnCar)));
        subs.push_back(EventManager::OnStorePreviewCarColorNotify.Subscribe(
            Action<CarColorTable*>::Bind(this, &PreviewLog::OnColor)));
        subs.push_back(
            EventManager::OnChangeTheCarUsedNotify.Subscribe(Action<>::Bind(this, &PreviewLog::OnUsed)));
    }
    ~PreviewLog() {
        for (auto& s : subs) s->Release();
    }
    void OnCar(int id) { createdCars.push_back(id); }
    void OnColor(CarColorTable* t) { paintedColors.push_back(t != nullptr ? t->id : -1); }
    void OnUsed() { ++carUsedChanges; }
};

// Presses and releases at the centre of the object, as a finger would; fails (with the
// reason) unless the hit test there reaches that very object.
inline ::testing::AssertionResult ClickObject(engine::Scene& scene, engine::GameObject* o) {
    if (o == nullptr) return ::testing::AssertionFailure() << "no object";
    const engine::Rect r = engine::RectTransform::GetScreenRectOf(*o);
    if (r.IsEmpty()) return ::testing::AssertionFailure() << o->GetName() << " has an empty screen rectangle";
    const engine::RaycastResult hit = engine::UiRaycaster::Raycast(scene, r.Center());
    engine::GameObject* handler =
        hit.IsValid() ? engine::ExecuteEvents::GetEventHandler<engine::IPointerClickHandler>(hit.gameObject)
                      : nullptr;
    if (handler != o)
        return ::testing::AssertionFailure()
               << o->GetName() << " is covered by "
               << (hit.IsValid() ? hit.gameObject->GetName() : std::string("nothing"));
    auto* events = scene.GetService<engine::EventSystem>();
    if (events == nullptr) return ::testing::AssertionFailure() << "no event system";
    events->PointerDown(r.Center(), 7);
    if (events->PointerUp(r.Center(), 7) != o)
        return ::testing::AssertionFailure() << "no click on " << o->GetName();
    return ::testing::AssertionSuccess();
}

// Effect sources now playing the clip of that effect number.
inline int PlayingEffect(engine::Scene& scene, GlobalEnum::EffectAudioType type) {
    engine::GameObject* audio = scene.Find("EffectsAudioMgr");
    if (audio == nullptr) return 0;
    const std::string name = std::to_string(static_cast<int>(type));
    int n = 0;
    for (const auto& c : audio->GetComponents())
        if (auto* s = dynamic_cast<engine::AudioSource*>(c.get()))
            n += s->IsPlaying() && s->GetClip() != nullptr && s->GetClip()->GetName() == name ? 1 : 0;
    return n;
}

inline bool Shown(const engine::Component* c) {
    return c != nullptr && c->GetTransform().GetLocalScale().x == 1.0f;
}

inline float ScaleOf(const engine::Component* c) {
    return c->GetTransform().GetLocalScale().x;
}

}  // namespace CarGame::storetest
