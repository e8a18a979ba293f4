/*
 * Walks down a tree of objects one path segment at a time and logs references that lead nowhere.
 * Find itself is silent; Resolve, in the header, decides when a miss is logged.
 */
#include "ui/framework/UIPath.h"

#include "foundation/Tools.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace CarGame {

engine::GameObject* UIPath::Find(engine::GameObject& root, std::string_view path) {
    engine::GameObject* at = &root;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        // "Bar/Fill" gives "Bar" and leaves "Fill"; the next round leaves nothing and ends the
        // loop. The npos case needs its own branch, because npos + 1 wraps to 0 and the path would
        // never get shorter.
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (name.empty()) continue;  // "a//b" and a trailing slash read as "a/b"
        engine::GameObject* next = nullptr;
        for (engine::Transform* child : at->GetTransform().GetChildren())
            if (child->GetGameObject().GetName() == name) {
                next = &child->GetGameObject();
                // The first match is final: if this "Bar" has no "Fill", a second "Bar" beside it
                // is not tried.
                break;
            }
        if (next == nullptr) return nullptr;
        at = next;
    }
    return at;
}

void UIPath::LogMissing(const engine::GameObject& root, const std::string& path, std::string_view type) {
    Tools::Debug(GlobalEnum::DebugColor::Yellow, root.GetName() + ": no " + std::string(type) + " at '" + path + "'");
}

}  // namespace CarGame
