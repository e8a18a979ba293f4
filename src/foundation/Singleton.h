// Scene-bound managers: one component of type T in the loaded game scene, found there or
// created on an object named after the type on first use. Once that object has been
// destroyed, Instance() yields none for the rest of the scene's life.
#pragma once

#include <atomic>
#include <mutex>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "foundation/GameScene.h"
#include "foundation/TypeName.h"

namespace CarGame {

template <class T>
class Singleton : public engine::Component {
public:
    static T* Instance() {
        // Props ask many times a frame: once found, the answer is read without the lock.
        if (T* found = published.load(std::memory_order_acquire)) return found;
        return Lookup();
    }

    // Set once the manager's object has been destroyed; never cleared in a scene.
    static inline bool Destory = false;

protected:
    // Every manager of type T takes part in the scene reset, also one placed in the scene
    // and never looked up through Instance().
    Singleton() { RegisterOnce(); }

    // Derived managers that clean up on destruction do so first, then call this.
    void OnDestroy() override {
        std::lock_guard lock(_lock);
        Destory = true;
        published.store(nullptr, std::memory_order_release);
        if (instance == static_cast<T*>(this)) instance = nullptr;
    }

private:
    static T* Lookup() {
        std::lock_guard lock(_lock);
        RegisterOnce();
        if (Destory) return nullptr;
        if (instance == nullptr) {
            engine::Scene* scene = GameScene::Get();
            if (scene == nullptr) return nullptr;
            instance = scene->FindObjectOfType<T>();
            if (instance == nullptr) {
                engine::GameObject* go = scene->CreateGameObject(std::string(TypeName<T>()));
                instance = go->AddComponent<T>();
            }
        }
        published.store(instance, std::memory_order_release);
        return instance;
    }

    static void RegisterOnce() {
        if (!registered) {
            registered = true;
            GameScene::RegisterSceneReset(+[] {
                std::lock_guard lock(_lock);
                Destory = false;
                instance = nullptr;
                published.store(nullptr, std::memory_order_release);
            });
        }
    }

    static inline std::recursive_mutex _lock;
    static inline T* instance = nullptr;
    // The instance while it may be handed out (none after a destruction until the reset).
    static inline std::atomic<T*> published = nullptr;
    static inline bool registered = false;
};

// Plain data managers: created with their default constructor on first use and kept for
// the whole process.
template <class T>
class SingletonData {
public:
    static T* Instance() {
        if (_instance == nullptr) {
            std::lock_guard lock(_synclock);
            if (_instance == nullptr) {
                _instance = new T();
                if (!registered) {
                    registered = true;
                    GameScene::RegisterDataReset(+[] {
                        std::lock_guard relock(_synclock);
                        delete _instance;
                        _instance = nullptr;
                    });
                }
            }
        }
        return _instance;
    }

protected:
    SingletonData() = default;

private:
    static inline std::mutex _synclock;
    static inline T* _instance = nullptr;
    static inline bool registered = false;
};

}  // namespace CarGame
