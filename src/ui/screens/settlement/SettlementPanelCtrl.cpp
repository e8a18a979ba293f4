/*
 * Builds the settlement Ctrl from a JSON layout and gives its star slots their animation. The
 * reader checks the JSON first and hands back a build step; run on an object, that step fills the
 * plain fields and registers one lookup per star path, whose callback stores an animator in
 * CupAnimList. OnBound then gives the default controller to animators without one, so it relies on
 * those lookups being done. The state names used here are the ones SettlementPanel fades to, and
 * both sides take them from the same constants.
 */
#include "ui/screens/settlement/SettlementPanelCtrl.h"

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Vector3.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/Tools.h"
#include "menus/TextAutoScrolling.h"
#include "ui/framework/UICtrlLayout.h"
#include "ui/screens/settlement/SettlementSongScroller.h"
#include "ui/widgets/ButtonTransition.h"
#include "ui/widgets/UIButton.h"

namespace CarGame {

namespace {
constexpr const char* kCupListKey = "CupAnimList";
constexpr float kCupPopSeconds = 0.3f;
}  // namespace

// The controller is built on the first call and shared by the slots that need it. It is handed out
// as const, so one slot cannot change it for the others.
std::shared_ptr<const engine::AnimatorController> SettlementPanelCtrl::DefaultCupController() {
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        // The slot's star is drawn only while filled: empty it stands at scale zero over
        // the empty slot picture; filling pops it up past its size and settles it.
        using engine::AnimatedProperty;
        auto empty = std::make_shared<engine::AnimationClip>(kCupEmptyState, kCupPopSeconds);
        // A single key at time zero holds the scale at zero for the whole clip.
        empty->AddCurve("", AnimatedProperty::LocalScale, {{0.0f, engine::Vector3::Zero()}});
        auto filled = std::make_shared<engine::AnimationClip>(kCupFilledState, kCupPopSeconds);
        // With a length of 0.3 seconds the star grows from nothing to 1.2 times its size at 0.18
        // seconds, then settles at its normal size at 0.3.
        filled->AddCurve("", AnimatedProperty::LocalScale,
                         {{0.0f, engine::Vector3::Zero()},
                          {kCupPopSeconds * 0.6f, engine::Vector3::One() * 1.2f},
                          {kCupPopSeconds, engine::Vector3::One()}});
        auto c = std::make_shared<engine::AnimatorController>();
        c->name = "SettlementCup";
        c->AddState(kCupEmptyState, empty);
        c->AddState(kCupFilledState, filled);
        // Starting in the empty state keeps a slot from showing a star before the panel has asked
        // for one.
        c->SetDefaultState(kCupEmptyState);
        return c;
    }();
    return controller;
}

engine::UiLayoutLoader::ComponentReader SettlementPanelCtrl::LayoutReader() {
    using C = SettlementPanelCtrl;
    // The finished reader is kept by value because the lambda below is called after this function
    // has returned.
    engine::UiLayoutLoader::ComponentReader fields = UICtrlLayout<C>()
                                                         .Reference("MusicNameText", &C::MusicNameText)
                                                         .Reference("GameScoreText", &C::GameScoreText)
                                                         .Reference("AddGoldNumText", &C::AddGoldNumText)
                                                         .Reference("CarRawImage", &C::CarRawImage)
                                                         .Reference("MileageProgressBg", &C::MileageProgressBg)
                                                         .Reference("MileageProgress", &C::MileageProgress)
                                                         .Reference("MileageText", &C::MileageText)
                                                         .Reference("LikeBtn", &C::LikeBtn)
                                                         .Reference("BackHomeBtn", &C::BackHomeBtn)
                                                         .Reference("NextBtn", &C::NextBtn)
                                                         .Reference("AdNextBtn", &C::AdNextBtn)
                                                         .Reference("ReplayBtn", &C::ReplayBtn)
                                                         .Reference("ScrollerPanel", &C::ScrollerPanel)
                                                         .Reader();
    // The star slots are a list, which the shared field reader has no kind for: they are
    // taken out here and the rest goes to it.
    return [fields](const nlohmann::json& given, std::function<void(engine::GameObject&)>& build) -> std::string {
        // A problem is returned as text and an empty string means success. build is assigned only
        // after the checks have passed, so a rejected layout leaves it untouched.
        if (!given.is_object()) return "expected a JSON object";
        // The input is const and the list key has to be gone before the field reader sees it, so a
        // copy is edited.
        nlohmann::json rest = given;
        std::vector<std::string> cupPaths;
        if (auto it = rest.find(kCupListKey); it != rest.end()) {
            if (!it->is_array()) return std::string("field '") + kCupListKey + "': expected a list of paths";
            for (const auto& p : *it) {
                // One entry that is not a string rejects the whole list: skipping it would shift
                // the later slots, and a slot's place decides which star it stands for.
                if (!p.is_string())
                    return std::string("field '") + kCupListKey + "': expected a list of paths";
                cupPaths.push_back(p.get<std::string>());
            }
            // This comes after the loop because the iterator points at the list being removed; the
            // paths have been copied out by then.
            rest.erase(it);
        }
        std::function<void(engine::GameObject&)> buildFields;
        if (std::string e = fields(rest, buildFields); !e.empty()) return e;
        // The paths and the field step are captured by value, since the JSON and the locals are
        // gone when an object is built later.
        build = [buildFields, cupPaths](engine::GameObject& o) {
            buildFields(o);
            auto* c = o.GetComponent<SettlementPanelCtrl>();
            if (c == nullptr) return;
            // The list gets its full length first, so each callback can write to its own index in
            // whatever order the lookups finish. A path that is not found leaves null in its
            // place, which the panel skips while the other slots keep their numbers.
            c->CupAnimList.assign(cupPaths.size(), nullptr);
            for (size_t i = 0; i < cupPaths.size(); ++i) {
                c->AddReference(cupPaths[i], [c, i, path = cupPaths[i]](engine::GameObject* found) {
                    if (found == nullptr) {
                        Tools::Debug(GlobalEnum::DebugColor::Yellow,
                                     "SettlementPanelCtrl: no star slot at '" + path + "'");
                        return;
                    }
                    engine::Animator* a = found->GetComponent<engine::Animator>();
                    if (a == nullptr) a = found->AddComponent<engine::Animator>();
                    c->CupAnimList[i] = a;
                });
            }
        };
        return {};
    };
}

// A controller that came with the layout is kept. Null entries are slots whose object was not
// found.
void SettlementPanelCtrl::OnBound() {
    for (engine::Animator* a : CupAnimList)
        if (a != nullptr && a->GetController() == nullptr) a->SetController(DefaultCupController());
}

}  // namespace CarGame
