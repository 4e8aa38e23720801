/*
 * Drives keyword text through the command pipeline and checks each result: the record read from
 * the JSON, the command built for it, and the commander's undo and redo lists. Most tests send a
 * keyword through the fixture, then compare the list sizes and mode(), which shows whether a
 * SetViewMode command really ran or was undone. A table lists the expected record and command
 * class for every keyword. The object type tests work apart from this and call ParametersHelper
 * directly. The route table outlives a single test, so the test that swaps a route has to put the
 * old one back.
 */
#include <gtest/gtest.h>

#include "core/commands/CommandRoutes.h"
#include "core/commands/CoreCommands.h"
#include "core/commands/ParametersHelper.h"
#include "core/support/PipelineFixture.h"
#include "engine/core/Debug.h"

namespace {

using vqtest::PipelineTest;

// One expected row for a keyword: the text to send and the class names that must come out of it.
struct RouteCase {
    const char* keyword;
    const char* json;
    const char* recordClass; // of the record the command keeps; null: no command
    // The test branches on this field: when it is null the undo list must stay the same size, and
    // recordClass is not looked at.
    const char* commandClass;
};

// Every keyword of the entry object, with a text its record reads.
const RouteCase kRoutes[] = {
    {"EditSettings", R"({"Units":1})", "Settings", "EditSettingsCommand"},
    {"EditCrane", R"({"Units":1})", "Settings", "EditSettingsCommand"},
    {"UISettings", R"({"MainMenu":true})", "UIParameters", "UICommands"},
    {"AddObject", R"({"Type":"Box","ID":5})", "BoxSettingsParameter", "AddObjectCommand"},
    {"EditObject", R"({"Type":"3","ID":5})", "SphereSettingsParameter", "EditObjectCommand"},
    {"ClearSubObjects", R"({"ID":5})", "CustomSettingsParameter", "ClearObjectCommand"},
    {"RemoveObject", R"({"Type":"Ground","ID":5})", "GroundSettingsParameter", "RemoveObjectCommand"},
    {"RemoveCrane", R"({"ID":"C1"})", "RemoveCraneParameter", "RemoveObjectCommand"},
    {"CompleteComplexObject", R"({"ID":1})", "CompleteComplexObjectParameter", "CompleteComplexObjectCommand"},
    {"SelectObject", R"({"ID":"4"})", "SelectObjectParameter", "SelectObjectCommand"},
    {"SelectObjectToScale", "{}", "SelectImageParameter", "SelectImageToScaleCommand"},
    {"View3DObject", "{}", "View3DObjectParameter", "View3DObjectCommand"},
    {"View2DObject", "{}", "View2DObjectParameter", "View2DObjectCommand"},
    {"ShowJobsite", "not json at all", nullptr, nullptr},
    {"AddCrane", "{}", "CraneParameters", "AddCraneCommand"},
    {"AddCraneLevel", "{}", "CraneLevelParameters", "AddCraneLevel"},
    {"EditCraneLevel", "{}", "CraneLevelParameters", "EditCraneLevelCommand"},
    {"SetCurrentCrane", "{}", "SelectCraneParameter", "SetCurrentCraneCommand"},
    {"SetCraneColors", "{}", "CraneColorsParameter", "CraneColorsCommand"},
    {"SetCraneConfigs", "{}", "CraneConfigsParameter", "CraneConfigsCommand"},
    {"SetCraneDescription", "{}", "CraneDescriptionParameter", "CraneDescriptionCommand"},
    {"SetCraneDimensions", "{}", "CraneDimensionsParameter", "CraneDimensionsCommand"},
    {"SetCraneGraphics", "{}", "CraneGraphicsParameter", "CraneGraphicsCommand"},
    {"SetCraneLoadChartNotes", "{}", "CraneLoadChartNotesParameter", "CraneLoadChartNotesCommand"},
    {"SetCraneWeightsParameter", "{}", "CraneWeightsParameter", "CraneWeightsCommand"},
    {"AddBoomMode", "{}", "AddBoomModeParameter", "AddBoomModeCommand"},
    {"AddBoomConfig", "{}", "AddBoomConfigParameter", "AddBoomConfigCommand"},
    {"AddJoystickConfig", "{}", "AddJoystickConfigParameter", "AddJoystickConfigCommand"},
    {"EditJoystickConfig", "{}", "EditJoystickConfigParameter", "EditJoystickConfigCommand"},
    {"CollisionDetection", "{}", "CollisionParameter", "CollisionDetectionCommand"},
    {"SetCabViewpoint", "{}", "CabViewParameter", "CabViewCommand"},
    {"ChangeSunPosition", "{}", "SunPositionParameter", "SetSunPositionCommand"},
    {"AddSkybox", "{}", "SkyboxParameter", "AddSkyboxCommand"},
    {"SetCameraTarget", "{}", "SelectObjectParameter", "SetCameraSelectionCommand"},
    {"SetViewMode", R"({"ViewMode":1})", "UserModeParameter", "ChangeUserModeCommand"},
    {"EditIncrement", R"({"MoveIncrement":0.5})", "IncrementParameter", "EditIncrementCommand"},
    {"RequestImageCapture", R"({"PostUrl":"x"})", "RequestImageParameter", "RequestImageCommand"},
    {"RequestWindowCapture", R"({"IsHighRes":true})", "RequestImageParameter", "RequestWindowCaptureCommand"},
    {"RequestNotification", R"({"Flag":1})", nullptr, nullptr},
    {"ResetScene", R"({"EnginePlayerID":"1"})", "ResetSceneParameter", "ResetSceneCommand"},
    {"AddConferenceHall", "{}", "AddConferenceHallParameter", "AddConferenceHallCommand"},
    {"AddMeetingRoom", "{}", "AddMeetingRoomParameter", "AddMeetingRoomCommand"},
    {"AddLobby", R"({"Parent":"Jobsite","ID":1})", "AddLobbyParameter", "AddLobbyCommand"},
    {"AddBooth", R"({"ID":12})", "AddBoothParameter", "AddBoothCommand"},
    {"AddBoothImage", "{}", "AddBoothImageParameter", "AddBoothImageCommand"},
    {"LoadMovie", "{}", "LoadMovieParameter", "LoadMovieCommand"},
    {"TakeSnapshot", "{broken", nullptr, nullptr},
    {"SaveScene", "scene1", nullptr, nullptr},
    {"LoadScene", "scene1", nullptr, nullptr},
    // A routine that downloads first; "x" is not an allowed list address.
    {"GetCommandsFromFile", R"({"URL":"x"})", nullptr, nullptr},
    {"ExecuteBatch", "AddObject: {} ", "LoadFileParameter", "LoadFileCommand"},
};

// Rows run one after another on the same commander, so the history grows through the loop and each
// row is judged only by the step it adds itself.
TEST_F(PipelineTest, EveryKeywordReachesItsRouteByName) {
    ASSERT_EQ(CommandRoutes::Keywords().size(), 51u);
    // Both sizes are asserted before the loop below, which uses one index for both lists; with
    // unequal sizes it would read past the end of the shorter one. The comparison is by position,
    // so kRoutes must keep the order of Keywords().
    ASSERT_EQ(std::size(kRoutes), 51u);
    for (size_t i = 0; i < std::size(kRoutes); ++i) EXPECT_EQ(CommandRoutes::Keywords()[i], kRoutes[i].keyword);

    for (const RouteCase& c : kRoutes) {
        SCOPED_TRACE(c.keyword);
        // The keyword must also be the name of a method on the entry class, because calls arrive
        // by name.
        EXPECT_NE(CommLineIn::StaticType().FindMethod(c.keyword), nullptr);
        engine::LogCapture log;
        size_t before = undoCount();
        Send(c.keyword, c.json);
        // Only entries of type Error fail a row. Warnings pass, which the keywords that are not
        // built yet depend on.
        for (const auto& e : log.entries()) EXPECT_NE(e.type, engine::LogType::Error) << e.text;
        if (!c.commandClass) {
            EXPECT_EQ(undoCount(), before);
            continue;
        }
        // This has to be an ASSERT, since the next line takes the last command of the list. A
        // failure ends the whole test, so later keywords are then not checked.
        ASSERT_EQ(undoCount(), before + 1);
        const auto& command = commander->ExecutedCommands().back();
        EXPECT_EQ(command->CommandClass(), c.commandClass);
        ASSERT_NE(command->Parameters(), nullptr);
        EXPECT_EQ(command->Parameters()->ClassType, c.recordClass);
        const CommandRoute* route = CommandRoutes::Find(c.keyword);
        // The list operations reach the commander through a routine of the entry object.
        EXPECT_TRUE(route->kind == RouteKind::Commander || route->kind == RouteKind::Direct);
        // The class name stored in the route is checked as well as the one the built command
        // reports, so a route whose label and build function disagree fails here.
        EXPECT_EQ(route->commandClass, c.commandClass);
    }
}

// The two warnings differ: AddBooth names the command class that is still to come, TakeSnapshot
// names a component. The extra key in the AddBooth text does not stop its warning.
TEST_F(PipelineTest, KeywordsOfLaterSubsystemsLogThatTheyAreNotBuilt) {
    engine::LogCapture log;
    Send("AddBooth", R"({"ID":12,"Anything":true})");
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "AddBooth: AddBoothCommand is not built yet"));
    Send("TakeSnapshot", "");
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "TakeSnapshot: the snapshot component is not built yet"));
}

// The setup leaves one step in each list and mode 1: modes 1 and 4 are sent, then 4 is undone. A
// failed read that still counted as a new command would empty the redo list, and one that ran
// would change the mode.
TEST_F(PipelineTest, StrictReadFailuresLeaveBothListsUntouched) {
    Send("SetViewMode", R"({"ViewMode":1})");
    Send("SetViewMode", R"({"ViewMode":4})");
    commander->UndoLastCommand();
    ASSERT_EQ(undoCount(), 1u);
    ASSERT_EQ(redoCount(), 1u);
    // In order: an unknown key, text where a number belongs, a fraction for a whole number, an
    // array at the top, text cut off early, a bare string at the top, and a repeated key.
    const char* bad[] = {
        R"({"Unknown":1})",
        R"({"ViewMode":"1"})",
        R"({"ViewMode":1.5})",
        R"([1])",
        R"({"ViewMode":)",
        R"("text")",
        R"({"ViewMode":1,"ViewMode":2})",
    };
    for (const char* json : bad) {
        engine::LogCapture log;
        Send("SetViewMode", json);
        EXPECT_EQ(undoCount(), 1u) << json;
        EXPECT_EQ(redoCount(), 1u) << json;
        EXPECT_EQ(mode(), 1) << json;
        EXPECT_EQ(log.entries().size(), 1u) << json;
        // The check above does not stop the test, so the list may be empty here. LogType::Log then
        // stands in and fails the comparison, where indexing an empty list would be undefined.
        EXPECT_EQ(log.entries().empty() ? engine::LogType::Log : log.entries()[0].type, engine::LogType::Error);
    }
    // RequestNotification reads strictly too, but never records a step or empties the redo list.
    Send("RequestNotification", R"({"Flag":1})");
    Send("RequestNotification", R"({"Nope":1})");
    EXPECT_EQ(undoCount(), 1u);
    EXPECT_EQ(redoCount(), 1u);
}

// ClassType from the text replaces the record's own class name, yet the command still runs and
// sets mode 3, so the keyword picks the command and ClassType does not.
TEST_F(PipelineTest, ClassTypeAndCommandTypeAreAcceptedOnEveryRecord) {
    Send("SetViewMode", R"({"ViewMode":3,"ClassType":"Other","CommandType":"x"})");
    ASSERT_EQ(undoCount(), 1u);
    EXPECT_EQ(commander->ExecutedCommands().back()->Parameters()->ClassType, "Other");
    EXPECT_EQ(mode(), 3);
}

TEST_F(PipelineTest, BlankTextGivesNoRecordAndTheCommandDoesNothing) {
    for (const char* blank : {"", "   ", "\n\t"}) {
        engine::LogCapture log;
        Send("SetViewMode", blank);
        Send("EditSettings", blank);
        Send("RequestWindowCapture", blank);
        EXPECT_EQ(undoCount(), 0u);
        // One entry for each of the three sends above; the capture is created anew for each blank
        // text, so counts do not add up across passes.
        EXPECT_EQ(log.entries().size(), 3u);
        EXPECT_TRUE(log.Contains(engine::LogType::Error, "no parameter record"));
    }
    EXPECT_EQ(mode(), 0);
}

// The mode goes 1, 4, back to 1 on undo, 4 on redo, 1 on undo, then 5 by a new command. That last
// one drops the undone 4, so the following redo changes nothing and two steps remain: 1 and 5.
TEST_F(PipelineTest, NewCommandEmptiesRedoAndRedoRunsTheSameObject) {
    Send("SetViewMode", R"({"ViewMode":1})");
    Send("SetViewMode", R"({"ViewMode":4})");
    auto second = commander->ExecutedCommands().back();
    commander->UndoLastCommand();
    EXPECT_EQ(mode(), 1);
    commander->RedoLastUndoneCommand();
    // Compares pointers, not contents: redo must put back the same object. Holding it in second
    // keeps it alive, so a new command could not reuse its address and pass by chance.
    EXPECT_EQ(commander->ExecutedCommands().back(), second);
    EXPECT_EQ(mode(), 4);
    commander->UndoLastCommand();
    Send("SetViewMode", R"({"ViewMode":5})");
    EXPECT_EQ(redoCount(), 0u);
    commander->RedoLastUndoneCommand();
    EXPECT_EQ(undoCount(), 2u);
    EXPECT_EQ(mode(), 5);
    // Undo and redo are reachable by name too.
    ASSERT_TRUE(commander->gameObject()->SendMessage("UndoLastCommand"));
    EXPECT_EQ(mode(), 1);
    ASSERT_TRUE(commander->gameObject()->SendMessage("RedoLastUndoneCommand"));
    EXPECT_EQ(mode(), 5);
    // Empty lists: nothing happens.
    commander->ClearCommands();
    commander->UndoLastCommand();
    commander->RedoLastUndoneCommand();
    EXPECT_EQ(mode(), 5);
}

// Issues two keyword calls while it executes, like a room command placing its parts.
class OuterCommand : public AbstractCommand {
public:
    // Passes no record to the base class, as this command reads no text. The entry object is
    // borrowed and must outlive the command.
    OuterCommand(CommLineIn* entry) : AbstractCommand(nullptr), entry_(entry) {}
    bool Execute() override {
        ++executions;
        entry_->SetViewMode(R"({"ViewMode":1})");
        entry_->SetViewMode(R"({"ViewMode":4})");
        return true;
    }
    // Only counts. It does not reverse the two view modes set in Execute, so the commander has to
    // undo the nested commands itself for the mode to return.
    void Undo() override { ++undos; }
    std::string_view CommandClass() const override { return "OuterCommand"; }
    int executions = 0, undos = 0;

private:
    CommLineIn* entry_;
};

// The first two lines leave an undone step waiting, so the test can see the outer command empty
// the redo list. Three commands then run, but the undo list holds one step, and the mode is 4 from
// the last nested call.
TEST_F(PipelineTest, NestedCommandsBelongToTheOuterCommand) {
    Send("SetViewMode", R"({"ViewMode":3})");
    commander->UndoLastCommand();
    ASSERT_EQ(redoCount(), 1u);
    auto outer = std::make_shared<OuterCommand>(entry);
    commander->ExecuteCommand(outer); // a new step: empties the redo list once
    EXPECT_EQ(undoCount(), 1u);
    EXPECT_EQ(redoCount(), 0u);
    EXPECT_EQ(mode(), 4);
    Send("SetViewMode", R"({"ViewMode":5})");

    commander->UndoLastCommand();
    EXPECT_EQ(mode(), 4);
    commander->UndoLastCommand(); // undoes 4, then 1, then the outer command itself
    EXPECT_EQ(mode(), 0);
    EXPECT_EQ(outer->undos, 1);
    // Both undone steps wait here, the outer command and mode 5. If the nested calls of the redone
    // outer command emptied this list, the second redo below would find nothing and the mode would
    // stay 4.
    ASSERT_EQ(redoCount(), 2u);

    // Redo runs the outer command again; its nested calls leave the rest of the redo list.
    commander->RedoLastUndoneCommand();
    EXPECT_EQ(outer->executions, 2);
    EXPECT_EQ(mode(), 4);
    EXPECT_EQ(undoCount(), 1u);
    EXPECT_EQ(redoCount(), 1u);
    commander->RedoLastUndoneCommand();
    EXPECT_EQ(mode(), 5);
    commander->UndoLastCommand();
    commander->UndoLastCommand();
    EXPECT_EQ(mode(), 0);
    EXPECT_EQ(outer->undos, 2);
}

TEST_F(PipelineTest, CommandsBeforeTheCommanderStartsAreNotExecuted) {
    engine::World::Reset();
    MainScene::BuildManagers(*engine::SceneManager::GetActiveScene());
    // The entry object is looked up again in the rebuilt world, and the fixture's entry pointer
    // from before the reset is not used.
    CommLineIn* fresh = engine::FindObjectOfType<CommLineIn>();
    engine::LogCapture log;
    fresh->SetViewMode(R"({"ViewMode":1})");
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "no commander yet"));
    EXPECT_EQ(mode(), static_cast<int>(EUserModes::Print));
}

// A quoted name or quoted number selects the type: "Box" gives Box and "3" gives Sphere. Names are
// case sensitive, and an unquoted 3 or null falls back to Custom with a log entry. A missing Type
// gives Custom silently. Only a key at the top level counts, not a value spelled Type or a key
// inside Parent. "11" is kept as the number 11 and ends up with the custom record class.
TEST(ObjectTypeTest, TopLevelTypeDecidesTheRecordClass) {
    struct Case {
        const char* json;
        EObjectType type;
        bool logged;
    };
    const Case cases[] = {
        {R"({"Type":"Box","ID":5})", EObjectType::Box, false},
        {R"({"Type":"3"})", EObjectType::Sphere, false},
        {R"({"Type":"Ground"})", EObjectType::Ground, false},
        {R"({"Type":"box"})", EObjectType::Custom, true},
        {R"({"Type":3})", EObjectType::Custom, true},
        {R"({"Type":null})", EObjectType::Custom, true},
        {R"({"ID":5})", EObjectType::Custom, false},
        {R"({"Description":"Type","Type":"Box"})", EObjectType::Box, false},
        {R"({"Parent":{"Type":"Box"}})", EObjectType::Custom, false},
        {R"({"Type":"11"})", static_cast<EObjectType>(11), false},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        EXPECT_EQ(ParametersHelper::GetObjectType(c.json), c.type) << c.json;
        // Checks only whether something was logged, not how many entries or of which type.
        EXPECT_EQ(!log.entries().empty(), c.logged) << c.json;
    }
    EXPECT_STREQ(ParametersHelper::RecordClassName(static_cast<EObjectType>(11)), "CustomSettingsParameter");
    EXPECT_STREQ(ParametersHelper::RecordClassName(EObjectType::Complex), "WidthHeightLengthSettingsParameter");
    EXPECT_STREQ(ParametersHelper::RecordClassName(EObjectType::Crane), "CraneSettingParameter");
    auto read = ParametersHelper::ParseObjectParams(R"({"Description":"Type","Type":"Box"})");
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.record->ClassType, "BoxSettingsParameter");
    // The closing brace is missing. Type is complete, but the text as a whole must still be
    // refused.
    EXPECT_FALSE(ParametersHelper::ParseObjectParams(R"({"Type":"Box")").ok());
}

// The text nests 50,000 arrays inside one object, far beyond the limit of 256. GetObjectType has
// no way to report an error and answers Custom, while ParseObjectParams returns the reason.
TEST(ObjectTypeTest, DeeplyNestedTypeIsRefusedWithTheDepth) {
    std::string type(50000, '[');
    type += std::string(50000, ']');
    std::string text = R"({"Type":)" + type + "}";
    EXPECT_EQ(ParametersHelper::GetObjectType(text), EObjectType::Custom);
    auto read = ParametersHelper::ParseObjectParams(text);
    EXPECT_FALSE(read.ok());
    EXPECT_EQ(read.error, "JSON nested deeper than 256 levels");
}

TEST_F(PipelineTest, RoutesCanBeReplacedByLaterSubsystems) {
    // Puts the saved route back when the test leaves its scope, also after a failed ASSERT, so
    // other tests in the same process see the usual AddBooth.
    struct Restore {
        CommandRoute previous;
        ~Restore() { CommandRoutes::Set("AddBooth", std::move(previous)); }
    };
    int built = 0;
    // Copies the route and changes only build, so its other fields, such as how the record is
    // read, stay those of AddBooth.
    CommandRoute route = *CommandRoutes::Find("AddBooth");
    // The lambda holds built by reference. The guard below is declared later and so destroyed
    // first, which takes this lambda out of the table before built goes away.
    route.build = [&](std::shared_ptr<AbstractParameter> record, std::string_view) {
        ++built;
        return std::make_shared<EditIncrementCommand>(std::move(record));
    };
    // Set installs the new route and hands back the one it replaced, which the guard keeps.
    Restore restore{CommandRoutes::Set("AddBooth", route)};
    Send("AddBooth", "{}");
    EXPECT_EQ(built, 1);
    EXPECT_EQ(commander->ExecutedCommands().back()->CommandClass(), "EditIncrementCommand");
}

} // namespace
