// Panel Ctrls read from layout text: flags and numbers, references by path resolved once
// the hierarchy exists, and the faults a layout can have.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayoutLoader.h"
#include "foundation/GameScene.h"
#include "ui/framework/UIPath.h"
#include "ui/framework/UISceneBuilder.h"
#include "ui/screens/loading/LoadingPanelCtrl.h"
#include "ui/screens/loading/MusicLoadingPanelCtrl.h"

namespace CarGame {
namespace {

// A fault in the text comes back in r.error together with an invalid prefab, so a caller has to
// look at the result before it instantiates anything.
engine::UiLayoutLoader::Result Load(const std::string& text) {
    return engine::UiLayoutLoader::LoadFromText(text, UISceneBuilder::LayoutOptions(nullptr), "test");
}

TEST(UICtrlLayout, FlagsNumbersAndReferencesByPath) {
    // Two references are wrong on purpose: SingerName's path leads to no object, and BackBtn's
    // leads to an object that has a Text but no Button. MusicIcon is left out altogether. The
    // CanvasScaler gives no resolution of its own and is listed after the Ctrl whose
    // m_ReferenceResolution it must receive.
    engine::UiLayoutLoader::Result r = Load(R"({"name": "P",
        "components": [{"type": "MusicLoadingPanelCtrl", "m_Mask": true, "m_ShowTop": true, "m_PreLoad": true,
                        "m_AlwaysShow": true, "NeedAdapt": true, "m_ReferenceResolution": [720, 1280],
                        "ProgressBgRectWidth": 640, "ProgressNum": "Texts/Progress", "ProgressRect": "Bar/Fill",
                        "MusciName": "Texts/Name", "SingerName": "Texts/Nowhere", "BackBtn": "Texts/Name"},
                       {"type": "CanvasScaler"}],
        "children": [{"name": "Texts", "children": [{"name": "Progress", "components": [{"type": "Text"}]},
                                                    {"name": "Name", "components": [{"type": "Text"}]}]},
                     {"name": "Bar", "children": [{"name": "Fill"}]}]})");
    // The two wrong references do not fail the load. Paths can be looked up only once the objects
    // exist, so those faults surface in Instantiate.
    ASSERT_TRUE(r.Ok()) << r.error;
    engine::Scene scene;
    // The capture wraps only Instantiate, where the references are resolved and the bad ones are
    // logged. It ends before the first check, so that a failure message is not swallowed with the
    // log.
    testing::internal::CaptureStdout();
    engine::GameObject* root = scene.Instantiate(r.prefab);
    const std::string out = testing::internal::GetCapturedStdout();
    auto* c = root->GetComponent<MusicLoadingPanelCtrl>();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->m_Mask && c->m_ShowTop && c->m_PreLoad && c->m_AlwaysShow && c->NeedAdapt);
    EXPECT_EQ(c->ProgressBgRectWidth, 640);
    ASSERT_NE(c->ctrlCanvasScaler, nullptr);
    EXPECT_EQ(c->ctrlCanvasScaler->referenceResolution, engine::Vector2(720, 1280)) << "written when created";
    // The layout has no Canvas component, so there is nothing for this field to point at.
    EXPECT_EQ(c->ctrlCanvas, nullptr);
    EXPECT_EQ(c->ProgressNum, UIPath::Find(*root, "Texts/Progress")->GetComponent<engine::Text>());
    EXPECT_EQ(c->ProgressRect, UIPath::Find(*root, "Bar/Fill")->GetComponent<engine::RectTransform>());
    EXPECT_NE(c->MusciName, nullptr);
    EXPECT_EQ(c->SingerName, nullptr);
    EXPECT_EQ(c->BackBtn, nullptr);
    EXPECT_EQ(c->MusicIcon, nullptr) << "not named: stays empty, silently";
    EXPECT_NE(out.find("no object at 'Texts/Nowhere'"), std::string::npos) << out;
    EXPECT_NE(out.find("Name has no Button"), std::string::npos) << out;
}

// Each error is matched by a part of its text, so the wording around that part may change freely.
// The out-of-range case is 2^32, a whole number that a 32-bit integer cannot hold, while 1.5 fails
// earlier, for not being whole.
TEST(UICtrlLayout, FaultsNameTheField) {
    struct Case {
        const char* ctrl;
        const char* error;
    } cases[] = {
        {R"({"type": "LoadingPanelCtrl", "BackBtn": "B"})", "unknown field 'BackBtn'"},
        {R"({"type": "LoadingPanelCtrl", "ProgressBgRectWidth": 1.5})",
         "field 'ProgressBgRectWidth': expected a whole number"},
        {R"({"type": "LoadingPanelCtrl", "ProgressBgRectWidth": 4294967296})", "number out of range"},
        {R"({"type": "LoadingPanelCtrl", "ProgressNum": 3})", "field 'ProgressNum': expected the path"},
        {R"({"type": "UIBasePanelCtrl", "m_ReferenceResolution": [1024]})", "expected a list of 2 numbers"},
        {R"({"type": "UIBasePanelCtrl", "m_ShowTop": "yes"})", "field 'm_ShowTop': expected true or false"},
    };
    for (const Case& c : cases) {
        // Wraps one Ctrl in the smallest layout that can carry it, giving {"name": "P",
        // "components": [{...}]}, so the Ctrl's field is the only possible fault.
        engine::UiLayoutLoader::Result r =
            Load(std::string(R"({"name": "P", "components": [)") + c.ctrl + "]}");
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.ctrl << " gave: " << r.error;
        EXPECT_FALSE(r.prefab.IsValid());
    }
}

TEST(UIPath, FindsByNamesBelowTheRoot) {
    engine::Scene scene;
    engine::GameObject* root = scene.CreateGameObject("Root");
    engine::GameObject* a = scene.CreateGameObject("A", &root->GetTransform());
    engine::GameObject* b = scene.CreateGameObject("B", &a->GetTransform());
    // B is inactive before the first lookup, so every search that returns it also covers the
    // inactive case.
    b->SetActive(false);
    EXPECT_EQ(UIPath::Find(*root, ""), root);
    EXPECT_EQ(UIPath::Find(*root, "A/B"), b) << "inactive objects are found too";
    // Empty names between slashes are skipped: "A//B/" comes down to the steps A and B, just as ""
    // comes down to no step and gives the root.
    EXPECT_EQ(UIPath::Find(*root, "A//B/"), b);
    EXPECT_EQ(UIPath::Find(*root, "B"), nullptr) << "only direct children at each step";
    EXPECT_EQ(UIPath::Find(*root, "A/C"), nullptr);
}

}  // namespace
}  // namespace CarGame
