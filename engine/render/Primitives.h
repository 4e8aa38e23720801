#pragma once
// Built-in shapes with fixed, documented vertex orders (object space, metres).
//
// Cube (1 m, centred, 24 vertices). Corners: left = -x, right = +x,
// bottom = -y, top = +y, front = -z, back = +z. Vertices 0–7 are one of
// each corner: 0 bottom-front-left, 1 bottom-back-left, 2 top-front-left,
// 3 top-back-left, 4 top-front-right, 5 top-back-right, 6 bottom-front-right,
// 7 bottom-back-right. Faces: 0–3 left, 4 5 8 9 top (8 top-front-left,
// 9 top-back-left), 6 7 10 11 right (10 top-front-right, 11 top-back-right),
// 12–15 bottom (BFL, BBL, BFR, BBR), 16–19 back (BBL, BBR, TBL, TBR),
// 20–23 front (BFL, BFR, TFL, TFR). The uv are laid out for the box object's
// uv exchanges ((0,3) (1,2) (0,2) (3,1) (6,11) (7,10) (4,9) (5,8) (12,14)
// (15,13) (20,22) (21,23)): after them every face shows an image upright from
// outside, the top read with its back edge up and the bottom with its front edge up.
//
// Cylinder (1 m across, 2 m high, centred; 20 sides). Entries 0–19 are the
// bottom rim and 20–39 the top rim of the side, at angles 18°·(i+1) from +x
// towards +z, u = 0.05·(i+1) (so u runs 0.05…1.0 twice), v 0 bottom, 1 top;
// 40 and 41 are the seam's bottom and top at angle 0 with u = 0; 42 is the
// bottom-cap centre, 43 the top-cap centre, 44–63 the bottom-cap rim and
// 64–83 the top-cap rim (angles as the side), caps mapped from a 1 m square.
//
// Sphere: 1 m diameter, 24 longitudes × 16 latitudes. Capsule: 1 m across,
// 2 m tall. Plane: 10 × 10 m in x/z facing +y, 11 × 11 vertices. Quad: 1 × 1 m
// in x/y facing -z.
#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class GameObject;

enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane, Quad };

class Primitives {
public:
    // The shared mesh of a shape (one per type; do not edit it, take a copy).
    static std::shared_ptr<Mesh> GetMesh(PrimitiveType type);
    // A fresh mesh of the shape.
    static std::shared_ptr<Mesh> MakeMesh(PrimitiveType type);
    static const char* Name(PrimitiveType type);
    // The material new primitives get: "Default-Material" on "Standard".
    static std::shared_ptr<Material> DefaultMaterial();
};

// An object named "Cube", "Sphere", … with a MeshFilter, a MeshRenderer and
// its collider: box for the cube, sphere, capsule for the capsule and the
// cylinder, mesh for the plane and the quad.
GameObject* CreatePrimitive(PrimitiveType type);

} // namespace engine
