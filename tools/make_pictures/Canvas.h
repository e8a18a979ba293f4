// An RGBA picture the tool draws on: shapes filled with 4x4 supersampling, all in integer
// arithmetic so the same inputs give byte-identical files on every run.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace makepictures {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

// Shapes are tested at sample points in eighths of a pixel (the samples of pixel (x, y)
// lie at 8x+1, 8x+3, 8x+5, 8x+7 and likewise in y).
constexpr int64_t kSub = 8;
// A region: a test at sample points, and the pixel box outside which it never holds
// (so fills only visit the pixels that matter).
struct Shape {
    std::function<bool(int64_t sx, int64_t sy)> covers;
    int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels, x1 and y1 exclusive

    bool operator()(int64_t sx, int64_t sy) const { return covers(sx, sy); }
};
// The colour a shaded fill uses at a pixel.
using Shader = std::function<Rgba(int x, int y)>;

class Canvas {
public:
    Canvas(int width, int height);  // fully transparent

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    const std::vector<uint8_t>& Pixels() const { return m_Pixels; }
    Rgba At(int x, int y) const;

    // Blends colour over the picture wherever the shape covers it, by its coverage.
    void Fill(const Shape& shape, Rgba colour);
    void FillShaded(const Shape& shape, const Shader& shader);
    // Copies another picture's pixels unchanged, its top-left corner at (x, y).
    void Blit(const Canvas& source, int x, int y);
    // Writes a PNG; false when the file cannot be written.
    bool WritePng(const std::string& path) const;

private:
    void Blend(int x, int y, Rgba colour, int coverage16);

    int m_Width;
    int m_Height;
    std::vector<uint8_t> m_Pixels;
};

// Shape builders; arguments in pixels unless they say otherwise.
Shape Circle(int64_t cx, int64_t cy, int64_t radius);
Shape Ellipse(int64_t cx, int64_t cy, int64_t rx, int64_t ry);
Shape RoundRect(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int64_t radius);
// A convex polygon, corners in pixels in clockwise order on screen (y down).
Shape ConvexPolygon(std::vector<std::pair<int64_t, int64_t>> corners);
// A segment with round ends, width in pixels.
Shape Capsule(int64_t ax, int64_t ay, int64_t bx, int64_t by, int64_t width);
Shape Intersect(Shape a, Shape b);
Shape Subtract(Shape a, Shape b);
Shape Union(Shape a, Shape b);

// Mixes a toward b by t/den.
Rgba Mix(Rgba a, Rgba b, int t, int den);
// The colour of six hex digits RRGGBB; false when the text is not that.
bool ParseHexColour(const std::string& text, Rgba& out);

}  // namespace makepictures
