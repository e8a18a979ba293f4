/*
 * Switches a button between two looks by scaling one child rectangle to one and the other to zero,
 * so both objects stay active. The layout reader stores the children's paths, and ResolvePaths
 * later turns them into the rectangle pointers that OnSetBtnStyle works on.
 */
#include "ui/widgets/ButtonTransition.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "foundation/Tools.h"
#include "ui/framework/UIPath.h"
#include "ui/widgets/UIWidgetLayout.h"

namespace CarGame {

namespace {
void SetShown(engine::RectTransform* rect, bool shown) {
    if (rect == nullptr) return;
    rect->GetTransform().SetLocalScale(shown ? engine::Vector3::One() : engine::Vector3::Zero());
}
}  // namespace

// Resolves first because a caller may set the style before Awake has run; once the paths are used
// up this costs two empty checks.
void ButtonTransition::OnSetBtnStyle(bool selected) {
    ResolvePaths();
    SetShown(m_SelectedRect, selected);
    SetShown(m_NormalRect, !selected);
}

void ButtonTransition::Awake() {
    ResolvePaths();
}

void ButtonTransition::ResolvePaths() {
    auto resolve = [this](std::string& path, engine::RectTransform*& into) {
        // An empty path leaves the pointer as it is, so a rectangle assigned directly to the field
        // survives.
        if (path.empty()) return;
        engine::GameObject* found = UIPath::Find(GetGameObject(), path);
        into = found == nullptr ? nullptr : found->GetComponent<engine::RectTransform>();
        if (into == nullptr)
            Tools::Debug(GlobalEnum::DebugColor::Yellow,
                         GetGameObject().GetName() + ": no rectangle at '" + path + "' for the button looks");
        // Cleared on failure too: the warning appears once, and the null rectangle is then skipped
        // by SetShown.
        path.clear();
    };
    resolve(m_SelectedPath, m_SelectedRect);
    resolve(m_NormalPath, m_NormalRect);
}

engine::UiLayoutLoader::ComponentReader ButtonTransition::LayoutReader() {
    return UIWidgetLayout<ButtonTransition>()
        .Path("m_SelectedRect", [](ButtonTransition& t, std::string p) { t.m_SelectedPath = std::move(p); })
        .Path("m_NormalRect", [](ButtonTransition& t, std::string p) { t.m_NormalPath = std::move(p); })
        .Reader();
}

}  // namespace CarGame
