// An object template: a name and a builder that fills a fresh GameObject (adding
// components and children and wiring the references between them). Scene::Instantiate
// runs the builder, then wakes the new hierarchy.
#pragma once

#include <functional>
#include <string>

namespace engine {

class GameObject;

struct Prefab {
    std::string name;
    std::function<void(GameObject& root)> build;

    bool IsValid() const { return static_cast<bool>(build); }
};

}  // namespace engine
