// Reads a panel Ctrl from a layout file: the display flags every Ctrl has, and the
// numbers and object references of a panel's own Ctrl, references named by their path
// below the panel root. The result plugs into the layout loader as an extra component:
//
//   { "type": "LoadingPanelCtrl", "m_Mask": true, "ProgressBgRectWidth": 800,
//     "ProgressNum": "ProgressText", "ProgressRect": "ProgressBar/Fill" }
//
// Unknown keys and wrongly typed values refuse the layout with the key named.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Vector2.h"
#include "engine/ui/UiLayoutLoader.h"
#include "foundation/Tools.h"
#include "foundation/TypeName.h"
#include "ui/framework/LayoutFieldReader.h"
#include "ui/framework/UIBasePanelCtrl.h"

namespace CarGame {

template <class C>
class UICtrlLayout {
    static_assert(std::is_base_of_v<UIBasePanelCtrl, C>, "a panel Ctrl derives from UIBasePanelCtrl");

public:
    using json = nlohmann::json;
    // Applies one field to the new component; returns an error text or empty.
    using FieldReader = LayoutFieldReader<C>;

    UICtrlLayout() {
        Bool("m_Mask", &UIBasePanelCtrl::m_Mask);
        Bool("m_AlwaysShow", &UIBasePanelCtrl::m_AlwaysShow);
        Bool("m_ShowTop", &UIBasePanelCtrl::m_ShowTop);
        Bool("m_PreLoad", &UIBasePanelCtrl::m_PreLoad);
        Bool("NeedAdapt", &UIBasePanelCtrl::NeedAdapt);
        Vector2("m_ReferenceResolution", &UIBasePanelCtrl::m_ReferenceResolution);
    }

    UICtrlLayout& Bool(std::string key, bool C::*member) {
        m_Fields[std::move(key)] = [member](const json& v, std::function<void(C&)>& apply) -> std::string {
            if (!v.is_boolean()) return "expected true or false";
            const bool value = v.get<bool>();
            apply = [member, value](C& c) { c.*member = value; };
            return {};
        };
        return *this;
    }

    UICtrlLayout& Int(std::string key, int C::*member) {
        m_Fields[std::move(key)] = [member](const json& v, std::function<void(C&)>& apply) -> std::string {
            if (!v.is_number_integer()) return "expected a whole number";
            const std::int64_t i = v.get<std::int64_t>();
            if (v.is_number_unsigned() && v.get<std::uint64_t>() > std::uint64_t{INT32_MAX})
                return "number out of range";
            if (i < INT32_MIN || i > INT32_MAX) return "number out of range";
            const int value = static_cast<int>(i);
            apply = [member, value](C& c) { c.*member = value; };
            return {};
        };
        return *this;
    }

    UICtrlLayout& Vector2(std::string key, engine::Vector2 C::*member) {
        m_Fields[std::move(key)] = [member](const json& v, std::function<void(C&)>& apply) -> std::string {
            if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
                return "expected a list of 2 numbers";
            const engine::Vector2 value{v[0].get<float>(), v[1].get<float>()};
            apply = [member, value](C& c) { c.*member = value; };
            return {};
        };
        return *this;
    }

    // A component R on the object at a path below the panel root, found when the
    // object is created; a path that finds no R logs and leaves the reference null.
    template <class R, class Owner>
    UICtrlLayout& Reference(std::string key, R* Owner::*declared) {
        static_assert(std::is_base_of_v<Owner, C>, "the reference is a member of this Ctrl");
        R* C::*member = declared;
        m_Fields[std::move(key)] = [member](const json& v, std::function<void(C&)>& apply) -> std::string {
            if (!v.is_string()) return "expected the path of an object below the panel root";
            std::string path = v.get<std::string>();
            apply = [member, path](C& c) {
                C* self = &c;
                c.AddReference(path, [self, member, path](engine::GameObject* found) {
                    R* component = found == nullptr ? nullptr : found->GetComponent<R>();
                    if (found != nullptr && component == nullptr)
                        Tools::Debug(GlobalEnum::DebugColor::Yellow,
                                     found->GetName() + " has no " + std::string(TypeName<R>()) +
                                         " for a panel reference ('" + path + "')");
                    self->*member = component;
                });
            };
            return {};
        };
        return *this;
    }

    // The layout loader's reader for this Ctrl.
    engine::UiLayoutLoader::ComponentReader Reader() const { return MakeLayoutComponentReader<C>(m_Fields); }

private:
    std::map<std::string, FieldReader, std::less<>> m_Fields;
};

}  // namespace CarGame
