/*
 * Builds a disc or ring mesh around the local origin and tests pointer hits against the same
 * outline. Each Update limits the thickness and calls OnPopulateMesh, which refills the mesh and
 * the two rim lists. IsRaycastLocationValid later counts crossings with those lists, so they must
 * be rebuilt together with the mesh.
 */
#include "ui/widgets/CircleImage.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "ui/widgets/UIWidgetLayout.h"

namespace CarGame {

// The rims start empty, so with a sprite set no point is hit until the first Update has built the
// shape.
void CircleImage::Awake() {
    innerVertices.clear();
    outterVertices.clear();
    image = this;
}

void CircleImage::Update() {
    const engine::RectTransform* rect = GetRectTransform();
    const float half = rect == nullptr ? 0.0f : rect->GetRect().width * 0.5f;
    // The inner max keeps the upper bound at or above the lower one, which std::clamp requires.
    // The result is written back to the public field: width 100 turns a thickness of 80 into 50.
    thickness = std::clamp(thickness, 0.0f, std::max(half, 0.0f));
    OnPopulateMesh(m_Mesh);
}

bool CircleImage::OnPopulateMesh(UIVertexHelper& vh) {
    vh.Clear();
    // Emptied before the early returns, so a shape that cannot be drawn leaves no old rim behind
    // for the hit test.
    innerVertices.clear();
    outterVertices.clear();
    const engine::RectTransform* rect = GetRectTransform();
    if (rect == nullptr || segements <= 0) return true;
    const engine::Rect r = rect->GetRect();
    const float w = r.width;
    const float h = r.height;
    // The negated comparisons also turn away NaN sizes, which would pass a plain <= 0 test.
    if (!(w > 0.0f) || !(h > 0.0f)) return true;

    // Counts rim points, rounded down: 30 segments at 0.5 give 15 points, joined by 14 wedges
    // while the shape is open.
    const int n = static_cast<int>(static_cast<float>(segements) * fillPercent);
    const float step = 2.0f * std::numbers::pi_v<float> / static_cast<float>(segements);
    const float outer = rect->pivot.x * w;
    const float inner = outer - thickness;
    const UIUvRect uv = UIUvRect::OuterOf(sprite.get());
    const engine::Color c = color;
    auto add = [&](float x, float y) {
        // Maps a position measured from the centre onto the sprite: x = 0 gives the middle of the
        // u range and x = w / 2 gives uMax.
        vh.AddVert({x, y, 0.0f}, c,
                   {x * (uv.uMax - uv.uMin) / w + (uv.uMin + uv.uMax) / 2.0f,
                    y * (uv.vMax - uv.vMin) / h + (uv.vMin + uv.vMax) / 2.0f});
    };
    const bool closed = fillPercent == 1.0f;

    if (fill) {
        add(0.0f, 0.0f);
        for (int k = 0; k < n; ++k) {
            const float a = step * static_cast<float>(k);
            const engine::Vector3 p{std::cos(a) * outer, std::sin(a) * outer, 0.0f};
            add(p.x, p.y);
            outterVertices.push_back(p);
        }
        // Vertex 0 is the centre and rim point k sits at index k + 1, so three points give
        // triangles 1-0-2 and 2-0-3; a full circle adds 3-0-1.
        for (int k = 1; k <= n - 1; ++k) vh.AddTriangle(k, 0, k + 1);
        if (closed && n > 1) vh.AddTriangle(n, 0, 1);
        return true;
    }

    // Inner and outer points alternate: step k puts its inner point at index 2k and its outer one
    // at 2k + 1. The index arithmetic below depends on this order.
    for (int k = 0; k < n; ++k) {
        const float a = step * static_cast<float>(k);
        const engine::Vector3 pi{std::cos(a) * inner, std::sin(a) * inner, 0.0f};
        const engine::Vector3 po{std::cos(a) * outer, std::sin(a) * outer, 0.0f};
        add(pi.x, pi.y);
        innerVertices.push_back(pi);
        add(po.x, po.y);
        outterVertices.push_back(po);
    }
    for (int k = 0; k <= n - 2; ++k) {
        vh.AddTriangle(2 * k + 1, 2 * k, 2 * k + 3);
        vh.AddTriangle(2 * k, 2 * k + 2, 2 * k + 3);
    }
    // Joins the last pair to the first; with n = 30 these are triangles 59-58-1 and 58-0-1.
    if (closed && n > 1) {
        vh.AddTriangle(2 * n - 1, 2 * n - 2, 1);
        vh.AddTriangle(2 * n - 2, 0, 1);
    }
    return true;
}

namespace {
// Crossings of a ray from p toward +x with the closed polygon's edges.
int Crossings(const std::vector<engine::Vector3>& polygon, engine::Vector2 p) {
    int count = 0;
    const size_t n = polygon.size();
    for (size_t i = 0; i < n; ++i) {
        const engine::Vector3& a = polygon[i];
        const engine::Vector3& b = polygon[(i + 1) % n];
        // Each edge counts its lower end but not its upper one, so a ray through a shared corner
        // is not counted twice. Level edges never span, which keeps the division below from
        // dividing by zero.
        const bool spans = (a.y <= p.y && p.y < b.y) || (b.y <= p.y && p.y < a.y);
        if (!spans) continue;
        const float x = a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x);
        if (x > p.x) ++count;
    }
    return count;
}
}  // namespace

bool CircleImage::IsRaycastLocationValid(engine::Vector2 screenPoint) const {
    if (sprite == nullptr) return true;
    const engine::RectTransform* rect = GetRectTransform();
    engine::Vector2 local;
    if (rect == nullptr || !rect->ScreenPointToLocal(screenPoint, local)) return false;
    // An odd total means inside. Between the rims of a ring the outer rim gives 1 and the inner 0
    // or 2; in the hole both give 1, making 2. A disc has no inner points, so its outer rim
    // decides alone.
    return (Crossings(innerVertices, local) + Crossings(outterVertices, local)) % 2 == 1;
}

engine::UiLayoutLoader::ComponentReader CircleImage::LayoutReader() {
    return UIWidgetLayout<CircleImage>()
        .Colour("color", [](CircleImage& i, engine::Color v) { i.color = v; })
        .Bool("raycastTarget", [](CircleImage& i, bool v) { i.raycastTarget = v; })
        .Float("fillPercent", [](CircleImage& i, float v) { i.fillPercent = v; })
        .Bool("fill", [](CircleImage& i, bool v) { i.fill = v; })
        .Float("thickness", [](CircleImage& i, float v) { i.thickness = v; })
        .Int("segements", [](CircleImage& i, int v) { i.segements = v; })
        .Reader();
}

}  // namespace CarGame
