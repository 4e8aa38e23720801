/*
 * Sends planning commands by name and JSON text to a commander inside the test process, then
 * checks the objects, the undo steps, the log and the refusals that follow. A command whose object
 * does not exist yet stays in the list of executed commands and looks for it again as frames run,
 * so those tests keep a pointer to the command and step the frames themselves. LogCapture and
 * CallOutcome are made just ahead of the calls they are to observe, so where they stand decides
 * what a test sees.
 */
#include <gtest/gtest.h>

#include "engine/core/CallOutcome.h"
#include "engine/core/Time.h"
#include "engine/io/JsonRecord.h"
#include "planning/commands/ClearObjectCommand.h"
#include "planning/commands/EditObjectCommand.h"
#include "planning/commands/RemoveObjectCommand.h"
#include "planning/commands/SelectObjectCommand.h"
#include "planning/objects/ComplexObjectLogic.h"
#include "planning/support/PlanningFixture.h"

namespace vqtest {
namespace {

// Adds nothing to PlanningTest; it names the suite and is the base of the parameterised fixtures
// below.
class ObjectCommandsTest : public PlanningTest {};

// A step is kept although no object came of it, so the undo has to cope with having nothing to
// take away. The capture spans both calls, and neither may log a word.
TEST_F(ObjectCommandsTest, CreatorlessRecordsMakeNothingButAreKeptForUndo) {
    engine::LogCapture log;
    Send("AddObject", R"({"ID":9,"Type":"Dimension","X1":1})");
    EXPECT_EQ(undoCount(), 1u);
    EXPECT_EQ(Object(9), nullptr);
    commander->UndoLastCommand();
    EXPECT_EQ(undoCount(), 0u);
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(ObjectCommandsTest, IgnoreCollisionsTagsTheObject) {
    Send("AddObject", BoxJson(1, R"(,"IgnoreCollisions":true)"));
    EXPECT_EQ(Object(1)->tag, "IgnoreCollisions");
}

// Only the keys in the edit's text change the record: Length becomes 10, while Width, colour and
// description keep what AddObject gave them. An edit that started from a fresh record would set
// those back to defaults.
TEST_F(ObjectCommandsTest, AnEditIsPartialOnTheObjectsOwnRecord) {
    Send("AddObject", BoxJson(5, R"(,"Width":7,"strColor":"#FF0000","Description":"Crate")"));
    Send("EditObject", R"({"ID":5,"Type":"Box","Length":10})");
    auto record = std::dynamic_pointer_cast<BoxSettingsParameter>(Box(5)->Settings());
    EXPECT_FLOAT_EQ(record->Length, 10.0f);
    EXPECT_FLOAT_EQ(record->Width, 7.0f);
    EXPECT_EQ(record->strColor, "#FF0000");
    EXPECT_EQ(record->Description, "Crate");
    EXPECT_TRUE(Box(5)->wasEdited);
}

TEST_F(ObjectCommandsTest, AnEditWaitsForItsObjectAndIsDroppedAfterTwoMinutes) {
    Send("EditObject", R"({"ID":6,"Type":"Box","Length":10})");
    // Taken straight after the edit is sent, while it is still the last command; after the
    // AddObject below, back() would be that one. The commander owns it.
    auto* edit = dynamic_cast<EditObjectCommand*>(commander->ExecutedCommands().back().get());
    ASSERT_NE(edit, nullptr);
    Frame(3);
    EXPECT_TRUE(edit->IsWaiting());
    Send("AddObject", BoxJson(6));
    // One frame after the box appears is enough for the waiting edit to find it and apply itself.
    Frame();
    EXPECT_FALSE(edit->IsWaiting());
    EXPECT_FLOAT_EQ(std::dynamic_pointer_cast<BoxSettingsParameter>(Box(6)->Settings())->Length, 10.0f);

    engine::LogCapture log;
    Send("EditObject", R"({"ID":99,"Type":"Box","Length":10})");
    // 400 frames of 0.31 s make 124 s, just past the limit of 120. The time is simulated, so the
    // test does not really wait two minutes.
    engine::Application::RunFrames(400, 0.31f); // 124 s of game time
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "EditObject: no object with ID 99 after 120 s; dropped."));
    auto* late = dynamic_cast<EditObjectCommand*>(commander->ExecutedCommands().back().get());
    EXPECT_FALSE(late->IsWaiting());
}

TEST_F(ObjectCommandsTest, UndoCancelsAWaitingEdit) {
    Send("EditObject", R"({"ID":14,"Type":"Box","Length":10})");
    commander->UndoLastCommand();
    Send("AddObject", BoxJson(14));
    // A waiting edit needs one frame to take hold, as the test above shows. Two frames without a
    // change mean that the edit is gone and not merely late.
    Frame(2);
    EXPECT_FLOAT_EQ(std::dynamic_pointer_cast<BoxSettingsParameter>(Box(14)->Settings())->Length, 3.28084f);
}

TEST_F(ObjectCommandsTest, UndoOfAMergedGroundGroupSaysItCannot) {
    Send("AddObject", R"({"ID":15,"Type":"Complex","Parent":"Jobsite","Rotation":90})");
    Send("AddObject", R"({"ID":16,"Type":"Box","Parent":"15"})");
    // The tag has to be on the group before CompleteComplexObject runs, because that is the step
    // that merges. Set afterwards, it would leave nothing for the undo to warn about.
    Object(15)->tag = ComplexObjectLogic::kMergeTag;
    Send("CompleteComplexObject", R"({"ID":15})");
    engine::LogCapture log;
    commander->UndoLastCommand();
    EXPECT_TRUE(
        log.Contains(engine::LogType::Warning,
                     "CompleteComplexObject: group 15 was merged into meshes; its children cannot be put back."));
    // The undo only warns; the group stays merged.
    EXPECT_TRUE(Object(15)->GetComponent<ComplexObjectLogic>()->Merged());
}

TEST_F(ObjectCommandsTest, CustomDimensionObjectsAreNotEdited) {
    Send("AddObject", BoxJson(7));
    // The box is built first and tagged afterwards, so it is the edit alone that meets the tag.
    // Its length stays what it was instead of becoming 10.
    Object(7)->tag = "CustomDimension";
    Send("EditObject", R"({"ID":7,"Type":"Box","Length":10})");
    EXPECT_FLOAT_EQ(std::dynamic_pointer_cast<BoxSettingsParameter>(Box(7)->Settings())->Length, 3.28084f);
}

TEST_F(ObjectCommandsTest, SelectObjectEndsOnceFound) {
    // Sent before object 8 exists, so the command has to wait, and with CalledFromBrowser false,
    // which nevertheless reads true in its record once the object is found.
    Send("SelectObject", R"({"ID":"8","CalledFromBrowser":false})");
    auto* select = dynamic_cast<SelectObjectCommand*>(commander->ExecutedCommands().back().get());
    ASSERT_NE(select, nullptr);
    EXPECT_TRUE(select->IsWaiting());
    Send("AddObject", BoxJson(8));
    Frame();
    EXPECT_FALSE(select->IsWaiting());
    EXPECT_EQ(select->Selected(), Object(8));
    auto* record = dynamic_cast<const SelectObjectParameter*>(select->Parameters());
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->CalledFromBrowser);
}

TEST_F(ObjectCommandsTest, RemovingAGroupUnregistersEveryLogicBelowIt) {
    Send("AddObject", R"({"ID":10,"Type":"Complex","Parent":"Jobsite"})");
    Send("AddObject", R"({"ID":11,"Type":"Box","Parent":"10"})");
    Send("AddObject", R"({"ID":12,"Type":"Box","Parent":"11"})");
    // An inactive object two levels down: a search for logics that passed over inactive objects
    // would leave 12 registered.
    Object(12)->SetActive(false);
    Send("RemoveObject", R"({"ID":10})");
    for (const char* id : {"10", "11", "12"}) EXPECT_FALSE(jobsite->IsRegistered(id)) << id;
    EXPECT_EQ(Object(10), nullptr);
    // Removed objects are kept under a holder. Only the group itself is a child of it; 11 and 12
    // went along below the group.
    EXPECT_EQ(RemoveObjectCommand::MasterRemoved()->transform()->childCount(), 1);
}

// RemoveCrane removes a crane, found by its name or by the name with every "C"
// removed, and nothing else; a name that is no crane name is refused, and the
// refusal names what was wrong.
struct RemoveCraneCase {
    // Becomes the last part of the test's name, where googletest takes only letters, digits and
    // underscores.
    const char* name;
    const char* id;      // the RemoveCrane "ID"
    const char* removed; // the object that goes, or empty
    const char* kept;    // an object that stays, or empty
    bool refused;        // the page is told no
    const char* logged;  // a text of the log (the refusal's when refused)
};
// Without this, googletest would print a failing case as the raw bytes of the struct.
void PrintTo(const RemoveCraneCase& c, std::ostream* os) { *os << c.name; }
class RemoveCraneCases : public ObjectCommandsTest, public ::testing::WithParamInterface<RemoveCraneCase> {};

// Each case starts with cranes C7 and 13 and boxes 7 and 8, so that a number alone can point to a
// box as well as to a crane.
TEST_P(RemoveCraneCases, RemoveOnlyACrane) {
    const RemoveCraneCase& c = GetParam();
    Send("AddCrane", R"({"ID":"C7"})");
    Send("AddCrane", R"({"ID":"13"})");
    Send("AddObject", BoxJson(7));
    Send("AddObject", BoxJson(8));
    // Counted after the setup, so that only the step of the removal is measured.
    const size_t steps = undoCount();
    engine::LogCapture log;
    // Has to exist before the Send whose refusal it is to pick up.
    engine::CallOutcome outcome;
    Send("RemoveCrane", std::string(R"({"ID":")") + c.id + "\"}");
    EXPECT_EQ(outcome.refused(), c.refused);
    // A removal that finds no crane still keeps a step; only a refused one keeps none. C8
    // therefore adds one and Cx adds nothing.
    EXPECT_EQ(undoCount(), steps + (c.refused ? 0 : 1));
    if (c.refused) {
        EXPECT_EQ(outcome.error(), c.logged);
    }
    // An empty text means that the case has nothing to check here, and the same holds for removed
    // and kept below.
    if (*c.logged) {
        EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
    }
    for (const auto& e : log.entries()) EXPECT_EQ(e.text.find("not built"), std::string::npos) << e.text;
    if (*c.removed) {
        EXPECT_EQ(jobsite->FindGameObjectInJobSite(c.removed), nullptr) << c.removed;
    }
    if (*c.kept) {
        EXPECT_NE(jobsite->FindGameObjectInJobSite(c.kept), nullptr) << c.kept;
    }
}

// C7 is found by its own name, so box 7, which the name without its C would point to, stays. No
// crane is called C1C3, but without both Cs it reads 13, which is one. C8 becomes 8, which is a
// box and therefore not removed.
INSTANTIATE_TEST_SUITE_P(Names, RemoveCraneCases,
                         ::testing::Values(RemoveCraneCase{"ItsOwnName", "C7", "C7", "7", false, ""},
                                           RemoveCraneCase{"EveryCRemoved", "C1C3", "13", "7", false, ""},
                                           RemoveCraneCase{"ABoxOfTheNumber", "C8", "", "8", false,
                                                           "RemoveCrane: no crane named C8; nothing removed."},
                                           RemoveCraneCase{"NoCraneName", "Cx", "", "C7", true,
                                                           "RemoveCrane: \"Cx\" is not a crane name; nothing removed."},
                                           RemoveCraneCase{
                                               "NoNumber", "Crane", "", "C7", true,
                                               "RemoveCrane: \"Crane\" is not a crane name; nothing removed."}),
                         [](const auto& info) { return std::string(info.param.name); });

// A new parent that is the object itself or below it is refused before
// anything changes: the record keeps its parent, no step is kept, the page is told.
class RefusedParents : public ObjectCommandsTest, public ::testing::WithParamInterface<const char*> {};

// The objects form a chain, 7 under 6 under 5, and 5 is told to go under each of them in turn:
// itself, its child and its grandchild.
TEST_P(RefusedParents, LeaveTheObjectAndItsRecordAsTheyWere) {
    Send("AddObject", BoxJson(5));
    Send("AddObject", R"({"ID":6,"Type":"Box","Parent":"5"})");
    Send("AddObject", R"({"ID":7,"Type":"Box","Parent":"6"})");
    const size_t steps = undoCount();
    // The whole record as text, taken before the edit. The edit also asks for Length 9, so equal
    // texts afterwards prove that not even the permitted part of it was applied.
    const std::string record = engine::JsonRecord::Write(*Box(5)->Settings());
    engine::CallOutcome outcome;
    Send("EditObject", std::string(R"({"ID":5,"Type":"Box","Length":9,"Parent":")") + GetParam() + "\"}");
    EXPECT_TRUE(outcome.refused());
    EXPECT_EQ(outcome.error(), std::string("EditObject: Cannot make '5' a child of '") + GetParam() +
                                   "', which is itself or under it; nothing edited.");
    EXPECT_EQ(undoCount(), steps);
    EXPECT_EQ(engine::JsonRecord::Write(*Box(5)->Settings()), record);
    EXPECT_EQ(Object(5)->transform()->parent(), jobsite->transform());
}

INSTANTIATE_TEST_SUITE_P(Parents, RefusedParents, ::testing::Values("5", "6", "7"));

// The first clear moves both boxes into Cleared0. The second finds the group empty and still makes
// a holder, Cleared1, with nothing in it.
TEST_F(ObjectCommandsTest, ClearingTwiceMakesNumberedHolders) {
    Send("AddObject", R"({"ID":20,"Type":"Complex","Parent":"Jobsite"})");
    Send("AddObject", R"({"ID":21,"Type":"Box","Parent":"20"})");
    Send("AddObject", R"({"ID":22,"Type":"Box","Parent":"20"})");
    Send("ClearSubObjects", R"({"ID":20})");
    Send("ClearSubObjects", R"({"ID":20})");
    engine::Transform* master = ClearObjectCommand::MasterCleared()->transform();
    ASSERT_EQ(master->childCount(), 2);
    EXPECT_EQ(master->GetChild(0)->gameObject()->name, "Cleared0");
    EXPECT_EQ(master->GetChild(1)->gameObject()->name, "Cleared1");
    EXPECT_EQ(master->GetChild(0)->childCount(), 2);
    EXPECT_EQ(master->GetChild(0)->GetChild(0)->gameObject()->name, "22"); // last child first
    EXPECT_EQ(master->GetChild(1)->childCount(), 0);
    // Cleared children stay registered; the group is unfinished again.
    EXPECT_TRUE(jobsite->IsRegistered("21"));
    EXPECT_FALSE(Object(20)->GetComponent<ComplexObjectLogic>()->Merged());
}

// Removals read from a list take a record with an ID and not a box's own keys, so Length is
// reported as unknown. Box 30 is already gone by then, which does not keep the key from being
// reported.
TEST_F(ObjectCommandsTest, ListLinesOfRemovalsReadTheCommonRecord) {
    Send("AddObject", BoxJson(30));
    RunList("RemoveObject: {\"ID\":30} \n");
    EXPECT_EQ(Object(30), nullptr);
    engine::LogCapture log;
    RunList("RemoveObject: {\"ID\":30,\"Length\":3} \n");
    EXPECT_TRUE(log.Contains("unknown key \"Length\""));
}

} // namespace
} // namespace vqtest
