// The tool's one copy of the font reader.
#define STB_TRUETYPE_IMPLEMENTATION
#include "Pictures.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace makepictures {

namespace {

constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kBlack{0, 0, 0, 255};

Rgba WithAlpha(Rgba c, uint8_t a) {
    c.a = a;
    return c;
}

// The letter's strokes inside a kBadgeSide box.
Shape Letter(char letter, int64_t dx, int64_t dy) {
    // Only 'A' is tested for, so another letter falls through to the S strokes. dx and dy move the
    // whole letter, which lets DrawBadge draw it twice, once as a shadow.
    if (letter == 'A') {
        Shape left = Capsule(48 + dx, 22 + dy, 28 + dx, 74 + dy, 11);
        Shape right = Capsule(48 + dx, 22 + dy, 68 + dx, 74 + dy, 11);
        Shape bar = Capsule(37 + dx, 56 + dy, 59 + dx, 56 + dy, 8);
        return Union(Union(left, right), bar);
    }
    // 'S': two rings stacked so their strokes meet in the middle, each cut open on
    // opposite sides with 45-degree ends.
    const int64_t cx = (48 + dx) * kSub, upper = (36 + dy) * kSub, lower = (60 + dy) * kSub;
    // Everything here is in eighths of a pixel, like the sample points. The centres are 24 pixels
    // apart: the upper ring's stroke runs from y 43 to 52 below its centre and the lower ring's
    // from 44 to 53 above its own, so the two overlap at the middle and read as one stroke.
    const int64_t rOut = 16 * kSub, rIn = 7 * kSub;
    auto covers = [=](int64_t x, int64_t y) {
        auto inRing = [&](int64_t cy) {
            const int64_t ddx = x - cx, ddy = y - cy, d2 = ddx * ddx + ddy * ddy;
            return d2 <= rOut * rOut && d2 >= rIn * rIn;
        };
        const int64_t ux = x - cx, uy = y - upper, lx = x - cx, ly = y - lower;
        // With y down, uy > -ux is the side below the diagonal that rises to the right, so the
        // upper ring loses its right side from that diagonal round to straight down. A point 11
        // pixels right of the centre (ux = 88, uy = 0) is cut, one 11 pixels left is kept. The
        // lower ring is cut by the same test turned half a circle.
        const bool top = inRing(upper) && !(ux > 0 && uy > -ux) && y <= upper + rOut;
        const bool bottom = inRing(lower) && !(lx < 0 && ly < -lx) && y >= lower - rOut;
        return top || bottom;
    };
    // The rings span 32 to 64 across and 20 to 76 down; the box leaves two pixels around them. It
    // must move with dx and dy as the centres do, or the fill would miss part of the letter.
    return Shape{covers, 30 + dx, 18 + dy, 66 + dx, 78 + dy};
}

}  // namespace

Canvas DrawCar(const CarGame::CarDesign& design, Rgba body) {
    using Role = CarGame::CarDesign::Role;
    Canvas c(kCarWidth, kCarHeight);
    // Pixels per metre: the longest and the tallest car fill the picture's width and height.
    float longest = 0.0f, tallest = 0.0f;
    for (const CarGame::CarDesign& d : CarGame::CarDesigns()) {
        longest = std::max(longest, d.Length());
        tallest = std::max(tallest, d.Height());
    }
    // The smaller ratio is taken so that both limits hold. With a longest car of 4 m and a tallest
    // of 2 m the ratios are 236 / 4 = 59 and 136 / 2 = 68, and 59 is used for all the cars. The
    // margins are 10 pixels at each side and 12 above and below.
    const float scale = std::min((kCarWidth - 20) / longest, (kCarHeight - 24) / tallest);
    constexpr int64_t groundY = kCarHeight - 12;
    const float centreX = design.FrontX() - design.Length() * 0.5f;
    // Puts the car's own middle at the picture's middle, wherever its x axis starts, and rounds to
    // whole pixels because the shape builders take integers.
    auto px = [&](float x) {
        return static_cast<int64_t>(std::lround(kCarWidth * 0.5f + (x - centreX) * scale));
    };
    auto py = [&](float y) { return static_cast<int64_t>(std::lround(groundY - y * scale)); };
    auto rgba = [](CarGame::CarDesign::Rgb v) { return Rgba{v.r, v.g, v.b, 255}; };

    // The shadow goes down first so the car covers its upper half. It is centred on the ground
    // line at y 148 and 8 high either way, so it ends at 156, inside the 160 pixel picture.
    const int64_t halfLength = static_cast<int64_t>(design.Length() * 0.5f * scale);
    c.Fill(Ellipse(kCarWidth / 2, groundY, halfLength + 6, 8), WithAlpha(kBlack, 70));

    const Rgba shade = Mix(body, kBlack, 2, 5);
    // The first piece alone sets where the paint gradient begins, so a design needs at least one
    // piece, and its main body should come first.
    float bodyTop = 0.0f;
    for (const CarGame::CarDesign::Point& p : design.pieces.front().outline) bodyTop = std::max(bodyTop, p.y);
    const int64_t top = py(bodyTop), bottom = groundY;
    // Pieces are painted in list order, so a later one covers an earlier one: glass, trim and
    // lamps have to follow the paint they lie on.
    for (const CarGame::CarDesign::Piece& piece : design.pieces) {
        // The outline runs counter-clockwise with y up; the picture's y runs down, so the
        // corners go in reverse to run clockwise on it.
        std::vector<std::pair<int64_t, int64_t>> corners;
        for (auto p = piece.outline.rbegin(); p != piece.outline.rend(); ++p)
            corners.emplace_back(px(p->x), py(p->y));
        const Shape shape = ConvexPolygon(std::move(corners));
        switch (piece.role) {
            case Role::Paint:
                // Lighter along the top, darker toward the sills.
                c.FillShaded(shape, [&](int, int y) {
                    // Doubling the span means the paint is only halfway to the shade at the
                    // ground. With top at 88 and bottom at 148, y 118 gives 30 of 120 and y 148
                    // gives 60 of 120. The first max keeps pieces above the body's top at the
                    // plain colour, the second keeps the divisor above zero.
                    return Mix(body, shade, std::max(0, static_cast<int>(y - top)),
                               std::max(1, static_cast<int>(bottom - top) * 2));
                });
                break;
            case Role::Glass:
                // The stripes are 10 out of every 48 steps of x + y, counted over the picture and
                // not per piece, so a glint carries on in line from one window to the next.
                c.FillShaded(shape, [&](int x, int y) {
                    // A diagonal glint across the windows.
                    return Mix(rgba(CarGame::kCarGlass), kWhite, (x + y) % 48 < 10 ? 2 : 0, 5);
                });
                break;
            case Role::Trim:
                c.Fill(shape, rgba(design.trim));
                break;
            case Role::HeadLamp:
                c.Fill(shape, rgba(CarGame::kCarHeadLamp));
                break;
            case Role::RearLamp:
                c.Fill(shape, rgba(CarGame::kCarRearLamp));
                break;
        }
    }

    // Wheels: arches, tyres, rims, hubs.
    for (const CarGame::CarDesign::Axle& a : design.axles) {
        // The centre stands one radius above the ground, so the tyre meets the ground line. The
        // radius is cut down to whole pixels while the centre is rounded, which can leave the tyre
        // one pixel short: at 19.8 the centre is 128 and the radius 19, ending at 147.
        const int64_t x = px(a.x), y = py(a.radius), r = static_cast<int64_t>(a.radius * scale);
        // The discs go from largest to smallest, each leaving a ring of the one before. This one
        // is drawn over the finished body and leaves a 3 pixel arch around the tyre.
        c.Fill(Circle(x, y, r + 3), Mix(shade, kBlack, 1, 2));
        c.Fill(Circle(x, y, r), rgba(CarGame::kCarTyre));
        c.Fill(Circle(x, y, r * 3 / 5), rgba(CarGame::kCarRim));
        // The floor of 2 keeps the hub visible on small wheels, where a radius of 8 would give 8 /
        // 5 = 1.
        c.Fill(Circle(x, y, std::max<int64_t>(2, r / 5)), Rgba{84, 86, 96, 255});
    }
    return c;
}

Canvas DrawSwatch(Rgba decal, Rgba pearlescent, Rgba exhaust) {
    Canvas c(kSwatchSide, kSwatchSide);
    // A darker tile drawn first and 5 pixels larger on each side, which stays visible as the
    // border.
    c.Fill(RoundRect(6, 6, 122, 122, 22), Mix(decal, kBlack, 2, 5));
    const Shape tile = RoundRect(11, 11, 117, 117, 18);
    c.Fill(tile, decal);
    // The pearlescent tone sweeps in from the lower right corner.
    c.FillShaded(Intersect(tile, ConvexPolygon({{117, 40}, {117, 117}, {40, 117}})),
                 [&](int x, int y) { return Mix(decal, pearlescent, x + y - 150, 80); });
    // The lighter disc is 4 pixels larger than the exhaust disc over it, so it shows as a rim that
    // sets the dot apart from a similar decal colour.
    c.Fill(Circle(38, 38, 15), Mix(exhaust, kWhite, 1, 4));
    c.Fill(Circle(38, 38, 11), exhaust);
    return c;
}

Canvas DrawBadge(char letter) {
    Canvas c(kBadgeSide, kBadgeSide);
    // Letter tests for 'A' and this for 'S', so callers must pass one of those two for the strokes
    // and the colours to agree.
    const bool gold = letter == 'S';
    const Rgba face = gold ? Rgba{246, 190, 44, 255} : Rgba{92, 142, 222, 255};
    const Rgba rim = gold ? Rgba{166, 108, 12, 255} : Rgba{38, 68, 140, 255};
    c.Fill(Circle(48, 48, 45), rim);
    // The face's top is at 48 - 39 = 9, where the mix starts one third of the way to white; it is
    // back to the plain face colour 60 pixels lower, at y 69.
    c.FillShaded(Circle(48, 48, 39),
                 [&](int, int y) { return Mix(Mix(face, kWhite, 1, 3), face, y - 9, 60); });
    // The same strokes two pixels down and right make the shadow, so they must be drawn before the
    // white ones.
    c.Fill(Letter(letter, 2, 2), WithAlpha(rim, 150));
    c.Fill(Letter(letter, 0, 0), kWhite);
    return c;
}

Canvas DrawCover() {
    Canvas c(kCoverSide, kCoverSide);
    const Rgba top{30, 18, 70, 255}, bottom{150, 38, 112, 255};
    // Moving down counts three times as much as moving right, which tilts the gradient. The bottom
    // left pixel has 1533 of 2048, about three quarters, and the bottom right one 2044, just short
    // of the full end colour.
    c.FillShaded(RoundRect(0, 0, kCoverSide, kCoverSide, 0),
                 [&](int x, int y) { return Mix(top, bottom, y * 3 + x, kCoverSide * 4); });

    // Rings behind the sun.
    for (int64_t r = 130; r <= 250; r += 30)
        c.Fill(Subtract(Circle(256, 236, r + 3), Circle(256, 236, r - 3)), Rgba{255, 255, 255, 36});

    // The sun, cut by horizontal gaps that widen toward its foot.
    const Shape sun = Circle(256, 236, 112);
    // The test only takes points away from the sun, so the sun's own box still bounds it. The
    // lambda refers to the local sun, so this shape must not outlive the function.
    const Shape stripedSun{[&](int64_t x, int64_t y) {
                               if (!sun(x, y)) return false;
                               // Back to whole pixels, so the gaps have straight edges on pixel
                               // rows.
                               const int64_t py = y / kSub;
                               if (py < 250) return true;
                               const int64_t band = (py - 250) % 22;
                               // Rows below 250 repeat every 22 pixels, and each repeat starts
                               // with a gap two pixels taller than the last: 250 to 251, then 272
                               // to 275, then 294 to 299.
                               return band >= 2 + (py - 250) / 22 * 2;
                           },
                           sun.x0, sun.y0, sun.x1, sun.y1};
    c.FillShaded(stripedSun, [&](int, int y) {
        return Mix(Rgba{255, 214, 92, 255}, Rgba{255, 72, 146, 255}, y - 124, 224);
    });

    // Horizon and a grid converging on the vanishing point.
    c.Fill(RoundRect(0, 346, kCoverSide, 350, 0), Rgba{110, 240, 255, 200});
    // A translucent dark floor. It dims the lower parts of the rings, which reach past y 350, so
    // the grid drawn next stands out.
    c.Fill(RoundRect(0, 350, kCoverSide, kCoverSide, 0), Rgba{16, 8, 40, 170});
    // Thirteen lines fan out from (256, 348). They aim at y 620, below the picture, so their round
    // far ends stay out of sight, and the intersection with the floor trims the near ends that
    // would rise above the horizon.
    for (int64_t k = -6; k <= 6; ++k)
        c.Fill(
            Intersect(Capsule(256, 348, 256 + k * 110, 620, 3), RoundRect(0, 350, kCoverSide, kCoverSide, 0)),
            Rgba{110, 240, 255, 150});
    // step grows before it is added, so the gaps widen toward the viewer: lines at 362, 380, 406,
    // 440 and 482. The next would be 532, past the edge, which ends the loop.
    for (int64_t y = 362, step = 10; y < kCoverSide; step += 8, y += step)
        c.Fill(RoundRect(0, y, kCoverSide, y + 2, 0), Rgba{110, 240, 255, 120});
    return c;
}

Canvas DrawBackdrop(Rgba base, Rgba glow, Rgba rim, int seed) {
    Canvas c(kBackdropWidth, kBackdropHeight);
    // The sky is darkest at the top, the base colour halfway to black, and brightens downward to a
    // slightly whitened glow behind the skyline.
    const Rgba skyTop = Mix(base, kBlack, 1, 2), horizon = Mix(glow, kWhite, 1, 4);
    c.FillShaded(RoundRect(0, 0, kBackdropWidth, kBackdropHeight, 0),
                 [&](int, int y) { return Mix(skyTop, horizon, y, kBackdropHeight); });
    // A low sun or moon behind the skyline.
    c.Fill(Circle(120 + (seed * 97) % 280, 150, 46), WithAlpha(Mix(glow, kWhite, 1, 2), 220));
    // The skyline: blocks of varying height along the bottom, windows in rows.
    const Rgba city = Mix(base, kBlack, 1, 3);
    // Widths run from 18 to 43 and heights from 50 to 139, worked out from i and seed alone, so a
    // seed gives the same skyline each time. Seed 0 starts with blocks 18 wide and 50 high, then
    // 31 and 87. The seed must not be negative: the remainders would be too, and x relies on a
    // positive w to move on.
    for (int64_t x = 0, i = 0; x < kBackdropWidth; ++i) {
        const int64_t w = 18 + (i * 13 + seed * 5) % 26;
        const int64_t h = 50 + (i * 37 + seed * 11) % 90;
        const int64_t top = kBackdropHeight - h;
        // The two pixels left off the width let the sky show between neighbouring blocks.
        c.Fill(RoundRect(x, top, x + w - 2, kBackdropHeight, 0), city);
        // Windows stand 7 pixels apart in rows 10 apart. The test leaves one in four dark: a step
        // sideways adds 21, which is 1 modulo 4, and a row down adds 50, which is 2, so the dark
        // ones shift by two places from row to row.
        for (int64_t wy = top + 6; wy + 4 < kBackdropHeight; wy += 10)
            for (int64_t wx = x + 4; wx + 4 < x + w - 2; wx += 7)
                if ((wx * 3 + wy * 5 + seed) % 4 != 0) c.Fill(RoundRect(wx, wy, wx + 3, wy + 4, 0), rim);
        x += w;
    }
    return c;
}

}  // namespace makepictures

namespace makepictures {

namespace {

// Corners of a five-pointed star in a kIconSide box: its tips and the inner corners between.
constexpr std::pair<int64_t, int64_t> kStarTips[5] = {{64, 8}, {121, 49}, {99, 117}, {29, 117}, {7, 49}};
// Inner corner k comes clockwise just after tip k, so tip k stands between inner corners k - 1 and
// k. Star depends on this pairing.
constexpr std::pair<int64_t, int64_t> kStarInner[5] = {{79, 48}, {88, 76}, {64, 93}, {40, 76}, {49, 48}};

// A star is not convex, so it is put together from a pentagon of the inner corners and one
// triangle per tip.
Shape Star(int64_t dx, int64_t dy) {
    auto at = [&](std::pair<int64_t, int64_t> p) { return std::pair<int64_t, int64_t>{p.first + dx, p.second + dy}; };
    Shape star = ConvexPolygon({at(kStarInner[0]), at(kStarInner[1]), at(kStarInner[2]), at(kStarInner[3]),
                                at(kStarInner[4])});
    // (k + 4) % 5 is k - 1 wrapped round. For k = 0 the triangle is (49, 48), (64, 8), (79, 48),
    // which is clockwise as ConvexPolygon requires.
    for (int k = 0; k < 5; ++k)
        star = Union(star, ConvexPolygon({at(kStarInner[(k + 4) % 5]), at(kStarTips[k]), at(kStarInner[k])}));
    return star;
}

// Two discs make the lobes and a triangle the point. At y 56, ten below the centres, a disc of
// radius 30 reaches about 28 sideways, so the left one ends near x 12, where the triangle's corner
// is, and the outline passes from curve to straight side without a step.
Shape Heart(int64_t dx, int64_t dy, int64_t grow) {
    return Union(Union(Circle(40 + dx, 46 + dy, 30 + grow), Circle(88 + dx, 46 + dy, 30 + grow)),
                 ConvexPolygon({{12 - grow + dx, 56 + dy}, {116 + grow + dx, 56 + dy}, {64 + dx, 116 + grow + dy}}));
}

}  // namespace

Canvas DrawIcon(Icon icon) {
    Canvas c(kIconSide, kIconSide);
    const Rgba outline{40, 24, 10, 150};
    switch (icon) {
        case Icon::Star:
            // The same star three pixels lower, drawn first, so just a dark lower edge shows from
            // under the bright one.
            c.Fill(Star(0, 3), outline);
            c.FillShaded(Star(0, 0), [](int, int y) {
                return Mix(Rgba{255, 240, 140, 255}, Rgba{246, 168, 20, 255}, y - 8, 110);
            });
            break;
        case Icon::StarSlot:
            c.Fill(Star(0, 0), Rgba{255, 255, 255, 70});
            break;
        case Icon::Heart:
            c.Fill(Heart(0, 3, 0), outline);
            c.FillShaded(Heart(0, 0, 0), [](int, int y) {
                return Mix(Rgba{255, 120, 140, 255}, Rgba{214, 30, 60, 255}, y - 16, 100);
            });
            c.Fill(Ellipse(40, 40, 12, 8), Rgba{255, 255, 255, 150});
            break;
        case Icon::Key: {
            const Rgba gold{255, 206, 64, 255};
            const Shape bow = Subtract(Circle(38, 64, 28), Circle(38, 64, 13));
            // The shaft's round end starts at x 55: inside the bow's ring, which runs from 51 to
            // 66 on this side, so the two join without closing the hole.
            const Shape key = Union(Union(bow, Capsule(62, 64, 118, 64, 14)),
                                    Union(Capsule(100, 64, 100, 88, 12), Capsule(84, 64, 84, 82, 12)));
            // The whole key is laid down in dark gold and the part above y 66 painted again in
            // bright gold, leaving a shaded underside along the shaft, bow and teeth.
            c.Fill(key, Mix(gold, kBlack, 2, 5));
            c.Fill(Intersect(key, RoundRect(0, 0, kIconSide, 66, 0)), gold);
            break;
        }
        case Icon::Pause:
            c.Fill(Circle(64, 64, 60), Rgba{0, 0, 0, 110});
            c.Fill(RoundRect(40, 34, 56, 94, 5), kWhite);
            c.Fill(RoundRect(72, 34, 88, 94, 5), kWhite);
            break;
        case Icon::Ring:
            c.Fill(Subtract(Circle(64, 64, 62), Circle(64, 64, 48)), kWhite);
            break;
        case Icon::Swipe: {
            // A finger's touch between arrows pointing both ways: drag sideways to steer.
            const Rgba arrow{255, 255, 255, 235};
            c.Fill(Capsule(26, 64, 102, 64, 10), arrow);
            c.Fill(ConvexPolygon({{4, 64}, {30, 40}, {30, 88}}), arrow);
            c.Fill(ConvexPolygon({{98, 40}, {124, 64}, {98, 88}}), arrow);
            c.Fill(Circle(64, 64, 26), Rgba{255, 200, 60, 255});
            c.Fill(Subtract(Circle(64, 64, 34), Circle(64, 64, 29)), Rgba{255, 200, 60, 170});
            c.Fill(Circle(64, 64, 12), kWhite);
            break;
        }
        case Icon::NewBadge:
            c.Fill(Circle(64, 64, 56), Rgba{30, 150, 80, 255});
            c.Fill(Circle(64, 64, 50), Rgba{60, 206, 120, 255});
            // The star's centre is at (64, 68), so moving it up 4 centres it on the badge. Its
            // tips are then about 60 from the centre and reach a little past the outer disc's 56.
            c.Fill(Star(0, -4), kWhite);
            break;
        case Icon::Coin:
            // The dark disc sits 6 pixels lower than the face and shows below it as the coin's
            // thickness.
            c.Fill(Circle(64, 68, 56), Rgba{150, 96, 10, 255});
            c.FillShaded(Circle(64, 62, 56), [](int, int y) {
                return Mix(Rgba{255, 232, 120, 255}, Rgba{236, 160, 24, 255}, y - 6, 112);
            });
            c.Fill(Subtract(Circle(64, 62, 42), Circle(64, 62, 36)), Rgba{190, 120, 10, 200});
            c.Fill(RoundRect(56, 38, 72, 86, 6), Rgba{190, 120, 10, 220});
            break;
        case Icon::EdgeGlow: {
            // Opaque at the edge, clear a band's width in, falling off as a square.
            constexpr int kBand = 26;
            c.FillShaded(RoundRect(0, 0, kIconSide - 1, kIconSide - 1, 0), [](int x, int y) {
                // d is the distance to the nearest of the four sides. On the edge in is 26 and the
                // alpha 255; 13 pixels in it is 255 * 169 / 676 = 63; from 26 on the max holds in
                // at 0, without which the square would rise again toward the middle.
                const int d = std::min(std::min(x, y), std::min(kIconSide - 1 - x, kIconSide - 1 - y));
                const int in = std::max(kBand - d, 0);
                return Rgba{255, 255, 255, static_cast<uint8_t>(255 * in * in / (kBand * kBand))};
            });
            break;
        }
        case Icon::Glow: {
            // In half pixels from the centre, so the light is centred between pixels.
            constexpr int64_t kRadius = kIconSide - 1;
            c.FillShaded(RoundRect(0, 0, kIconSide - 1, kIconSide - 1, 0), [](int x, int y) {
                const int64_t dx = 2 * x - (kIconSide - 1), dy = 2 * y - (kIconSide - 1);
                // The alpha is 255 times the square of 1 - d² / R², so it fades smoothly to
                // nothing at the radius; the max keeps the corners beyond it clear. The products
                // need 64 bits: 127 to the fourth power times 255 is about 66 thousand million.
                const int64_t left = std::max<int64_t>(kRadius * kRadius - (dx * dx + dy * dy), 0);
                return Rgba{
                    255, 255, 255,
                    static_cast<uint8_t>(255 * left * left / (kRadius * kRadius * kRadius * kRadius))};
            });
            break;
        }
        case Icon::HotBadge: {
            c.Fill(Circle(64, 64, 56), Rgba{170, 40, 20, 255});
            c.Fill(Circle(64, 64, 50), Rgba{240, 90, 40, 255});
            // A flame: a drop of fire with a brighter core.
            const Shape flame = Union(Circle(64, 78, 26), ConvexPolygon({{40, 72}, {70, 22}, {88, 72}}));
            c.Fill(flame, Rgba{255, 214, 90, 255});
            c.Fill(Union(Circle(64, 86, 13), ConvexPolygon({{52, 84}, {66, 52}, {76, 84}})), kWhite);
            break;
        }
    }
    return c;
}

bool DisplayFont::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as empty, so one check covers both cases.
    file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (file.empty()) {
        error = "cannot read the display font " + path;
        return false;
    }
    // stb_truetype keeps a pointer to these bytes and does not copy them, so file must stay
    // unchanged for as long as info is used. A copied DisplayFont would have an info that still
    // points at the first one's bytes.
    if (!stbtt_InitFont(&info, file.data(), stbtt_GetFontOffsetForIndex(file.data(), 0))) {
        error = "cannot parse the display font " + path;
        return false;
    }
    return true;
}

Canvas DrawDigit(const DisplayFont& font, int digit) {
    Canvas c(kDigitWidth, kDigitHeight);
    // The glyph's coverage at the fills' sample resolution (kSub per pixel), every digit
    // at one scale: an '8' stands 92 pixels tall.
    int bx0, by0, bx1, by1;
    stbtt_GetCodepointBox(&font.info, '8', &bx0, &by0, &bx1, &by1);
    // One bitmap cell is one eighth of a pixel, so the '8' comes out 92 * 8 = 736 cells tall.
    const float scale = 92.0f * kSub / static_cast<float>(by1 - by0);
    int x0, y0, x1, y1;
    stbtt_GetCodepointBitmapBox(&font.info, '0' + digit, scale, scale, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    // A glyph without ink gives an empty box; the picture then stays transparent.
    if (w <= 0 || h <= 0) return c;
    std::vector<unsigned char> ink(static_cast<size_t>(w) * h);
    stbtt_MakeCodepointBitmap(&font.info, ink.data(), w, h, w, scale, scale, '0' + digit);
    // Chamfer distance (3 along an axis, 4 diagonally) from the glyph, for its outline.
    constexpr int kFar = 1 << 20;
    std::vector<int> dist(ink.size());
    // Cells at least half covered count as glyph and start at 0. kFar is larger than a real
    // distance here, yet leaves room to add a step without overflowing an int.
    for (size_t i = 0; i < ink.size(); ++i) dist[i] = ink[i] >= 128 ? 0 : kFar;
    auto relax = [&](int x, int y, int dx, int dy, int cost) {
        const int nx = x + dx, ny = y + dy;
        if (nx < 0 || ny < 0 || nx >= w || ny >= h) return;
        int& d = dist[static_cast<size_t>(y) * w + x];
        d = std::min(d, dist[static_cast<size_t>(ny) * w + nx] + cost);
    };
    // This pass carries distances right and down, the next one left and up. Each reads neighbours
    // its own scan has already settled, so the loop directions must match the offsets. A cell two
    // right and one down of the ink gets 3 + 4 = 7, against a true 6.7.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            relax(x, y, -1, 0, 3);
            relax(x, y, 0, -1, 3);
            relax(x, y, -1, -1, 4);
            relax(x, y, 1, -1, 4);
        }
    for (int y = h - 1; y >= 0; --y)
        for (int x = w - 1; x >= 0; --x) {
            relax(x, y, 1, 0, 3);
            relax(x, y, 0, 1, 3);
            relax(x, y, 1, 1, 4);
            relax(x, y, -1, 1, 4);
        }
    // The outline reaches kOutline pixels past the glyph; the glyph sits in the middle
    // with room for it.
    constexpr int64_t kOutline = 5;
    const int64_t pad = kOutline * kSub;
    const int64_t left = (kDigitWidth * kSub - w) / 2, top = (kDigitHeight * kSub - h) / 2;
    // The returned tests hold ink and dist by reference, so the shapes made from them are good
    // only inside this function.
    auto inside = [=, &ink, &dist](int64_t reach) {
        return [=, &ink, &dist](int64_t sx, int64_t sy) {
            const int64_t x = sx - left, y = sy - top;
            if (reach == 0) {
                if (x < 0 || y < 0 || x >= w || y >= h) return false;
                return ink[static_cast<size_t>(y * w + x)] >= 128;
            }
            // Past the glyph's box: the distance to the box's edge, then on from there.
            const int64_t cx = std::clamp<int64_t>(x, 0, w - 1), cy = std::clamp<int64_t>(y, 0, h - 1);
            // The gap uses the same scale of 3 per cell as dist. Ten cells right of the box,
            // beside an edge cell of distance 6, the sum is 36, within the limit of 3 * 40 = 120,
            // so the point belongs to the outline.
            const int64_t gap = 3 * std::max(std::abs(x - cx), std::abs(y - cy));
            return dist[static_cast<size_t>(cy * w + cx)] + gap <= 3 * reach;
        };
    };
    const Shape outline{inside(pad), 0, 0, kDigitWidth, kDigitHeight};
    const Shape glyph{inside(0), 0, 0, kDigitWidth, kDigitHeight};
    // The outline region includes the glyph itself, where the distance is 0, so it has to be
    // filled before the white digit.
    c.Fill(outline, Rgba{20, 24, 60, 200});
    c.Fill(glyph, kWhite);
    return c;
}

}  // namespace makepictures
