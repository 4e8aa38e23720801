/*
 * Builds the built-in shapes as meshes in code and assembles ready-made objects from them. Each
 * shape function fills a Builder and turns it into a Mesh; the sphere and the capsule share a
 * routine that spins a profile around the y axis. MakeMesh builds anew on each call, while GetMesh
 * keeps one mesh per type, which CreatePrimitive hands out. Much of the triangle code uses literal
 * vertex numbers, so the order of the Add calls must not change on its own.
 */
#include "engine/render/Primitives.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// Three parallel arrays with one entry per vertex, and triangle indices into them. Add grows all
// three together, so one index serves position, normal and uv.
struct Builder {
    std::vector<Vector3> v;
    std::vector<Vector3> n;
    std::vector<Vector2> uv;
    std::vector<int> tri;

    int Add(const Vector3& p, const Vector3& normal, const Vector2& t) {
        v.push_back(p);
        n.push_back(normal);
        uv.push_back(t);
        return static_cast<int>(v.size()) - 1;
    }
    // Clockwise seen from outside (left-handed front faces).
    void Tri(int a, int b, int c, const Vector3& outward) {
        // Callers may pass the corners in either order, and outward need only point to the right
        // side. On the cube's left face, corners 0, 2, 1 give the cross product (1, 0, 0) against
        // an outward of (-1, 0, 0); the dot is -1, so 0, 1, 2 is stored.
        if (Vector3::Dot(Vector3::Cross(v[b] - v[a], v[c] - v[a]), outward) < 0) std::swap(b, c);
        tri.insert(tri.end(), {a, b, c});
    }
    // a b c d with a→b along u and a→c along v.
    void Quad(int a, int b, int c, int d, const Vector3& outward) {
        // The triangles share the diagonal b–c. Corners passed in perimeter order would make them
        // overlap.
        Tri(a, c, b, outward);
        Tri(b, c, d, outward);
    }
    std::shared_ptr<Mesh> Finish(const char* name) {
        auto m = std::make_shared<Mesh>(name);
        m->SetIndexFormat(v.size() > static_cast<size_t>(Mesh::kMaxUInt16Vertices) ? IndexFormat::UInt32
                                                                                   : IndexFormat::UInt16);
        m->SetVertices(v);
        m->SetNormals(n);
        m->SetUVs(uv);
        m->SetTriangles(tri);
        return m;
    }
};

// Each corner is added three times, once per face that meets there, since every face needs its own
// normal and uv: 8 × 3 = 24 vertices.
std::shared_ptr<Mesh> MakeCube() {
    Builder b;
    const float h = 0.5f;
    const Vector3 BFL(-h, -h, -h), BBL(-h, -h, h), TFL(-h, h, -h), TBL(-h, h, h);
    const Vector3 TFR(h, h, -h), TBR(h, h, h), BFR(h, -h, -h), BBR(h, -h, h);
    const Vector3 L(-1, 0, 0), R(1, 0, 0), U(0, 1, 0), D(0, -1, 0), F(0, 0, -1), K(0, 0, 1);
    const Vector2 uv00(0, 0), uv10(1, 0), uv01(0, 1), uv11(1, 1);
    // 0–7: one of each corner, in the fixed corner order. The uv are laid out so
    // that after the box object's uv exchanges every face shows its image upright
    // from outside (the top with its back edge up, the bottom with its front edge up).
    b.Add(BFL, L, uv00); // 0 left
    b.Add(BBL, L, uv10); // 1 left
    b.Add(TFL, L, uv01); // 2 left
    b.Add(TBL, L, uv11); // 3 left
    b.Add(TFR, U, uv01); // 4 top
    b.Add(TBR, U, uv00); // 5 top
    b.Add(BFR, R, uv11); // 6 right
    b.Add(BBR, R, uv01); // 7 right
    b.Add(TFL, U, uv11); // 8 top
    b.Add(TBL, U, uv10); // 9 top
    b.Add(TFR, R, uv10); // 10 right
    b.Add(TBR, R, uv00); // 11 right
    b.Add(BFL, D, uv11); // 12 bottom
    b.Add(BBL, D, uv10); // 13
    b.Add(BFR, D, uv01); // 14
    b.Add(BBR, D, uv00); // 15
    b.Add(BBL, K, uv10); // 16 back
    b.Add(BBR, K, uv00); // 17
    b.Add(TBL, K, uv11); // 18
    b.Add(TBR, K, uv01); // 19
    b.Add(BFL, F, uv01); // 20 front
    b.Add(BFR, F, uv11); // 21
    b.Add(TFL, F, uv00); // 22
    b.Add(TFR, F, uv10); // 23
    b.Quad(0, 1, 2, 3, L);
    b.Quad(4, 5, 8, 9, U);
    b.Quad(6, 7, 10, 11, R);
    b.Quad(12, 13, 14, 15, D);
    b.Quad(16, 17, 18, 19, K);
    b.Quad(20, 21, 22, 23, F);
    return b.Finish("Cube");
}

std::shared_ptr<Mesh> MakeCylinder() {
    Builder b;
    const int sides = 20;
    const float r = 0.5f, h = 1.0f;
    // The 18° step is 360° / 20, so it is tied to sides, as are the 0.05 step in u and the literal
    // indices below.
    auto dir = [&](int i) {
        float a = Mathf::Deg2Rad * 18.0f * static_cast<float>(i);
        return Vector3(std::cos(a), 0.0f, std::sin(a));
    };
    for (int ring = 0; ring < 2; ++ring)
        for (int i = 0; i < sides; ++i) {
            Vector3 d = dir(i + 1);
            b.Add(d * r + Vector3(0, ring ? h : -h, 0), d, {0.05f * static_cast<float>(i + 1), ring ? 1.0f : 0.0f});
        }
    // Same places as vertices 19 and 39, which have u = 1, but with u = 0. Without this pair the
    // first side would run from u = 1 back to 0.05 and squeeze most of the image into one strip.
    b.Add(dir(0) * r + Vector3(0, -h, 0), dir(0), {0, 0}); // 40
    b.Add(dir(0) * r + Vector3(0, h, 0), dir(0), {0, 1});  // 41
    for (int i = 0; i < sides; ++i) {
        // Side 0 starts at the seam pair; side 1 runs from vertices 0 and 20 to 1 and 21.
        int a0 = i == 0 ? 40 : i - 1, a1 = i == 0 ? 41 : 20 + i - 1;
        Vector3 out = (dir(i) + dir(i + 1)).normalized();
        b.Quad(a0, i, a1, 20 + i, out);
    }
    int cb = b.Add({0, -h, 0}, {0, -1, 0}, {0.5f, 0.5f}); // 42
    int ct = b.Add({0, h, 0}, {0, 1, 0}, {0.5f, 0.5f});   // 43
    // The rims are added again with vertical normals, because sharing the side's vertices would
    // shade the edge as if it were round. They start at 44, after 40 side, 2 seam and 2 centre
    // vertices.
    for (int cap = 0; cap < 2; ++cap)
        for (int i = 0; i < sides; ++i) {
            Vector3 d = dir(i + 1);
            b.Add(d * r + Vector3(0, cap ? h : -h, 0), {0, cap ? 1.0f : -1.0f, 0}, {d.x * r + 0.5f, d.z * r + 0.5f});
        }
    for (int i = 0; i < sides; ++i) {
        int j = (i + 1) % sides;
        b.Tri(cb, 44 + i, 44 + j, {0, -1, 0});
        b.Tri(ct, 64 + i, 64 + j, {0, 1, 0});
    }
    return b.Finish("Cylinder");
}

// Latitude rings from the bottom pole to the top; `profile` gives (radius, y) per ring.
std::shared_ptr<Mesh> MakeRevolved(const char* name, int longitudes, const std::vector<std::pair<float, float>>& rings,
                                   const std::vector<Vector3>& normals) {
    Builder b;
    int rows = static_cast<int>(rings.size());
    for (int r = 0; r < rows; ++r)
        for (int i = 0; i <= longitudes; ++i) {
            // The last vertex of a ring repeats the first one's position with u = 1, so 24
            // longitudes take 25 vertices and the texture closes without a jump.
            float a = Mathf::PI * 2.0f * static_cast<float>(i) / static_cast<float>(longitudes);
            Vector3 d(std::cos(a), 0, std::sin(a));
            Vector3 p = d * rings[static_cast<size_t>(r)].first + Vector3(0, rings[static_cast<size_t>(r)].second, 0);
            Vector3 nr = normals[static_cast<size_t>(r)];
            Vector3 n = (d * nr.x + Vector3(0, nr.y, 0)).normalized();
            b.Add(p, n,
                  {static_cast<float>(i) / static_cast<float>(longitudes),
                   static_cast<float>(r) / static_cast<float>(rows - 1)});
        }
    int stride = longitudes + 1;
    for (int r = 0; r + 1 < rows; ++r)
        for (int i = 0; i < longitudes; ++i) {
            int a = r * stride + i, c = (r + 1) * stride + i;
            Vector3 out = (b.n[static_cast<size_t>(a)] + b.n[static_cast<size_t>(c + 1)]).normalized();
            if (out == Vector3::zero) out = b.v[static_cast<size_t>(a)].normalized();
            // All vertices of a pole ring coincide, so one triangle of each cell there would have
            // no area and is left out. With 16 bands of 24 cells the sphere gets 768 - 48 = 720
            // triangles.
            bool bottomPole = rings[static_cast<size_t>(r)].first == 0.0f;
            bool topPole = rings[static_cast<size_t>(r + 1)].first == 0.0f;
            if (!bottomPole) b.Tri(a, c, a + 1, out);
            if (!topPole) b.Tri(a + 1, c, c + 1, out);
        }
    return b.Finish(name);
}

std::shared_ptr<Mesh> MakeSphere() {
    const int lat = 16;
    std::vector<std::pair<float, float>> rings;
    std::vector<Vector3> normals;
    for (int r = 0; r <= lat; ++r) {
        float t = -Mathf::PI / 2 + Mathf::PI * static_cast<float>(r) / lat;
        // The poles get a literal 0 because the cosine of a float π/2 is tiny but not 0, and
        // MakeRevolved tests for exactly 0.
        float rad = (r == 0 || r == lat) ? 0.0f : 0.5f * std::cos(t);
        rings.emplace_back(rad, 0.5f * std::sin(t));
        normals.emplace_back(std::cos(t), std::sin(t), 0);
    }
    return MakeRevolved("Sphere", 24, rings, normals);
}

// Rings 8 and 9 both have radius 0.5, at y = -0.5 and 0.5, and the band between them is the
// straight wall. As v follows the ring number and not the height, the wall takes only 8/17 to 9/17
// of the image.
std::shared_ptr<Mesh> MakeCapsule() {
    const int half = 8;
    std::vector<std::pair<float, float>> rings;
    std::vector<Vector3> normals;
    for (int r = 0; r <= half; ++r) { // bottom hemisphere, centre y = -0.5
        float t = -Mathf::PI / 2 + (Mathf::PI / 2) * static_cast<float>(r) / half;
        rings.emplace_back(r == 0 ? 0.0f : 0.5f * std::cos(t), -0.5f + 0.5f * std::sin(t));
        normals.emplace_back(std::cos(t), std::sin(t), 0);
    }
    for (int r = 0; r <= half; ++r) { // top hemisphere, centre y = +0.5
        float t = (Mathf::PI / 2) * static_cast<float>(r) / half;
        rings.emplace_back(r == half ? 0.0f : 0.5f * std::cos(t), 0.5f + 0.5f * std::sin(t));
        normals.emplace_back(std::cos(t), std::sin(t), 0);
    }
    return MakeRevolved("Capsule", 24, rings, normals);
}

std::shared_ptr<Mesh> MakePlane() {
    Builder b;
    for (int z = 0; z <= 10; ++z)
        for (int x = 0; x <= 10; ++x)
            b.Add({static_cast<float>(x) - 5.0f, 0, static_cast<float>(z) - 5.0f}, {0, 1, 0},
                  {static_cast<float>(x) / 10.0f, static_cast<float>(z) / 10.0f});
    for (int z = 0; z < 10; ++z)
        for (int x = 0; x < 10; ++x) {
            // A row has 11 vertices for 10 cells: x = 2, z = 1 gives a = 13 and the corners 13,
            // 14, 24 and 25.
            int a = z * 11 + x;
            b.Quad(a, a + 1, a + 11, a + 12, {0, 1, 0});
        }
    return b.Finish("Plane");
}

std::shared_ptr<Mesh> MakeQuad() {
    Builder b;
    const Vector3 F(0, 0, -1);
    b.Add({-0.5f, -0.5f, 0}, F, {0, 0});
    b.Add({0.5f, -0.5f, 0}, F, {1, 0});
    b.Add({-0.5f, 0.5f, 0}, F, {0, 1});
    b.Add({0.5f, 0.5f, 0}, F, {1, 1});
    b.Quad(0, 1, 2, 3, F);
    return b.Finish("Quad");
}

} // namespace

std::shared_ptr<Mesh> Primitives::MakeMesh(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Cube:
        return MakeCube();
    case PrimitiveType::Cylinder:
        return MakeCylinder();
    case PrimitiveType::Sphere:
        return MakeSphere();
    case PrimitiveType::Capsule:
        return MakeCapsule();
    case PrimitiveType::Plane:
        return MakePlane();
    case PrimitiveType::Quad:
        return MakeQuad();
    }
    return MakeCube();
}

std::shared_ptr<Mesh> Primitives::GetMesh(PrimitiveType type) {
    // Indexed by enum value, so the size must cover every PrimitiveType. The table keeps its
    // meshes alive until the program ends.
    static std::shared_ptr<Mesh> meshes[6];
    auto& m = meshes[static_cast<int>(type)];
    if (!m) m = MakeMesh(type);
    return m;
}

const char* Primitives::Name(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Cube:
        return "Cube";
    case PrimitiveType::Cylinder:
        return "Cylinder";
    case PrimitiveType::Sphere:
        return "Sphere";
    case PrimitiveType::Capsule:
        return "Capsule";
    case PrimitiveType::Plane:
        return "Plane";
    case PrimitiveType::Quad:
        return "Quad";
    }
    return "Cube";
}

std::shared_ptr<Material> Primitives::DefaultMaterial() {
    // Made on the first call and shared by all new primitives; Renderer::material() gives one
    // renderer its own copy to change.
    static std::shared_ptr<Material> material = [] {
        auto m = std::make_shared<Material>(Shader::Find("Standard"));
        m->name = "Default-Material";
        return m;
    }();
    return material;
}

GameObject* CreatePrimitive(PrimitiveType type) {
    GameObject* go = GameObject::Create(Primitives::Name(type));
    go->AddComponent<MeshFilter>()->SetSharedMesh(Primitives::GetMesh(type));
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(Primitives::DefaultMaterial());
    // Default collider sizes fit the 1 m shapes (capsule: radius 0.5, height 2).
    switch (type) {
    case PrimitiveType::Cube:
        go->AddComponent<BoxCollider>();
        break;
    case PrimitiveType::Sphere:
        go->AddComponent<SphereCollider>();
        break;
    case PrimitiveType::Capsule:
    case PrimitiveType::Cylinder:
        go->AddComponent<CapsuleCollider>();
        break;
    case PrimitiveType::Plane:
    case PrimitiveType::Quad:
        // The collider gets a raw pointer, which stays valid because the table in GetMesh holds
        // the mesh.
        if (auto* mc = go->AddComponent<MeshCollider>()) mc->SetSharedMesh(Primitives::GetMesh(type).get());
        break;
    }
    return go;
}

} // namespace engine
