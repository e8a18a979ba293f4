// The panel manager: makes each panel once from its template, shows it on the visible UI
// root stacked above the panels already shown, hides it under the hidden root when it
// closes, and keeps it for reuse. Panels are reached by their class.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "foundation/GlobalEnum.h"
#include "foundation/Singleton.h"
#include "ui/framework/UIBasePanel.h"
#include "ui/framework/UIOpenParameterBase.h"

namespace engine {
class Camera;
class Image;
class Transform;
}  // namespace engine

namespace CarGame {

class UIManager : public Singleton<UIManager> {
public:
    // Sorting-order distance between stacked panels.
    static constexpr int Step = 5;
    // Where a show-top panel draws; it is never stacked.
    static constexpr int kShowTopSortingOrder = 999;

    // The camera that draws every panel canvas; the canvases keep it as their worldCamera.
    engine::Camera* m_UICamera = nullptr;
    // The one shared full-screen dimming mask, moved behind whichever panel asks for it.
    engine::Image* m_Mask = nullptr;
    // Parent of shown panels.
    engine::Transform* m_2DUIRoot = nullptr;
    // Parent of hidden (closed or pre-opened) panels.
    engine::Transform* m_DisUIRoot = nullptr;

    // Creates the class-wide stack and dictionary afresh for this manager.
    UIManager();

    // Opens the panel of class T: the existing one again, or a new one whose template
    // starts loading (it opens when the template arrives). Never a second object per class.
    template <class T>
    T* OpenPanel(std::shared_ptr<UIOpenParameterBase> param = nullptr) {
        static_assert(std::is_base_of_v<UIBasePanel, T>, "panels derive from UIBasePanel");
        if (UIBasePanel* existing = FindPanel(typeid(T))) {
            existing->OnOpen(std::move(param));
            return static_cast<T*>(existing);
        }
        return static_cast<T*>(AddPanel(typeid(T), std::make_unique<T>(std::move(param))));
    }

    // As OpenPanel, but a new panel whose template asks for pre-loading is only parked,
    // and callBack runs then. An existing panel is opened and callBack is not called.
    template <class T>
    T* PreOpenPanel(std::function<void()> callBack, std::shared_ptr<UIOpenParameterBase> param = nullptr) {
        static_assert(std::is_base_of_v<UIBasePanel, T>, "panels derive from UIBasePanel");
        if (UIBasePanel* existing = FindPanel(typeid(T))) {
            existing->OnOpen(std::move(param));
            return static_cast<T*>(existing);
        }
        auto panel = std::make_unique<T>(std::move(param));
        panel->PreOpenAction = std::move(callBack);
        return static_cast<T*>(AddPanel(typeid(T), std::move(panel)));
    }

    // The panel of class T, or null when none was ever made.
    template <class T>
    T* GetPanel() const {
        return static_cast<T*>(FindPanel(typeid(T)));
    }

    // Lets OpenPanelByName reach class T under its panel name.
    template <class T>
    void RegisterPanelType(std::string name) {
        m_PanelTypes[std::move(name)] = [](UIManager& m,
                                           std::shared_ptr<UIOpenParameterBase> p) -> UIBasePanel* {
            return m.OpenPanel<T>(std::move(p));
        };
    }
    // Opens a panel by its name, for screens that may open a panel whose class is not
    // known to them. A name with no registered class fails as a template that cannot be
    // loaded: the name followed by "界面加载失败" (Red), and none is returned.
    UIBasePanel* OpenPanelByName(std::string_view name, std::shared_ptr<UIOpenParameterBase> param = nullptr);

    // Pushes the panel unless it already is the top of the stack.
    void PushPanel(UIBasePanel* panel);
    // Pops only when the panel is the top of the stack.
    void PopPanel(UIBasePanel* panel);
    UIBasePanel* GetTopPanel() const;
    // The panel's root is on the layer named "UI2D".
    bool IsOpen(const UIBasePanel* panel) const;
    // Sorting order of the next stacked panel: the top's plus Step, or 0 on an empty stack.
    int GetPlayerIndex() const;
    // Moves the mask under parent, first among its children, stretched over it.
    void SetMask(engine::Transform* parent);
    // DisUI: the hidden root; anything else: the visible one.
    engine::Transform* GetRootByType(GlobalEnum::CanvasType type) const;
    engine::Camera* GetCamera() const { return m_UICamera; }

    // The stack, bottom first, and the number of panel objects ever made.
    static const std::vector<UIBasePanel*>& GetPanelStack() { return m_BasePanels; }
    static size_t GetPanelCount() { return m_PanelDics.size(); }

protected:
    void OnDestroy() override;

private:
    UIBasePanel* FindPanel(std::type_index type) const;
    UIBasePanel* AddPanel(std::type_index type, std::unique_ptr<UIBasePanel> panel);

    using PanelOpener = UIBasePanel* (*)(UIManager&, std::shared_ptr<UIOpenParameterBase>);
    std::map<std::string, PanelOpener, std::less<>> m_PanelTypes;

    // Class-wide, as panels reach one another through the class; the manager that made
    // them last owns them and lets them go with itself.
    static inline std::vector<UIBasePanel*> m_BasePanels;
    static inline std::map<std::type_index, std::unique_ptr<UIBasePanel>> m_PanelDics;
    static inline const UIManager* s_Owner = nullptr;
};

}  // namespace CarGame
