// Finds an object below a panel root by its slash-separated path of names, the way a
// template names the objects its Ctrl refers to.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "foundation/TypeName.h"

namespace CarGame {

class UIPath {
public:
    // "Bar/Fill": the child "Bar" of root, then its child "Fill" (first match at each
    // step, active or not). The empty path is root itself; null when a step is missing.
    static engine::GameObject* Find(engine::GameObject& root, std::string_view path);

    // For components that read their references as paths from a layout: out becomes the
    // T on the object at path below root (null, with a log line, when nothing usable is
    // there); the path is cleared so each is looked up once. An empty path leaves out alone.
    template <class T>
    static void Resolve(engine::GameObject& root, std::string& path, T*& out) {
        if (path.empty()) return;
        engine::GameObject* found = Find(root, path);
        out = found == nullptr ? nullptr : found->template GetComponent<T>();
        if (out == nullptr) LogMissing(root, path, TypeName<T>());
        path.clear();
    }

private:
    static void LogMissing(const engine::GameObject& root, const std::string& path, std::string_view type);
};

}  // namespace CarGame
