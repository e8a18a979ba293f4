// The one description of every car of the car table: its side outline in convex pieces,
// how wide each piece is across the road, its wheels and the colours of its trim. The
// game builds the car's model from it (CarTemplates) and the picture tool draws the
// car's store picture from it, so the store, the doors and the road show the same car.
// Plain numbers only, so the tools can use it without the engine.
#pragma once

#include <cstdint>
#include <vector>

namespace CarGame {

struct CarDesign {
    // Side view of the car facing +x (down the road), y up, ground at y = 0, metres.
    struct Point {
        float x, y;
    };
    enum class Role {
        Paint,  // drawn in the chosen colour's decal colour
        Glass,  // the windows
        Trim,   // wing, sills and bumpers, in the car's trim colour
        HeadLamp,
        RearLamp,
    };
    struct Rgb {
        uint8_t r, g, b;
    };
    // A convex outline, counter-clockwise in the side view, pushed out across the road to
    // halfWidthBottom at its lowest point and halfWidthTop at its highest (the sides lean
    // in toward the roof).
    struct Piece {
        Role role;
        std::vector<Point> outline;
        float halfWidthBottom;
        float halfWidthTop;
    };
    // A pair of wheels on one axle, one on each side at the widest piece's half width.
    struct Axle {
        float x;
        float radius;
        float width;
    };

    int id;
    std::vector<Piece> pieces;  // the first is the body every other piece rests on
    std::vector<Axle> axles;
    Rgb trim;

    // The car's extent along the road and its height (wheels included).
    float Length() const;
    float FrontX() const;  // the nose: the largest x of any piece or wheel
    float Height() const;
    // The widest half width of any piece: where the wheels' outer faces sit.
    float HalfWidth() const;
    bool HasSpoiler() const;  // a trim piece above the body's top
};

// The colours every car shares.
inline constexpr CarDesign::Rgb kCarGlass{70, 96, 128};
inline constexpr CarDesign::Rgb kCarTyre{22, 22, 26};
inline constexpr CarDesign::Rgb kCarRim{184, 189, 199};
inline constexpr CarDesign::Rgb kCarHeadLamp{255, 236, 170};
inline constexpr CarDesign::Rgb kCarRearLamp{224, 32, 44};

// Every car's description, in car id order.
const std::vector<CarDesign>& CarDesigns();
// The description of car id, or null when no car has that id.
const CarDesign* FindCarDesign(int id);

}  // namespace CarGame
