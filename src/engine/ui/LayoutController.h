// Base of the components that size and place rectangles in the layout pass (layout
// groups size and place their children, a ContentSizeFitter sizes its own object).
//
// When the pass runs: LayoutRebuilder::Rebuild(rect) runs it at once for a subtree;
// otherwise a controller marked dirty runs it for its layout root in its LateUpdate,
// once per frame. Enabling or disabling a controller marks it; a layout group also
// marks itself when its own size or its number of active children changed since its
// last pass. Changes to fields, or to children's sizes, need SetDirty (or
// LayoutRebuilder::MarkLayoutForRebuild on the changed child).
#pragma once

#include "engine/core/Component.h"

namespace engine {

class LayoutController : public Component {
public:
    // Asks for a pass of this object's layout root at the end of the frame.
    void SetDirty();
    bool IsDirty() const { return m_Dirty; }

    // The set step of the pass along an axis (0 horizontal, then 1 vertical).
    virtual void SetLayout(int axis) = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    // Whether something changed that the pass has not seen (layout groups check sizes).
    virtual bool NeedsLayout() const { return false; }
    // Called after each pass over this controller's subtree.
    virtual void OnLayoutDone() {}

private:
    friend class LayoutRebuilder;
    bool m_Dirty = false;
};

}  // namespace engine
