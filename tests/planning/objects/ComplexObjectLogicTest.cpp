/*
 * Builds groups of boxes and sends CompleteComplexObject, the step at which a group takes its turn
 * and, if it carries the merge tag, replaces plain boxes by one mesh per colour. The order
 * matters: group, children, tag, then completion. The tests read the group's children afterwards
 * to see what was merged, what was kept and in which order.
 */
#include "planning/objects/ComplexObjectLogic.h"

#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "planning/support/PlanningFixture.h"

namespace vqtest {
namespace {

using engine::Vector3;

class ComplexObjectLogicTest : public PlanningHttpTest {
protected:
    // Extra keys are pasted in before the closing brace and so begin with a comma.
    void Group(int id, const std::string& extra = "") {
        Send("AddObject",
             "{\"ID\":" + std::to_string(id) + ",\"Type\":\"Complex\",\"Parent\":\"Jobsite\"" + extra + "}");
    }
    void Child(int id, int group, const std::string& extra) {
        Send("AddObject", "{\"ID\":" + std::to_string(id) + ",\"Type\":\"Box\",\"Parent\":\"" + std::to_string(group) +
                              "\"" + extra + "}");
    }
    // Keeps the order of the children, so a test can check the numbering and place of merged
    // meshes as well as their presence.
    std::vector<std::string> ChildNames(int id) {
        std::vector<std::string> names;
        for (engine::Transform* t : Object(id)->transform()->children()) names.push_back(t->gameObject()->name);
        return names;
    }
};

TEST_F(ComplexObjectLogicTest, TaggedGroupMergesOneMeshPerColourInTheOrderMet) {
    Group(10);
    // Red is met first and becomes mesh1, blue becomes mesh2, and the second red box joins mesh1
    // instead of starting a third.
    Child(11, 10, R"(,"strColor":"#FF0000","X":0)");
    Child(12, 10, R"(,"strColor":"#0000FF","X":4)");
    Child(13, 10, R"(,"strColor":"#FF0000","X":8)");
    // Set before the completion message, which is when the tag takes effect.
    Object(10)->tag = ComplexObjectLogic::kMergeTag;
    Send("CompleteComplexObject", R"({"ID":10})");
    // Lets a removal that is put off to the end of a frame take place before the children are
    // listed.
    Frame();
    EXPECT_EQ(ChildNames(10), (std::vector<std::string>{"10_mesh1", "10_mesh2"}));
    auto red = Object(10)->transform()->Find("10_mesh1")->gameObject();
    EXPECT_TRUE(red->GetComponent<engine::Renderer>()->sharedMaterial()->color() == engine::Color(1, 0, 0, 0.6f));
    // A cube has 24 vertices, three at each of its eight corners, so two red boxes give 48.
    EXPECT_EQ(red->GetComponent<engine::MeshFilter>()->sharedMesh()->vertexCount(), 48);
    EXPECT_EQ(Object(11), nullptr);
    EXPECT_FALSE(jobsite->IsRegistered("11"));
}

TEST_F(ComplexObjectLogicTest, UntaggedGroupKeepsItsBoxesAndColoursDifferingInAlphaAreSeparate) {
    Group(20);
    Child(21, 20, R"(,"strColor":"#FF0000")");
    Child(22, 20, R"(,"strColor":"#FF0000")");
    // Box 21 keeps alpha 0.6. With the same red but alpha 0.5 this box must land in a group of its
    // own.
    Object(22)->GetComponent<engine::Renderer>()->material()->SetColor(engine::Color(1, 0, 0, 0.5f));
    std::vector<engine::MeshFilter*> filters{Object(21)->GetComponent<engine::MeshFilter>(),
                                             Object(22)->GetComponent<engine::MeshFilter>()};
    EXPECT_EQ(ComplexObjectLogic::SortMeshFilters(filters).size(), 2u);
    Send("CompleteComplexObject", R"({"ID":20})");
    Frame();
    EXPECT_EQ(ChildNames(20), (std::vector<std::string>{"21", "22"}));
    // True although both boxes are still there: for an untagged group it tells that completion was
    // handled, not that meshes were joined.
    EXPECT_TRUE(Object(20)->GetComponent<ComplexObjectLogic>()->Merged());
}

TEST_F(ComplexObjectLogicTest, ABoxWithAnImageSurvivesTheMerge) {
    Group(30);
    Child(31, 30, R"(,"strColor":"#FF0000")");
    Child(32, 30, R"(,"ImageURL":")" + Url("/img/photo.png") + R"(")");
    Object(30)->tag = ComplexObjectLogic::kMergeTag;
    Send("CompleteComplexObject", R"({"ID":30})");
    Frame();
    // Box 31 is gone and its mesh was added after the surviving box. The picture is not waited
    // for, so box 32 has to be kept whether or not it has arrived.
    EXPECT_EQ(ChildNames(30), (std::vector<std::string>{"32", "30_mesh1"}));
}

TEST_F(ComplexObjectLogicTest, RotationOnlyAfterCompletion) {
    Group(40, R"(,"Rotation":90)");
    Child(41, 40, R"(,"X":3.28084)");
    EXPECT_NEAR(Object(41)->transform()->position().x, 1.0f, 1e-4f);
    // An edit applies the record again, but must not let the pending turn through before
    // completion.
    Send("EditObject", R"({"ID":40,"Type":"Complex","X":0})");
    EXPECT_NEAR(Object(41)->transform()->position().x, 1.0f, 1e-4f);
    Send("CompleteComplexObject", R"({"ID":40})");
    // The quarter turn about y carries the child from (1, 0, 0) to (0, 0, -1).
    const Vector3 p = Object(41)->transform()->position();
    EXPECT_NEAR(p.x, 0.0f, 1e-4f);
    EXPECT_NEAR(p.z, -1.0f, 1e-4f);
}

TEST_F(ComplexObjectLogicTest, MergedMeshesPastSixteenBitIndicesStayWhole) {
    Group(50);
    Child(51, 50, R"(,"strColor":"#00FF00")");
    // A big mesh on the box: 70,002 vertices.
    auto big = std::make_shared<engine::Mesh>("big");
    // Chosen before the triangles are set: indices run up to 70,001, while 16 bits end at 65,535.
    big->SetIndexFormat(engine::IndexFormat::UInt32);
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    for (int i = 0; i < 23334; ++i) {
        vertices.insert(vertices.end(),
                        {Vector3(i * 0.001f, 0, 0), Vector3(i * 0.001f, 1, 0), Vector3(i * 0.001f, 0, 1)});
        // No vertex is shared between triangles, so 23,334 of them use 3 * 23,334 = 70,002
        // vertices and as many indices.
        triangles.insert(triangles.end(), {3 * i, 3 * i + 1, 3 * i + 2});
    }
    ASSERT_TRUE(big->SetVertices(vertices));
    ASSERT_TRUE(big->SetTriangles(triangles));
    Object(51)->GetComponent<engine::MeshFilter>()->SetSharedMesh(big);
    Object(50)->tag = ComplexObjectLogic::kMergeTag;
    Send("CompleteComplexObject", R"({"ID":50})");
    auto merged =
        Object(50)->transform()->Find("50_mesh1")->gameObject()->GetComponent<engine::MeshFilter>()->sharedMesh();
    EXPECT_EQ(merged->vertexCount(), 70002);
    EXPECT_EQ(merged->indexFormat(), engine::IndexFormat::UInt32);
    // The same number of indices as went in shows that no triangle was dropped.
    EXPECT_EQ(merged->triangles().size(), triangles.size());
}

} // namespace
} // namespace vqtest
