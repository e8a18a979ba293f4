/*
 * Keeps one object per panel class in m_PanelDics, which owns it, and the stack of pushed panels
 * as plain pointers in m_BasePanels. Both are static, so s_Owner records which manager may empty
 * them on its way out. The header's templates look a class up with FindPanel and store a new one
 * with AddPanel; OpenPanelByName joins the same path through a registered function.
 */
#include "ui/framework/UIManager.h"

#include <utility>

#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/Tools.h"
#include "ui/framework/UIBasePanelCtrl.h"

namespace CarGame {

UIManager::UIManager() {
    // Panels of an earlier manager belong to a scene that is gone.
    m_BasePanels.clear();
    m_PanelDics.clear();
    s_Owner = this;
}

void UIManager::OnDestroy() {
    // When s_Owner differs, a newer manager has taken over the static containers, so this one must
    // leave them alone.
    if (s_Owner == this) {
        m_BasePanels.clear();
        // Taken out first: a panel going away must not find itself half-removed.
        auto panels = std::move(m_PanelDics);
        // A moved-from map has unspecified contents, hence the clear; the panels' destructors then
        // run against an empty map.
        m_PanelDics.clear();
        panels.clear();
        s_Owner = nullptr;
    }
    Singleton<UIManager>::OnDestroy();
}

UIBasePanel* UIManager::FindPanel(std::type_index type) const {
    auto it = m_PanelDics.find(type);
    return it == m_PanelDics.end() ? nullptr : it->second.get();
}

// The type must not be stored yet, as emplace would keep the old entry; OpenPanel and PreOpenPanel
// check with FindPanel first.
UIBasePanel* UIManager::AddPanel(std::type_index type, std::unique_ptr<UIBasePanel> panel) {
    UIBasePanel* raw = panel.get();
    m_PanelDics.emplace(type, std::move(panel));
    return raw;
}

UIBasePanel* UIManager::OpenPanelByName(std::string_view name, std::shared_ptr<UIOpenParameterBase> param) {
    auto it = m_PanelTypes.find(name);
    if (it == m_PanelTypes.end()) {
        Tools::Debug(GlobalEnum::DebugColor::Red, std::string(name) + "界面加载失败");
        return nullptr;
    }
    return it->second(*this, std::move(param));
}

void UIManager::PushPanel(UIBasePanel* panel) {
    if (panel == nullptr) return;
    if (!m_BasePanels.empty() && m_BasePanels.back() == panel) return;
    m_BasePanels.push_back(panel);
}

void UIManager::PopPanel(UIBasePanel* panel) {
    if (!m_BasePanels.empty() && m_BasePanels.back() == panel) m_BasePanels.pop_back();
}

UIBasePanel* UIManager::GetTopPanel() const {
    return m_BasePanels.empty() ? nullptr : m_BasePanels.back();
}

bool UIManager::IsOpen(const UIBasePanel* panel) const {
    // Open state is read from the root's layer, not from the stack; a panel without a root counts
    // as closed.
    if (panel == nullptr || panel->mPanelRoot == nullptr) return false;
    return panel->mPanelRoot->GetLayer() == engine::Layers::NameToLayer("UI2D");
}

// A top panel at 10 puts the next one at 15.
int UIManager::GetPlayerIndex() const {
    const UIBasePanel* top = GetTopPanel();
    return top == nullptr ? 0 : top->SortingOrder() + Step;
}

void UIManager::SetMask(engine::Transform* parent) {
    if (m_Mask == nullptr || parent == nullptr) return;
    engine::Transform& mask = m_Mask->GetTransform();
    Tools::SetParent(mask, parent);
    // First child: drawn, and hit, beneath the panel's own content.
    mask.SetAsFirstSibling();
    engine::RectTransform* rect = m_Mask->GetRectTransform();
    if (rect == nullptr) rect = m_Mask->GetGameObject().AddComponent<engine::RectTransform>();
    rect->StretchToParent();
}

engine::Transform* UIManager::GetRootByType(GlobalEnum::CanvasType type) const {
    return type == GlobalEnum::CanvasType::DisUI ? m_DisUIRoot : m_2DUIRoot;
}

}  // namespace CarGame
