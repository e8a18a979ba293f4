// The layout loader's reader for a game component described by named fields: each field
// of the layout object is parsed by its own reader, unknown fields refuse the layout, and
// the component (added when missing) gets every field when the template is built.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/UiLayoutLoader.h"

namespace CarGame {

template <class C>
using LayoutFieldReader =
    std::function<std::string(const nlohmann::json& value, std::function<void(C&)>& apply)>;

template <class C>
engine::UiLayoutLoader::ComponentReader MakeLayoutComponentReader(
    std::map<std::string, LayoutFieldReader<C>, std::less<>> fields) {
    return [fields = std::move(fields)](const nlohmann::json& given,
                                        std::function<void(engine::GameObject&)>& build) -> std::string {
        if (!given.is_object()) return "expected a JSON object";
        std::vector<std::function<void(C&)>> steps;
        for (auto& [key, value] : given.items()) {
            auto it = fields.find(key);
            if (it == fields.end()) return "unknown field '" + key + "'";
            std::function<void(C&)> apply;
            if (std::string e = it->second(value, apply); !e.empty()) return "field '" + key + "': " + e;
            steps.push_back(std::move(apply));
        }
        build = [steps = std::move(steps)](engine::GameObject& o) {
            C* c = o.GetComponent<C>();
            if (c == nullptr) c = o.AddComponent<C>();
            for (const auto& s : steps) s(*c);
        };
        return {};
    };
}

}  // namespace CarGame
