/*
 * Draws anti-aliased shapes into an RGBA pixel buffer and saves it as PNG. A shape is a test for
 * whether a point is covered, together with a pixel box that bounds the work. The fill functions
 * count covered sample points in each pixel of the box and blend the colour by that count. Boxes
 * are in whole pixels while the tests take coordinates scaled by kSub, so each shape builder makes
 * its box before scaling. Intersect, Subtract and Union combine the tests of existing shapes.
 */
#include "Canvas.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <utility>

namespace makepictures {

// Starts with all bytes zero, which is fully transparent.
Canvas::Canvas(int width, int height)
    : m_Width(width), m_Height(height), m_Pixels(static_cast<size_t>(width) * height * 4, 0) {}

// There is no range check: x and y must lie inside the canvas.
Rgba Canvas::At(int x, int y) const {
    const uint8_t* p = &m_Pixels[(static_cast<size_t>(y) * m_Width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Canvas::Fill(const Shape& shape, Rgba colour) {
    FillShaded(shape, [colour](int, int) { return colour; });
}

void Canvas::FillShaded(const Shape& shape, const Shader& shader) {
    // The box is clipped in 64 bits before narrowing to int, so a shape reaching far outside the
    // canvas is cut correctly.
    const int x0 = static_cast<int>(std::max<int64_t>(0, shape.x0));
    const int y0 = static_cast<int>(std::max<int64_t>(0, shape.y0));
    const int x1 = static_cast<int>(std::min<int64_t>(m_Width, shape.x1));
    const int y1 = static_cast<int>(std::min<int64_t>(m_Height, shape.y1));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            int covered = 0;
            // Tests a 4 by 4 grid of points at offsets 1, 3, 5 and 7 on each axis, giving a
            // coverage from 0 to 16.
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 4; ++i)
                    if (shape(kSub * x + 2 * i + 1, kSub * y + 2 * j + 1)) ++covered;
            // The shader is asked once per touched pixel, not once per sample.
            if (covered > 0) Blend(x, y, shader(x, y), covered);
        }
}

void Canvas::Blend(int x, int y, Rgba colour, int coverage16) {
    uint8_t* p = &m_Pixels[(static_cast<size_t>(y) * m_Width + x) * 4];
    // Straight-alpha "over", in integers.
    const int sa = colour.a * coverage16 / 16;
    const int da = p[3];
    // The share of the old pixel that still shows through. An opaque colour at coverage 8 over an
    // opaque pixel gives sa = 127, keep = 128 and oa = 255.
    const int keep = da * (255 - sa) / 255;
    const int oa = sa + keep;
    // Both sides are fully transparent; leaving here avoids dividing by zero below.
    if (oa == 0) return;
    const uint8_t src[3] = {colour.r, colour.g, colour.b};
    // Colours are stored without alpha multiplied in, so the weighted sum is divided by the
    // resulting alpha; oa / 2 rounds to nearest.
    for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>((src[c] * sa + p[c] * keep + oa / 2) / oa);
    p[3] = static_cast<uint8_t>(oa);
}

// Copies all four channels without blending, so transparent source pixels replace what was there.
// Pixels that fall outside the canvas are skipped.
void Canvas::Blit(const Canvas& source, int x, int y) {
    for (int row = 0; row < source.m_Height; ++row)
        for (int col = 0; col < source.m_Width; ++col) {
            const int tx = x + col, ty = y + row;
            if (tx < 0 || ty < 0 || tx >= m_Width || ty >= m_Height) continue;
            const uint8_t* s = &source.m_Pixels[(static_cast<size_t>(row) * source.m_Width + col) * 4];
            uint8_t* d = &m_Pixels[(static_cast<size_t>(ty) * m_Width + tx) * 4];
            for (int c = 0; c < 4; ++c) d[c] = s[c];
        }
}

bool Canvas::WritePng(const std::string& path) const {
    return stbi_write_png(path.c_str(), m_Width, m_Height, 4, m_Pixels.data(), m_Width * 4) != 0;
}

namespace {

// Bounds in whole pixels; x1 and y1 are exclusive, as the loops in FillShaded read them.
struct Box {
    int64_t x0, y0, x1, y1;
};

Shape Make(Box box, std::function<bool(int64_t, int64_t)> covers) {
    return Shape{std::move(covers), box.x0, box.y0, box.x1, box.y1};
}

}  // namespace

Shape Circle(int64_t cx, int64_t cy, int64_t radius) {
    return Ellipse(cx, cy, radius, radius);
}

Shape Ellipse(int64_t cx, int64_t cy, int64_t rx, int64_t ry) {
    const Box box{cx - rx - 1, cy - ry - 1, cx + rx + 1, cy + ry + 1};
    cx *= kSub, cy *= kSub, rx *= kSub, ry *= kSub;
    return Make(box, [=](int64_t sx, int64_t sy) {
        const int64_t dx = sx - cx, dy = sy - cy;
        // The ellipse equation multiplied out, so no division or rounding is involved. The
        // products grow with the fourth power of the scaled size, hence 64-bit integers.
        return dx * dx * ry * ry + dy * dy * rx * rx <= rx * rx * ry * ry;
    });
}

Shape RoundRect(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int64_t radius) {
    const Box box{x0, y0, x1 + 1, y1 + 1};
    x0 *= kSub, y0 *= kSub, x1 *= kSub, y1 *= kSub, radius *= kSub;
    return Make(box, [=](int64_t sx, int64_t sy) {
        if (sx < x0 || sx > x1 || sy < y0 || sy > y1) return false;
        // Inside the rectangle; near a corner, inside that corner's circle.
        const int64_t cx = sx < x0 + radius ? x0 + radius : (sx > x1 - radius ? x1 - radius : sx);
        const int64_t cy = sy < y0 + radius ? y0 + radius : (sy > y1 - radius ? y1 - radius : sy);
        // Along the straight parts the nearest point is the sample itself and the distance is 0.
        // In unscaled numbers, with a corner at 0, 0 and radius 3, the point 1, 1 is measured from
        // 3, 3: 4 + 4 = 8 is within 9, so it is covered, while 0, 0 gives 18 and is not.
        const int64_t dx = sx - cx, dy = sy - cy;
        return dx * dx + dy * dy <= radius * radius;
    });
}

Shape ConvexPolygon(std::vector<std::pair<int64_t, int64_t>> corners) {
    Box box{0, 0, 0, 0};
    for (size_t i = 0; i < corners.size(); ++i) {
        const auto [x, y] = corners[i];
        // The first corner starts the box; growing it from the zero box would always pull in the
        // origin.
        box = i == 0 ? Box{x, y, x + 1, y + 1}
                     : Box{std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x + 1),
                           std::max(box.y1, y + 1)};
    }
    for (auto& c : corners) c = {c.first * kSub, c.second * kSub};
    return Make(box, [corners = std::move(corners)](int64_t sx, int64_t sy) {
        const size_t n = corners.size();
        for (size_t i = 0; i < n; ++i) {
            const auto [ax, ay] = corners[i];
            const auto [bx, by] = corners[(i + 1) % n];
            // A point must not lie on the negative side of any edge. With y pointing down, this
            // needs the corners in clockwise order as seen on screen; in the opposite order the
            // inside is rejected.
            if ((bx - ax) * (sy - ay) - (by - ay) * (sx - ax) < 0) return false;
        }
        // Fewer than three corners cover nothing.
        return n >= 3;
    });
}

Shape Capsule(int64_t ax, int64_t ay, int64_t bx, int64_t by, int64_t width) {
    const int64_t pad = width / 2 + 1;
    const Box box{std::min(ax, bx) - pad, std::min(ay, by) - pad, std::max(ax, bx) + pad,
                  std::max(ay, by) + pad};
    ax *= kSub, ay *= kSub, bx *= kSub, by *= kSub;
    const int64_t half = width * kSub / 2;
    return Make(box, [=](int64_t sx, int64_t sy) {
        const int64_t vx = bx - ax, vy = by - ay, px = sx - ax, py = sy - ay;
        const int64_t length2 = vx * vx + vy * vy;
        const int64_t along = px * vx + py * vy;
        // Before the start, or when both ends coincide, the distance to the first end decides,
        // which gives a round cap or a plain circle.
        if (along <= 0 || length2 == 0) return px * px + py * py <= half * half;
        if (along >= length2) {
            const int64_t qx = sx - bx, qy = sy - by;
            return qx * qx + qy * qy <= half * half;
        }
        const int64_t cross = vx * py - vy * px;
        // The distance to the line is cross / length; comparing squares avoids a root. For a
        // segment 10 long and a point 2 away, cross is 20, and 400 <= half * half * 100 holds from
        // half = 2.
        return cross * cross <= half * half * length2;
    });
}

Shape Intersect(Shape a, Shape b) {
    // Boxes that do not overlap give an inverted box, for which the fill loops never run.
    const Box box{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
    return Make(
        box, [a = std::move(a), b = std::move(b)](int64_t sx, int64_t sy) { return a(sx, sy) && b(sx, sy); });
}

Shape Subtract(Shape a, Shape b) {
    // Removing b can only shrink a, so the box of a still bounds the result.
    const Box box{a.x0, a.y0, a.x1, a.y1};
    return Make(box, [a = std::move(a), b = std::move(b)](int64_t sx, int64_t sy) {
        return a(sx, sy) && !b(sx, sy);
    });
}

Shape Union(Shape a, Shape b) {
    const Box box{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
    return Make(
        box, [a = std::move(a), b = std::move(b)](int64_t sx, int64_t sy) { return a(sx, sy) || b(sx, sy); });
}

// Goes from a at t = 0 to b at t = den, with t clamped to that range and den / 2 rounding to
// nearest: halfway from 0 to 255 is (255 + 1) / 2 = 128. A den of zero or less returns a.
Rgba Mix(Rgba a, Rgba b, int t, int den) {
    if (den <= 0) return a;
    if (t < 0) t = 0;
    if (t > den) t = den;
    auto mix = [&](int x, int y) { return static_cast<uint8_t>((x * (den - t) + y * t + den / 2) / den); };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
}

// Takes exactly six hex digits in either case, with no leading sign, and makes the colour opaque:
// ff8000 gives 255, 128, 0. On failure out is left unchanged.
bool ParseHexColour(const std::string& text, Rgba& out) {
    if (text.size() != 6) return false;
    int values[6];
    for (int i = 0; i < 6; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9')
            values[i] = c - '0';
        else if (c >= 'a' && c <= 'f')
            values[i] = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            values[i] = c - 'A' + 10;
        else
            return false;
    }
    out = {static_cast<uint8_t>(values[0] * 16 + values[1]), static_cast<uint8_t>(values[2] * 16 + values[3]),
           static_cast<uint8_t>(values[4] * 16 + values[5]), 255};
    return true;
}

}  // namespace makepictures
