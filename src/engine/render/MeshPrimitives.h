// Built-in meshes to assemble cars, props and road pieces from: each centred on the
// origin, with outward normals, clockwise front faces and 0..1 texture coordinates.
#pragma once

#include <memory>

#include "engine/render/Mesh.h"

namespace engine {

class MeshPrimitives {
public:
    // A box of the given size; four vertices per face so each face is flat and has its
    // own full texture.
    static std::shared_ptr<Mesh> Cube(const Vector3& size = Vector3::One());
    // A rectangle in the XY plane facing -z (towards a camera looking along +z).
    static std::shared_ptr<Mesh> Quad(float width = 1.0f, float height = 1.0f);
    // A grid in the XZ plane facing +y, with segments cells along x and along z.
    static std::shared_ptr<Mesh> Plane(float sizeX = 10.0f, float sizeZ = 10.0f, int segmentsX = 1,
                                       int segmentsZ = 1);
    // A flat road piece facing +y running along x: u goes across (z) from 0 to 1, v along
    // the length, repeating every uvRepeatLength units so a road texture tiles.
    static std::shared_ptr<Mesh> RoadStrip(float length, float width, int segments = 1,
                                           float uvRepeatLength = 1.0f);
    // An upright cylinder (axis y) with flat caps; the side has a seam of doubled vertices
    // so its texture wraps once around.
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 16);
    // A ramp: a box of the given size whose top slopes from the bottom at -x up to the full
    // height at +x (a sloped face, a vertical back face at +x, a bottom and two triangles).
    static std::shared_ptr<Mesh> Wedge(const Vector3& size = Vector3::One());
};

}  // namespace engine
