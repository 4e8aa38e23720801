/*
 * Sends JSON commands through the pipeline fixture and checks what they leave behind: the current
 * mode, the settings record, the undo and redo lists and what the fake camera and the settings
 * holder were told. The settings tests rest on one rule: an edit either applies whole, tells the
 * holders and adds an undo step, or it changes nothing. The last part leaves the pipeline and
 * merges JSON into a cloned record with one field of each kind, comparing the fields as text.
 */
#include <gtest/gtest.h>
#include <map>

#include "core/FontsHandler.h"
#include "core/GlobalSettings.h"
#include "core/JsonUtil.h"
#include "core/commands/CoreCommands.h"
#include "core/support/PipelineFixture.h"
#include "engine/core/Debug.h"
#include "engine/render/TextMesh.h"

namespace {

using vqtest::PipelineTest;

// A plain TEST without the fixture, so the handler can be caught before its first frame; the reset
// at both ends keeps the static mode from leaking in or out.
TEST(UserModeStartTest, PrintUntilTheStartModeIsAppliedAtTheEndOfTheFirstFrame) {
    engine::World::Reset();
    EXPECT_EQ(GlobalSettings::currentUserMode, EUserModes::Print);
    auto* handler = engine::GameObject::Create("H")->AddComponent<UserModeHandler>();
    handler->startUserMode = EUserModes::Edit;
    auto* camera = engine::GameObject::Create("Cam")->AddComponent<vqtest::FakeCamera>();
    // Before the handler starts a change reaches nobody and stores nothing.
    handler->ChangeMode(EUserModes::View);
    EXPECT_EQ(GlobalSettings::currentUserMode, EUserModes::Print);
    EXPECT_TRUE(camera->told.empty());
    engine::Application::RunFrame(0.02f);
    EXPECT_EQ(GlobalSettings::currentUserMode, EUserModes::Edit);
    // One entry, 1 for Edit, shows that the View request made before the start was dropped and not
    // kept for later.
    EXPECT_EQ(camera->told, std::vector<int>{1});
    engine::World::Reset();
}

// Undo tells the camera just as a change does, so 1 and 4 followed by two undos are heard as 1, 4,
// 1, 0. The old mode belongs to the step: each one goes back to what was current when it ran.
TEST_F(PipelineTest, ViewModeChangesAndTheirUndo) {
    Send("SetViewMode", R"({"ViewMode":1})");
    EXPECT_EQ(camera->told, std::vector<int>{1});
    EXPECT_EQ(mode(), 1);
    Send("SetViewMode", R"({"ViewMode":4})");
    commander->UndoLastCommand();
    EXPECT_EQ(mode(), 1);
    commander->UndoLastCommand();
    EXPECT_EQ(mode(), 0);
    EXPECT_EQ(camera->told, (std::vector<int>{1, 4, 1, 0}));
    // Redo re-reads the current mode as the old one.
    commander->RedoLastUndoneCommand();
    EXPECT_EQ(mode(), 1);
    // The redo made 1 current, so the step for 3 stores 1 as its old mode and its undo returns
    // there.
    Send("SetViewMode", R"({"ViewMode":3})");
    commander->UndoLastCommand();
    EXPECT_EQ(mode(), 1);
}

TEST_F(PipelineTest, AnyIntegerModeIsStored) {
    Send("SetViewMode", R"({"ViewMode":9})");
    EXPECT_EQ(mode(), 9);
    EXPECT_EQ(camera->told.back(), 9);
}

TEST_F(PipelineTest, ImageCaptureSwitchesToPrintAndItsUndoKeepsPrint) {
    Send("SetViewMode", R"({"ViewMode":1})");
    Send("RequestImageCapture", R"({"PostUrl":"http://127.0.0.1/x","IsHighRes":true})");
    EXPECT_EQ(mode(), static_cast<int>(EUserModes::Print));
    commander->UndoLastCommand();
    EXPECT_EQ(mode(), static_cast<int>(EUserModes::Print));
    // The no-op steps: undoing them does nothing either.
    Send("UISettings", R"({"MainMenu":true})");
    Send("EditIncrement", R"({"MoveIncrement":1,"ScaleIncrement":2})");
    // The undone capture has left the list, so the mode change and the two no-op steps make three.
    EXPECT_EQ(undoCount(), 3u);
    commander->UndoLastCommand();
    commander->UndoLastCommand();
    EXPECT_EQ(mode(), static_cast<int>(EUserModes::Print));
}

class RecordingCapturer : public IWindowCapturer {
public:
    std::string url;
    void TreatWindowCaptureCommand(RequestWindowCaptureCommand& c) override { url = c.ImageParams()->PostUrl; }
};

TEST_F(PipelineTest, WindowCaptureIsHandedToTheCapturer) {
    RecordingCapturer capturer;
    IWindowCapturer::SetInstance(&capturer);
    Send("RequestWindowCapture", R"({"PostUrl":"http://127.0.0.1/up","AntiAlias":4})");
    // The capturer is a local, so the static pointer to it must be cleared before it goes out of
    // scope.
    IWindowCapturer::SetInstance(nullptr);
    EXPECT_EQ(capturer.url, "http://127.0.0.1/up");
}

// ---- settings ----

TEST_F(PipelineTest, SettingsStartWithTheHoldersState) {
    const auto& s = SettingsManager::Instance()->CurrentSettings();
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->FontSize, 2);
    EXPECT_EQ(s->strFontColor, "#ffffff");
    EXPECT_EQ(s->FontType, 0);
    EXPECT_TRUE(s->ShowJobsite);
    EXPECT_EQ(s->Units, 0);
    EXPECT_EQ(holder->changes, 0); // holders first receive the record at the first change
}

TEST_F(PipelineTest, EditSettingsMergesOnlyThePresentKeysAndUndoRestores) {
    for (const char* keyword : {"EditSettings", "EditCrane"}) {
        SCOPED_TRACE(keyword);
        // Both keywords run in one world: the undo at the end of the first round brings Units back
        // to 0 for the second, but the counter has to be reset by hand.
        holder->changes = 0;
        // Held by value, so it still names the old record once the manager has moved to another.
        auto before = SettingsManager::Instance()->CurrentSettings();
        Send(keyword, R"({"Units":1})");
        auto after = SettingsManager::Instance()->CurrentSettings();
        EXPECT_EQ(after->Units, 1);
        EXPECT_EQ(after->strFontColor, "#ffffff");
        EXPECT_TRUE(after->ShowJobsite);
        EXPECT_EQ(holder->changes, 1);
        EXPECT_EQ(holder->last, after);
        EXPECT_EQ(SettingsManager::Instance()->currentUnits, 1);
        EXPECT_EQ(SettingsManager::Instance()->GetMetricLabel(), "m");
        commander->UndoLastCommand();
        EXPECT_EQ(SettingsManager::Instance()->CurrentSettings()->Units, 0);
        EXPECT_EQ(holder->changes, 2);
        EXPECT_NE(SettingsManager::Instance()->CurrentSettings(), before); // a copy is current now
        EXPECT_EQ(SettingsManager::Instance()->GetMetricLabel(), "'");
    }
}

TEST_F(PipelineTest, AFailedMergeChangesNothing) {
    auto before = SettingsManager::Instance()->CurrentSettings();
    const char* bad[] = {R"({"Units":"x"})", R"({"Units":1,"FontSize":"big"})", R"({"ShowGrid":"maybe"})",
                         R"({"GridSize":{"z":1}})"};
    for (const char* json : bad) {
        engine::LogCapture log;
        Send("EditSettings", json);
        EXPECT_TRUE(log.Contains(engine::LogType::Error, "EditSettings")) << json;
        EXPECT_EQ(SettingsManager::Instance()->CurrentSettings(), before) << json;
        // The pointer check above would miss a record that was changed in place, so a value is
        // read too.
        EXPECT_EQ(before->Units, 0) << json;
        EXPECT_EQ(holder->changes, 0) << json;
        EXPECT_EQ(undoCount(), 0u) << json;
    }
}

// The merge itself failing (a command list or stored route handing over a raw
// text that its record read did not check): nothing half-changed, no step.
TEST_F(PipelineTest, AMergeThatFailsMidwayChangesNothing) {
    // Leaves one step on the redo list, so the check at the end can show that a failed command
    // does not clear it.
    Send("SetViewMode", R"({"ViewMode":1})");
    commander->UndoLastCommand();
    auto before = SettingsManager::Instance()->CurrentSettings();
    engine::LogCapture log;
    // Goes straight to the commander with raw text, past the read that Send does first. Units is
    // good and FontSize is not, so a merge that wrote as it went would leave Units at 1.
    commander->ExecuteCommand(
        std::make_shared<EditSettingsCommand>(std::make_shared<Settings>(), R"({"Units":1,"FontSize":"big"})"));
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "EditSettings: "));
    EXPECT_EQ(SettingsManager::Instance()->CurrentSettings(), before);
    EXPECT_EQ(before->Units, 0);
    EXPECT_FLOAT_EQ(before->FontSize, 2);
    EXPECT_EQ(holder->changes, 0);
    EXPECT_EQ(undoCount(), 0u);
    EXPECT_EQ(redoCount(), 1u);
}

TEST_F(PipelineTest, MergeReplacesRecordFieldsAndKeepsTheRest) {
    // The strict read runs first, so the text must fit the record as it stands.
    Send("EditSettings", R"({"Units":1,"Shadows":true,"GridSize":{"x":2,"y":3},"Language":"de"})");
    const auto& s = SettingsManager::Instance()->CurrentSettings();
    EXPECT_EQ(s->Units, 1);
    EXPECT_TRUE(s->Shadows);
    EXPECT_FLOAT_EQ(s->GridSize.x, 2);
    EXPECT_FLOAT_EQ(s->GridSize.y, 3);
    EXPECT_EQ(s->Language, "de");
    EXPECT_EQ(s->strFontColor, "#ffffff");
}

TEST_F(PipelineTest, MetricLabelAndConversion) {
    SettingsManager* m = SettingsManager::Instance();
    // The flag says the value is in metres. With Units 0 the result is in feet, so 1 becomes
    // 3.28084 while a 3 already in feet stays 3.
    EXPECT_EQ(m->ConvertMetrics(1.0f, true), 3.28084f); // feet, value in metres
    EXPECT_EQ(m->ConvertMetrics(3.0f, false), 3.0f);
    Send("EditSettings", R"({"Units":1})");
    EXPECT_FLOAT_EQ(m->ConvertMetrics(3.28084f, false), 1.0f);
    EXPECT_EQ(m->ConvertMetrics(engine::Vector3(1, 2, 3), true), engine::Vector3(1, 2, 3));
    Send("EditSettings", R"({"Units":2})");
    EXPECT_EQ(m->GetMetricLabel(), "m");
    // Units 2 shares the metre label, but a value marked as feet comes back unscaled, unlike with
    // Units 1.
    EXPECT_EQ(m->ConvertMetrics(engine::Vector3(1, 2, 3), false), engine::Vector3(1, 2, 3));
}

TEST_F(PipelineTest, UpdateMetricsRewritesParsableLabelsOnly) {
    auto label = [](const char* text) {
        auto* mesh = engine::GameObject::Create("Label")->AddComponent<engine::TextMesh>();
        mesh->text = text;
        return mesh;
    };
    auto* feet = label("10'");
    // Has the feet mark but no number before it, so it is left as it is and named in a warning;
    // the plain label below has no mark and is simply left.
    auto* broken = label("ab'c");
    auto* plain = label("Crane");
    Send("EditSettings", R"({"Units":1})");
    engine::LogCapture log;
    SettingsManager::Instance()->UpdateMetrics();
    // 10 / 3.28084 is 3.048, written as 3.05m. The way back starts from the rounded text, and 3.05
    // * 3.28084 is 10.0066, so the label ends at 10.01' and not at 10': a change of unit can shift
    // it a little.
    EXPECT_EQ(feet->text, "3.05m");
    EXPECT_EQ(broken->text, "ab'c");
    EXPECT_EQ(plain->text, "Crane");
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "ab'c"));
    Send("EditSettings", R"({"Units":0})");
    SettingsManager::Instance()->UpdateMetrics();
    EXPECT_EQ(feet->text, "10.01'");
}

TEST_F(PipelineTest, FontColourReachesTextsThatStartLater) {
    auto text = [this](const char* name) {
        auto* go = engine::GameObject::Create(name);
        auto* mesh = go->AddComponent<engine::TextMesh>();
        mesh->color = engine::Color::black;
        go->AddComponent<SettingsDrivenText>();
        // The frame lets the text component start, which is when it takes the handler's colour;
        // without it the mesh would stay black.
        engine::Application::RunFrame(0.02f);
        return mesh;
    };
    auto* early = text("Early");
    EXPECT_EQ(early->color, engine::Color::white);
    Send("EditSettings", R"({"strFontColor":"#ff0000","FontSize":5})");
    auto* late = text("Late");
    EXPECT_EQ(late->color, engine::Color::red);
    EXPECT_EQ(early->color, engine::Color::white);
    EXPECT_FLOAT_EQ(FontsHandler::Instance()->fontSize, 5);

    // An empty colour is kept in the record but ignored by the holder; a malformed one too, with a log.
    Send("EditSettings", R"({"strFontColor":""})");
    EXPECT_EQ(SettingsManager::Instance()->CurrentSettings()->strFontColor, "");
    EXPECT_EQ(FontsHandler::Instance()->fontColor, "#ff0000");
    engine::LogCapture log;
    Send("EditSettings", R"({"strFontColor":"#zz0000"})");
    EXPECT_EQ(FontsHandler::Instance()->fontColor, "#ff0000");
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "#zz0000"));
}

TEST_F(PipelineTest, ObserversDestroyedAfterTheStartAreSkipped) {
    // The objects go, but the lists made at the start still knew them, so the next change has to
    // step over dead entries. The fixture's pointers are set to null, since they now point at
    // destroyed objects.
    engine::Object::DestroyImmediate(holder->gameObject());
    engine::Object::DestroyImmediate(camera->gameObject());
    holder = nullptr;
    camera = nullptr;
    Send("EditSettings", R"({"Units":1})");
    Send("SetViewMode", R"({"ViewMode":1})");
    EXPECT_EQ(SettingsManager::Instance()->CurrentSettings()->Units, 1);
    EXPECT_EQ(mode(), 1);
    // The font handler is the one holder left.
    ASSERT_EQ(SettingsManager::Instance()->holders().size(), 1u);
    EXPECT_EQ(SettingsManager::Instance()->holders()[0], static_cast<ISettingHolder*>(FontsHandler::Instance()));
}

TEST_F(PipelineTest, TheMainSceneHoldsTheFiveManagers) {
    EXPECT_NE(engine::GameObject::Find("Commander"), nullptr);
    EXPECT_EQ(engine::GameObject::Find(MainScene::kCommandEntryObject)->GetComponent<CommLineIn>(), entry);
    EXPECT_NE(SettingsManager::Instance(), nullptr);
    EXPECT_NE(UserModeHandler::Instance(), nullptr);
    EXPECT_NE(FontsHandler::Instance(), nullptr);
}

} // namespace

// ---- merges of every field kind ----

namespace {

// The numbers matter, since JSON holds the enum as its number. Fancy is the record's start value,
// so a 2 and a "0" both change it.
enum class MergeKind { Plain = 0, Fancy = 1, Odd = 2 };

struct MergePart : AbstractParameter {
    int Level = 0;
    std::string Label;
    VQ_RECORD(MergePart, AbstractParameter)
    static void Fields(engine::RecordFields<MergePart>& f) {
        f.Field("Level", &MergePart::Level).Field("Label", &MergePart::Label);
    }
};

// One field of each kind a record can hold, each with a value that is not its default.
struct MergeRecord : AbstractParameter {
    int Count = 1;
    float Size = 1.5f;
    bool Shown = true;
    std::string Name = "n";
    MergeKind Kind = MergeKind::Fancy;
    engine::Vector3 Where{1, 2, 3};
    engine::Color Tint{1, 0, 0, 1};
    // Starts with two elements, so [3,4,5] shows that a list is replaced and not added to.
    std::vector<int> Levels{1, 2};
    std::vector<MergePart> Parts{MergePart{}};
    MergePart Inner;
    std::shared_ptr<MergePart> Shared = std::make_shared<MergePart>();
    VQ_RECORD(MergeRecord, AbstractParameter)
    static void Fields(engine::RecordFields<MergeRecord>& f) {
        f.Field("Count", &MergeRecord::Count)
            .Field("Size", &MergeRecord::Size)
            .Field("Shown", &MergeRecord::Shown)
            .Field("Name", &MergeRecord::Name)
            .Field("Kind", &MergeRecord::Kind)
            .Field("Where", &MergeRecord::Where)
            .Field("Tint", &MergeRecord::Tint)
            .Field("Levels", &MergeRecord::Levels)
            .Field("Parts", &MergeRecord::Parts)
            .Field("Inner", &MergeRecord::Inner)
            .Field("Shared", &MergeRecord::Shared);
    }
};

// Every field as text, so a case can say which one changed and that the rest stayed.
std::map<std::string, std::string> FieldTexts(const MergeRecord& r) {
    std::map<std::string, std::string> out;
    for (const engine::RecordField& field : MergeRecord::StaticRecordClass().fields()) {
        std::string text;
        field.write(r, text);
        out[field.name] = text;
    }
    return out;
}

struct MergeCase {
    // Also becomes the test's name suffix, so it has to be unique and made of letters, digits and
    // underscores.
    const char* name;
    const char* key;
    const char* json;
    const char* written; // the key's value written back after the merge
};

// Found by GoogleTest through the argument's namespace, so it must stay beside MergeCase; without
// it a failure would print the raw bytes of the struct.
void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.name; }

class SettingsMergeTest : public ::testing::TestWithParam<MergeCase> {};

TEST_P(SettingsMergeTest, TheKeyChangesAndTheOthersStay) {
    const MergeCase& c = GetParam();
    MergeRecord original;
    MergeRecord::StaticRecordClass().StampClassType(original);
    // Neither value is a default, which shows how nested records merge: {"Label":"x"} on Inner
    // ends with Level 0 and not 4, and {"Level":3} on Shared ends with an empty Label. The nested
    // record is built anew from its JSON, not merged key by key.
    original.Inner.Level = 4;
    original.Shared->Label = "kept";
    std::shared_ptr<MergeRecord> merged = EngineUtils::CloneObject(&original);
    ASSERT_NE(merged, nullptr);
    std::string error;
    ASSERT_TRUE(JsonUtil::PopulateObject(*merged, c.json, &error)) << error;
    auto before = FieldTexts(original), after = FieldTexts(*merged);
    EXPECT_EQ(after[c.key], c.written);
    for (const auto& [key, text] : before) {
        if (key == c.key) continue;
        EXPECT_EQ(after[key], text) << key;
    }
    EXPECT_EQ(FieldTexts(original), before); // the original is left alone
}

// Besides the plain kinds this fixes the edge cases: numbers given as text are accepted, an empty
// list empties the field, and null counts as an absent key, so Name stays "n".
const MergeCase kMergeCases[] = {
    {"Int", "Count", R"({"Count":7})", "7"},
    {"IntFromText", "Count", R"({"Count":"8"})", "8"},
    {"Float", "Size", R"({"Size":2.25})", "2.25"},
    {"Bool", "Shown", R"({"Shown":false})", "false"},
    {"Text", "Name", R"({"Name":"m"})", "\"m\""},
    {"Enum", "Kind", R"({"Kind":2})", "2"},
    {"EnumFromText", "Kind", R"({"Kind":"0"})", "0"},
    {"Vector", "Where", R"({"Where":{"x":4,"y":5,"z":6}})", R"({"x":4,"y":5,"z":6})"},
    {"Colour", "Tint", R"({"Tint":{"r":0,"g":1,"b":0,"a":1}})", R"({"r":0,"g":1,"b":0,"a":1})"},
    {"List", "Levels", R"({"Levels":[3,4,5]})", "[3,4,5]"},
    {"EmptyList", "Levels", R"({"Levels":[]})", "[]"},
    {"ListOfRecords", "Parts", R"({"Parts":[{"Level":2},{"Label":"b"}]})",
     R"([{"ClassType":"MergePart","CommandType":"","Level":2,"Label":""},{"ClassType":"MergePart","CommandType":"","Level":0,"Label":"b"}])"},
    {"NestedRecord", "Inner", R"({"Inner":{"Label":"x"}})",
     R"({"ClassType":"MergePart","CommandType":"","Level":0,"Label":"x"})"},
    {"SharedRecord", "Shared", R"({"Shared":{"Level":3}})",
     R"({"ClassType":"MergePart","CommandType":"","Level":3,"Label":""})"},
    {"NullLeavesAlone", "Name", R"({"Name":null})", "\"n\""},
};

INSTANTIATE_TEST_SUITE_P(EveryKind, SettingsMergeTest, ::testing::ValuesIn(kMergeCases),
                         [](const ::testing::TestParamInfo<MergeCase>& info) { return info.param.name; });

} // namespace
