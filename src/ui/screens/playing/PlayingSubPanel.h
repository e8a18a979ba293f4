// The shared part of the playing screen's sub-panels: shown by scale one and hidden by
// scale zero, their object references named by paths below them in the layout, and
// their button and event handlers attached while their object is active.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiEvent.h"
#include "foundation/IRelease.h"
#include "ui/framework/UIEvent.h"
#include "ui/widgets/UIWidgetLayout.h"

namespace CarGame {

class UIButton;
}  // namespace CarGame
namespace engine {
class Image;
class Text;
}  // namespace engine
namespace CarGame {

class PlayingSubPanel : public engine::Component {
public:
    // Called by the playing screen on every state switch: true shows the sub-panel and
    // runs its show steps, false hides it.
    virtual void OnShowPanel(bool isShow);

    // The layout path of a reference declared with Ref (below this object).
    void SetPath(const std::string& key, std::string path);

    // Writes n in decimal without touching the heap (a number fits the string's own room).
    static void WriteNumber(engine::Text* text, int n);
    // The current song's name and its best score, as the start screens show them.
    static void WriteSongTitle(engine::Text* name, engine::Text* best);
    // Shown at scale one, hidden at scale zero.
    static void SetShown(engine::Component* c, bool shown);
    // Slots 1 to n lit (opaque), the others clear: star and key rows.
    static void LightSlots(const std::vector<engine::Image*>& slots, int n);
    // How far the run is through its song (the game clock over the latest row's time), not
    // clamped; false while no song or clock is there.
    static bool SongFraction(float& out);

protected:
    // Declares a reference: the component R on the object at the path the layout gives
    // for key. Subclasses declare theirs in their constructor.
    template <class R>
    void Ref(std::string key, R** into) {
        m_Refs.push_back({std::move(key), {}, [into](engine::GameObject* o) {
                              *into = o == nullptr ? nullptr : o->template GetComponent<R>();
                          }});
    }
    // Runs handler on every click of the button held in *button while active.
    void OnClick(UIButton** button, std::function<void()> handler);
    // Runs callback on every pointer click (a UIEvent listener) on the object of the
    // component held in *target while active; for looks-only buttons such as tabs.
    template <class C>
    void OnPointerClick(C** target, UIEvent::Callback callback) {
        m_PointerClicks.push_back(
            {[target]() -> engine::GameObject* { return *target == nullptr ? nullptr : &(*target)->GetGameObject(); },
             callback});
    }
    // Registers the bus handlers; called each time the object becomes active. The
    // registrations kept by Keep are released when it becomes inactive.
    virtual void RegisterEvents() {}
    void Keep(std::unique_ptr<IRelease> registration);
    // The show steps after the scale is set to one.
    virtual void OnShow() {}

    // Finds the references whose paths are known and not yet resolved, then attaches
    // the click handlers; safe to repeat.
    void Wire();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    template <class T>
    static UIWidgetLayout<T> PathLayout(std::initializer_list<const char*> keys) {
        UIWidgetLayout<T> layout;
        for (const char* key : keys)
            layout.Path(key, [k = std::string(key)](T& t, std::string p) { t.SetPath(k, std::move(p)); });
        return layout;
    }

    // Wraps a reader so that key may also be a list of paths, handed to set on build
    // (the widget reader has no kind for lists).
    template <class T>
    static engine::UiLayoutLoader::ComponentReader WithPathList(
        engine::UiLayoutLoader::ComponentReader reader, std::string key,
        void (*set)(T&, std::vector<std::string>)) {
        return [reader = std::move(reader), key = std::move(key), set](
                   const nlohmann::json& given, std::function<void(engine::GameObject&)>& build) -> std::string {
            if (!given.is_object()) return "expected a JSON object";
            nlohmann::json rest = given;
            std::vector<std::string> paths;
            if (auto it = rest.find(key); it != rest.end()) {
                const std::string bad = "field '" + key + "': expected a list of paths";
                if (!it->is_array()) return bad;
                for (const auto& p : *it) {
                    if (!p.is_string()) return bad;
                    paths.push_back(p.get<std::string>());
                }
                rest.erase(it);
            }
            std::function<void(engine::GameObject&)> inner;
            if (std::string e = reader(rest, inner); !e.empty()) return e;
            build = [inner = std::move(inner), paths = std::move(paths), set](engine::GameObject& o) {
                inner(o);
                if (T* c = o.GetComponent<T>()) set(*c, paths);
            };
            return {};
        };
    }
    // The component R of each object at a path below this one (null where none).
    template <class R>
    std::vector<R*> FindAll(const std::vector<std::string>& paths) {
        std::vector<R*> found;
        for (const std::string& p : paths) found.push_back(FindComponent<R>(p));
        return found;
    }

private:
    template <class R>
    R* FindComponent(const std::string& path) {
        engine::GameObject* o = FindLogged(path);
        return o == nullptr ? nullptr : o->template GetComponent<R>();
    }
    engine::GameObject* FindLogged(const std::string& path);

    struct Reference {
        std::string key;
        std::string path;  // cleared once resolved
        std::function<void(engine::GameObject*)> set;
    };
    struct Click {
        UIButton** button;
        std::function<void()> handler;
        UIButton* attachedTo = nullptr;
        engine::UiEvent<>::ListenerId id = 0;
    };
    struct PointerClick {
        std::function<engine::GameObject*()> target;
        UIEvent::Callback callback;
        engine::GameObject* attachedTo = nullptr;
    };
    void Detach();

    std::vector<Reference> m_Refs;
    std::vector<Click> m_Clicks;
    std::vector<PointerClick> m_PointerClicks;
    std::vector<std::unique_ptr<IRelease>> m_Registrations;
    bool m_Registered = false;
};

}  // namespace CarGame
