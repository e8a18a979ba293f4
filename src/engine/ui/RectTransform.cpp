/*
 * Turns the anchors, pivots, sizes and scales along a chain of parents into one object's rectangle
 * in canvas units and screen pixels. ResolveSpace walks up to the topmost canvas, or to the top of
 * the hierarchy, sets up a starting space there and runs ChildSpace back down to the object. The
 * rectangle getters and the point conversion build on that result, which is worked out per call
 * unless a SpaceMemo lives on the same thread. A memo does not notice layout changes, so its
 * lifetime must not span one.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

// The chain of objects from one up its parents: on the stack for the usual depths, so
// hit tests and rectangle reads (many per frame) touch no heap; deeper ones spill over.
class ObjectChain {
public:
    void push_back(const GameObject* o) {
        if (m_Size < kInline)
            m_Inline[m_Size] = o;
        else
            m_Spill.push_back(o);
        ++m_Size;
    }
    size_t size() const { return m_Size; }
    bool empty() const { return m_Size == 0; }
    // Only shrinks. The spill holds elements from index kInline on, so its length is the excess
    // over kInline.
    void resize(size_t n) {
        m_Size = std::min(m_Size, n);
        if (m_Size <= kInline)
            m_Spill.clear();
        else
            m_Spill.resize(m_Size - kInline);
    }
    const GameObject* operator[](size_t i) const { return i < kInline ? m_Inline[i] : m_Spill[i - kInline]; }

private:
    static constexpr size_t kInline = 48;
    const GameObject* m_Inline[kInline];
    std::vector<const GameObject*> m_Spill;
    size_t m_Size = 0;
};

Vector2 Mul(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}
Vector2 ScaleXY(const Vector3& v) {
    return {v.x, v.y};
}

// Lays one object out inside its parent's space.
RectTransform::Space ChildSpace(const RectTransform::Space& parent, const GameObject& object) {
    // These defaults make an object without a RectTransform fill its parent: full-span anchors and
    // a zero size delta.
    Vector2 aMin{0.0f, 0.0f}, aMax{1.0f, 1.0f}, pivot{0.5f, 0.5f}, sizeDelta, anchored;
    if (const auto* rt = object.GetComponent<RectTransform>()) {
        aMin = rt->anchorMin;
        aMax = rt->anchorMax;
        pivot = rt->pivot;
        sizeDelta = rt->sizeDelta;
        anchored = rt->anchoredPosition;
    }
    const Transform& t = object.GetTransform();
    Vector2 pMin = parent.localRect.Min();
    Vector2 pSize = parent.localRect.Size();
    // Example along x: a parent 200 wide with a centred pivot starts at -100. Anchors 0 to 1 give
    // a span of 200, a size delta of -20 gives a size of 180, and with pivot 0.5 and no offset the
    // pivot lands at -100 + 100 = 0.
    Vector2 cornerMin = pMin + Mul(pSize, aMin);
    Vector2 cornerMax = pMin + Mul(pSize, aMax);
    Vector2 span = cornerMax - cornerMin;
    Vector2 size = span + sizeDelta;
    // A size delta more negative than the span collapses the rectangle to zero instead of turning
    // it inside out.
    size = {std::max(size.x, 0.0f), std::max(size.y, 0.0f)};
    Vector2 pivotPos =
        cornerMin + Mul(span, pivot) + anchored + Vector2{t.GetLocalPosition().x, t.GetLocalPosition().y};

    RectTransform::Space s;
    s.localRect = {-size.x * pivot.x, -size.y * pivot.y, size.x, size.y};
    s.scale = Mul(parent.scale, ScaleXY(t.GetLocalScale()));
    // The pivot is mapped with the parent's scale, not the object's own, so an object's scale
    // changes its extent but leaves its pivot in place.
    s.offset = parent.LocalToCanvas(pivotPos);
    s.screenScale = parent.screenScale;
    s.rootCanvas = parent.rootCanvas;
    return s;
}

}  // namespace

Rect RectTransform::Space::CanvasRect() const {
    // A negative scale swaps the mapped corners; FromCorners puts them back in order so the size
    // stays non-negative.
    return Rect::FromCorners(LocalToCanvas(localRect.Min()), LocalToCanvas(localRect.Max()));
}

Rect RectTransform::Space::ScreenRect() const {
    Rect r = CanvasRect();
    return {r.x * screenScale, r.y * screenScale, r.width * screenScale, r.height * screenScale};
}

namespace {
thread_local RectTransform::SpaceMemo* g_ActiveMemo = nullptr;

size_t SlotOf(const GameObject* object) {
    // The shift drops low address bits that alignment leaves mostly equal, and the multiplier
    // spreads neighbours. Callers mask the result to the table size.
    return (reinterpret_cast<uintptr_t>(object) >> 4) * 2654435761u;
}
constexpr size_t kProbes = 8;
}  // namespace

RectTransform::SpaceMemo::SpaceMemo() {
    // An inner memo stays inactive, so its destructor leaves the outer one registered.
    if (g_ActiveMemo != nullptr) return;
    g_ActiveMemo = this;
    m_Active = true;
}

RectTransform::SpaceMemo::~SpaceMemo() {
    if (m_Active) g_ActiveMemo = nullptr;
}

const RectTransform::Space* RectTransform::SpaceMemo::Find(const GameObject* object) const {
    const size_t start = SlotOf(object);
    for (size_t i = 0; i < kProbes; ++i) {
        const size_t slot = (start + i) & (kSlots - 1);
        if (m_Keys[slot] == object) return &m_Spaces[slot];
        // Keys are never removed, so an empty slot proves the object was not stored further along
        // the probe sequence.
        if (m_Keys[slot] == nullptr) return nullptr;
    }
    return nullptr;
}

// Must probe in the same order as Find. When all kProbes slots belong to other objects the space
// is simply not kept, and later calls work it out again.
void RectTransform::SpaceMemo::Keep(const GameObject* object, const Space& space) {
    const size_t start = SlotOf(object);
    for (size_t i = 0; i < kProbes; ++i) {
        const size_t slot = (start + i) & (kSlots - 1);
        if (m_Keys[slot] == nullptr || m_Keys[slot] == object) {
            m_Keys[slot] = object;
            m_Spaces[slot] = space;
            return;
        }
    }
}

RectTransform::Space RectTransform::ResolveSpace(const GameObject& object) {
    SpaceMemo* memo = g_ActiveMemo;
    if (memo != nullptr)
        if (const Space* kept = memo->Find(&object)) return *kept;
    // The chain from the object up to its root canvas (the topmost canvas), or to the top
    // of the hierarchy when no canvas encloses it. With a memo the walk stops at the first
    // object whose space is kept: a canvas at or above it is the root of both, and none
    // there leaves the root to the part walked so far.
    ObjectChain chain;
    size_t rootIndex = 0;
    const Canvas* root = nullptr;
    const Space* above = nullptr;  // the kept space of the chain's last element
    for (const Transform* t = &object.GetTransform(); t != nullptr; t = t->GetParent()) {
        const GameObject& o = t->GetGameObject();
        chain.push_back(&o);
        if (memo != nullptr && &o != &object) {
            if (const Space* kept = memo->Find(&o)) {
                // A kept space with no canvas was resolved above the canvas found on this walk, so
                // that canvas starts the layout instead.
                if (kept->rootCanvas != nullptr || root == nullptr) above = kept;
                break;
            }
        }
        if (const auto* c = o.GetComponent<Canvas>()) {
            root = c;
            rootIndex = chain.size() - 1;
        }
    }

    Space space;
    size_t next;  // the first chain element laid out as a child
    if (above != nullptr) {
        space = *above;
        // The loop below decrements before indexing, so next is one past the first element it lays
        // out.
        next = chain.size() - 1;  // the kept element is done; the ones below follow
    } else if (root != nullptr) {
        const GameObject& canvasObject = *chain[rootIndex];
        chain.resize(rootIndex + 1);
        // The lossy scale brings in the scales of objects above the canvas, which the walk down
        // does not visit.
        Vector2 lossy = ScaleXY(canvasObject.GetTransform().GetLossyScale());
        space.rootCanvas = root;
        if (root->renderMode == RenderMode::WorldSpace) {
            // A world canvas's space is its own pivot-relative rectangle.
            const auto* rt = canvasObject.GetComponent<RectTransform>();
            Vector2 size = rt ? rt->sizeDelta : Vector2{};
            Vector2 pivot = rt ? rt->pivot : Vector2{0.5f, 0.5f};
            space.localRect = {-size.x * pivot.x, -size.y * pivot.y, size.x, size.y};
            space.scale = lossy;
        } else {
            float factor = root->GetScaleFactor();
            Screen& screen = canvasObject.GetScene().GetScreen();
            // The canvas's own RectTransform is not consulted here. A 1920x1080 screen with factor
            // 2 gives a 960x540 rectangle whose pivot sits at (480, 270).
            Vector2 size{static_cast<float>(screen.GetWidth()) / factor,
                         static_cast<float>(screen.GetHeight()) / factor};
            space.localRect = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
            space.scale = lossy;
            space.offset = size * 0.5f;
            space.screenScale = factor;
        }
        next = rootIndex;  // the canvas itself is done; its children follow
    } else {
        Screen& screen = object.GetScene().GetScreen();
        space.localRect = {0.0f, 0.0f, static_cast<float>(screen.GetWidth()),
                           static_cast<float>(screen.GetHeight())};
        // No canvas supplies a starting object, so the topmost object is itself laid out inside
        // the screen rectangle.
        next = chain.size();
    }
    while (next-- > 0) {
        space = ChildSpace(space, *chain[next]);
        if (memo != nullptr) memo->Keep(chain[next], space);
    }
    return space;
}

bool RectTransform::ResolveSpaceUnder(const GameObject& object, const GameObject& ancestor, Space& out) {
    ObjectChain chain;
    const Transform* t = &object.GetTransform();
    for (; t != nullptr && &t->GetGameObject() != &ancestor; t = t->GetParent())
        chain.push_back(&t->GetGameObject());
    // A null t means the walk passed the top without meeting the ancestor; an empty chain means
    // the object is the ancestor. The output is left untouched in both cases.
    if (t == nullptr || chain.empty()) return false;
    Space space;
    Space top = ResolveSpace(ancestor);
    // Scale and offset keep their defaults of 1 and 0, which makes the result relative to the
    // ancestor. These spaces must not go into the memo, which holds canvas-relative ones.
    space.localRect = top.localRect;
    space.screenScale = top.screenScale;
    space.rootCanvas = top.rootCanvas;
    for (size_t i = chain.size(); i-- > 0;) space = ChildSpace(space, *chain[i]);
    out = space;
    return true;
}

Rect RectTransform::GetRect() const {
    return ResolveSpace(GetGameObject()).localRect;
}
Rect RectTransform::GetCanvasRect() const {
    return ResolveSpace(GetGameObject()).CanvasRect();
}
Rect RectTransform::GetScreenRect() const {
    return ResolveSpace(GetGameObject()).ScreenRect();
}

bool RectTransform::ScreenPointToLocal(Vector2 screenPoint, Vector2& local) const {
    Space s = ResolveSpace(GetGameObject());
    float sx = s.scale.x * s.screenScale;
    float sy = s.scale.y * s.screenScale;
    if (sx == 0.0f || sy == 0.0f) return false;
    // Inverts LocalToCanvas followed by the screen scale. With offset 480, scale 2 and screen
    // scale 2, screen x 1000 gives (1000 - 960) / 4 = 10.
    local = {(screenPoint.x - s.offset.x * s.screenScale) / sx,
             (screenPoint.y - s.offset.y * s.screenScale) / sy};
    return true;
}

// The Transform's local position and scale are not reset, so they still shift or scale the
// stretched rectangle.
void RectTransform::StretchToParent() {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    pivot = {0.5f, 0.5f};
    sizeDelta = {};
    anchoredPosition = {};
}

Vector2 RectTransform::GetParentSize() const {
    const Transform* parent = GetTransform().GetParent();
    if (parent == nullptr) return {};
    return ResolveSpace(parent->GetGameObject()).localRect.Size();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Vector2 parent = GetParentSize();
    if (axis == 0)
        sizeDelta.x = size - parent.x * (anchorMax.x - anchorMin.x);
    else
        sizeDelta.y = size - parent.y * (anchorMax.y - anchorMin.y);
}

}  // namespace engine
