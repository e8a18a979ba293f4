// The panel manager over small test panels: stacking and sorting orders, show-top
// panels, closing top and non-top panels, one object per class, handlers released on
// close, the shared mask, pre-opening, close sequences, and templates that fail to load.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiAutomation.h"
#include "foundation/EventManager.h"
#include "game/camera/AdaptUICamera.h"
#include "ui/UiSceneFixture.h"
#include "ui/framework/UIBasePanelCtrl.h"

namespace CarGame {
namespace {

using uitest::TempFolder;
using uitest::UiScene;

// A panel that counts its own open steps and one event it listens to while open.
template <int N>
class TestPanel : public UIBasePanel {
public:
    // The name is also the template's file name: TestPanel<1> is loaded from
    // ui/TestPanel1.layout.json, which the fixture's Layout writes.
    explicit TestPanel(std::shared_ptr<UIOpenParameterBase> param) : UIBasePanel(Name(), std::move(param)) {}
    static std::string Name() { return "TestPanel" + std::to_string(N); }

    // Runs on every open, including a request for a panel that is already open, so opens counts
    // requests carried out and not panels created.
    void OnOpen(std::shared_ptr<UIOpenParameterBase> param) override {
        UIBasePanel::OnOpen(param);
        ++opens;
        lastParam = param;
        // A panel whose template failed still gets here when it is asked for again, and then it
        // has no Ctrl to hold the handler. With a Ctrl, AutoRelease ties the subscription to the
        // open period: closing drops it and the next open subscribes anew.
        if (mCtrlBase != nullptr)
            mCtrlBase->AutoRelease(
                EventManager::OnReviveNotify.Subscribe(Action<>::Bind(this, &TestPanel::OnRevive)));
    }
    void OnRevive() { ++notified; }

    int opens = 0;
    int notified = 0;
    std::shared_ptr<UIOpenParameterBase> lastParam;
};
using PanelA = TestPanel<1>;
using PanelB = TestPanel<2>;
using PanelC = TestPanel<3>;
using PanelD = TestPanel<4>;

// A panel whose close fades a value over 0.2 s before it hides.
class FadingPanel : public UIBasePanel {
public:
    explicit FadingPanel(std::shared_ptr<UIOpenParameterBase> param)
        : UIBasePanel(Name(), std::move(param)) {}
    // Borrows the layout of PanelD, because the fixture writes only TestPanel1 to TestPanel4. The
    // classes differ, so the manager would still keep them as two panels.
    static std::string Name() { return "TestPanel4"; }
    // The appended tween is what makes the close take time. Without one, as in TestPanel, Close
    // hides the panel before it returns.
    void InitCloseTween() override {
        UIBasePanel::InitCloseTween();
        engine::TweenManager* tweens = GameScene::Get()->GetService<engine::TweenManager>();
        AppendCloseTween(tweens->To<float>(
            &fade, [this] { return fade; }, [this](float v) { fade = v; }, 1.0f, 0.2f));
    }
    float fade = 0.0f;
};

struct MarkParam : UIOpenParameterBase {
    int mark = 0;
};

// A full-screen panel with one button; ctrlFields are extra keys of its Ctrl.
std::string PanelLayout(const std::string& name, const std::string& ctrlFields = "") {
    // ctrlFields is pasted straight after the Ctrl's type, so a non-empty value must begin with a
    // comma: ', "m_Mask": true' gives {"type": "UIBasePanelCtrl", "m_Mask": true}. The button's
    // name is built from the panel's, as in TestPanel1Button, so that a test can click the button
    // of one particular panel.
    return R"({"name": ")" + name + R"(", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Canvas", "renderMode": "ScreenSpaceOverlay"},
        {"type": "CanvasScaler", "referenceResolution": [1024, 2048]},
        {"type": "UIBasePanelCtrl")" +
           ctrlFields + R"(}],
      "children": [{"name": ")" +
           name + R"(Button", "components": [{"type": "RectTransform", "sizeDelta": [300, 120]},
                                              {"type": "Image"}, {"type": "Button"}]}]})";
}

class UIManagerTest : public ::testing::Test {
protected:
    // The layouts are written before the scene is built, but a template is read only when its
    // panel is first opened. A test may therefore call Layout again to change a panel's flags, as
    // long as it does so before opening that panel.
    void SetUp() override {
        for (int n = 1; n <= 4; ++n) Layout(n);
        ui = std::make_unique<UiScene>(folder.Path().string());
        mgr = ui->manager;
    }
    // Takes the scene down while its assets folder still exists. mgr points into that scene and
    // must not be used afterwards.
    void TearDown() override { ui.reset(); }

    void Layout(int n, const std::string& ctrlFields = "") {
        const std::string name = "TestPanel" + std::to_string(n);
        folder.Write("ui/" + name + ".layout.json", PanelLayout(name, ctrlFields));
    }
    template <class T>
    T* Open(std::shared_ptr<UIOpenParameterBase> param = nullptr) {
        // Waits for the panel's root, not for the panel to be open: a panel parked by a pre-open
        // request has a root too. The check is an EXPECT because gtest's ASSERT macros cannot be
        // used in a function that returns a value.
        T* panel = mgr->OpenPanel<T>(std::move(param));
        EXPECT_TRUE(ui->RunUntilLoaded(panel)) << T::Name() << " never loaded";
        return panel;
    }
    std::vector<UIBasePanel*> Stack() const { return UIManager::GetPanelStack(); }
    // All panels share one mask object, which is moved from parent to parent, so its parent tells
    // which panel holds it now.
    engine::Transform* MaskParent() const { return mgr->m_Mask->GetTransform().GetParent(); }

    TempFolder folder;
    std::unique_ptr<UiScene> ui;
    UIManager* mgr = nullptr;
};

TEST_F(UIManagerTest, StackedPanelsSortFiveApartAndShowOnTheVisibleRoot) {
    PanelA* a = Open<PanelA>();
    PanelB* b = Open<PanelB>();
    PanelC* c = Open<PanelC>();
    EXPECT_EQ(a->SortingOrder(), 0);
    EXPECT_EQ(b->SortingOrder(), 5);
    EXPECT_EQ(c->SortingOrder(), 10);
    // The stack lists the bottom panel first, so the last entry is the top one.
    EXPECT_EQ(Stack(), (std::vector<UIBasePanel*>{a, b, c}));
    EXPECT_EQ(mgr->GetTopPanel(), c);
    // Five above the top panel's order of 10. With an empty stack the same call gives 0.
    EXPECT_EQ(mgr->GetPlayerIndex(), 15);

    // The casts give the list one element type, which cannot be deduced from a PanelA* and a
    // PanelB*.
    for (UIBasePanel* p : {static_cast<UIBasePanel*>(a), static_cast<UIBasePanel*>(b)}) {
        EXPECT_TRUE(mgr->IsOpen(p));
        EXPECT_EQ(p->mPanelRoot->GetName(), p->mUiname);
        EXPECT_EQ(p->transform()->GetParent(), mgr->m_2DUIRoot);
        EXPECT_EQ(p->mPanelRoot->GetLayer(), engine::Layers::NameToLayer("UI2D"));
        EXPECT_TRUE(p->mPanelRoot->ActiveInHierarchy());
    }
    // The template asked for an overlay canvas: initialisation makes every panel draw
    // through the UI camera on the "UI" sorting layer.
    const engine::Canvas* canvas = a->mCtrlBase->ctrlCanvas;
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->renderMode, engine::RenderMode::ScreenSpaceCamera);
    ASSERT_NE(mgr->GetCamera(), nullptr);
    EXPECT_EQ(canvas->worldCamera, mgr->GetCamera());
    EXPECT_TRUE(mgr->GetCamera()->DrawsLayer(engine::Layers::NameToLayer("UI2D")));
    // Closed panels are moved to the DisUI layer, so the UI camera leaves them out even apart from
    // their being inactive.
    EXPECT_FALSE(mgr->GetCamera()->DrawsLayer(engine::Layers::NameToLayer("DisUI")));
    EXPECT_TRUE(canvas->overrideSorting);
    EXPECT_FALSE(canvas->pixelPerfect);
    EXPECT_EQ(canvas->sortingLayerName, "UI");
    EXPECT_FLOAT_EQ(canvas->planeDistance, 5.0f);
}

// A panel that asks to be fitted gets the fitting component on its root: on a screen
// wider than the design its canvas matches the height, so the whole design height shows;
// a panel that does not ask keeps its template's scaler.
TEST_F(UIManagerTest, APanelThatNeedsAdaptingIsFittedToTheScreen) {
    Layout(1, R"(, "NeedAdapt": true)");
    // 600x800 has a ratio of 0.75 against the design's 1024 / 2048 = 0.5, so this screen is the
    // wider one. Matching the width would scale by 600 / 1024 = 0.586 and need 1200 pixels of
    // height where there are 800; matching the height scales by 800 / 2048 = 0.39 and fits.
    ui->Scene().GetScreen().SetSize(600, 800);
    PanelA* fitted = Open<PanelA>();
    PanelB* plain = Open<PanelB>();
    ASSERT_NE(fitted->mPanelRoot->GetComponent<AdaptUICamera>(), nullptr);
    EXPECT_FLOAT_EQ(fitted->mCtrlBase->ctrlCanvasScaler->matchWidthOrHeight, AdaptUICamera::kMatchHeight);
    EXPECT_NEAR(fitted->mCtrlBase->ctrlCanvasScaler->GetScaleFactor(), 800.0f / 2048.0f, 1e-5f);
    EXPECT_EQ(plain->mPanelRoot->GetComponent<AdaptUICamera>(), nullptr);
    // The template sets no match value, so the scaler keeps its default of 0, which matches the
    // width.
    EXPECT_FLOAT_EQ(plain->mCtrlBase->ctrlCanvasScaler->matchWidthOrHeight, 0.0f);
}

TEST_F(UIManagerTest, ShowTopPanelDrawsAt999OffTheStack) {
    Layout(2, R"(, "m_ShowTop": true)");
    PanelA* a = Open<PanelA>();
    PanelB* top = Open<PanelB>();
    EXPECT_EQ(top->SortingOrder(), 999);
    EXPECT_TRUE(mgr->IsOpen(top));
    EXPECT_EQ(Stack(), (std::vector<UIBasePanel*>{a}));
    // The stack's top is a, at 0, so c gets 0 + 5. Counting from the show-top panel would have
    // given 1004.
    PanelC* c = Open<PanelC>();
    EXPECT_EQ(c->SortingOrder(), 5) << "computed from the stack's top, not the show-top panel";
    top->Close();
    EXPECT_EQ(Stack(), (std::vector<UIBasePanel*>{a, c}));
}

TEST_F(UIManagerTest, ClosingTheTopPopsItAndClosingAnotherLeavesTheStack) {
    PanelA* a = Open<PanelA>();
    PanelB* b = Open<PanelB>();
    // Close pops the stack only when the panel is on top. Here b is on top, so a is hidden and
    // moved away while its entry stays.
    a->Close();
    EXPECT_FALSE(mgr->IsOpen(a));
    EXPECT_EQ(Stack(), (std::vector<UIBasePanel*>{a, b}))
        << "a stays stacked until a later close finds it on top";
    EXPECT_EQ(a->transform()->GetParent(), mgr->m_DisUIRoot);
    EXPECT_EQ(a->mPanelRoot->GetLayer(), engine::Layers::NameToLayer("DisUI"));
    EXPECT_FALSE(a->mPanelRoot->ActiveSelf());

    b->Close();
    // One close pops one entry at most. The closed panel a is now on top, but it is not swept out
    // along with b.
    EXPECT_EQ(Stack(), (std::vector<UIBasePanel*>{a}));
    PanelC* c = Open<PanelC>();
    EXPECT_EQ(c->SortingOrder(), 5) << "above the closed panel still stacked";
    // Closing a once more still changes nothing, because c now lies above it.
    a->Close();
    EXPECT_EQ(Stack(), (std::vector<UIBasePanel*>{a, c}));
    c->Close();
    // With c popped, a is finally on top, and this repeated close removes its entry.
    a->Close();
    EXPECT_TRUE(Stack().empty());
    EXPECT_EQ(mgr->GetTopPanel(), nullptr);
    EXPECT_EQ(mgr->GetPlayerIndex(), 0);
}

TEST_F(UIManagerTest, OneObjectPerClassReopenedWithItsOwnStepsOnly) {
    auto first = std::make_shared<MarkParam>();
    first->mark = 1;
    // Calls the manager directly instead of the Open helper, which would run frames and hide the
    // state before the template arrives.
    PanelA* a = mgr->OpenPanel<PanelA>(first);
    EXPECT_EQ(mgr->GetPanel<PanelA>(), a) << "registered before its template arrives";
    EXPECT_FALSE(mgr->IsOpen(a));
    EXPECT_EQ(mgr->GetPanel<PanelB>(), nullptr);
    ASSERT_TRUE(ui->RunUntilLoaded(a));
    EXPECT_EQ(a->opens, 1);
    EXPECT_EQ(a->lastParam, first) << "the arrival opens with the constructor's parameter";

    auto second = std::make_shared<MarkParam>();
    // The template is already there, so the request takes effect inside the call and no frames
    // have to run before the checks.
    EXPECT_EQ(mgr->OpenPanel<PanelA>(second), a);
    EXPECT_EQ(UIManager::GetPanelCount(), 1u);
    EXPECT_EQ(a->opens, 2) << "the panel's own steps run again";
    EXPECT_EQ(a->lastParam, second);
    EXPECT_EQ(Stack(), (std::vector<UIBasePanel*>{a})) << "no second push";
    EXPECT_EQ(a->SortingOrder(), 0) << "no new sorting order";

    a->Close();
    EXPECT_EQ(mgr->OpenPanel<PanelA>(), a);
    EXPECT_TRUE(mgr->IsOpen(a));
    EXPECT_EQ(a->opens, 3);
}

TEST_F(UIManagerTest, ClosedPanelNoLongerHearsItsEvents) {
    PanelA* a = Open<PanelA>();
    EventManager::OnReviveNotify.BroadCastEvent();
    EXPECT_EQ(a->notified, 1);
    a->Close();
    EXPECT_FALSE(mgr->IsOpen(a));
    EventManager::OnReviveNotify.BroadCastEvent();
    EXPECT_EQ(a->notified, 1);
    // Reopening a loaded panel completes at once, so the broadcast on the next line already finds
    // the new subscription.
    mgr->OpenPanel<PanelA>();
    EventManager::OnReviveNotify.BroadCastEvent();
    EXPECT_EQ(a->notified, 2) << "registered once again, not twice";
}

TEST_F(UIManagerTest, CloseCallbackRunsOnceThePanelIsHiddenAndReleased) {
    PanelA* a = Open<PanelA>();
    bool ran = false;
    // No tween has been added to this panel's close, so the callback runs inside Close. By then
    // the panel is hidden and its handlers are gone, which is why the broadcast made from the
    // callback leaves notified at 0.
    a->Close([&] {
        ran = true;
        EXPECT_FALSE(mgr->IsOpen(a));
        EXPECT_FALSE(a->mPanelRoot->ActiveSelf());
        EventManager::OnReviveNotify.BroadCastEvent();
        EXPECT_EQ(a->notified, 0);
    });
    EXPECT_TRUE(ran);
}

TEST_F(UIManagerTest, AlwaysShownPanelIgnoresCloseAndItsCallback) {
    Layout(1, R"(, "m_AlwaysShow": true)");
    PanelA* a = Open<PanelA>();
    bool ran = false;
    // For an always-shown panel Close does nothing at all: no pop, no hiding and no callback. A
    // caller must not rely on the callback to continue.
    a->Close([&] { ran = true; });
    EXPECT_FALSE(ran);
    EXPECT_TRUE(mgr->IsOpen(a));
    EXPECT_EQ(Stack(), (std::vector<UIBasePanel*>{a}));
}

TEST_F(UIManagerTest, MaskFollowsTheLastMaskedPanelAndReturnsOnlyToAnAlwaysShownMaskedTop) {
    Layout(1, R"(, "m_Mask": true, "m_AlwaysShow": true)");
    Layout(2, R"(, "m_Mask": true)");
    Layout(3, R"(, "m_Mask": true)");
    PanelA* home = Open<PanelA>();
    EXPECT_EQ(MaskParent(), home->transform());
    // Siblings draw in order, so the mask has to be the first child. Placed after the button, it
    // would cover the button and take its clicks.
    EXPECT_EQ(home->transform()->GetChild(0), &mgr->m_Mask->GetTransform()) << "behind the panel's content";
    const engine::RectTransform* rect = mgr->m_Mask->GetRectTransform();
    // Anchors from (0, 0) to (1, 1) with no extra size make the mask fill whichever panel it is
    // moved to.
    EXPECT_EQ(rect->anchorMin, engine::Vector2(0, 0));
    EXPECT_EQ(rect->anchorMax, engine::Vector2(1, 1));
    EXPECT_EQ(rect->sizeDelta, engine::Vector2(0, 0));
    // The masked panel's own button is still reachable above the mask.
    EXPECT_TRUE(engine::UiAutomation::ClickByName(ui->Scene(), "TestPanel1Button"));

    PanelB* dialog = Open<PanelB>();
    EXPECT_EQ(MaskParent(), dialog->transform());
    // The dialog sorts at 5, above home at 0, and its mask fills the screen, so home's button is
    // found but cannot be pressed.
    engine::UiAutomation::ClickResult covered =
        engine::UiAutomation::ClickByName(ui->Scene(), "TestPanel1Button");
    EXPECT_FALSE(covered);
    EXPECT_NE(covered.message.find("covered"), std::string::npos) << covered.message;

    dialog->Close();
    EXPECT_EQ(MaskParent(), home->transform()) << "the new top shows always and is masked";

    PanelC* other = Open<PanelC>();
    PanelD* plain = Open<PanelD>();
    EXPECT_EQ(MaskParent(), other->transform()) << "an unmasked panel leaves the mask where it is";
    // The mask is already with other and stays there, since other is masked but not always shown
    // and so does not claim it on becoming the top.
    plain->Close();
    // Now home is the new top and has both flags, so it takes the mask back.
    other->Close();
    EXPECT_EQ(MaskParent(), home->transform());
}

TEST_F(UIManagerTest, MaskStaysWithAClosedPanelWhenTheNewTopIsNotAlwaysShown) {
    Layout(1, R"(, "m_Mask": true)");
    Layout(2, R"(, "m_Mask": true)");
    PanelA* a = Open<PanelA>();
    PanelB* b = Open<PanelB>();
    b->Close();
    // The new top, a, is masked but lacks m_AlwaysShow, and closing b gives the mask back only to
    // a panel with both flags.
    EXPECT_EQ(MaskParent(), b->transform()) << "hidden with the closed panel";
    EXPECT_FALSE(mgr->m_Mask->GetGameObject().ActiveInHierarchy());
    // The mask is inactive along with b, so nothing covers the button although a has no mask of
    // its own at this point.
    EXPECT_TRUE(engine::UiAutomation::ClickByName(ui->Scene(), "TestPanel1Button"));
    a->Close();
    mgr->OpenPanel<PanelA>();
    EXPECT_EQ(MaskParent(), a->transform()) << "reopening a masked panel takes the mask again";
}

TEST_F(UIManagerTest, PreLoadedPanelIsParkedHiddenThenOpensOnTheNextRequest) {
    Layout(1, R"(, "m_PreLoad": true)");
    int parked = 0;
    // m_PreLoad is part of the template, so whether the panel is parked or opened is settled only
    // when the template arrives.
    PanelA* a = mgr->PreOpenPanel<PanelA>([&] { ++parked; });
    ASSERT_TRUE(ui->RunUntilLoaded(a));
    EXPECT_EQ(parked, 1);
    EXPECT_TRUE(a->mIsPreOpen);
    EXPECT_EQ(a->opens, 0);
    EXPECT_FALSE(mgr->IsOpen(a));
    EXPECT_FALSE(a->mPanelRoot->ActiveSelf());
    EXPECT_EQ(a->transform()->GetParent(), mgr->m_DisUIRoot);
    EXPECT_TRUE(Stack().empty());

    // A second pre-open request acts as a plain open once the panel exists, and its callback is
    // never called.
    EXPECT_EQ(mgr->PreOpenPanel<PanelA>([&] { ++parked; }), a);
    EXPECT_EQ(parked, 1) << "an existing panel is opened, not parked again";
    EXPECT_TRUE(mgr->IsOpen(a));
    EXPECT_EQ(a->opens, 1);

    // Without the flag a pre-open request opens at once and its callback is dropped.
    PanelB* b = mgr->PreOpenPanel<PanelB>([&] { ++parked; });
    ASSERT_TRUE(ui->RunUntilLoaded(b));
    EXPECT_TRUE(mgr->IsOpen(b));
    EXPECT_EQ(parked, 1);
    // The unused callback is cleared as well, so it cannot run at some later open.
    EXPECT_FALSE(b->PreOpenAction);
}

TEST_F(UIManagerTest, CloseSequenceWithATweenHidesThePanelWhenItEnds) {
    FadingPanel* p = Open<FadingPanel>();
    ASSERT_TRUE(mgr->IsOpen(p));
    bool ran = false;
    bool openInCallback = false;
    // The lambda refers to locals of the test, so the frames that finish the sequence must run
    // before the test returns.
    p->Close([&] {
        ran = true;
        openInCallback = mgr->IsOpen(p);
    });
    EXPECT_TRUE(p->m_CustomCloseSequence);
    EXPECT_FALSE(ran) << "waits for the sequence";
    // Close does its work in two parts: the pop and the move to the hidden root happen at once,
    // while hiding the panel and calling back wait for the sequence. Another panel can thus be
    // stacked while this one is still fading.
    EXPECT_TRUE(Stack().empty()) << "popped at once";
    EXPECT_TRUE(mgr->IsOpen(p)) << "still showing while it fades";
    EXPECT_EQ(p->transform()->GetParent(), mgr->m_DisUIRoot);

    // 25 frames are 0.5 s, well past the 10 frames that a 0.2 s tween needs.
    ui->Run(uitest::kFramesPerSecond / 2);  // the tween lasts 0.2 s
    EXPECT_TRUE(ran);
    // This is the reverse of a close without a tween, where the panel is already hidden when the
    // callback runs.
    EXPECT_TRUE(openInCallback) << "the callback comes first, then the panel is hidden";
    EXPECT_FLOAT_EQ(p->fade, 1.0f);
    EXPECT_FALSE(mgr->IsOpen(p));
    EXPECT_FALSE(p->mPanelRoot->ActiveSelf());

    // Every close gets a fresh sequence with a fresh tween.
    mgr->OpenPanel<FadingPanel>();
    // The first close left fade at 1. Unless it goes back to 0, the last check would pass even if
    // no new tween had run.
    p->fade = 0.0f;
    ran = false;
    p->Close([&] { ran = true; });
    ui->Run(uitest::kFramesPerSecond / 2);
    EXPECT_TRUE(ran);
    EXPECT_FLOAT_EQ(p->fade, 1.0f);
}

TEST_F(UIManagerTest, TemplatesThatCannotBeLoadedLeaveThePanelWithoutARoot) {
    struct Case {
        const char* what;
        std::string text;  // empty: no file at all
    } cases[] = {
        {"missing file", ""},
        {"broken JSON", R"({"name": "TestPanel1", "components": [)"},
        {"no panel Ctrl", R"({"name": "TestPanel1", "components": [{"type": "Canvas"}]})"},
        {"unknown Ctrl field",
         R"({"name": "TestPanel1", "components": [{"type": "UIBasePanelCtrl", "m_Maks": true}]})"},
        {"mistyped Ctrl flag",
         R"({"name": "TestPanel1", "components": [{"type": "UIBasePanelCtrl", "m_Mask": 1}]})"},
    };
    // Only one scene can be installed in GameScene at a time, and destroying a UiScene uninstalls
    // whichever is there, so the fixture's scene has to go before the first case builds its own.
    // From here on mgr is dangling, and the cases use scene->manager.
    ui.reset();  // each case runs in a fresh scene of its own
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp has written a good TestPanel1 layout, which would otherwise make the missing-file
        // case load. Removing a file that is already gone is not an error.
        uitest::fs::remove(folder.Path() / "ui" / "TestPanel1.layout.json");
        if (!c.text.empty()) folder.Write("ui/TestPanel1.layout.json", c.text);
        auto scene = std::make_unique<UiScene>(folder.Path().string());
        testing::internal::CaptureStdout();
        PanelA* a = scene->manager->OpenPanel<PanelA>();
        // Runs a fixed number of frames, because the panel never gets the root that RunUntilLoaded
        // waits for.
        scene->Run(5);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find("TestPanel1界面加载失败"), std::string::npos) << out;
        EXPECT_EQ(scene->manager->GetPanel<PanelA>(), a);
        EXPECT_EQ(a->mPanelRoot, nullptr);
        EXPECT_EQ(scene->Scene().FindIncludingInactive("TestPanel1"), nullptr)
            << "nothing half-built is left";
        // Asking again reuses the panel object and skips the base steps.
        EXPECT_EQ(scene->manager->OpenPanel<PanelA>(), a);
        EXPECT_FALSE(scene->manager->IsOpen(a));
        // Two requests but one open: the failed arrival did not run OnOpen, and only the second
        // request did.
        EXPECT_EQ(a->opens, 1);
        // Closing must also work for a panel that has no root and was never put on the stack.
        a->Close();
        EXPECT_TRUE(UIManager::GetPanelStack().empty());
    }
}

TEST_F(UIManagerTest, OpenByNameReachesRegisteredPanelsAndReportsOthers) {
    // Registration ties the name to the class, so opening by name creates the same single object
    // that GetPanel<PanelA> finds.
    mgr->RegisterPanelType<PanelA>(PanelA::Name());
    UIBasePanel* a = mgr->OpenPanelByName(PanelA::Name());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, mgr->GetPanel<PanelA>());
    testing::internal::CaptureStdout();
    // A name that was never registered gives null straight away, with the same kind of message as
    // a template that fails to load, so no frames need to run.
    EXPECT_EQ(mgr->OpenPanelByName("NoSuchPanel"), nullptr);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("NoSuchPanel界面加载失败"), std::string::npos) << out;
}

}  // namespace
}  // namespace CarGame
