/*
 * Runs a panel's life from template load through open and close to reuse. The constructor starts
 * the load; OnPanelLoadComplete makes the root and binds the Ctrl, then OnOpen shows the panel or
 * PreOnOpen parks it under the hidden root. Close takes the panel off the manager's stack, lets
 * OnPreClose prepare a close sequence, and hides and resets the panel either at once or when that
 * sequence completes. Root and Ctrl stay set after a close, so OnOpen can run again without
 * another load.
 */
#include "ui/framework/UIBasePanel.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "foundation/GameScene.h"
#include "foundation/ResourceMgr.h"
#include "foundation/Tools.h"
#include "game/camera/AdaptUICamera.h"
#include "ui/framework/UIBasePanelCtrl.h"
#include "ui/framework/UIConst.h"
#include "ui/framework/UIManager.h"

namespace CarGame {

namespace {
constexpr float kPlaneDistance = 5.0f;

// The layer of that name; the default layer when the scene set-up named none so.
int LayerNamed(const char* name) {
    const int layer = engine::Layers::NameToLayer(name);
    return layer < 0 ? 0 : layer;
}
}  // namespace

UIBasePanel::UIBasePanel(std::string UIName, std::shared_ptr<UIOpenParameterBase> param)
    : mUiname(std::move(UIName)), mOpenParam(std::move(param)) {
    IResourceMgr* loader = ResourceMgr::GetManager(LoadType::Resource);
    if (loader == nullptr) {
        LogLoadFailed();
        return;
    }
    // The answer may come after the panel is gone. The success callback therefore tests a weak
    // token before using this, and the failure callback works from its own copy of the name.
    std::weak_ptr<int> alive = m_LifeToken;
    const std::string name = mUiname;
    loader->LoadAsset<const engine::Prefab>(
        TemplateAddress(mUiname),
        [this, alive](std::shared_ptr<const engine::Prefab> prefab) {
            if (alive.expired()) return;
            OnPanelLoadComplete(*prefab);
        },
        false, [name] { Tools::Debug(GlobalEnum::DebugColor::Red, name + "界面加载失败"); });
}

UIBasePanel::~UIBasePanel() {
    // Nothing of a panel that is gone may run from a tween.
    m_OpenSequence.Kill();
    m_CloseSequence.Kill();
}

std::string UIBasePanel::TemplateAddress(const std::string& UIName) {
    return std::string(UIConst::PanelTemplateFolder) + UIName;
}

void UIBasePanel::LogLoadFailed() const {
    Tools::Debug(GlobalEnum::DebugColor::Red, mUiname + "界面加载失败");
}

engine::Transform* UIBasePanel::transform() const {
    return mPanelRoot == nullptr ? nullptr : &mPanelRoot->GetTransform();
}

int UIBasePanel::SortingOrder() const {
    if (mCtrlBase == nullptr || mCtrlBase->ctrlCanvas == nullptr) return 0;
    return mCtrlBase->ctrlCanvas->sortingOrder;
}

UIManager* UIBasePanel::m_UIMgr() const {
    return UIManager::Instance();
}

engine::TweenManager* UIBasePanel::Tweens() const {
    engine::Scene* scene = GameScene::Get();
    return scene == nullptr ? nullptr : scene->GetService<engine::TweenManager>();
}

void UIBasePanel::OnPanelLoadComplete(const engine::Prefab& prefab) {
    engine::Scene* scene = GameScene::Get();
    UIManager* mgr = m_UIMgr();
    // A second arrival finds mPanelRoot set and is dropped, so a panel does not get two roots.
    if (scene == nullptr || mPanelRoot != nullptr) return;
    engine::GameObject* root = scene->Instantiate(
        prefab, mgr == nullptr ? nullptr : mgr->GetRootByType(GlobalEnum::CanvasType::UI2D));
    if (root == nullptr) {
        LogLoadFailed();
        return;
    }
    UIBasePanelCtrl* ctrl = root->GetComponent<UIBasePanelCtrl>();
    if (ctrl == nullptr) {
        Tools::Debug(GlobalEnum::DebugColor::Yellow,
                     mUiname + ": the template has no panel Ctrl on its root");
        LogLoadFailed();
        // mPanelRoot is still null here, so the half-made root leaves no pointer behind and a
        // later OnOpen returns at once.
        scene->Destroy(root);
        return;
    }
    // Awake binds too, but binding here makes sure the canvas and references are in place before
    // OnInit and OnOpen use them, whether or not Awake has run. The second call does nothing.
    ctrl->Bind();
    mPanelRoot = root;
    mCtrlBase = ctrl;
    root->SetName(mUiname);
    // Not open until OnOpen says so, whatever layer the template gave its root.
    root->SetLayer(LayerNamed("DisUI"));
    OnInit();

    // Only a panel with m_PreLoad set and mIsPreOpen still false is parked. In the other cases it
    // opens now, and a waiting PreOpenAction is dropped without being called.
    if (!mCtrlBase->m_PreLoad || mIsPreOpen) {
        OnOpen(mOpenParam);
        PreOpenAction = nullptr;
    } else {
        PreOnOpen();
        if (PreOpenAction) {
            // Moved out and cleared before the call, so an action that stores a new PreOpenAction
            // does not have it wiped afterwards.
            std::function<void()> action = std::move(PreOpenAction);
            PreOpenAction = nullptr;
            action();
        }
    }
}

void UIBasePanel::OnInit() {
    if (mCtrlBase == nullptr) return;
    if (engine::Canvas* canvas = mCtrlBase->ctrlCanvas) {
        canvas->renderMode = engine::RenderMode::ScreenSpaceCamera;
        UIManager* mgr = m_UIMgr();
        canvas->worldCamera = mgr == nullptr ? nullptr : mgr->GetCamera();
        canvas->pixelPerfect = false;
        canvas->overrideSorting = true;
        canvas->sortingLayerName = std::string(UIConst::UISortingLayer);
        canvas->planeDistance = kPlaneDistance;
    }
    // The lookup keeps a template that already carries the component from getting a second one.
    if (mCtrlBase->NeedAdapt && mPanelRoot->GetComponent<AdaptUICamera>() == nullptr)
        mPanelRoot->AddComponent<AdaptUICamera>();
}

void UIBasePanel::OnOpen(std::shared_ptr<UIOpenParameterBase> param) {
    (void)param;
    UIManager* mgr = m_UIMgr();
    // The open check stops a repeated call from pushing the panel onto the stack twice.
    if (mPanelRoot == nullptr || mgr == nullptr || mgr->IsOpen(this)) return;
    engine::Canvas* canvas = mCtrlBase->ctrlCanvas;
    if (mCtrlBase->m_ShowTop) {
        if (canvas != nullptr) canvas->sortingOrder = UIManager::kShowTopSortingOrder;
    } else {
        // Asked for before PushPanel, so the order is worked out while this panel is not yet on
        // the stack. The push happens even when there is no canvas to receive the order.
        const int order = mgr->GetPlayerIndex();
        if (canvas != nullptr) canvas->sortingOrder = order;
        mgr->PushPanel(this);
    }
    mPanelRoot->SetActive(true);
    mPanelRoot->SetLayer(LayerNamed("UI2D"));
    engine::Transform& t = mPanelRoot->GetTransform();
    t.SetParent(mgr->GetRootByType(GlobalEnum::CanvasType::UI2D), true);
    // The local pose is set after the parent change because it is relative to the new parent.
    t.SetLocalPosition(engine::Vector3::Zero());
    t.SetLocalScale(engine::Vector3::One());
    t.SetLocalRotation(engine::Quaternion::Identity());
    if (mCtrlBase->m_Mask) mgr->SetMask(&t);
    // Content goes back to its initial look before the new open sequence is made. An override that
    // calls this method first can then add its tweens to an empty, paused sequence, and has to
    // play it itself.
    ResetPanel();
    InitOpenTween();
}

void UIBasePanel::PreOnOpen() {
    mIsPreOpen = true;
    UIManager* mgr = m_UIMgr();
    if (mPanelRoot != nullptr && mgr != nullptr)
        mPanelRoot->GetTransform().SetParent(mgr->GetRootByType(GlobalEnum::CanvasType::DisUI), true);
    DisableLayer();
}

void UIBasePanel::DisableLayer() {
    if (mPanelRoot == nullptr) return;
    mPanelRoot->SetLayer(LayerNamed("DisUI"));
    UIManager* mgr = m_UIMgr();
    SetParent(mPanelRoot->GetTransform(),
              mgr == nullptr ? nullptr : mgr->GetRootByType(GlobalEnum::CanvasType::DisUI));
    // Disabled releases the listeners and makes the root inactive. OnOpen reverses only the
    // second, so a panel has to register its listeners again at each open.
    if (mCtrlBase != nullptr) mCtrlBase->Disabled();
}

void UIBasePanel::ResetPanel() {}

engine::Sequence UIBasePanel::NewPausedSequence() {
    engine::TweenManager* tweens = Tweens();
    if (tweens == nullptr) return {};
    engine::Sequence s = tweens->CreateSequence(this);
    // Paused so that it does not start before the panel has added its tweens. Auto-kill ends it on
    // completion, which is why each open and close makes a new one.
    s.SetAutoKill(true).Pause();
    return s;
}

void UIBasePanel::InitOpenTween() {
    // The replaced sequence was never played; drop it rather than leave it waiting.
    m_OpenSequence.Kill();
    m_OpenSequence = NewPausedSequence();
}

void UIBasePanel::InitCloseTween() {
    m_CloseSequence.Kill();
    m_CloseSequence = NewPausedSequence();
}

engine::Sequence UIBasePanel::AppendOpenTween(const engine::Tween& tween) {
    m_OpenSequence.Join(tween);
    return m_OpenSequence;
}

engine::Sequence UIBasePanel::JoinOpenTween(const engine::Tween& tween) {
    m_OpenSequence.Join(tween);
    return m_OpenSequence;
}

// Close replaces the close sequence through OnPreClose, so tweens belong in an override of that
// method, after its base call. Those added earlier are lost with the killed sequence.
engine::Sequence UIBasePanel::AppendCloseTween(const engine::Tween& tween) {
    m_CloseSequence.Join(tween);
    m_CustomCloseSequence = true;
    return m_CloseSequence;
}

void UIBasePanel::SetParent(engine::Transform& t, engine::Transform* parent) {
    Tools::SetParent(t, parent);
}

void UIBasePanel::OnPreClose() {
    InitCloseTween();
    UIManager* mgr = m_UIMgr();
    if (mgr == nullptr) return;
    // Close has already popped this panel, so the top is what remains: with B stacked over an
    // always shown, masked A, closing B moves the mask back to A.
    UIBasePanel* top = mgr->GetTopPanel();
    if (top != nullptr && top->mCtrlBase != nullptr && top->mCtrlBase->m_AlwaysShow && top->mCtrlBase->m_Mask)
        mgr->SetMask(top->transform());
}

void UIBasePanel::Close(std::function<void()> callBack) {
    // Returns before any step, so callBack is not called either.
    if (mCtrlBase != nullptr && mCtrlBase->m_AlwaysShow) return;
    UIManager* mgr = m_UIMgr();
    if (mgr != nullptr) mgr->PopPanel(this);
    OnPreClose();
    if (mPanelRoot != nullptr && mgr != nullptr)
        mPanelRoot->GetTransform().SetParent(mgr->GetRootByType(GlobalEnum::CanvasType::DisUI), true);
    // Without a joined tween the sequence is not played and its completion would never come, so
    // the closing steps then run directly below.
    if (m_CustomCloseSequence && m_CloseSequence.IsActive()) {
        // The raw this relies on the destructor killing the sequence before the panel goes away.
        m_CloseSequence.OnComplete([this, callBack = std::move(callBack)] {
            if (callBack) callBack();
            DisableLayer();
            ResetPanel();
        });
        m_CloseSequence.Play();
        return;
    }
    DisableLayer();
    ResetPanel();
    if (callBack) callBack();
}

}  // namespace CarGame
