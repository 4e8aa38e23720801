/*
 * Sends crane data commands as JSON text and checks which are accepted, what they change and what
 * undo puts back. The keyword table covers commands that are recorded as one undo step but leave
 * the scene alone, and texts that are refused. The colour tests run SetCraneColors from a command
 * list, where it does paint a crane's parts. The cab view tests follow SetCabViewpoint into the
 * stored preferences, which outlive the running world.
 */
#include "planning/cranes/CraneDataCommands.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/io/DataFolders.h"
#include "engine/io/PlayerPrefs.h"
#include "planning/cranes/CabViewCommand.h"
#include "planning/objects/CraneLogic.h"
#include "planning/support/PlanningFixture.h"

namespace vqtest {
namespace {

namespace fs = std::filesystem;

struct KeywordCase {
    const char* name;
    const char* keyword;
    const char* json;
    const char* commandClass; // null: the text is refused
};
void PrintTo(const KeywordCase& c, std::ostream* os) { *os << c.name; }

class CraneDataKeywords : public PlanningTest, public ::testing::WithParamInterface<KeywordCase> {};

// A refused text must leave the history as it was, and the test ends there. An accepted one adds a
// single step, keeps its parameters, and its undo removes that step but not the crane added before
// it.
TEST_P(CraneDataKeywords, ReadStrictlyAndTakeOneStepThatChangesNothing) {
    const KeywordCase& c = GetParam();
    Send("AddCrane", R"({"ID":"C1"})");
    Frame();
    // Counted after AddCrane, so the one undo below takes back the tested command and leaves C1
    // standing.
    const size_t steps = undoCount();
    const size_t children = jobsite->transform()->childCount();
    Send(c.keyword, c.json);
    if (!c.commandClass) {
        EXPECT_EQ(undoCount(), steps);
        return;
    }
    ASSERT_EQ(undoCount(), steps + 1);
    EXPECT_EQ(commander->ExecutedCommands().back()->CommandClass(), c.commandClass);
    EXPECT_NE(commander->ExecutedCommands().back()->Parameters(), nullptr);
    EXPECT_EQ(jobsite->transform()->childCount(), children);
    // Holds for SetCraneColors too: sent on its own with the key "Crane" it is recorded, but
    // paints nothing.
    EXPECT_TRUE(jobsite->FindGameObjectInJobSite("C1")->GetComponent<CraneLogic>()->PartColors().empty());
    commander->UndoLastCommand();
    EXPECT_EQ(undoCount(), steps);
    EXPECT_NE(jobsite->FindGameObjectInJobSite("C1"), nullptr);
}

// Refused texts differ from accepted ones in small ways: a key in other case ("CraneName" for
// "craneName"), an unknown key, a text where a number belongs, or an unknown key inside a nested
// record. An empty record is accepted. "Carrier" is refused here but accepted in a list, as the
// colour tests below show.
INSTANTIATE_TEST_SUITE_P(
    Keywords, CraneDataKeywords,
    ::testing::Values(KeywordCase{"Dimensions", "SetCraneDimensions", R"({"Tailswing":12.5})",
                                  "CraneDimensionsCommand"},
                      KeywordCase{"DimensionsUnknownKey", "SetCraneDimensions", R"({"Length":12.5})", nullptr},
                      KeywordCase{"Collision", "CollisionDetection", R"({"craneName":"C1","craneModel":"Model 9"})",
                                  "CollisionDetectionCommand"},
                      KeywordCase{"CollisionCapitalKey", "CollisionDetection", R"({"CraneName":"C1"})", nullptr},
                      KeywordCase{"PageColors", "SetCraneColors", R"({"Crane":"C1"})", "CraneColorsCommand"},
                      KeywordCase{"PageColorsListKey", "SetCraneColors", R"({"Carrier":"#FF0000"})", nullptr},
                      KeywordCase{"Configs", "SetCraneConfigs", R"({"_1":"Main","_20":"Jib"})", "CraneConfigsCommand"},
                      KeywordCase{"Description", "SetCraneDescription",
                                  R"({"Make":"Crane Co","BoomType":2,"CabX":1.5})", "CraneDescriptionCommand"},
                      KeywordCase{"DescriptionWrongType", "SetCraneDescription", R"({"BoomType":"long"})", nullptr},
                      KeywordCase{"Graphics", "SetCraneGraphics", R"({"GraphicsData":{}})", "CraneGraphicsCommand"},
                      KeywordCase{"GraphicsKeyInside", "SetCraneGraphics", R"({"GraphicsData":{"Mesh":1}})", nullptr},
                      KeywordCase{"LoadChartNotes", "SetCraneLoadChartNotes", "{}", "CraneLoadChartNotesCommand"},
                      KeywordCase{"Weights", "SetCraneWeightsParameter", "{}", "CraneWeightsCommand"},
                      KeywordCase{"BoomMode", "AddBoomMode", R"({"CraneID":"C1","Code":"M","Description":"Main"})",
                                  "AddBoomModeCommand"},
                      KeywordCase{"BoomConfig", "AddBoomConfig",
                                  R"({"CraneID":"C1","Index":2,"BoomLength":80,"Section8":3})", "AddBoomConfigCommand"},
                      KeywordCase{"AddJoystick", "AddJoystickConfig",
                                  R"({"CraneID":"C1","JoystickConfiguration":"ISO"})", "AddJoystickConfigCommand"},
                      KeywordCase{"EditJoystick", "EditJoystickConfig",
                                  R"({"CraneID":"C1","JoystickConfiguration":"SAE"})", "EditJoystickConfigCommand"}),
    [](const auto& info) { return std::string(info.param.name); });

class CraneColorsListTest : public PlanningTest {
protected:
    void SetUp() override {
        PlanningTest::SetUp();
        Send("AddCrane", R"({"ID":"C1"})");
        Frame(); // the crane starts with an empty colour table
        crane = jobsite->FindGameObjectInJobSite("C1")->GetComponent<CraneLogic>();
    }
    // Borrowed from the crane's game object and valid while C1 exists; null until SetUp has run.
    CraneLogic* crane = nullptr;
};

TEST_F(CraneColorsListTest, AListLineFillsTheCarrierColourAndItsUndoPutsTheTableBack) {
    // A colour set beforehand shows that the list adds to the table instead of replacing it, and
    // that undo keeps older entries.
    crane->SetPartColor(CraneParts::Boom, engine::Color(0, 0, 1, 1));
    const size_t steps = undoCount();
    RunList(R"(SetCraneColors: {"Parent":"C1","Carrier":"#FF0000","Crane":"#00FF00","Lattice":"#0000FF"})"
            "\n");
    // "Crane" and "Lattice" are accepted as keys but name no part, so the table holds two entries:
    // the earlier Boom and the new Carrier.
    ASSERT_EQ(undoCount(), steps + 1);
    // Of the crane's parts only Carrier has a key of its name.
    ASSERT_EQ(crane->PartColors().size(), 2u);
    EXPECT_EQ(crane->GetPartColor(CraneParts::Carrier), engine::Color(1, 0, 0, 1));
    EXPECT_EQ(crane->GetPartColor(CraneParts::Boom), engine::Color(0, 0, 1, 1));
    commander->UndoLastCommand();
    ASSERT_EQ(crane->PartColors().size(), 1u);
    EXPECT_EQ(crane->GetPartColor(CraneParts::Boom), engine::Color(0, 0, 1, 1));
}

TEST_F(CraneColorsListTest, ColoursSetInTheListThatAddsTheCraneOutliveItsFirstFrame) {
    // Both lines run before the new crane has had a frame. Frame(2) then lets its start pass,
    // which must not empty the table again.
    RunList("AddCrane: {\"ID\":\"C2\"}\n"
            "SetCraneColors: {\"Parent\":\"C2\",\"Carrier\":\"#FF0000\"}\n");
    Frame(2);
    auto* second = jobsite->FindGameObjectInJobSite("C2")->GetComponent<CraneLogic>();
    EXPECT_EQ(second->GetPartColor(CraneParts::Carrier), engine::Color(1, 0, 0, 1));
}

TEST_F(CraneColorsListTest, TheCraneKeyAloneIsAcceptedAndPaintsNothing) {
    const size_t steps = undoCount();
    // The step is counted although no part is painted, so accepting a line and changing something
    // are separate matters.
    RunList("SetCraneColors: {\"Crane\":\"#00FF00\"}\n");
    EXPECT_EQ(undoCount(), steps + 1);
    EXPECT_TRUE(crane->PartColors().empty());
}

TEST_F(CraneColorsListTest, AnUnreadableColourAndAMissingCraneAreSkippedWithALog) {
    engine::LogCapture log;
    // The first line fails on its colour, the second on its crane. Both warnings are expected, so
    // one bad line does not stop the list.
    RunList("SetCraneColors: {\"Parent\":\"C1\",\"Carrier\":\"red\"}\n"
            "SetCraneColors: {\"Parent\":\"C7\",\"Carrier\":\"#FF0000\"}\n");
    EXPECT_TRUE(crane->PartColors().empty());
    EXPECT_TRUE(
        log.Contains(engine::LogType::Warning, "SetCraneColors: \"Carrier\" of C1 is no colour (\"red\"); skipped."));
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "SetCraneColors: there is no crane C7; no colours set."));
}

// The preferences live in a folder of the test's own.
class CabViewTest : public PlanningTest {
protected:
    // Process ID and test name keep tests that run side by side apart, and leftovers under the
    // same name are deleted. The path is set before the base SetUp, so the world starts on this
    // folder.
    void SetUp() override {
        folder = fs::temp_directory_path() / ("vq-cab-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        engine::DataFolders::SetPersistentDataPath(folder);
        PlanningTest::SetUp();
    }
    // Undoes SetUp in reverse: the world ends while its folder still exists, then the path is
    // reset, and the files go last.
    void TearDown() override {
        PlanningTest::TearDown();
        engine::DataFolders::SetPersistentDataPath({});
        fs::remove_all(folder);
    }
    // Both arguments are complete JSON objects and are inserted without quotes.
    static std::string Cab(const char* position, const char* rotation) {
        return std::string(R"({"vPosition":)") + position + R"(,"vRotation":)" + rotation +
               R"(,"JoystickConfiguration":"ISO","CabConfiguration":"Left"})";
    }
    // The fallback text tells a missing entry from a stored one.
    std::string Stored() const { return engine::PlayerPrefs::GetString(CabViewCommand::kPreference, "<none>"); }
    fs::path folder;
};

TEST_F(CabViewTest, WritesTheSixNumbersAsGivenAndUndoPutsBackWhatWasThere) {
    Send("SetCabViewpoint", Cab(R"({"X":10,"Y":20,"Z":-5.5})", R"({"X":0,"Y":90,"Z":0})"));
    EXPECT_EQ(Stored(), "10,20,-5.5,0,90,0");
    // The numbers are written with at most seven digits: 1234567.8 becomes 1234568, and 0.00001
    // becomes 1E-05. Position comes first, then rotation, each as X, Y, Z.
    Send("SetCabViewpoint", Cab(R"({"X":0.00001,"Y":1234567.8,"Z":3})", R"({"X":-45,"Y":0,"Z":12.25})"));
    EXPECT_EQ(Stored(), "1E-05,1234568,3,-45,0,12.25");
    commander->UndoLastCommand();
    EXPECT_EQ(Stored(), "10,20,-5.5,0,90,0");
    // Nothing was stored before the first command, so its undo must remove the key and not leave a
    // blank entry.
    commander->UndoLastCommand();
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(CabViewCommand::kPreference));
    commander->RedoLastUndoneCommand();
    EXPECT_EQ(Stored(), "10,20,-5.5,0,90,0");
}

TEST_F(CabViewTest, ARecordWithoutBothVectorsWritesNothing) {
    engine::LogCapture log;
    // Each half is sent alone, so neither vector is enough by itself.
    Send("SetCabViewpoint", R"({"vPosition":{"X":1,"Y":2,"Z":3}})");
    Send("SetCabViewpoint", R"({"vRotation":{"X":1,"Y":2,"Z":3}})");
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(CabViewCommand::kPreference));
    EXPECT_TRUE(log.Contains(engine::LogType::Warning,
                             "SetCabViewpoint: the record needs \"vPosition\" and \"vRotation\"; nothing stored."));
}

TEST_F(CabViewTest, TheTextSurvivesARestartOnTheSamePreferencesFolder) {
    Send("SetCabViewpoint", Cab(R"({"X":10,"Y":20,"Z":-5.5})", R"({"X":0,"Y":90,"Z":0})"));
    Frame();
    engine::World::Reset();
    // The path is given again after the reset, so the text can only come back from what was saved
    // in the folder.
    engine::DataFolders::SetPersistentDataPath(folder);
    EXPECT_EQ(Stored(), "10,20,-5.5,0,90,0");
}

} // namespace
} // namespace vqtest
