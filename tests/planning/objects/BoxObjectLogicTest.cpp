/*
 * Checks how a box record turns into a mesh, a scale, a turn and a material. Sizes go into the
 * transform's scale, while corner offsets move vertices, and both have to hold under stretched or
 * turned parents and across repeated edits. The image tests fetch pictures from a local server: a
 * message starts the download, frames are run until it has settled, and then the texture, the
 * texture coordinates and the loader's use count are compared. That count is shared state, so a
 * box must give back what it took when its URL changes.
 */
#include "planning/objects/BoxObjectLogic.h"

#include <cmath>
#include <gtest/gtest.h>

#include "engine/physics/MeshCollider.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "planning/support/PlanningFixture.h"

namespace vqtest {
namespace {

using engine::Vector2;
using engine::Vector3;

// Hands out the shared mesh, so a test can tell by pointer whether a box still uses the
// primitive's own one.
std::shared_ptr<engine::Mesh> MeshOf(engine::GameObject* o) {
    return o->GetComponent<engine::MeshFilter>()->sharedMesh();
}
// Refers into the mesh held by Primitives, so a box that changed that mesh in place would alter
// what later comparisons use as the plain cube.
const std::vector<Vector3>& Cube() { return engine::Primitives::GetMesh(engine::PrimitiveType::Cube)->vertices(); }

class BoxObjectLogicTest : public PlanningTest {};

TEST_F(BoxObjectLogicTest, WithoutOffsetsTheMeshAndColliderStayThePrimitives) {
    // Length runs along x, Depth along y and Width along z: 6.56168, 9.84252 and 3.28084 feet
    // become a scale of 2, 3 and 1.
    Send("AddObject", BoxJson(1, R"(,"Length":6.56168,"Width":3.28084,"Depth":9.84252)"));
    engine::GameObject* box = Object(1);
    // Compares pointers, not vertices: the size is carried by the scale alone, and the box gets no
    // copy of the cube.
    EXPECT_EQ(MeshOf(box), engine::Primitives::GetMesh(engine::PrimitiveType::Cube));
    const Vector3 s = box->transform()->localScale();
    EXPECT_NEAR(s.x, 2.0f, 1e-4f);
    EXPECT_NEAR(s.y, 3.0f, 1e-4f);
    EXPECT_NEAR(s.z, 1.0f, 1e-4f);
    auto* collider = box->GetComponent<engine::MeshCollider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_TRUE(collider->convex());
}

struct OffsetCase {
    const char* name;
    const char* offsets;
    std::vector<std::pair<int, Vector3>> moved; // corner group → displacement in metres
};
void PrintTo(const OffsetCase& c, std::ostream* os) { *os << c.name; }

class BoxOffsets : public BoxObjectLogicTest, public ::testing::WithParamInterface<OffsetCase> {};

TEST_P(BoxOffsets, MoveTheirCornerGroupsByTheSumOfTheirOffsets) {
    Send("AddObject", BoxJson(2, GetParam().offsets));
    const std::vector<Vector3>& vertices = MeshOf(Object(2))->vertices();
    // One unit in a case stands for one foot, so kUp means a rise of 1 / 3.28084 = 0.3048 metres.
    const float foot = 1.0f / 3.28084f;
    // Built from the plain cube after the record was applied. Had the box moved the primitive's
    // vertices in place, both sides of the subtraction below would match and show no displacement.
    BoxObjectLogic::VertexList cube(Cube());
    for (int group = 0; group < 8; ++group) {
        // Starts at zero, so a group that the case does not list is required to stay where it was.
        Vector3 expected = Vector3::zero;
        for (const auto& [g, d] : GetParam().moved)
            if (g == group) expected = expected + d * foot;
        // A corner has three vertices, one for each face that meets there. They have to move
        // alike, or the faces would come apart.
        for (const auto& point : cube.Group(group).points) {
            const Vector3 got = vertices[point.index] - point.position;
            EXPECT_NEAR(got.x, expected.x, 1e-4f) << "group " << group;
            EXPECT_NEAR(got.y, expected.y, 1e-4f) << "group " << group;
            EXPECT_NEAR(got.z, expected.z, 1e-4f) << "group " << group;
        }
    }
}

const Vector3 kUp{0, 1, 0};
// The cases show which groups a name covers: top is 2 to 5, front top 2 and 4, back right 5 and 7,
// bottom left 0 and 1. Offsets that share a corner add up, so in BothAddUp groups 2 and 4 rise by
// 2 feet, 0.6096 metres, and groups 3 and 5 by 0.3048. A null offset counts as zero and does not
// keep the other one from being applied.
INSTANTIATE_TEST_SUITE_P(
    Records, BoxOffsets,
    ::testing::Values(
        OffsetCase{"TopRaisesAllFourTopCorners",
                   R"(,"TopOffset":{"X":0,"Y":1,"Z":0})",
                   {{2, kUp}, {3, kUp}, {4, kUp}, {5, kUp}}},
        OffsetCase{"FrontTopRaisesTheTopFrontEdge", R"(,"FrontTopOffset":{"X":0,"Y":1,"Z":0})", {{2, kUp}, {4, kUp}}},
        OffsetCase{"BothAddUp",
                   R"(,"TopOffset":{"X":0,"Y":1,"Z":0},"FrontTopOffset":{"X":0,"Y":1,"Z":0})",
                   {{2, kUp * 2.0f}, {4, kUp * 2.0f}, {3, kUp}, {5, kUp}}},
        OffsetCase{"ZPointsTowardsLocalMinusZ",
                   R"(,"BackRightOffset":{"X":0,"Y":0,"Z":1})",
                   {{5, {0, 0, -1}}, {7, {0, 0, -1}}}},
        OffsetCase{"NullIsZero",
                   R"(,"TopOffset":null,"BottomLeftOffset":{"X":1,"Y":0,"Z":0})",
                   {{0, {1, 0, 0}}, {1, {1, 0, 0}}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A box's edges in the world are its record's sizes whatever it hangs under,
// as long as that parent is either unstretched or unturned, and it keeps its
// record's turn relative to its parent.
struct ParentCase {
    const char* name;
    const char* parent; // AddObject record of object 10, or empty for the jobsite
    const char* child;  // extra keys of box 11, hung under it
    Vector3 turn;       // the child's record angles
};
void PrintTo(const ParentCase& c, std::ostream* os) { *os << c.name; }

class BoxUnderAParent : public BoxObjectLogicTest, public ::testing::WithParamInterface<ParentCase> {};

TEST_P(BoxUnderAParent, KeepsItsRecordsSizeInTheWorldAndItsTurnUnderTheParent) {
    const ParentCase& c = GetParam();
    // An empty parent text is recognised by its first character, the terminating zero, and selects
    // the jobsite.
    std::string child = R"({"ID":11,"Type":"Box","Parent":")" + std::string(*c.parent ? "10" : "Jobsite") +
                        R"(","X":3.28084,"Y":6.56168,"Length":6.56168,"Depth":3.28084,"Width":9.84252)" + c.child + "}";
    // Goes ahead of the child, whose Parent key names object 10.
    if (*c.parent) Send("AddObject", c.parent);
    Send("AddObject", child);
    engine::GameObject* box = Object(11);
    ASSERT_NE(box, nullptr);
    const Vector3 edges = box->transform()->lossyScale(); // the cube is one metre wide
    EXPECT_NEAR(edges.x, 2.0f, 1e-4f);
    EXPECT_NEAR(edges.y, 1.0f, 1e-4f);
    EXPECT_NEAR(edges.z, 3.0f, 1e-4f);
    // Unlike the size, the offset is not corrected for the parent's stretch: 3.28084 and 6.56168
    // feet give 1 and 2 in the parent's units.
    const Vector3 p = box->transform()->localPosition();
    EXPECT_NEAR(p.x, 1.0f, 1e-5f);
    EXPECT_NEAR(p.y, 2.0f, 1e-5f);
    // The case table pairs Rotation with the turn about y and Angle with the turn about z.
    const engine::Quaternion want = engine::Quaternion::Euler(c.turn.x, c.turn.y, c.turn.z);
    // The sign is dropped because q and -q describe one turn.
    EXPECT_NEAR(std::fabs(engine::Quaternion::Dot(box->transform()->localRotation(), want)), 1.0f, 1e-6f);
}

// The stretched parent measures 4 by 1 by 2 metres. An unturned child of 2 by 1 by 3 then needs a
// local scale of 0.5, 1 and 1.5. Turned by 90, its x edge lies along the parent's z and its z edge
// along the parent's x, so the scale becomes 2/2 = 1, 1 and 3/4 = 0.75. Dividing by the parent's
// axes without regard to the turn would fail that case.
INSTANTIATE_TEST_SUITE_P(
    Parents, BoxUnderAParent,
    ::testing::Values(
        ParentCase{"TheJobsite", "", "", {0, 0, 0}},
        ParentCase{"TheJobsiteTurnedOffTheQuarters", "", R"(,"Rotation":30,"Angle":10)", {0, 30, 10}},
        ParentCase{"TheJobsiteTurnedOnAQuarter", "", R"(,"Rotation":90)", {0, 90, 0}},
        ParentCase{"AStretchedBox",
                   R"({"ID":10,"Type":"Box","Parent":"Jobsite","Length":13.12336,"Depth":3.28084,"Width":6.56168})",
                   "",
                   {0, 0, 0}},
        ParentCase{"AStretchedBoxWithTheChildTurned",
                   R"({"ID":10,"Type":"Box","Parent":"Jobsite","Length":13.12336,"Depth":3.28084,"Width":6.56168})",
                   R"(,"Rotation":90)",
                   {0, 90, 0}},
        ParentCase{
            "ABoxTurnedOffTheQuarters",
            R"({"ID":10,"Type":"Box","Parent":"Jobsite","Length":3.28084,"Depth":3.28084,"Width":3.28084,"Rotation":30})",
            "",
            {0, 0, 0}},
        ParentCase{"AGroupTurnedOffTheQuarters",
                   R"({"ID":10,"Type":"Complex","Parent":"Jobsite","Rotation":30})",
                   R"(,"Rotation":45)",
                   {0, 45, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoxObjectLogicTest, TwoEditsMoveTheCornersOnceAndClearingOffsetsRestoresTheCube) {
    Send("AddObject", BoxJson(3, R"(,"TopOffset":{"X":0,"Y":1,"Z":0})"));
    // Taken by value, so that it keeps the corners as they were before the edits below.
    const std::vector<Vector3> once = MeshOf(Object(3))->vertices();
    // The edits leave TopOffset out, which keeps the stored offset, so it is applied again with
    // each of them. Starting from the already moved vertices would raise the top by another foot
    // each time.
    Send("EditObject", R"({"ID":3,"Type":"Box","strColor":"#FF0000"})");
    Send("EditObject", R"({"ID":3,"Type":"Box","strColor":"#00FF00"})");
    const std::vector<Vector3>& twice = MeshOf(Object(3))->vertices();
    ASSERT_EQ(once.size(), twice.size());
    for (size_t i = 0; i < once.size(); ++i) EXPECT_TRUE(once[i] == twice[i]) << i;
    // The zeros have to be written out, because a missing key would keep the old offset.
    Send("EditObject", R"({"ID":3,"Type":"Box","TopOffset":{"X":0,"Y":0,"Z":0}})");
    const std::vector<Vector3>& back = MeshOf(Object(3))->vertices();
    for (size_t i = 0; i < back.size(); ++i) EXPECT_TRUE(back[i] == Cube()[i]) << i;
}

TEST_F(BoxObjectLogicTest, GlassWinsOverTransparent) {
    // All three keys compete for the material. The result is the glass shader with white at alpha
    // 0.4, so the red of strColor is dropped along with Transparent.
    Send("AddObject", BoxJson(4, R"(,"IsGlass":true,"Transparent":true,"strColor":"#FF0000")"));
    auto material = Object(4)->GetComponent<engine::Renderer>()->material();
    EXPECT_EQ(material->shader()->name, "VOSK/LitAlpha");
    EXPECT_TRUE(material->color() == engine::Color(1, 1, 1, 0.4f));
}

TEST_F(BoxObjectLogicTest, VertexListGroupsTheCubeIntoEightCornersOfThree) {
    BoxObjectLogic::VertexList list(Cube());
    ASSERT_EQ(list.GroupCount(), 8);
    for (int g = 0; g < 8; ++g) {
        EXPECT_EQ(list.Group(g).points.size(), 3u);
        // The cube's first eight vertices lie at eight different corners, so a group's number
        // equals the index of its first vertex. The group numbers in the offset cases rely on
        // this.
        EXPECT_EQ(list.Group(g).points.front().index, g);
    }
    BoxObjectLogic::VertexList top = list.GetTop();
    EXPECT_TRUE(top.MoveAllBy({0, 1, 0}));
    // The cube reaches from -0.5 to 0.5, so a top vertex raised by 1 stands at 1.5. It is read
    // through the full list although the move went through the sub-list.
    EXPECT_NEAR(list.Group(2).points[0].position.y, 1.5f, 1e-6f); // the sub-list shares the groups
    BoxObjectLogic::VertexList none = list.GetBottomLeft();
    // A move by zero reports false, which lets a caller tell that no vertex has changed.
    EXPECT_FALSE(none.MoveAllBy(Vector3::zero));
}

// ---- images from the local server ----

class BoxImageTest : public PlanningHttpTest {
protected:
    std::shared_ptr<engine::Material> MaterialOf(int id) {
        return Object(id)->GetComponent<engine::Renderer>()->material();
    }
    // Returns a copy, which stays as it was when a later edit changes the mesh.
    std::vector<Vector2> Uv(int id) { return MeshOf(Object(id))->uv(); }
};

TEST_F(BoxImageTest, AllFacesRemapsTheCoordinatesOnceAndTakesOneUse) {
    const std::string url = Url("/img/opaque.png");
    Send("AddObject", BoxJson(1, R"(,"ImageURL":")" + url + R"(","Transparent":true)"));
    auto* box = Box(1);
    // The picture cannot be there yet, since no frame has been waited for since the message.
    EXPECT_FALSE(box->ImageFinishedLoading());
    ASSERT_TRUE(FramesUntil([&] { return box->ImageFinishedLoading(); }));
    EXPECT_EQ(loader->ImageUseCount(url), 1);
    EXPECT_FLOAT_EQ(MaterialOf(1)->color().a, 0.6f);
    // The material holds the loader's cached texture itself, not a copy of it.
    EXPECT_EQ(MaterialOf(1)->mainTexture(), loader->CachedImage(url));
    std::vector<Vector2> expected = engine::Primitives::GetMesh(engine::PrimitiveType::Cube)->uv();
    // The first four swaps overlap, so their order counts: coordinates a, b, c, d at 0 to 3 become
    // d, b, c, a, then d, c, b, a, then b, c, d, a and finally b, a, d, c. The remaining pairs
    // share no index, and 16 to 19 are left alone.
    const int pairs[][2] = {{0, 3}, {1, 2}, {0, 2},   {3, 1},   {6, 11},  {7, 10},
                            {4, 9}, {5, 8}, {12, 14}, {15, 13}, {20, 22}, {21, 23}};
    for (const auto& p : pairs) std::swap(expected[p[0]], expected[p[1]]);
    const std::vector<Vector2> got = Uv(1);
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_TRUE(got[i] == expected[i]) << i;
    // The same URL again is not fetched again and keeps the coordinates.
    Send("EditObject", R"({"ID":1,"Type":"Box","Transparent":false})");
    EXPECT_EQ(loader->ImageUseCount(url), 1);
    EXPECT_FLOAT_EQ(MaterialOf(1)->color().a, 1.0f);
    // Running the swaps a second time would bring back the cube's own coordinates, so this loop
    // catches a remap that is repeated on an edit.
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_TRUE(Uv(1)[i] == expected[i]) << i;
}

TEST_F(BoxImageTest, SidesOnlyLeavesTheLeftAndRightFaces) {
    const std::string url = Url("/img/alpha.png");
    Send("AddObject", BoxJson(2, R"(,"ImageURL":")" + url + R"(","ImageOnSides":true)"));
    ASSERT_TRUE(FramesUntil([&] { return Box(2)->ImageFinishedLoading(); }));
    const std::vector<Vector2> cube = engine::Primitives::GetMesh(engine::PrimitiveType::Cube)->uv();
    const std::vector<Vector2> got = Uv(2);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(got[i] == cube[i]);
    // Vertices at (0, 0) sample one and the same point of the picture, so a face made of them does
    // not show the image.
    for (int i : {4, 5, 8, 9, 12, 17, 23}) EXPECT_TRUE(got[i] == Vector2(0, 0)) << i;
    // These follow the same swaps as with all faces, 6 with 11 and 7 with 10.
    EXPECT_TRUE(got[6] == cube[11]);
    EXPECT_TRUE(got[10] == cube[7]);
    EXPECT_EQ(MaterialOf(2)->shader()->name, "VOSK/LitAlpha"); // the picture has see-through pixels
}

TEST_F(BoxImageTest, ChangedOrClearedUrlGivesBackThePreviousUse) {
    const std::string a = Url("/img/a.png"), b = Url("/img/b.png");
    Send("AddObject", BoxJson(3, R"(,"ImageURL":")" + a + R"(")"));
    ASSERT_TRUE(FramesUntil([&] { return Box(3)->ImageFinishedLoading(); }));
    Send("EditObject", R"({"ID":3,"Type":"Box","ImageURL":")" + b + R"("})");
    // Checked before any frame is waited for: the use of the old picture is given back by the edit
    // itself, not when the new one arrives.
    EXPECT_EQ(loader->ImageUseCount(a), 0);
    // The edit has to reset the finished flag left by the first picture, or this wait would end at
    // once.
    ASSERT_TRUE(FramesUntil([&] { return Box(3)->ImageFinishedLoading(); }));
    EXPECT_EQ(loader->ImageUseCount(b), 1);
    Send("EditObject", R"({"ID":3,"Type":"Box","ImageURL":""})");
    EXPECT_EQ(loader->ImageUseCount(b), 0);
    EXPECT_EQ(MaterialOf(3)->mainTexture(), nullptr);
    // Set again after clearing: fetched again.
    Send("EditObject", R"({"ID":3,"Type":"Box","ImageURL":")" + b + R"("})");
    ASSERT_TRUE(FramesUntil([&] { return Box(3)->ImageFinishedLoading(); }));
    // Stays at one after the second fetch, so uses do not pile up over set, clear and set.
    EXPECT_EQ(loader->ImageUseCount(b), 1);
}

TEST_F(BoxImageTest, AnImageArrivingAfterTheBoxMovedOnIsGivenBackUnseen) {
    const std::string a = Url("/img/late.png");
    Send("AddObject", BoxJson(4, R"(,"ImageURL":")" + a + R"(")"));
    // Sent without waiting for a frame, so that the URL is cleared while the picture is still on
    // its way.
    Send("EditObject", R"({"ID":4,"Type":"Box","ImageURL":""})");
    // The box's own flag stays false in this test, so the wait has to watch the loader instead.
    ASSERT_TRUE(FramesUntil([&] { return loader->GetLoadedImgCount() == 0; }));
    EXPECT_EQ(loader->ImageUseCount(a), 0);
    EXPECT_EQ(MaterialOf(4)->mainTexture(), nullptr);
    EXPECT_FALSE(Box(4)->ImageFinishedLoading());
}

TEST_F(BoxImageTest, DestroyedWhileDownloadingReleasesNothingAndAMissingImageKeepsTheStandBy) {
    const std::string a = Url("/img/gone.png");
    Send("AddObject", BoxJson(5, R"(,"ImageURL":")" + a + R"(")"));
    // The download outlives its box here, so its completion has to cope with a box that is gone.
    engine::Object::DestroyImmediate(Object(5));
    ASSERT_TRUE(FramesUntil([&] { return loader->GetLoadedImgCount() == 0; }));
    EXPECT_EQ(loader->ImageUseCount(a), 0);

    Send("AddObject", BoxJson(6, R"(,"ImageURL":")" + Url("/img/missing.png") + R"(")"));
    ASSERT_TRUE(FramesUntil([&] { return loader->GetLoadedImgCount() == 0; }));
    EXPECT_FALSE(Box(6)->ImageFinishedLoading());
    // mainTexture returns the base type, and the width is read from Texture2D. The cast gives null
    // for no texture or for another kind, which the next check catches.
    auto texture = std::dynamic_pointer_cast<engine::Texture2D>(MaterialOf(6)->mainTexture());
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 4);
}

} // namespace
} // namespace vqtest
