// Finds an object below a panel root by its slash-separated path of names, the way a
// template names the objects its Ctrl refers to.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/GameObject.h"

namespace CarGame {

class UIPath {
public:
    // "Bar/Fill": the child "Bar" of root, then its child "Fill" (first match at each
    // step, active or not). The empty path is root itself; null when a step is missing.
    static engine::GameObject* Find(engine::GameObject& root, std::string_view path);

    // For components that read their references as paths from a layout: the T on the
    // object at path below root, once; the path is cleared so the lookup runs only once.
    template <class T>
    static void Resolve(engine::GameObject& root, std::string& path, T*& out) {
        if (path.empty()) return;
        if (engine::GameObject* o = Find(root, path)) out = o->template GetComponent<T>();
        path.clear();
    }
};

}  // namespace CarGame
