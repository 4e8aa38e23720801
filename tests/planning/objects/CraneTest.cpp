/*
 * Drives crane and crane level commands and checks the resulting tree, the registry, the log and
 * the undo history. A level is placed in its parent's frame, in metres, and can hang under a crane
 * or another level. Edits change the keys they carry, while refused commands leave neither an
 * object nor an undo step. Hiding the cranes moves the rigging level out of its tree for a time,
 * and showing them puts it back.
 */
#include <gtest/gtest.h>

#include "planning/objects/CraneLogic.h"
#include "planning/objects/CranePartLogic.h"
#include "planning/support/PlanningFixture.h"

namespace vqtest {
namespace {

class CraneTest : public PlanningTest {
protected:
    // The fixture's own set-up has to run first, because the messages need its jobsite. The crane
    // comes before the level that names it as parent.
    void SetUp() override {
        PlanningTest::SetUp();
        Send("AddCrane", R"({"ID":"C1"})");
        Send("AddCraneLevel", R"({"ID":"C1_L4","Parent":"C1","Level":4,"X":0,"Y":10,"Z":5})");
    }
    engine::GameObject* Named(const std::string& name) const { return jobsite->FindGameObjectInJobSite(name); }
    // A failure is reported at the lines in here, not at the calling test's line.
    static void ExpectNear(const engine::Vector3& a, const engine::Vector3& b) {
        EXPECT_NEAR(a.x, b.x, 1e-4f);
        EXPECT_NEAR(a.y, b.y, 1e-4f);
        EXPECT_NEAR(a.z, b.z, 1e-4f);
    }
};

TEST_F(CraneTest, ALevelSitsInItsParentsFrameInMetres) {
    engine::GameObject* crane = Named("C1");
    ASSERT_NE(crane, nullptr);
    EXPECT_EQ(crane->tag, "Crane");
    EXPECT_EQ(crane->transform()->parent(), jobsite->transform());
    engine::GameObject* level = Named("C1_L4");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->tag, "CraneLevel");
    EXPECT_EQ(level->transform()->parent(), crane->transform());
    // 10 feet up are 3.048 metres, and Z 5 becomes -1.524 because the axis is reversed.
    ExpectNear(level->transform()->localPosition(), {0, 3.048f, -1.524f});
}

TEST_F(CraneTest, ANestedLevelIsNamedAfterItsCrane) {
    Send("AddCraneLevel", R"({"ID":"C1_L9","Parent":"C1_L4","Level":9,"X":3.28084})");
    engine::GameObject* level = Named("C1_L9");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->transform()->parent()->gameObject(), Named("C1_L4"));
    // Measured from C1_L4, so that level's own height of 3.048 does not appear.
    ExpectNear(level->transform()->localPosition(), {1, 0, 0});
}

TEST_F(CraneTest, TwoLevelsOfOneNameKeepTheFirstInTheRegistry) {
    engine::GameObject* first = Named("C1_L4");
    Send("AddCraneLevel", R"({"ID":"C1_L4","Parent":"C1","Level":4,"X":9})");
    EXPECT_EQ(Named("C1_L4"), first);
    // The second level exists and hangs under the crane; it just cannot be reached by its name.
    EXPECT_EQ(Named("C1")->transform()->childCount(), 2);
}

TEST_F(CraneTest, ALevelOutsideACraneIsRefused) {
    Send("AddObject", BoxJson(5));
    engine::LogCapture log;
    // Read after the box was added, so that its step is already part of the count.
    const size_t steps = undoCount();
    Send("AddCraneLevel", R"({"ID":"x","Parent":"5","Level":2})");
    Send("AddCraneLevel", R"({"ID":"x","Parent":"nothing","Level":2})");
    int errors = 0;
    // Counts entries instead of asking whether the text occurs, since both the box and the unknown
    // parent must be refused with an error.
    for (const auto& e : log.entries())
        errors +=
            e.type == engine::LogType::Error && e.text == "A crane level was added to something that is not a crane.";
    EXPECT_EQ(errors, 2);
    EXPECT_EQ(Named("_L2"), nullptr);
    EXPECT_EQ(undoCount(), steps);
}

TEST_F(CraneTest, AYawOnlyEditKeepsThePosition) {
    Send("EditCraneLevel", R"({"ID":"C1_L4","RotationY":90})");
    engine::Transform* level = Named("C1_L4")->transform();
    // X, Y and Z were absent from the edit and have to keep their values, not fall back to 0.
    ExpectNear(level->localPosition(), {0, 3.048f, -1.524f});
    EXPECT_NEAR(engine::Quaternion::Angle(level->localRotation(), engine::Quaternion::Euler(0, 90, 0)), 0, 0.01f);
    commander->UndoLastCommand();
    // Uses the pointer from before the undo, so the undo has to turn the existing level back and
    // not build a new one.
    EXPECT_NEAR(engine::Quaternion::Angle(level->localRotation(), engine::Quaternion::identity), 0, 0.01f);
    // The stored record goes back too; otherwise the next partial edit would bring the 90 degrees
    // in again.
    EXPECT_FLOAT_EQ(level->GetComponent<CranePartLogic>()->Parameter()->RotationY, 0);
}

TEST_F(CraneTest, AnEditOfAnUnknownLevelChangesNothing) {
    engine::LogCapture log;
    const size_t steps = undoCount();
    Send("EditCraneLevel", R"({"ID":"C9_L4","X":5})");
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "The required crane level does not exist."));
    ExpectNear(Named("C1_L4")->transform()->localPosition(), {0, 3.048f, -1.524f});
    EXPECT_EQ(undoCount(), steps);
}

TEST_F(CraneTest, AnEditKeepsTheLevelsParentNumberAndName) {
    Send("AddCrane", R"({"ID":"C2"})");
    engine::LogCapture log;
    // Mixes two keys that are refused with one that is allowed: X must still be applied.
    Send("EditCraneLevel", R"({"ID":"C1_L4","Parent":"C2","Level":7,"X":1})");
    auto* level = Named("C1_L4")->GetComponent<CranePartLogic>();
    EXPECT_EQ(level->Parameter()->Parent, "C1");
    EXPECT_EQ(level->Parameter()->Level, 4);
    // The record stays in feet; the conversion to metres happens when the transform is set.
    EXPECT_FLOAT_EQ(level->Parameter()->X, 1);
    EXPECT_EQ(level->transform()->parent()->gameObject(), Named("C1"));
    EXPECT_TRUE(
        log.Contains(engine::LogType::Warning, "EditCraneLevel: \"Parent\" of C1_L4 cannot change by an edit; kept."));
    EXPECT_TRUE(
        log.Contains(engine::LogType::Warning, "EditCraneLevel: \"Level\" of C1_L4 cannot change by an edit; kept."));
}

TEST_F(CraneTest, SetCurrentCraneDoesNothing) {
    const size_t steps = undoCount();
    Send("SetCurrentCrane", R"({"ID":"C1"})");
    // The command adds an undo step although it changes nothing, unlike a refused one.
    EXPECT_EQ(undoCount(), steps + 1);
    EXPECT_EQ(Named("C1")->transform()->childCount(), 1);
}

TEST_F(CraneTest, HiddenCranesLeaveTheRiggingLevelAndItsLoadVisible) {
    Send("AddCraneLevel", R"({"ID":"C1_L2","Parent":"C1","Level":2})");
    Send("AddCraneLevel", R"({"ID":"C1_L16","Parent":"C1_L2","Level":16,"X":3.28084})");
    Send("AddObject", R"({"ID":5,"Type":"Box","Parent":"C1_L16"})");
    engine::Transform* rigging = Named("C1_L16")->transform();
    // Copied before the cranes are hidden, as the reference for the move to another parent.
    const engine::Vector3 world = rigging->position();

    Send("EditSettings", R"({"ShowCranes":false})");
    EXPECT_FALSE(Named("C1")->activeSelf());
    // An inactive crane hides what hangs below it, so the rigging level has to move to the jobsite
    // to stay visible.
    EXPECT_EQ(rigging->parent(), jobsite->transform());
    ExpectNear(rigging->position(), world);
    // Asks for the whole chain of parents; the box's own flag would be true even under a hidden
    // crane.
    EXPECT_TRUE(Object(5)->activeInHierarchy());

    // Edited while hidden: placed where it would be under its remembered parent.
    Send("EditCraneLevel", R"({"ID":"C1_L16","X":6.56168})");
    // The local offset of 6.56168 feet, 2 metres, is carried through C1_L2, although the level
    // hangs under the jobsite at this moment.
    ExpectNear(rigging->position(), Named("C1_L2")->transform()->TransformPoint({2, 0, 0}));
    EXPECT_EQ(rigging->parent(), jobsite->transform());

    Send("EditSettings", R"({"ShowCranes":true})");
    EXPECT_TRUE(Named("C1")->activeSelf());
    EXPECT_EQ(rigging->parent()->gameObject(), Named("C1_L2"));
    // The edit made while hidden survives the return to the old parent.
    ExpectNear(rigging->localPosition(), {2, 0, 0});
}

TEST_F(CraneTest, RemoveCraneTakesTheWholeTree) {
    Send("AddObject", R"({"ID":5,"Type":"Box","Parent":"C1_L4"})");
    Send("RemoveCrane", R"({"ID":"C1"})");
    EXPECT_EQ(Named("C1"), nullptr);
    EXPECT_EQ(Object(5), nullptr);
    // A single undo brings back the crane and the box two levels below it, both reachable by name
    // again.
    commander->UndoLastCommand();
    EXPECT_NE(Named("C1"), nullptr);
    EXPECT_NE(Object(5), nullptr);
}

} // namespace
} // namespace vqtest
