/*
 * Turns the paths named by a template into object references once, on whichever comes first of
 * Awake and the panel's own Bind call. AddReference queues a path before that moment and resolves
 * it at once afterwards, so its callers need not know whether the Ctrl is bound.
 */
#include "ui/framework/UIBasePanelCtrl.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "foundation/Tools.h"
#include "ui/framework/UIPath.h"

namespace CarGame {

void UIBasePanelCtrl::Disabled() {
    RemoveAllListener();
    GetGameObject().SetActive(false);
}

void UIBasePanelCtrl::Awake() {
    Bind();
}

void UIBasePanelCtrl::Bind() {
    if (m_Bound) return;
    // Set before the references are resolved, so an AddReference made from inside an assign is
    // answered directly and does not touch the list being walked.
    m_Bound = true;
    engine::GameObject& self = GetGameObject();
    ctrlCanvas = self.GetComponent<engine::Canvas>();
    ctrlCanvasScaler = self.GetComponent<engine::CanvasScaler>();
    if (ctrlCanvasScaler != nullptr) ctrlCanvasScaler->referenceResolution = m_ReferenceResolution;
    std::vector<PendingReference> references = std::move(m_References);
    m_References.clear();
    for (PendingReference& r : references) {
        engine::GameObject* found = UIPath::Find(self, r.path);
        if (found == nullptr)
            Tools::Debug(GlobalEnum::DebugColor::Yellow,
                         self.GetName() + ": no object at '" + r.path + "' for a panel reference");
        r.assign(found);
    }
    // Runs last, when each queued reference has been given its object or null.
    OnBound();
}

void UIBasePanelCtrl::AddReference(std::string path, std::function<void(engine::GameObject*)> assign) {
    if (!assign) return;
    if (m_Bound) {
        assign(UIPath::Find(GetGameObject(), path));
        return;
    }
    m_References.push_back({std::move(path), std::move(assign)});
}

}  // namespace CarGame
