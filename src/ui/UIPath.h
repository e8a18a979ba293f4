// Finds an object below a panel root by its slash-separated path of names, the way a
// template names the objects its Ctrl refers to.
#pragma once

#include <string_view>

namespace engine {
class GameObject;
}

namespace CarGame {

class UIPath {
public:
    // "Bar/Fill": the child "Bar" of root, then its child "Fill" (first match at each
    // step, active or not). The empty path is root itself; null when a step is missing.
    static engine::GameObject* Find(engine::GameObject& root, std::string_view path);
};

}  // namespace CarGame
