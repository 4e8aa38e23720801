/*
 * Checks the built-in primitive meshes, mesh combining and validation, shader and material lookup,
 * and the colliders that primitives receive. The expected values are worked out by hand from
 * corner positions, sizes and index offsets, so a change in vertex order shows up here even when
 * the shape still looks right. Plain TEST cases work on meshes and shaders directly, while the
 * WorldTest fixtures serve the cases that create game objects. Cases that edit a mesh do so on one
 * made or copied for them, and LogCapture is set up before the calls whose messages are checked.
 */
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "support/WorldTest.h"

using namespace engine;

namespace {

TEST(PrimitiveTest, CubeCornerOrderAndFaces) {
    auto cube = Primitives::GetMesh(PrimitiveType::Cube);
    ASSERT_EQ(cube->vertexCount(), 24);
    const auto& v = cube->vertices();
    // The first four corners lie on the -x side with y rising, the next four on the +x side with y
    // falling. Later vertices repeat these positions for the other faces.
    const Vector3 corners[8] = {{-0.5f, -0.5f, -0.5f}, {-0.5f, -0.5f, 0.5f}, {-0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, 0.5f},
                                {0.5f, 0.5f, -0.5f},   {0.5f, 0.5f, 0.5f},   {0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, 0.5f}};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(v[i], corners[i]) << i;
    struct Face {
        std::vector<int> vertices;
        Vector3 normal;
    };
    // Vertices 4 to 7 are all on the +x side but are split between two faces: 4 and 5 carry the
    // top normal, 6 and 7 the right one. Each face needs its own four vertices because a vertex
    // holds a single normal.
    const Face faces[] = {{{0, 1, 2, 3}, {-1, 0, 0}},    {{4, 5, 8, 9}, {0, 1, 0}},
                          {{6, 7, 10, 11}, {1, 0, 0}},   {{12, 13, 14, 15}, {0, -1, 0}},
                          {{16, 17, 18, 19}, {0, 0, 1}}, {{20, 21, 22, 23}, {0, 0, -1}}};
    for (const Face& f : faces)
        for (int i : f.vertices) EXPECT_EQ(cube->normals()[i], f.normal) << i;
    // After the box object's uv exchanges each face reads upright from outside:
    // u grows to the viewer's right, v upwards (the back edge up on the top,
    // the front edge up on the bottom).
    std::vector<Vector2> uv = cube->uv();
    // The swaps run on a copy, so the mesh keeps its uv. Four entries touch vertices 0 to 3 and
    // together exchange 0 with 1 and 2 with 3. The +z face, 16 to 19, has no entry because it is
    // upright already.
    const int swaps[][2] = {{0, 3}, {1, 2}, {0, 2},   {3, 1},   {6, 11},  {7, 10},
                            {4, 9}, {5, 8}, {12, 14}, {15, 13}, {20, 22}, {21, 23}};
    for (const auto& s : swaps) std::swap(uv[s[0]], uv[s[1]]);
    for (int i = 0; i < 24; ++i) {
        const Vector3 n = cube->normals()[i];
        const Vector3 up = n.y > 0.5f ? Vector3::forward : n.y < -0.5f ? Vector3::back : Vector3::up;
        // The viewer looks along -n. For the face with n = (0, 0, -1) and up = (0, 1, 0) this
        // gives right = (1, 0, 0), so u follows x there.
        const Vector3 right = Vector3::Cross(up, -n);
        // The dot products run from -0.5 to 0.5 on the unit cube, and adding 0.5 moves them to
        // 0..1: x = -0.5 on the -z face gives u = 0.
        EXPECT_EQ(uv[i], Vector2(Vector3::Dot(v[i], right) + 0.5f, Vector3::Dot(v[i], up) + 0.5f)) << i;
    }
    // Grouping vertices by position (first point within 0.01) gives the eight corners in order, three each.
    std::vector<std::vector<int>> groups;
    for (int i = 0; i < 24; ++i) {
        // A group is never empty, so g[0] is valid. Comparing with that first member alone keeps a
        // group from drifting along a chain of close points.
        auto it = std::find_if(groups.begin(), groups.end(),
                               [&](const auto& g) { return Vector3::Distance(v[g[0]], v[i]) < 0.01f; });
        if (it == groups.end())
            groups.push_back({i});
        else
            it->push_back(i);
    }
    // Fatal on a mismatch, because the loop below indexes groups 0 to 7.
    ASSERT_EQ(groups.size(), 8u);
    for (int g = 0; g < 8; ++g) {
        // Vertices 0 to 7 are distinct corners, so each opens the group of its own number. The
        // other 16 join them, one vertex for each of the three faces that meet at a corner.
        EXPECT_EQ(groups[g][0], g);
        EXPECT_EQ(groups[g].size(), 3u);
    }
    EXPECT_EQ(cube->bounds().size(), Vector3::one);
}

TEST(PrimitiveTest, CylinderUvLayoutAndSize) {
    auto cyl = Primitives::GetMesh(PrimitiveType::Cylinder);
    // Guards the indexing below, which reaches uv 39.
    ASSERT_GE(cyl->uv().size(), 48u);
    // Vertices 0 to 19 are the bottom ring and 20 to 39 the top ring, in the same order around. u
    // starts at 0.05 rather than 0 and reaches 1.0 at i = 19.
    for (int i = 0; i < 20; ++i) {
        EXPECT_NEAR(cyl->uv()[i].x, 0.05f * (i + 1), 1e-6f) << i;
        EXPECT_NEAR(cyl->uv()[20 + i].x, 0.05f * (i + 1), 1e-6f) << i;
        EXPECT_FLOAT_EQ(cyl->uv()[i].y, 0.0f);
        EXPECT_FLOAT_EQ(cyl->uv()[20 + i].y, 1.0f);
        EXPECT_NEAR(cyl->vertices()[i].y, -1.0f, 1e-6f);
        EXPECT_NEAR(cyl->vertices()[20 + i].y, 1.0f, 1e-6f);
    }
    Vector3 size = cyl->bounds().size();
    EXPECT_NEAR(size.x, 1.0f, 1e-5f);
    EXPECT_NEAR(size.y, 2.0f, 1e-5f);
    EXPECT_NEAR(size.z, 1.0f, 1e-5f);
}

TEST(PrimitiveTest, SizesAndOutwardWinding) {
    struct Case {
        PrimitiveType type;
        Vector3 size;
    };
    for (const Case& c : {Case{PrimitiveType::Sphere, {1, 1, 1}}, Case{PrimitiveType::Capsule, {1, 2, 1}},
                          Case{PrimitiveType::Plane, {10, 0, 10}}, Case{PrimitiveType::Quad, {1, 1, 0}},
                          Case{PrimitiveType::Cube, {1, 1, 1}}, Case{PrimitiveType::Cylinder, {1, 2, 1}}}) {
        auto m = Primitives::MakeMesh(c.type);
        Vector3 s = m->bounds().size();
        EXPECT_NEAR(s.x, c.size.x, 1e-4f) << Primitives::Name(c.type);
        EXPECT_NEAR(s.y, c.size.y, 1e-4f) << Primitives::Name(c.type);
        EXPECT_NEAR(s.z, c.size.z, 1e-4f) << Primitives::Name(c.type);
        // Recalculated normals agree with the built ones: every triangle faces outwards.
        auto built = m->normals();
        // The built normals were copied first because this call overwrites the mesh's own. With a
        // reference the loop would compare the new normals with themselves.
        m->RecalculateNormals();
        for (size_t i = 0; i < built.size(); ++i)
            if (m->normals()[i] != Vector3::zero) { // pole seams are unused
                // For unit normals 0.5 is the cosine of 60°, which leaves room for smooth normals
                // that differ from the recalculated ones. A triangle wound the wrong way pulls the
                // product towards -1.
                EXPECT_GT(Vector3::Dot(built[i], m->normals()[i]), 0.5f) << Primitives::Name(c.type) << " " << i;
            }
    }
}

class RendererBoundsTest : public vqtest::WorldTest {};

TEST_F(RendererBoundsTest, HierarchyOfRenderersInWorldSpace) {
    GameObject* root = CreatePrimitive(PrimitiveType::Cube);
    EXPECT_EQ(root->name, "Cube");
    root->transform()->SetPosition({1, 0, 0});
    root->transform()->SetLocalScale({2, 1, 1});
    GameObject* child = CreatePrimitive(PrimitiveType::Cube);
    // With false the child keeps its local values, which are then set below and read in the
    // parent's scaled space: x = 1 + 2 * 1 = 3.
    child->transform()->SetParent(root->transform(), false);
    child->transform()->SetLocalPosition({1, 2, 0}); // world (3, 2, 0) under the x2 parent
    child->transform()->SetLocalRotation(Quaternion::Euler(0, 0, 45));
    // Starts from a real box, so the total covers just the renderers and is not stretched by a
    // default box at the origin.
    Bounds total = root->GetComponent<Renderer>()->bounds();
    for (Renderer* r : root->GetComponentsInChildren<Renderer>()) total.Encapsulate(r->bounds());
    Bounds c = child->GetComponent<Renderer>()->bounds();
    EXPECT_NEAR(c.center.x, 3.0f, 1e-5f);
    EXPECT_NEAR(c.center.y, 2.0f, 1e-5f);
    // A unit cube turned 45° about z spans √2 on x and y; the parent then doubles x.
    EXPECT_NEAR(c.size().y, std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(c.size().x, 2.0f * std::sqrt(2.0f), 1e-4f);
    // The left edge comes from the root, whose doubled cube spans x 0..2. The right and top edges
    // come from the child, which spans about 1.59..4.41 on x and reaches about 2.71 on y.
    EXPECT_NEAR(total.min().x, 0.0f, 1e-5f);
    EXPECT_NEAR(total.max().x, 3.0f + std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(total.max().y, 2.0f + std::sqrt(2.0f) / 2, 1e-4f);
}

TEST_F(RendererBoundsTest, MeshAndMaterialCopiesAreOwnedPerRenderer) {
    GameObject* a = CreatePrimitive(PrimitiveType::Cube);
    GameObject* b = Object::Instantiate(a);
    auto* fa = a->GetComponent<MeshFilter>();
    auto* fb = b->GetComponent<MeshFilter>();
    EXPECT_EQ(fa->sharedMesh(), fb->sharedMesh()); // copies share, as the template did
    // Asking for mesh() gives this filter a copy of its own, while sharedMesh() on the other still
    // returns the common one.
    auto own = fa->mesh();
    EXPECT_NE(own, fb->sharedMesh());
    EXPECT_EQ(fa->mesh(), own); // made once
    auto* ra = a->GetComponent<Renderer>();
    auto* rb = b->GetComponent<Renderer>();
    ra->material()->SetColor(Color::red);
    // Read through sharedMaterial(), so that the check itself does not ask for an instance on the
    // second renderer.
    EXPECT_EQ(rb->sharedMaterial()->color(), Color::white);
    EXPECT_EQ(ra->material()->name, "Default-Material (Instance)");
    EXPECT_EQ(Primitives::DefaultMaterial()->color(), Color::white);
}

TEST(MeshTest, CombineWithMatricesAndSubMeshes) {
    auto quad = Primitives::GetMesh(PrimitiveType::Quad);
    Mesh combined("Combined");
    // The quad's first corner (-0.5, -0.5, 0) moves to (1.5, -0.5, 0) in the first piece. In the
    // second it is scaled by 2 and then raised by 3, giving (-1, 2, 0).
    ASSERT_TRUE(combined.CombineMeshes({{quad, 0, Matrix4x4::Translate({2, 0, 0})},
                                        {quad, 0, Matrix4x4::TRS({0, 3, 0}, Quaternion::identity, {2, 2, 2})}}));
    EXPECT_EQ(combined.vertexCount(), 8);
    EXPECT_EQ(combined.subMeshCount(), 1);
    EXPECT_EQ(combined.GetTriangles(0).size(), 12u);
    EXPECT_EQ(combined.vertices()[0], Vector3(1.5f, -0.5f, 0));
    EXPECT_EQ(combined.vertices()[4], Vector3(-1, 2, 0));
    // Each quad has six indices, so entry 6 opens the second piece. Its indices are shifted by the
    // four vertices placed before it.
    EXPECT_EQ(combined.GetTriangles(0)[6], quad->GetTriangles(0)[0] + 4);
    Mesh separate;
    // Passing false keeps one submesh per piece instead of merging the triangles into one.
    ASSERT_TRUE(separate.CombineMeshes({{quad, 0, Matrix4x4::identity}, {quad, 0, Matrix4x4::identity}}, false));
    EXPECT_EQ(separate.subMeshCount(), 2);
}

TEST(MeshTest, CombinePast65535VerticesNeeds32BitIndices) {
    // 70 000 vertices in 10 pieces.
    auto piece = std::make_shared<Mesh>();
    std::vector<Vector3> v(7000);
    for (size_t i = 0; i < v.size(); ++i) v[i] = Vector3(static_cast<float>(i), 0, 0);
    piece->SetVertices(v);
    // Set after the vertices, since indices are checked against the vertex count. Using 6999, the
    // last vertex, makes the final piece reach the highest index of the combined mesh.
    piece->SetTriangles({0, 1, 6999});
    std::vector<CombineInstance> parts;
    for (int i = 0; i < 10; ++i) parts.push_back({piece, 0, Matrix4x4::Translate({0, static_cast<float>(i), 0})});
    Mesh small;
    LogCapture log;
    EXPECT_FALSE(small.CombineMeshes(parts));
    EXPECT_TRUE(log.Contains(LogType::Error, "more than 16-bit indices reach"));
    // A refused combine leaves the target empty rather than half filled.
    EXPECT_EQ(small.vertexCount(), 0);
    Mesh big;
    // The wide format has to be chosen before combining; the call does not widen the indices by
    // itself.
    ASSERT_TRUE(big.SetIndexFormat(IndexFormat::UInt32));
    ASSERT_TRUE(big.CombineMeshes(parts));
    EXPECT_EQ(big.vertexCount(), 70000);
    auto tris = big.GetTriangles(0);
    EXPECT_EQ(tris.back(), 9 * 7000 + 6999);
    EXPECT_EQ(big.vertices()[69999], Vector3(6999, 9, 0));
    // Going back is refused while index 69999 is in use, as 16 bits end at 65535.
    EXPECT_FALSE(big.SetIndexFormat(IndexFormat::UInt16));
}

TEST(MeshTest, BadInputIsRefused) {
    Mesh m("m");
    m.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    LogCapture log;
    // Three refusals follow: index 3 with only three vertices, two indices that make no whole
    // triangle, and one uv for three vertices.
    EXPECT_FALSE(m.SetTriangles({0, 1, 3}));
    EXPECT_FALSE(m.SetTriangles({0, 1}));
    EXPECT_FALSE(m.SetUVs({{0, 0}}));
    EXPECT_TRUE(m.SetTriangles({0, 2, 1}));
    m.RecalculateNormals();
    EXPECT_EQ(m.normals()[0], Vector3(0, 0, -1)); // clockwise seen from -z: faces -z
    // One entry per refusal, so the accepted calls logged nothing.
    EXPECT_EQ(log.entries().size(), 3u);
}

TEST(ShaderTest, FoundByNameAndTheErrorShader) {
    for (const char* name : {"VOSK/LitAlpha", "Lines/Colored Blended", "Standard"}) {
        auto s = Shader::Find(name);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->name, name);
        EXPECT_TRUE(s->isSupported());
        // A repeated lookup returns the same object, so shaders can be compared by pointer.
        EXPECT_EQ(Shader::Find(name), s);
    }
    LogCapture log;
    // An unknown name gives the error shader and a warning, not null, so callers can read the
    // result without a check.
    auto err = Shader::Find("Custom/Nope");
    EXPECT_EQ(err->name, "Hidden/InternalErrorShader");
    EXPECT_FALSE(err->isSupported());
    EXPECT_TRUE(log.Contains(LogType::Warning, "Custom/Nope"));
    EXPECT_TRUE(Shader::Find("VOSK/LitAlpha")->transparent());
    Material m(Shader::Find("Standard"));
    EXPECT_FALSE(m.isTransparent());
    m.SetFloat("_Mode", 2);
    EXPECT_TRUE(m.isTransparent());
    // A fresh material, so that the queue alone, and not the _Mode set above, makes it
    // transparent.
    Material q(Shader::Find("Standard"));
    q.SetRenderQueue(3000);
    EXPECT_TRUE(q.isTransparent());
    Material none(nullptr);
    EXPECT_EQ(none.shader()->name, "Hidden/InternalErrorShader");
}

} // namespace

namespace {

class PrimitiveObjectTest : public vqtest::WorldTest {};

TEST_F(PrimitiveObjectTest, EachShapeGetsItsCollider) {
    EXPECT_NE(CreatePrimitive(PrimitiveType::Cube)->GetComponent<BoxCollider>(), nullptr);
    EXPECT_NE(CreatePrimitive(PrimitiveType::Sphere)->GetComponent<SphereCollider>(), nullptr);
    // The cylinder is given a capsule, whose height of 2 matches the cylinder mesh.
    auto* capsule = CreatePrimitive(PrimitiveType::Cylinder)->GetComponent<CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_FLOAT_EQ(capsule->height(), 2.0f);
    auto* plane = CreatePrimitive(PrimitiveType::Plane)->GetComponent<MeshCollider>();
    ASSERT_NE(plane, nullptr);
    // No mesh is assigned here: creating the plane must already have filled the collider's
    // geometry.
    ASSERT_NE(plane->geometry(), nullptr);
    EXPECT_EQ(plane->geometry()->vertices.size(), 121u);
}

TEST_F(PrimitiveObjectTest, MeshCollidersShareTheGeometryOnlyWhileTheMeshIsUnchanged) {
    // A copy of the cube, because the edits below would otherwise reach the mesh that other users
    // of GetMesh hold.
    auto mesh = std::make_shared<Mesh>(*Primitives::GetMesh(PrimitiveType::Cube));
    auto* first = GameObject::Create("A")->AddComponent<MeshCollider>();
    auto* second = GameObject::Create("B")->AddComponent<MeshCollider>();
    first->SetSharedMesh(mesh.get());
    second->SetSharedMesh(mesh.get());
    EXPECT_EQ(first->geometry(), second->geometry());

    std::vector<Vector3> moved = mesh->vertices();
    moved[0] = {-2, -2, -2};
    ASSERT_TRUE(mesh->SetVertices(moved));
    // Only the second collider takes the mesh again. An edit reaches a collider through
    // SetSharedMesh, so the first keeps the old corner.
    second->SetSharedMesh(mesh.get());
    EXPECT_EQ(second->geometry()->vertices[0], Vector3(-2, -2, -2));
    EXPECT_EQ(first->geometry()->vertices[0], Vector3(-0.5f, -0.5f, -0.5f)); // what it took stays

    // Changing the triangles alone must also count as a change, or the first collider would be
    // handed stale geometry.
    ASSERT_TRUE(mesh->SetTriangles({0, 1, 2}));
    first->SetSharedMesh(mesh.get());
    EXPECT_EQ(first->geometry()->triangles, (std::vector<int>{0, 1, 2}));
    mesh->Clear();
    first->SetSharedMesh(mesh.get());
    // A cleared mesh yields geometry with no vertices, not a null pointer.
    EXPECT_TRUE(first->geometry()->vertices.empty());
}

} // namespace
