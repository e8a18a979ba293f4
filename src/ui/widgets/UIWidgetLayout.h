// Reads a widget component of the game (a button with a click sound, a slider that
// reports the release, a two-look toggle, shaped images) from a layout file: each key
// sets one value through a setter. Unknown keys and wrongly typed values refuse the
// layout with the key named. The result plugs into the layout loader as an extra
// component:
//
//   { "type": "CircleImage", "fill": false, "thickness": 8, "segements": 40 }
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiLayoutLoader.h"
#include "ui/framework/LayoutFieldReader.h"

namespace CarGame {

template <class C>
class UIWidgetLayout {
public:
    using json = nlohmann::json;
    using FieldReader = LayoutFieldReader<C>;

    UIWidgetLayout& Bool(std::string key, std::function<void(C&, bool)> set) {
        m_Fields[std::move(key)] = [set](const json& v, std::function<void(C&)>& apply) -> std::string {
            if (!v.is_boolean()) return "expected true or false";
            apply = [set, value = v.get<bool>()](C& c) { set(c, value); };
            return {};
        };
        return *this;
    }

    UIWidgetLayout& Int(std::string key, std::function<void(C&, int)> set) {
        m_Fields[std::move(key)] = [set](const json& v, std::function<void(C&)>& apply) -> std::string {
            if (!v.is_number_integer()) return "expected a whole number";
            if (v.is_number_unsigned() && v.get<std::uint64_t>() > std::uint64_t{INT32_MAX})
                return "number out of range";
            const std::int64_t i = v.get<std::int64_t>();
            if (i < INT32_MIN || i > INT32_MAX) return "number out of range";
            apply = [set, value = static_cast<int>(i)](C& c) { set(c, value); };
            return {};
        };
        return *this;
    }

    UIWidgetLayout& Float(std::string key, std::function<void(C&, float)> set) {
        m_Fields[std::move(key)] = [set](const json& v, std::function<void(C&)>& apply) -> std::string {
            if (!v.is_number()) return "expected a number";
            apply = [set, value = v.get<float>()](C& c) { set(c, value); };
            return {};
        };
        return *this;
    }

    // A colour written "#RRGGBB" or "#RRGGBBAA".
    UIWidgetLayout& Colour(std::string key, std::function<void(C&, engine::Color)> set) {
        m_Fields[std::move(key)] = [set](const json& v, std::function<void(C&)>& apply) -> std::string {
            engine::Color value;
            if (!v.is_string() || !ParseColour(v.get<std::string>(), value))
                return "expected \"#RRGGBB\" or \"#RRGGBBAA\"";
            apply = [set, value](C& c) { set(c, value); };
            return {};
        };
        return *this;
    }

    // The path of an object below this one (child names joined by '/'); the component
    // resolves it itself once its children exist.
    UIWidgetLayout& Path(std::string key, std::function<void(C&, std::string)> set) {
        m_Fields[std::move(key)] = [set](const json& v, std::function<void(C&)>& apply) -> std::string {
            if (!v.is_string()) return "expected the path of an object below this one";
            apply = [set, value = v.get<std::string>()](C& c) { set(c, value); };
            return {};
        };
        return *this;
    }

    engine::UiLayoutLoader::ComponentReader Reader() const { return MakeLayoutComponentReader<C>(m_Fields); }

private:
    static bool ParseColour(const std::string& s, engine::Color& out) {
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
        float channel[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
            int v = 0;
            for (size_t j = i; j < i + 2; ++j) {
                const char ch = s[j];
                const int d = ch >= '0' && ch <= '9'   ? ch - '0'
                              : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                              : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                                       : -1;
                if (d < 0) return false;
                v = v * 16 + d;
            }
            channel[k] = static_cast<float>(v) / 255.0f;
        }
        out = {channel[0], channel[1], channel[2], channel[3]};
        return true;
    }

    std::map<std::string, FieldReader, std::less<>> m_Fields;
};

}  // namespace CarGame
