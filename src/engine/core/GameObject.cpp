#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name)
    : m_Scene(&scene), m_Name(std::move(name)), m_Transform(*this) {}

GameObject::~GameObject() = default;

bool GameObject::ActiveInHierarchy() const {
    // Between activation walks and template builds the scene keeps the answer current;
    // inside them it is worked out up the chain.
    if (m_Scene->IsActivationSettled()) return m_WasActiveInHierarchy && !m_Destroyed;
    return ComputeActiveInHierarchy();
}

bool GameObject::ComputeActiveInHierarchy() const {
    for (const Transform* t = &m_Transform; t != nullptr; t = t->GetParent())
        if (!t->GetGameObject().m_ActiveSelf) return false;
    return !m_Destroyed;
}

void GameObject::SetActive(bool active) {
    if (m_ActiveSelf == active || m_Destroyed) return;
    m_ActiveSelf = active;
    m_Scene->ApplyActivation(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.m_GameObject = this;
    // Stored before waking, so Awake can already find the component through GetComponent.
    m_Components.push_back(std::move(component));
    if (m_Scene->m_BuildDepth == 0 && ActiveInHierarchy()) m_Scene->WakeComponent(c);
}

void GameObject::OnParentChanged() {
    if (m_Scene->m_BuildDepth == 0) m_Scene->ApplyActivation(*this);
}

bool GameObject::SendMessage(std::string_view method, const std::string& argument) {
    bool handled = false;
    // Index walk: a handler may add components to this object.
    for (size_t i = 0; i < m_Components.size(); ++i) {
        Component* c = m_Components[i].get();
        if (!c->m_Destroyed && c->OnMessage(method, argument)) handled = true;
    }
    return handled;
}

}  // namespace engine
