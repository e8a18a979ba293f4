#include "game/car/CarDesigns.h"

#include <algorithm>

namespace CarGame {

namespace {

using Role = CarDesign::Role;

// The outlines below are drawn at a common sketch size; every car is scaled on the way
// into the table: along and across the road so no car is wider than a lane (0.6) and each
// car's length stays close to its reach (a prop within 0.5 of the car's position touches
// it, so its footprint is about a metre long), and lower still in height, so that from the
// driving view the car's roof stays below the road of its lane just past its nose.
constexpr float kSketchScale = 0.56f;
constexpr float kSketchScaleHeight = 0.56f * 0.85f;

CarDesign Scaled(CarDesign d) {
    for (CarDesign::Piece& piece : d.pieces) {
        for (CarDesign::Point& p : piece.outline) {
            p.x *= kSketchScale;
            p.y *= kSketchScaleHeight;
        }
        piece.halfWidthBottom *= kSketchScale;
        piece.halfWidthTop *= kSketchScale;
    }
    // Round wheels: the radius goes with the height, so each tyre still reaches into the
    // body's underside and stands on the road.
    for (CarDesign::Axle& a : d.axles) {
        a.x *= kSketchScale;
        a.radius *= kSketchScaleHeight;
        a.width *= kSketchScale;
    }
    return d;
}

// A lamp: a box from x0 to x1 and y0 to y1, sunk a little into the body's end so it
// sits on it.
CarDesign::Piece Lamp(Role role, float x0, float x1, float y0, float y1, float halfWidth) {
    return {role, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, halfWidth, halfWidth};
}

std::vector<CarDesign> MakeDesigns() {
    std::vector<CarDesign> d;
    // Pebble Runner: a small hatch, round nose, upright tail.
    d.push_back(
        {1001,
         {{Role::Paint,
           {{-0.64f, 0.12f},
            {0.64f, 0.12f},
            {0.68f, 0.28f},
            {0.58f, 0.42f},
            {-0.60f, 0.45f},
            {-0.67f, 0.30f}},
           0.36f,
           0.33f},
          {Role::Glass, {{-0.56f, 0.447f}, {0.30f, 0.438f}, {0.06f, 0.70f}, {-0.50f, 0.72f}}, 0.32f, 0.27f},
          {Role::Paint, {{-0.52f, 0.70f}, {0.08f, 0.68f}, {0.04f, 0.74f}, {-0.48f, 0.75f}}, 0.28f, 0.26f},
          {Role::Trim, {{-0.70f, 0.12f}, {-0.60f, 0.12f}, {-0.60f, 0.22f}, {-0.70f, 0.22f}}, 0.36f, 0.36f},
          Lamp(Role::RearLamp, -0.685f, -0.62f, 0.3f, 0.36f, 0.3f),
          Lamp(Role::HeadLamp, 0.62f, 0.685f, 0.24f, 0.3f, 0.3f)},
         {{-0.40f, 0.17f, 0.12f}, {0.40f, 0.17f, 0.12f}},
         {44, 48, 56}});
    // Copper Fox: a low coupe with a long nose and a lip wing on its tail.
    d.push_back(
        {1002,
         {{Role::Paint,
           {{-0.75f, 0.11f},
            {0.76f, 0.11f},
            {0.82f, 0.20f},
            {0.72f, 0.29f},
            {-0.72f, 0.38f},
            {-0.78f, 0.26f}},
           0.37f,
           0.33f},
          {Role::Glass, {{-0.55f, 0.369f}, {0.15f, 0.326f}, {-0.06f, 0.56f}, {-0.40f, 0.57f}}, 0.31f, 0.25f},
          {Role::Trim, {{-0.80f, 0.37f}, {-0.62f, 0.37f}, {-0.62f, 0.41f}, {-0.82f, 0.44f}}, 0.34f, 0.34f},
          Lamp(Role::RearLamp, -0.79f, -0.72f, 0.27f, 0.33f, 0.31f),
          Lamp(Role::HeadLamp, 0.76f, 0.83f, 0.17f, 0.22f, 0.3f)},
         {{-0.50f, 0.16f, 0.12f}, {0.50f, 0.16f, 0.12f}},
         {26, 26, 30}});
    // Night Heron: long and slim, a tall wing on one central pylon.
    d.push_back(
        {1003,
         {{Role::Paint,
           {{-0.85f, 0.10f},
            {0.86f, 0.10f},
            {0.92f, 0.17f},
            {0.80f, 0.25f},
            {-0.80f, 0.32f},
            {-0.87f, 0.22f}},
           0.35f,
           0.31f},
          {Role::Glass, {{-0.45f, 0.305f}, {0.22f, 0.276f}, {0.00f, 0.48f}, {-0.34f, 0.49f}}, 0.29f, 0.22f},
          {Role::Trim, {{-0.73f, 0.30f}, {-0.66f, 0.30f}, {-0.66f, 0.56f}, {-0.73f, 0.56f}}, 0.04f, 0.04f},
          {Role::Trim, {{-0.90f, 0.55f}, {-0.55f, 0.55f}, {-0.55f, 0.60f}, {-0.92f, 0.63f}}, 0.36f, 0.36f},
          Lamp(Role::RearLamp, -0.88f, -0.8f, 0.22f, 0.27f, 0.29f),
          Lamp(Role::HeadLamp, 0.85f, 0.93f, 0.14f, 0.19f, 0.28f)},
         {{-0.57f, 0.15f, 0.11f}, {0.57f, 0.15f, 0.11f}},
         {14, 14, 20}});
    // Iron Tortoise: a tall off-roader on big wheels, its bonnet and roof sloping down in
    // front so the road ahead shows over it.
    d.push_back(
        {1004,
         {{Role::Paint,
           {{-0.70f, 0.20f}, {0.70f, 0.20f}, {0.74f, 0.40f}, {0.56f, 0.52f}, {-0.70f, 0.56f}},
           0.41f,
           0.39f},
          {Role::Glass, {{-0.64f, 0.558f}, {0.40f, 0.525f}, {0.18f, 0.72f}, {-0.62f, 0.72f}}, 0.37f, 0.33f},
          {Role::Paint, {{-0.64f, 0.72f}, {0.16f, 0.72f}, {0.12f, 0.75f}, {-0.62f, 0.75f}}, 0.35f, 0.34f},
          {Role::Trim, {{-0.74f, 0.20f}, {0.76f, 0.20f}, {0.76f, 0.30f}, {-0.74f, 0.30f}}, 0.42f, 0.42f},
          Lamp(Role::RearLamp, -0.715f, -0.66f, 0.42f, 0.52f, 0.38f),
          Lamp(Role::HeadLamp, 0.70f, 0.75f, 0.31f, 0.38f, 0.36f)},
         {{-0.45f, 0.25f, 0.18f}, {0.45f, 0.25f, 0.18f}},
         {52, 52, 52}});
    // Solar Kite: a wedge with its cabin pushed forward and a wing on a pylon.
    d.push_back(
        {1005,
         {{Role::Paint,
           {{-0.80f, 0.10f}, {0.80f, 0.10f}, {0.86f, 0.14f}, {-0.78f, 0.36f}, {-0.83f, 0.24f}},
           0.39f,
           0.33f},
          {Role::Glass, {{-0.15f, 0.275f}, {0.45f, 0.194f}, {0.16f, 0.42f}, {-0.10f, 0.43f}}, 0.27f, 0.20f},
          {Role::Trim, {{-0.73f, 0.348f}, {-0.66f, 0.338f}, {-0.66f, 0.52f}, {-0.73f, 0.52f}}, 0.04f, 0.04f},
          {Role::Trim, {{-0.88f, 0.51f}, {-0.58f, 0.51f}, {-0.58f, 0.55f}, {-0.90f, 0.58f}}, 0.38f, 0.38f},
          Lamp(Role::RearLamp, -0.84f, -0.78f, 0.25f, 0.31f, 0.3f),
          Lamp(Role::HeadLamp, 0.8f, 0.87f, 0.11f, 0.145f, 0.3f)},
         {{-0.55f, 0.15f, 0.13f}, {0.55f, 0.15f, 0.13f}},
         {230, 190, 50}});
    // Glacier Comet: a grand tourer, long bonnet, cabin set far back, no wing.
    d.push_back(
        {1006,
         {{Role::Paint,
           {{-0.90f, 0.12f},
            {0.90f, 0.12f},
            {0.95f, 0.21f},
            {0.84f, 0.31f},
            {-0.85f, 0.36f},
            {-0.92f, 0.26f}},
           0.37f,
           0.33f},
          {Role::Glass, {{-0.72f, 0.355f}, {0.02f, 0.334f}, {-0.20f, 0.57f}, {-0.56f, 0.58f}}, 0.32f, 0.26f},
          {Role::Trim, {{-0.96f, 0.12f}, {0.96f, 0.12f}, {0.96f, 0.17f}, {-0.96f, 0.17f}}, 0.38f, 0.38f},
          Lamp(Role::RearLamp, -0.93f, -0.86f, 0.26f, 0.31f, 0.31f),
          Lamp(Role::HeadLamp, 0.88f, 0.96f, 0.18f, 0.23f, 0.31f)},
         {{-0.60f, 0.17f, 0.12f}, {0.60f, 0.17f, 0.12f}},
         {178, 216, 240}});
    // Thunder Beetle: short, wide and tall, a high wing on a pylon.
    d.push_back(
        {1007,
         {{Role::Paint,
           {{-0.60f, 0.16f},
            {0.60f, 0.16f},
            {0.64f, 0.34f},
            {0.52f, 0.48f},
            {-0.58f, 0.50f},
            {-0.63f, 0.34f}},
           0.44f,
           0.40f},
          {Role::Glass, {{-0.40f, 0.496f}, {0.25f, 0.484f}, {0.06f, 0.72f}, {-0.30f, 0.74f}}, 0.38f, 0.31f},
          {Role::Trim, {{-0.55f, 0.49f}, {-0.48f, 0.49f}, {-0.48f, 0.80f}, {-0.55f, 0.80f}}, 0.05f, 0.05f},
          {Role::Trim, {{-0.68f, 0.79f}, {-0.38f, 0.79f}, {-0.38f, 0.84f}, {-0.70f, 0.88f}}, 0.44f, 0.44f},
          Lamp(Role::RearLamp, -0.64f, -0.58f, 0.36f, 0.43f, 0.38f),
          Lamp(Role::HeadLamp, 0.59f, 0.65f, 0.3f, 0.36f, 0.38f)},
         {{-0.38f, 0.21f, 0.18f}, {0.38f, 0.21f, 0.18f}},
         {30, 30, 26}});
    for (CarDesign& design : d) design = Scaled(std::move(design));
    return d;
}

}  // namespace

float CarDesign::Length() const {
    float lo = 0.0f, hi = 0.0f;
    for (const Piece& piece : pieces)
        for (const Point& p : piece.outline) {
            lo = std::min(lo, p.x);
            hi = std::max(hi, p.x);
        }
    for (const Axle& a : axles) {
        lo = std::min(lo, a.x - a.radius);
        hi = std::max(hi, a.x + a.radius);
    }
    return hi - lo;
}

float CarDesign::FrontX() const {
    float hi = 0.0f;
    for (const Piece& piece : pieces)
        for (const Point& p : piece.outline) hi = std::max(hi, p.x);
    for (const Axle& a : axles) hi = std::max(hi, a.x + a.radius);
    return hi;
}

float CarDesign::Height() const {
    float hi = 0.0f;
    for (const Piece& piece : pieces)
        for (const Point& p : piece.outline) hi = std::max(hi, p.y);
    for (const Axle& a : axles) hi = std::max(hi, 2.0f * a.radius);
    return hi;
}

float CarDesign::HalfWidth() const {
    float w = 0.0f;
    for (const Piece& piece : pieces) w = std::max({w, piece.halfWidthBottom, piece.halfWidthTop});
    return w;
}

bool CarDesign::HasSpoiler() const {
    if (pieces.empty()) return false;
    float bodyTop = 0.0f;
    for (const Point& p : pieces.front().outline) bodyTop = std::max(bodyTop, p.y);
    for (const Piece& piece : pieces) {
        if (piece.role != Role::Trim) continue;
        for (const Point& p : piece.outline)
            if (p.y > bodyTop + 0.03f) return true;
    }
    return false;
}

const std::vector<CarDesign>& CarDesigns() {
    static const std::vector<CarDesign> designs = MakeDesigns();
    return designs;
}

const CarDesign* FindCarDesign(int id) {
    for (const CarDesign& d : CarDesigns())
        if (d.id == id) return &d;
    return nullptr;
}

}  // namespace CarGame
