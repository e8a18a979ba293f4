/*
 * Builds a rounded rectangle from three upright bands and four quarter-circle fans, all coloured
 * alike and textured as one stretched sprite. OnPopulateMesh takes its radius from DrawnRadius, so
 * the bands and fans meet for whatever size the rectangle has.
 */
#include "ui/widgets/SimpleRoundedImage.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/ui/RectTransform.h"
#include "ui/widgets/UIWidgetLayout.h"

namespace CarGame {

// Limits the radius by both sides, so opposite corners cannot overlap: Radius 80 on a 200 by 100
// rectangle gives 50. The last step turns a negative setting into square corners.
float SimpleRoundedImage::DrawnRadius() const {
    const engine::RectTransform* rect = GetRectTransform();
    if (rect == nullptr) return 0.0f;
    const engine::Rect r = rect->GetRect();
    float radius = Radius;
    radius = std::min(radius, r.width / 2.0f);
    radius = std::min(radius, r.height / 2.0f);
    return std::max(radius, 0.0f);
}

bool SimpleRoundedImage::OnPopulateMesh(UIVertexHelper& vh) {
    vh.Clear();
    const engine::RectTransform* rect = GetRectTransform();
    if (rect == nullptr) return true;
    const engine::Rect d = rect->GetRect();
    // Also rejects NaN sizes, and guards the divisions by width and height below.
    if (!(d.width > 0.0f) || !(d.height > 0.0f)) return true;
    const float radius = DrawnRadius();
    const UIUvRect uv = UIUvRect::OuterOf(sprite.get());
    const float uPer = (uv.uMax - uv.uMin) / d.width;
    const float vPer = (uv.vMax - uv.vMin) / d.height;
    const engine::Color c = color;
    auto add = [&](float x, float y) {
        // Texture coordinates follow the position within the rectangle, measured from its lower
        // left corner, so the sprite runs on across bands and fans without a seam.
        vh.AddVert({x, y, 0.0f}, c, {uv.uMin + (x - d.x) * uPer, uv.vMin + (y - d.y) * vPer});
        return vh.GetCurrentVertCount() - 1;
    };
    const float l = d.x, rt = d.XMax(), b = d.y, t = d.YMax();
    // Adds four vertices of its own for each rectangle and splits it along the diagonal from (x0,
    // y0) to (x1, y1).
    auto quad = [&](float x0, float y0, float x1, float y1) {
        const int i0 = add(x0, y0), i1 = add(x0, y1), i2 = add(x1, y1), i3 = add(x1, y0);
        vh.AddTriangle(i0, i1, i2);
        vh.AddTriangle(i2, i3, i0);
    };
    // The bands share edges but do not overlap, so a translucent colour is not blended twice. With
    // radius 0 the side bands have no width and the middle one covers everything.
    quad(l, b + radius, l + radius, t - radius);    // left band
    quad(l + radius, b, rt - radius, t);            // middle column
    quad(rt - radius, b + radius, rt, t - radius);  // right band

    // The lower limit also keeps the division below from dividing by zero. Six triangles give
    // steps of 15 degrees.
    const int triangles = std::clamp(TriangleNum, MinTriangleNum, MaxTriangleNum);
    const float delta = (std::numbers::pi_v<float> / 2.0f) / static_cast<float>(triangles);
    // A fan's centre and the angle where its quarter turn begins, in radians counterclockwise from
    // the +x direction.
    struct Corner {
        float cx, cy, start;
    };
    const float pi = std::numbers::pi_v<float>;
    const Corner corners[4] = {
        {rt - radius, t - radius, 0.0f},              // top right
        {l + radius, t - radius, pi / 2.0f},          // top left
        {l + radius, b + radius, pi},                 // bottom left
        {rt - radius, b + radius, 3.0f * pi / 2.0f},  // bottom right
    };
    for (const Corner& k : corners) {
        const int centre = add(k.cx, k.cy);
        int previous = add(k.cx + std::cos(k.start) * radius, k.cy + std::sin(k.start) * radius);
        // Each step reuses the previous rim vertex, so a fan of six triangles needs eight
        // vertices: the centre and seven on the rim.
        for (int i = 1; i <= triangles; ++i) {
            const float a = k.start + delta * static_cast<float>(i);
            const int next = add(k.cx + std::cos(a) * radius, k.cy + std::sin(a) * radius);
            vh.AddTriangle(centre, previous, next);
            previous = next;
        }
    }
    return true;
}

engine::UiLayoutLoader::ComponentReader SimpleRoundedImage::LayoutReader() {
    return UIWidgetLayout<SimpleRoundedImage>()
        .Colour("color", [](SimpleRoundedImage& i, engine::Color v) { i.color = v; })
        .Bool("raycastTarget", [](SimpleRoundedImage& i, bool v) { i.raycastTarget = v; })
        .Float("Radius", [](SimpleRoundedImage& i, float v) { i.Radius = v; })
        .Int("TriangleNum", [](SimpleRoundedImage& i, int v) { i.TriangleNum = v; })
        .Reader();
}

}  // namespace CarGame
