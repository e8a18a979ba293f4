// Base of every managed screen: the logic object of a panel (not a scene object) that
// loads its template once, opens it on the visible UI root stacked above the panels
// already shown, and closes it to the hidden root, keeping it for reuse.
//
// Life: constructed (template loading, no root) -> loaded (root made) -> open (root
// active, layer "UI2D", under the visible root, usually stacked) <-> closed (root
// inactive, layer "DisUI", under the hidden root, event handlers released).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "ui/framework/UIOpenParameterBase.h"

namespace engine {
class GameObject;
class Transform;
class TweenManager;
struct Prefab;
}  // namespace engine

namespace CarGame {

class UIBasePanelCtrl;
class UIManager;

class UIBasePanel {
public:
    // Stores the name and parameter and starts loading the template "ui/<UIName>".
    UIBasePanel(std::string UIName, std::shared_ptr<UIOpenParameterBase> param);
    virtual ~UIBasePanel();
    UIBasePanel(const UIBasePanel&) = delete;
    UIBasePanel& operator=(const UIBasePanel&) = delete;

    // Open animation holder, replaced at every open; never played by the base.
    engine::Sequence m_OpenSequence;
    // Close animation holder, replaced at every close; played by Close once it has a tween.
    engine::Sequence m_CloseSequence;
    bool m_CustomCloseSequence = false;
    // Made from the template; null until it has loaded (or when it failed to).
    engine::GameObject* mPanelRoot = nullptr;
    UIBasePanelCtrl* mCtrlBase = nullptr;
    // The panel name: the template's name and the root object's name.
    std::string mUiname;
    // The parameter the panel object was constructed with.
    std::shared_ptr<UIOpenParameterBase> mOpenParam;
    bool mIsPreOpen = false;
    // Called once the template of a pre-open request has loaded and been parked.
    std::function<void()> PreOpenAction;

    // The root's transform, or null before the template has loaded.
    engine::Transform* transform() const;
    // The Ctrl canvas's sorting order (0 without one); effects and sub-canvases go above it.
    int SortingOrder() const;
    UIManager* m_UIMgr() const;
    // The template's address: the panel folder followed by the name.
    static std::string TemplateAddress(const std::string& UIName);

    // Once, right after the root was made: the Ctrl canvas renders through the UI camera.
    virtual void OnInit();
    // Shows the panel on top; skipped when the root is missing or the panel is open. A
    // panel's override calls this first, then its own steps every time.
    virtual void OnOpen(std::shared_ptr<UIOpenParameterBase> param);
    // Parks a pre-loaded panel hidden.
    virtual void PreOnOpen();
    // Puts the panel's content back to its initial look (base: nothing).
    virtual void ResetPanel();
    virtual void InitOpenTween();
    virtual void InitCloseTween();
    // New close sequence; the mask returns to the new top when it always shows and is masked.
    virtual void OnPreClose();
    // The one way a panel closes; callBack runs after the panel is hidden and released.
    virtual void Close(std::function<void()> callBack = nullptr);

    // The template arrived: make the root, initialise, then open or park it.
    void OnPanelLoadComplete(const engine::Prefab& prefab);
    // Both join the tween into the open sequence (it starts with the others).
    engine::Sequence AppendOpenTween(const engine::Tween& tween);
    engine::Sequence JoinOpenTween(const engine::Tween& tween);
    // Joins the tween into the close sequence, which Close then plays.
    engine::Sequence AppendCloseTween(const engine::Tween& tween);
    // Child of parent with local position and rotation zero, scale one.
    void SetParent(engine::Transform& transform, engine::Transform* parent);
    // Hidden: layer "DisUI", under the hidden root, handlers released, root inactive.
    void DisableLayer();

protected:
    // Expires with the panel: asynchronous answers check it before touching the panel.
    std::weak_ptr<int> LifeToken() const { return m_LifeToken; }

private:
    void LogLoadFailed() const;
    engine::TweenManager* Tweens() const;
    engine::Sequence NewPausedSequence();

    // Expires with the panel, so a template arriving after it is gone is dropped.
    std::shared_ptr<int> m_LifeToken = std::make_shared<int>(0);
};

}  // namespace CarGame
