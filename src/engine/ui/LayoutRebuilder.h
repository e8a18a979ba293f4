// The layout pass: for the horizontal axis and then the vertical one, layout groups
// compute their sizes from their children bottom-up, then size fitters and layout groups
// set sizes and positions top-down.
//
// A layout root is the topmost object of a chain of nested layout groups: a change
// anywhere under it can move everything under it, so the pass always runs from there.
#pragma once

namespace engine {

class GameObject;
class RectTransform;

class LayoutRebuilder {
public:
    // Runs the pass now over the rectangle's subtree (inactive objects skipped) and
    // clears the dirty marks there.
    static void Rebuild(RectTransform& rect);
    static void Rebuild(GameObject& object);
    // Marks the layout root at or above the object for a pass in its LateUpdate; nothing
    // when no active layout controller is involved.
    static void MarkLayoutForRebuild(GameObject& object);
    static void MarkLayoutForRebuild(RectTransform& rect);
    // The layout root for a change at the object: its topmost ancestor reached through
    // parents that have an active layout group, else the object itself.
    static GameObject& FindLayoutRoot(GameObject& object);
};

}  // namespace engine
